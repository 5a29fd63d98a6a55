#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Base {

// The type's name with its scopes, joined by dots: "Engine.SceneNode".
std::string FullTypeName(const std::type_info& type);

// The type's name without its scopes: "SceneNode".
std::string TypeName(const std::type_info& type);

// Takes such a name apart, at the separators that are not inside angle or round brackets.
std::vector<std::string_view> SplitOutsideBrackets(std::string_view text, char separator);

}  // namespace Base
