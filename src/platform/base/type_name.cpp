/*
 * Turns the compiler's mangled type names into dotted ones. The short name is the last piece of
 * the full name, cut by a splitter that tracks bracket depth, so that dots within template
 * arguments do not count.
 */
#include "platform/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/base/strings.h"
#include "platform/base/unicode.h"

namespace Base {

std::string FullTypeName(const std::type_info& type) {
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  std::string name = demangled ? demangled.get() : type.name();
  // The inline namespaces of the standard libraries, so that a name is the same with each.
  for (const char* inlined : {"std::__1::", "std::__cxx11::"})
    name = ReplaceAll(name, inlined, "std::");
  return ReplaceAll(ReplaceAll(name, "(anonymous namespace)::", ""), "::", ".");
}

std::string TypeName(const std::type_info& type) {
  // "A.B<C.D>" gives "B<C.D>". The piece points into the temporary full name, so it is copied
  // before that goes.
  return std::string(SplitOutsideBrackets(FullTypeName(type), '.').back());
}

std::vector<std::string_view> SplitOutsideBrackets(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  int depth = 0;
  // Runs one step past the end to push the last piece. Empty text thus gives one empty piece,
  // never an empty vector.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || (depth == 0 && text[i] == separator)) {
      pieces.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    } else if (text[i] == '<' || text[i] == '(') {
      ++depth;
    } else if (text[i] == '>' || text[i] == ')') {
      --depth;
    }
  }
  return pieces;
}

}  // namespace Base
