/*
 * Packs small assets into releases, publishes them in a temporary folder and runs the engine
 * against them. A manifest becomes files below WebRoot, the server hands those out, and ContentApp
 * points the load paths at that server. Initialize comes before LoadText, and both run frames
 * through Await until their operation is done.
 */
#include "support/test_content.h"

#include <algorithm>

#include "content/delivery/content_paths.h"
#include "content/resources/runtime_properties.h"
#include "content/webqueue/vell_web_request_queue.h"
#include "pack/packer.h"
#include "platform/base/files.h"

namespace Testing {

Pack::Asset BytesAsset(std::string key, std::string bytes) {
  return {std::move(key), "Bytes", std::move(bytes)};
}

Pack::Asset TextureAsset(std::string key, int width, int height) {
  // Four bytes for each pixel, all 255, so a 2 by 3 texture takes 24 bytes and is opaque white.
  const Engine::Texture texture(key, width, height,
                                std::vector<std::uint8_t>(4 * width * height, 255));
  return {std::move(key), "Texture", texture.ToPng()};
}

Pack::Asset TemplateAsset(std::string key, std::string json) {
  return {std::move(key), "NodeTemplate", std::move(json)};
}

Pack::Asset SceneAsset(std::string key, std::string json) {
  return {std::move(key), "Scene", std::move(json)};
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code noFolder;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, noFolder)) {
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder));
  }
  std::ranges::sort(files);
  return files;
}

void Damage(const std::filesystem::path& file) {
  std::string bytes = Base::ReadFile(file);
  // Flipping one bit keeps the file's size, and a second call restores the file. An empty file
  // makes at() throw.
  bytes.at(bytes.size() / 2) ^= 1;
  Base::ReplaceFile(file, bytes);
}

// Content that the application is to refuse is published all the same, for the tests of that.
PublishedContent::PublishedContent(const Pack::Manifest& manifest)
    : _catalogHash(Pack::PackRelease(manifest, {AppDir(), WebRoot(), false})) {}

std::string PublishedContent::Publish(const Pack::Manifest& manifest) {
  // Names no application folder, unlike the constructor, so the application keeps what it was
  // packed with.
  return _catalogHash =
             Pack::PackRelease(manifest, {.WebRoot = WebRoot(), .RefusesUnloadable = false});
}

std::string PublishedContent::PublishCatalog(const std::string& text) {
  return _catalogHash = Pack::PublishCatalog(RemoteDir(), text);
}

Vantory::CatalogData PublishedContent::Catalog() const {
  return Vantory::CatalogData::Parse(Base::ReadFile(RemoteDir() / "catalog_main.json"));
}

TestServer& PublishedContent::Server() const {
  return _server ? *_server : _server.emplace(WebRoot());
}

std::vector<std::string> PublishedContent::BundleRequests() const {
  std::vector<std::string> names = Server().Requests(".bundle");
  // A bundle that was asked for twice stays in the list twice.
  std::ranges::transform(names, names.begin(), Vantory::FileNameOf);
  std::ranges::sort(names);
  return names;
}

void PublishedContent::UseServer(const std::string& url) {
  // The function outlives this call, so it holds its own copy of the URL.
  Vantory::RuntimeProperties::Register("AppSettingsJson.VantoryCdnServerBaseUrl",
                                       [url] { return url + "/client-assets"; });
}

ContentApp::ContentApp(const PublishedContent& content)
    : TestApp(content.AppDir(), content.DataDir()) {
  content.UseServer();
}

Vantory::LocatorPtr ContentApp::Initialize() {
  Vantory::VellWebRequestQueue::Init(Vantory::VellWebRequestQueue::DefaultMaxRequests);
  const auto initialization = Await(Vantory::InitializeAsync());
  // Throws the original exception again, so a test can expect its exact type.
  if (const auto error = initialization->OperationException()) std::rethrow_exception(error);
  return initialization->Result();
}

std::string ContentApp::LoadText(std::string_view key) {
  const auto load = Await(Vantory::LoadAssetAsync<Engine::TextAsset>(key));
  // The bytes are copied out before the handle leaves scope and releases the asset.
  return load->Succeeded() ? std::string(load->Result()->Bytes())
                           : "failed: " + load->ErrorMessage();
}

}  // namespace Testing
