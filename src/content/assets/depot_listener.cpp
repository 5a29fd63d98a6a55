/*
 * Sends the content system's exceptions to the log. Initialize installs a static function as the
 * handler, so the handler does not depend on this object's lifetime, and a soft reset takes it out
 * again.
 */
#include "content/assets/depot_listener.h"

#include "content/resources/diagnostics.h"
#include "logging/api/vell_log.h"
#include "logging/core/log_category.h"
#include "platform/base/errors.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void DepotListener::Initialize(const AssetManagementContext&) {
  Vantory::Diagnostics::SetExceptionHandler(DepotExceptionHandler);
}

void DepotListener::OnSoftReset() { Vantory::Diagnostics::SetExceptionHandler(nullptr); }

void DepotListener::DepotExceptionHandler(const Vantory::OperationHandle& operation,
                                          const std::exception_ptr& error) {
  if (operation.Status() != Vantory::OperationStatus::Failed) return;
  // The arguments follow the order of the placeholders: the exception's type, the operation's
  // debug name, the exception's message.
  VELL_LOG_ERROR(Marlo::LogCategory::Assets,
                 "{Name} encountered in operation {DebugName}: {Message}", Base::TypeNameOf(error),
                 operation.DebugName(), Base::MessageOf(error));
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
