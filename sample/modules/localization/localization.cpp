/*
 * Holds the text manager that labels register with, and the service locator that hands it out. A
 * label gets its text when it registers and again whenever SetLanguage is called. The locator must
 * be installed before SetLanguage is.
 */
#include "localization/localization.h"

#include <memory>
#include <vector>

#include "platform/reflection/describe.h"
#include "text/localization/service_locator.h"
#include "text/localization/text_manager.h"

namespace Sample {
namespace {

class TextManager final : public ITextManager {
 public:
  void RegisterLabel(ILabelLocalizer& label) override {
    _labels.push_back(&label);
    Translate(label);
  }

  void UnregisterLabel(ILabelLocalizer& label) override { std::erase(_labels, &label); }

  void SetLanguage(Language language) {
    _language = language;
    for (ILabelLocalizer* label : _labels) Translate(*label);
  }

 private:
  void Translate(ILabelLocalizer& label) const {
    label.UpdateText(TextOf(label.StringId(), _language));
  }

  Language _language = Language::English;
  // Bare pointers that own nothing: a label must unregister before it is destroyed, or the next
  // change of language would use a dead one.
  std::vector<ILabelLocalizer*> _labels;
};

TIDEWELL_DESCRIBE(TextManager).Implements<ITextManager>();

class Services final : public IServiceLocator {
  Reflection::Instance Find(const Reflection::Type& type) override {
    // Matches any type that a TextManager can be used as, such as ITextManager; others get null.
    return type.IsAssignableFrom(Reflection::TypeOf<TextManager>()) ? _textManager : nullptr;
  }

  std::shared_ptr<TextManager> _textManager = std::make_shared<TextManager>();
};

}  // namespace

void InstallLocalization() { ServiceLocator::Install(std::make_shared<Services>()); }

void SetLanguage(Language language) { ServiceLocator::Get<TextManager>()->SetLanguage(language); }

}  // namespace Sample
