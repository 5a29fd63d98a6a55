# Writes OUTPUT, the source that registers the built-in assembly NAME with the symbols that its
# OBJECTS define. Weak symbols are left out: every user of a template has its own copy.
execute_process(COMMAND ${NM} --defined-only --extern-only --portability ${OBJECTS}
  OUTPUT_VARIABLE table ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n_Z[^ \n]+ [TDBR] " symbols "\n${table}")
list(TRANSFORM symbols REPLACE "^\n([^ ]+) . $" "\\1\n")
list(SORT symbols)
list(JOIN symbols "" exports)
file(WRITE ${OUTPUT} "#include \"platform/reflection/assembly.h\"

[[maybe_unused]] static const auto& Registered =
    Reflection::Assembly::RegisterBuiltIn(\"${NAME}\", R\"(${exports})\");
")
