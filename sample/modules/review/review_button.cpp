#include "boot/review/in_app_review_factory.h"
#include "logging/api/vell_log.h"
#include "platform/engine/scene_node.h"
#include "platform/gui/widgets.h"
#include "platform/reflection/describe.h"

namespace Sample {

// Makes the button on its node ask the store for its review prompt.
class ReviewButton final : public Engine::Component {
  void OnStart() override {
    _clicked = Node().GetComponent<Engine::Button>()->OnClick().Subscribe([] {
      Vell::Ombra::InAppReview::InAppReviewFactory::CreateInstance()->RequestForReview(
          [](bool wasShown) {
            VELL_LOG_INFO("The store showed its prompt: {WasShown}", wasShown);
          });
    });
  }

  Base::ScopedSubscription _clicked;
};

TIDEWELL_DESCRIBE(ReviewButton).Extends<Engine::Component>();

}  // namespace Sample
