/*
 * Keeps the process's loggers in one table behind a mutex. GetLogger searches and inserts under
 * the same lock, so two threads that ask for a new name at once get the same logger.
 */
#include "logging/core/log_factory.h"

#include <mutex>

#include "logging/core/logger.h"
#include "platform/base/immortal.h"
#include "platform/base/strings.h"

namespace Corvay::Logging {
namespace {

struct Registry {
  std::mutex Mutex;
  Base::StringMap<std::shared_ptr<ILogger>> Loggers;
};

Registry& TheRegistry() {
  static Base::Immortal<Registry> registry;
  return *registry;
}

}  // namespace

std::shared_ptr<ILogger> LogFactory::GetLogger(std::string_view name) {
  const std::lock_guard lock(TheRegistry().Mutex);
  auto& loggers = TheRegistry().Loggers;
  if (const auto known = loggers.find(name); known != loggers.end()) return known->second;
  return loggers.emplace(name, std::make_shared<Logger>()).first->second;
}

void LogFactory::ResetLogger(std::string_view name) {
  std::unique_lock lock(TheRegistry().Mutex);
  // An unknown name yields an empty node, and the call then changes nothing.
  const auto removed = TheRegistry().Loggers.extract(std::string(name));
  // The logger dies outside the lock, since a handler's destructor may ask for another.
  lock.unlock();
}

}  // namespace Corvay::Logging
