#pragma once

#include <memory>

#include "boot/review/in_app_review.h"
#include "platform/engine/console.h"

namespace Vell::Ombra::InAppReview {

class InAppReviewFactory {
 public:
  // A new bridge to this platform's store. The Android one has no use for the logger.
  static std::unique_ptr<IInAppReview> CreateInstance(const Engine::Console::Output& logger = {});
};

}  // namespace Vell::Ombra::InAppReview
