#pragma once

#include <exception>

#include "content/assets/lifecycle.h"
#include "content/resources/operation_handle.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Logs the content system's failures under the category Assets, until a soft reset.
class DepotListener final : public IAssetSystemInitializable, public ISoftResetListener {
 public:
  void Initialize(const AssetManagementContext& context) override;
  void OnSoftReset() override;

  // Logs nothing unless the operation has failed.
  static void DepotExceptionHandler(const Vantory::OperationHandle& operation,
                                    const std::exception_ptr& error);
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
