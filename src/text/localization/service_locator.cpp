/*
 * Holds the one installed locator, which Install replaces and Get reaches through Required.
 */
#include "text/localization/service_locator.h"

#include <utility>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"

namespace {

std::shared_ptr<IServiceLocator>& Installed() {
  // Built on first use, so Install works even during another file's static initialisation.
  static Base::Immortal<std::shared_ptr<IServiceLocator>> locator;
  return *locator;
}

}  // namespace

void ServiceLocator::Install(std::shared_ptr<IServiceLocator> locator) {
  Installed() = std::move(locator);
}

const std::shared_ptr<IServiceLocator>& ServiceLocator::Instance() { return Installed(); }

std::shared_ptr<IServiceLocator> ServiceLocator::Required() {
  if (!Installed()) throw Base::NullReferenceError("No service locator is installed.");
  // Returned by value, so the locator outlives the lookup even if that replaces it.
  return Installed();
}
