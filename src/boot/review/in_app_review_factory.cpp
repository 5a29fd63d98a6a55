/*
 * Picks the store bridge behind the interface: each call makes a new one, owned by the caller.
 */
#include "boot/review/in_app_review_factory.h"

#include "boot/review/google_play_in_app_review.h"

namespace Vell::Ombra::InAppReview {

std::unique_ptr<IInAppReview> InAppReviewFactory::CreateInstance(const Engine::Console::Output&) {
  return std::make_unique<GooglePlayInAppReview>();
}

}  // namespace Vell::Ombra::InAppReview
