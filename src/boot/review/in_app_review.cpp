/*
 * Anchors the interface's vtable here by defining its destructor out of line.
 */
#include "boot/review/in_app_review.h"

namespace Vell::Ombra::InAppReview {

IInAppReview::~IInAppReview() = default;

}  // namespace Vell::Ombra::InAppReview
