# Gives a target's code its assembly name, which the reflection registry and the log calls read.
function(tidewell_name_assembly target name)
  target_compile_definitions(${target} PRIVATE TIDEWELL_ASSEMBLY_NAME="${name}")
endfunction()

# tidewell_add_assembly(<name> SOURCES <glob>... [LIBRARIES <target>...] [DEFINES <define>...])
#
# Adds a built-in assembly: an object library of that name which links into libtidewell, together
# with a generated source that registers it and lists the symbols that it exports.
function(tidewell_add_assembly name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES;DEFINES")
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES})
  add_library(${name} OBJECT ${sources})
  tidewell_name_assembly(${name} ${name})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  target_link_libraries(${name} PRIVATE tidewell_headers ${ARG_LIBRARIES})

  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/list_exports.cmake)
  add_custom_command(OUTPUT ${listing}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DNM=${CMAKE_NM} -DOUTPUT=${listing}
      "-DOBJECTS=$<TARGET_OBJECTS:${name}>" -P ${script}
    DEPENDS ${name} $<TARGET_OBJECTS:${name}> ${script}
    VERBATIM)
  add_library(${name}.exports OBJECT ${listing})
  target_link_libraries(${name}.exports PRIVATE tidewell_headers)

  target_link_libraries(tidewell PRIVATE ${name} ${name}.exports)
  set_property(GLOBAL APPEND PROPERTY TIDEWELL_BUILT_IN_ASSEMBLIES ${name})
endfunction()

# tidewell_add_module(<target> [NAME <assembly>] SOURCES <file>... [MODULES <target>...]
#                     [DEFINES <define>...])
#
# Adds a game-logic assembly: a shared object that is signed and published as content. It may use
# the application and the MODULES, which must be loaded before it. Its name defaults to the target's;
# the boot loads it under its content key, which must be that name followed by ".dll".
#
# The folder of the modules gets modules.json, which lists those that this build makes, with their
# names and what they are built from, so that the packer can refuse one that the build no longer
# makes, one that is older than its sources, and one published under another name.
function(tidewell_add_module target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAME" "SOURCES;MODULES;DEFINES")
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  add_library(${target} SHARED ${ARG_SOURCES})
  tidewell_name_assembly(${target} ${ARG_NAME})
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
  target_link_libraries(${target} PUBLIC tidewell ${ARG_MODULES})
  target_link_options(${target} PRIVATE LINKER:--no-undefined)
  # Without a search path, what it needs can only be what is already loaded, and so was checked.
  set_target_properties(${target} PROPERTIES
    PREFIX "" SKIP_BUILD_RPATH ON LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/modules
    TIDEWELL_ASSEMBLY ${ARG_NAME})

  set_property(GLOBAL APPEND PROPERTY TIDEWELL_MODULES ${target})
  get_property(isListed GLOBAL PROPERTY TIDEWELL_MODULE_INDEX)
  if(NOT isListed)
    set_property(GLOBAL PROPERTY TIDEWELL_MODULE_INDEX ON)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tidewell_write_module_index)
  endif()
endfunction()

# A string as JSON.
function(tidewell_json_string text output)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${output} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Writes modules.json once every module of the build has been added. What a module is built from
# is taken to be its SOURCES: a header that they include is not held against it.
function(tidewell_write_module_index)
  get_property(targets GLOBAL PROPERTY TIDEWELL_MODULES)
  set(records "")
  foreach(target IN LISTS targets)
    get_target_property(name ${target} TIDEWELL_ASSEMBLY)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(files "")
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE)
      list(APPEND files ${source})
    endforeach()
    set(quoted "")
    foreach(file IN LISTS files)
      tidewell_json_string(${file} file)
      list(APPEND quoted ${file})
    endforeach()
    list(JOIN quoted ", " quoted)
    tidewell_json_string(${target}.so file)
    tidewell_json_string(${name} name)
    list(APPEND records "{\"File\": ${file}, \"Name\": ${name}, \"Sources\": [${quoted}]}")
  endforeach()
  list(JOIN records ",\n  " records)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/modules/modules.json
    CONTENT "{\"Modules\": [\n  ${records}\n]}\n")
endfunction()

# Makes a new Ed25519 key pair for signing modules, once for each build folder.
function(tidewell_add_key_pair private_key public_key)
  find_program(OPENSSL openssl NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  add_custom_command(OUTPUT ${private_key} ${public_key}
    COMMAND ${OPENSSL} genpkey -algorithm ed25519 -out ${private_key}
    COMMAND ${OPENSSL} pkey -in ${private_key} -pubout -out ${public_key}
    VERBATIM)
endfunction()
