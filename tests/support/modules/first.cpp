#include "counter.h"
#include "platform/reflection/assembly.h"

TIDEWELL_ASSEMBLY_ATTRIBUTE(TestModules::Motto{"first come"});

int TestModules::NextNumber() {
  static int number = 0;
  return ++number;
}
