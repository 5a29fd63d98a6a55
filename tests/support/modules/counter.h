#pragma once

// What the test modules share with the tests that load them.
namespace TestModules {

class ICounter {
 public:
  virtual ~ICounter() = default;
  virtual int Next() = 0;
};

struct Motto {
  const char* Text;
};

// Defined in the first module.
int NextNumber();

}  // namespace TestModules
