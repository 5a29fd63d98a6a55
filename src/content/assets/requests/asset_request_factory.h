/*
 * Builds requests ready to be issued. The overload without assets makes the object and gives it
 * its id and start data; the others call it first and then add their locations, so that all
 * requests draw on the same ids. If adding throws, the new request is dropped and its id stays
 * used.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/assets/requests/asset_request.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Makes requests, with ids that count up from 1. T is GetAssetRequest or DownloadAssetRequest. For
// keys and types see AssetRequest::AddAsset. Main thread only.
class AssetRequestFactory {
 public:
  template <class T>
  static std::shared_ptr<T> GenerateAssetRequest(AssetRequestInitData data = {}) {
    // AssetRequest itself passes this check, but its protected constructor then stops make_shared
    // from compiling.
    static_assert(std::derived_from<T, AssetRequest>, "Only an AssetRequest can be generated.");
    auto request = std::make_shared<T>();
    // The call is virtual, so a GetAssetRequest also picks up its active state and instantiation
    // parameters here.
    request->Initialize(NextId(), std::move(data));
    return request;
  }

  template <class T>
  static std::shared_ptr<T> GenerateAssetRequest(std::string_view assetAddress,
                                                 const Reflection::Type* type = nullptr,
                                                 AssetRequestInitData data = {}) {
    auto request = GenerateAssetRequest<T>(std::move(data));
    request->AddAsset(assetAddress, type);
    return request;
  }

  template <class T>
  static std::shared_ptr<T> GenerateAssetRequest(const std::vector<std::string>& assetAddresses,
                                                 const Reflection::Type* type = nullptr,
                                                 AssetRequestInitData data = {}) {
    auto request = GenerateAssetRequest<T>(std::move(data));
    // Adds key by key instead of through AddAssets, so AddAsset's rule on repeated primary keys
    // holds within each key, but not between keys: two keys that name the same location add it
    // twice.
    for (const std::string& address : assetAddresses) request->AddAsset(address, type);
    return request;
  }

  // Without it, two keys in braces would also read as a pair of iterators.
  template <class T>
  static std::shared_ptr<T> GenerateAssetRequest(std::initializer_list<std::string> assetAddresses,
                                                 const Reflection::Type* type = nullptr,
                                                 AssetRequestInitData data = {}) {
    // The vector selects the overload above; passing the list on as it is would call this one
    // again.
    return GenerateAssetRequest<T>(std::vector(assetAddresses), type, std::move(data));
  }

  template <class T>
  static std::shared_ptr<T> GenerateAssetRequest(Vantory::LocationList assetAddresses,
                                                 AssetRequestInitData data = {}) {
    auto request = GenerateAssetRequest<T>(std::move(data));
    request->AddAssets(std::move(assetAddresses));
    return request;
  }

 private:
  static std::uint32_t NextId();
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
