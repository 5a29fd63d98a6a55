#pragma once

#include <functional>

namespace Vell::Ombra::InAppReview {

// Asks the store to show its review prompt. Main thread only.
class IInAppReview {
 public:
  virtual ~IInAppReview();

  // The callback is called once, with the store's next answer; should none come, it waits for good.
  // When the store cannot be asked that error is raised, and the callback waits all the same.
  virtual void RequestForReview(std::function<void(bool)> onRequestComplete) = 0;
};

}  // namespace Vell::Ombra::InAppReview
