#include "content/resources/runtime_properties.h"

#include <optional>
#include <utility>

#include "platform/base/immortal.h"
#include "platform/base/strings.h"

namespace Vantory {
namespace {

struct Property {
  std::function<std::string()> Evaluate;
  std::optional<std::string> Value;
};

Base::StringMap<Property>& Properties() {
  static Base::Immortal<Base::StringMap<Property>> properties;
  return *properties;
}

const std::string* ValueOf(std::string_view name) {
  const auto found = Properties().find(name);
  if (found == Properties().end()) return nullptr;
  Property& property = found->second;
  if (!property.Value) property.Value = property.Evaluate();
  return &*property.Value;
}

}  // namespace

void RuntimeProperties::Register(std::string_view name, std::function<std::string()> evaluate) {
  Properties()[std::string(name)] = {std::move(evaluate)};
}

std::string RuntimeProperties::Resolve(std::string_view text) {
  std::string resolved;
  for (std::size_t close; (close = text.find('}')) != text.npos; text.remove_prefix(close + 1)) {
    const std::size_t open = text.rfind('{', close);
    const std::string* value =
        open == text.npos ? nullptr : ValueOf(text.substr(open + 1, close - open - 1));
    if (value) {
      resolved.append(text.substr(0, open)).append(*value);
    } else {
      resolved.append(text.substr(0, close + 1));
    }
  }
  return resolved.append(text);
}

void RuntimeProperties::ClearCachedPropertyValues() {
  for (auto& [name, property] : Properties()) property.Value.reset();
}

}  // namespace Vantory
