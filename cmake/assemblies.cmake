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
# the application and the MODULES, which must be loaded before it. Its name defaults to the target's.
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
    PREFIX "" SKIP_BUILD_RPATH ON LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/modules)
endfunction()

# Makes a new Ed25519 key pair for signing modules, once for each build folder.
function(tidewell_add_key_pair private_key public_key)
  find_program(OPENSSL openssl NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  add_custom_command(OUTPUT ${private_key} ${public_key}
    COMMAND ${OPENSSL} genpkey -algorithm ed25519 -out ${private_key}
    COMMAND ${OPENSSL} pkey -in ${private_key} -pubout -out ${public_key}
    VERBATIM)
endfunction()
