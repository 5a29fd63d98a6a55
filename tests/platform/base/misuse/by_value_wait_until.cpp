// Must not compile: a condition made in the co_await that captures by value.

#include <memory>

#include "platform/base/task.h"

Base::Task<> WaitForTheFlag(std::shared_ptr<bool> flag) {
  co_await Base::WaitUntil([flag] { return *flag; });
}
