#include "platform/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/base/strings.h"

namespace Base {

std::string FullTypeName(const std::type_info& type) {
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  const char* name = demangled ? demangled.get() : type.name();
  return ReplaceAll(ReplaceAll(name, "(anonymous namespace)::", ""), "::", ".");
}

std::string TypeName(const std::type_info& type) {
  const std::string name = FullTypeName(type);
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<' || name[i] == '(') ++depth;
    if (name[i] == '>' || name[i] == ')') --depth;
    if (name[i] == '.' && depth == 0) start = i + 1;
  }
  return name.substr(start);
}

}  // namespace Base
