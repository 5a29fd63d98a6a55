#include "logging/api/null_provider.h"

#include "platform/base/immortal.h"
#include "platform/reflection/describe.h"

namespace Vell::Logging::Api {

// Discovery passes it by, but a game may nominate it to turn logging off.
TIDEWELL_DESCRIBE(NullLogServiceProvider).Implements<ILogServiceProvider>();

NullLogger& NullLogger::Instance() {
  static Base::Immortal<NullLogger> instance;
  return *instance;
}

NullLogger& NullLoggerFactory::SharedLogger() {
  static Base::Immortal<NullLogger> logger;
  return *logger;
}

}  // namespace Vell::Logging::Api
