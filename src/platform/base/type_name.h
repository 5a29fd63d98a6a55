#pragma once

#include <string>
#include <typeinfo>

namespace Base {

// The type's name with its scopes, joined by dots: "Engine.SceneNode".
std::string FullTypeName(const std::type_info& type);

// The type's name without its scopes: "SceneNode".
std::string TypeName(const std::type_info& type);

}  // namespace Base
