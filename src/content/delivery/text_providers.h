#pragma once

#include "content/resources/resource_provider.h"

namespace Vantory {

// Gives a file's contents as a std::string.
class TextProvider final : public IResourceProvider {
 public:
  static constexpr auto Id = "TextProvider";

  Base::Task<std::any> Provide(LoadOperation& load) override;
};

// Gives a JSON file as a shared_ptr<RuntimeData>, which is the caller's to change.
class JsonProvider final : public IResourceProvider {
 public:
  static constexpr auto Id = "JsonProvider";

  Base::Task<std::any> Provide(LoadOperation& load) override;
};

}  // namespace Vantory
