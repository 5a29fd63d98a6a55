/*
 * Translates a dotted C++ type name into the registry's names, calling itself for each template
 * argument. Standard types are renamed through a table, which also decides how many of their
 * arguments remain.
 */
#include "platform/reflection/type_names.h"

#include <algorithm>
#include <string_view>

#include "platform/base/strings.h"
#include "platform/base/type_name.h"

namespace Reflection {
namespace {

struct StandardName {
  std::string_view InCpp;
  std::string_view Name;
  // How many leading arguments are kept. With 0, as for std.basic_string, the name gets no arity
  // at all.
  std::size_t ArgumentCount = 0;
};

constexpr StandardName StandardNames[] = {
    {"bool", "Boolean"},
    {"char16_t", "Char"},
    {"signed char", "SByte"},
    {"unsigned char", "Byte"},
    {"short", "Int16"},
    {"unsigned short", "UInt16"},
    {"int", "Int32"},
    {"unsigned int", "UInt32"},
    {"long", "Int64"},
    {"unsigned long", "UInt64"},
    {"float", "Single"},
    {"double", "Double"},
    {"std.basic_string", "String"},
    {"std.vector", "List", 1},
    {"std.map", "Dictionary", 2},
    {"std.unordered_map", "Dictionary", 2},
};

TypeNames Parse(std::string_view dotted) {
  // For "std.vector<int>" this is "vector<int>", which leaves "std." as the scope. The dots inside
  // an argument's own name must not split it.
  const std::string_view last = Base::SplitOutsideBrackets(dotted, '.').back();
  const std::size_t open = last.ends_with('>') ? last.find('<') : last.npos;
  std::string_view name = last.substr(0, open);
  std::string_view scope = dotted.substr(0, dotted.size() - last.size());
  std::vector<std::string_view> arguments;
  if (open != last.npos) {
    arguments = Base::SplitOutsideBrackets(last.substr(open + 1, last.size() - open - 2), ',');
  }

  const auto standard =
      std::ranges::find(StandardNames, std::string(scope).append(name), &StandardName::InCpp);
  if (standard != std::end(StandardNames)) {
    name = standard->Name;
    scope = {};
    // Drops defaulted arguments such as the allocator, which would otherwise show up in the name
    // and in its arity.
    arguments.resize(standard->ArgumentCount);
  }

  TypeNames names{std::string(name), std::string(scope).append(name)};
  // A type without arguments ends the recursion here.
  if (arguments.empty()) return names;
  std::vector<std::string> fullArguments;
  for (const std::string_view argument : arguments) {
    TypeNames parsed = Parse(argument);
    names.GenericArguments.push_back(std::move(parsed.Name));
    fullArguments.push_back(std::move(parsed.FullName));
  }
  const std::string arity = '`' + std::to_string(arguments.size());
  names.Name += arity;
  // The arguments go in with their full names: a vector of int becomes "List`1[Int32]", while its
  // simple name stays "List`1".
  names.FullName += arity + '[' + Base::Join(fullArguments, ",") + ']';
  return names;
}

}  // namespace

TypeNames NamesOf(const std::type_info& type) { return Parse(Base::FullTypeName(type)); }

}  // namespace Reflection
