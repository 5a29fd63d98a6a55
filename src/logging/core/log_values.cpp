/*
 * Supplies the error for a missing message and the text of a logged exception.
 */
#include "logging/core/log_values.h"

#include "platform/base/errors.h"
#include "platform/base/type_name.h"

namespace Corvay::Logging {

void Message::ThrowMissing() { throw Base::NullReferenceError("There is no message to log."); }

std::string ExceptionDescription::ToString() const {
  // Through the reference, typeid yields the run-time type, so a derived exception appears under
  // its own class.
  return Base::FullTypeName(typeid(Exception)) + ": " + Exception.what();
}

}  // namespace Corvay::Logging
