#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace Reflection {

// What the registry calls a type. The standard types have names that are the same with every
// compiler: Int32, Single, String, List, Dictionary and so on. A template's simple name ends in the
// number of its arguments, and those that the standard containers default are left out: a
// std::vector<int> is "List`1", with the argument "Int32".
struct TypeNames {
  std::string Name;
  std::string FullName;
  std::vector<std::string> GenericArguments;
};

TypeNames NamesOf(const std::type_info& type);

}  // namespace Reflection
