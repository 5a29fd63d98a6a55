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
