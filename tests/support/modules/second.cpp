#include "counter.h"
#include "platform/reflection/describe.h"

namespace TestModules {

struct Counter final : ICounter {
  int Next() override { return Step * NextNumber(); }

  int Step = 1;
};

TIDEWELL_DESCRIBE(Counter)
    .Implements<ICounter>()
    .Field("Step", &Counter::Step)
    .Method("Next", &Counter::Next);

}  // namespace TestModules
