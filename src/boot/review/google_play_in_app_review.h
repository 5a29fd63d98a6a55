#pragma once

#include <functional>
#include <string_view>

#include "boot/review/in_app_review.h"
#include "platform/base/event.h"
#include "platform/engine/component.h"

namespace Vell::Ombra::InAppReview {

// Reaches the store through the application layer. All instances share one listener.
class GooglePlayInAppReview final : public IInAppReview {
 public:
  // The application layer's side of the bridge: this static method starts the review, and answers
  // by sending "True" or "False" to that method of that node.
  static constexpr std::string_view ReviewClass = "com.vell.inappreview.InAppReview";
  static constexpr std::string_view RequestMethod = "requestStoreReview";
  static constexpr char ListenerNode[] = "GoogleInAppReviewListener";
  static constexpr char AnswerMethod[] = "OnGooglePlayInAppReviewRequestCompleted";

  class NativeCodeListener final : public Engine::Component {
   public:
    // Made at the first use, on a node that is kept across scenes.
    static NativeCodeListener& Instance();

    // Each answer ends the subscriptions that it served. One that is made during an answer waits
    // for the next.
    Base::Event<bool>& OnRequestComplete() { return _onRequestComplete; }

    // Raises a FormatError for a text that is not a boolean, and the callbacks go on waiting.
    void OnGooglePlayInAppReviewRequestCompleted(std::string_view successString);

   private:
    bool OnMessage(std::string_view method, std::string_view argument) override;

    Base::Event<bool> _onRequestComplete;
  };

  void RequestForReview(std::function<void(bool)> onRequestComplete) override;
};

}  // namespace Vell::Ombra::InAppReview
