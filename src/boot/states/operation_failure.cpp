/*
 * Splits a failure in two: the exception goes to the console, the call's name and status into the
 * returned text.
 */
#include "boot/states/operation_failure.h"

#include "platform/base/format.h"
#include "platform/engine/console.h"

std::string ReportFailure(std::string_view call, const Vantory::OperationHandle& operation) {
  Engine::Console::LogException(operation.OperationException());
  return Base::Format("Vantory.{0} Failed! Status = {1}", call, operation.Status());
}
