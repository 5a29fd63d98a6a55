#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/delivery/catalog_data.h"
#include "content/delivery/vantory.h"
#include "pack/manifest.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "support/test_server.h"

namespace Testing {

// Assets for a manifest.
Pack::Asset BytesAsset(std::string key, std::string bytes);
Pack::Asset TextureAsset(std::string key, int width = 1, int height = 1);
Pack::Asset TemplateAsset(std::string key, std::string json = "{}");
Pack::Asset SceneAsset(std::string key, std::string json = "{}");

// The files in and below the folder, relative to it and sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// Changes one byte in the middle of the file.
void Damage(const std::filesystem::path& file);

// Real content: packed into an application folder, and published on a loopback server. It does not
// start the engine, so processes that a test forks can each start their own.
class PublishedContent {
 public:
  explicit PublishedContent(const Pack::Manifest& manifest);

  // Publishes another release for the same application, and returns its catalog's hash.
  std::string Publish(const Pack::Manifest& manifest);

  // Publishes a catalog of the test's own making, under its true hash, and returns that.
  std::string PublishCatalog(const std::string& text);

  // The catalog that was published last, to make another from.
  Vantory::CatalogData Catalog() const;

  // Of the release that was published last.
  const std::string& CatalogHash() const { return _catalogHash; }

  // It starts when it is first needed, so a test that leaves it to the processes that it forks has
  // no threads itself.
  TestServer& Server() const;

  // The file names of the bundles that were asked for, such as "ui.bundle", sorted.
  std::vector<std::string> BundleRequests() const;

  // Makes load paths lead to the server, or to another, as the boot does from its settings.
  void UseServer() const { UseServer(Server().Url()); }
  static void UseServer(const std::string& url);

  std::filesystem::path AppDir() const { return _folder / "app"; }
  std::filesystem::path DataDir() const { return _folder / "data"; }
  std::filesystem::path WebRoot() const { return _folder / "web"; }

  // Where the catalogs lie on the server, and the content cache folder.
  std::filesystem::path RemoteDir() const { return WebRoot() / "client-assets"; }
  std::filesystem::path CacheDir() const { return DataDir() / "vantory"; }

 private:
  TempDir _folder;
  std::string _catalogHash;
  mutable std::optional<TestServer> _server;
};

// The running engine on published content, with load paths that lead to its server.
class ContentApp : public TestApp {
 public:
  explicit ContentApp(const PublishedContent& content);

  // Initialises the web-request queue and the content system, as the boot does, and gives the main
  // catalog's locator. Throws the error of an initialisation that fails.
  Vantory::LocatorPtr Initialize();

  // Runs frames until the operation is done, and takes its handle over.
  template <class HandleType>
  Vantory::ScopedHandle<HandleType> Await(HandleType handle) {
    StepUntil([&] { return handle.IsDone(); });
    return Vantory::ScopedHandle<HandleType>(std::move(handle));
  }

  // Loads and releases the asset, and gives its bytes or else "failed: " and the error.
  std::string LoadText(std::string_view key);
};

// Both together, for a test that runs in one process:
//
//   TestContent content({.Bundles = {{"ui", {BytesAsset("greeting", "hello")}}}});
//   content.Initialize();
//   EXPECT_EQ(content.LoadText("greeting"), "hello");
class TestContent : public PublishedContent, public ContentApp {
 public:
  explicit TestContent(const Pack::Manifest& manifest)
      : PublishedContent(manifest), ContentApp(static_cast<PublishedContent&>(*this)) {}

  using PublishedContent::AppDir;
  using PublishedContent::DataDir;
};

}  // namespace Testing
