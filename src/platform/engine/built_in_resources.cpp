/*
 * Maps paths to embedded PNG data and decodes a picture afresh each time it is asked for.
 */
#include "platform/engine/built_in_resources.h"

#include <map>
#include <string>

#include "platform/base/immortal.h"

namespace Engine {
namespace {

using PictureMap = std::map<std::string_view, std::string_view>;

PictureMap& Pictures() {
  static Base::Immortal<PictureMap> pictures;
  return *pictures;
}

}  // namespace

// The map holds views, so the data behind both must stay in place. A repeated path takes the newer
// picture.
void BuiltInResources::Add(std::string_view path, std::string_view png) { Pictures()[path] = png; }

std::shared_ptr<Texture> BuiltInResources::LoadTexture(std::string_view path) {
  const auto found = Pictures().find(path);
  return found == Pictures().end() ? nullptr : Texture::FromPng(std::string(path), found->second);
}

}  // namespace Engine
