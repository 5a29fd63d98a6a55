# tidewell_embed_pictures(<target> <folder>)
#
# Compiles the PNG files below the folder into the target. Engine::BuiltInResources finds each by
# its path in the folder, without the extension.
function(tidewell_embed_pictures target folder)
  cmake_path(ABSOLUTE_PATH folder)
  file(GLOB_RECURSE pictures CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.png)
  set(code "#include \"platform/base/macros.h\"
#include \"platform/engine/built_in_resources.h\"

using namespace std::string_view_literals;
")
  foreach(picture ${pictures})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder}/${picture})
    file(READ ${folder}/${picture} bytes HEX)
    string(REGEX REPLACE "(..)" "\\\\x\\1" bytes ${bytes})
    cmake_path(REMOVE_EXTENSION picture)
    string(APPEND code
      "TIDEWELL_AT_LOAD = (Engine::BuiltInResources::Add(\"${picture}\", \"${bytes}\"sv), 0);\n")
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.pictures.cpp)
  file(GENERATE OUTPUT ${source} CONTENT "${code}")
  target_sources(${target} PRIVATE ${source})
endfunction()
