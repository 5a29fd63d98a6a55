/*
 * Asks the store for a review and carries its answer back to the callers. A request leaves its
 * callback with the shared listener and then calls the application layer. The answer arrives as a
 * message to the listener's node, is parsed, and goes to everyone waiting at that moment.
 */
#include "boot/review/google_play_in_app_review.h"

#include <memory>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/base/unicode.h"
#include "platform/engine/application_layer.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_node.h"

namespace Vell::Ombra::InAppReview {
namespace {

// Case and surrounding blanks do not count, so " TRUE " is true.
bool ParseAnswer(std::string_view text) {
  if (Base::EqualsIgnoreCase(Base::Trim(text), "True")) return true;
  if (Base::EqualsIgnoreCase(Base::Trim(text), "False")) return false;
  throw Base::FormatError("The store's answer is neither True nor False.");
}

}  // namespace

void GooglePlayInAppReview::RequestForReview(std::function<void(bool)> onRequestComplete) {
  NativeCodeListener::Instance().OnRequestComplete().Subscribe(
      [callback = std::move(onRequestComplete)](bool success) {
        // One caller's error must not cost the others their answer.
        if (callback) Engine::ReportingErrors([&] { callback(success); });
      });
  // Comes after the subscription, so that an answer sent during this very call still finds the
  // callback.
  Engine::ApplicationLayer::CallStatic(ReviewClass, RequestMethod);
}

GooglePlayInAppReview::NativeCodeListener& GooglePlayInAppReview::NativeCodeListener::Instance() {
  static Base::Immortal<std::shared_ptr<NativeCodeListener>> instance;
  // A destroyed listener is replaced by a new one, which starts without subscriptions.
  if (!Engine::IsAlive(*instance)) {
    const auto node = Engine::SceneNode::Create(ListenerNode);
    node->KeepAcrossScenes();
    *instance = node->AddComponent<NativeCodeListener>();
  }
  return **instance;
}

void GooglePlayInAppReview::NativeCodeListener::OnGooglePlayInAppReviewRequestCompleted(
    std::string_view successString) {
  const bool success = ParseAnswer(successString);
  // The event is swapped for an empty one before it is raised, so a request made inside a callback
  // joins the new event and is not dropped with the old.
  std::exchange(_onRequestComplete, {}).Raise(success);
}

bool GooglePlayInAppReview::NativeCodeListener::OnMessage(std::string_view method,
                                                          std::string_view argument) {
  if (method != AnswerMethod) return false;
  OnGooglePlayInAppReviewRequestCompleted(argument);
  return true;
}

}  // namespace Vell::Ombra::InAppReview
