/*
 * Ties a label to the text manager: OnStart finds both and registers, the manager can then set the
 * text through UpdateText, and OnDestroy unregisters.
 */
#include "text/localization/label_localizer.h"

#include <utility>

#include "platform/base/format.h"
#include "platform/engine/console.h"
#include "platform/engine/node_template.h"
#include "platform/reflection/describe.h"
#include "text/localization/service_locator.h"

TIDEWELL_DESCRIBE(LabelLocalizer).Extends<Engine::Component>().Implements<ILabelLocalizer>();

void LabelLocalizer::UpdateText(std::string_view text) {
  if (_label) _label->SetText(text);
}

void LabelLocalizer::ReadSettings(const Engine::ComponentSettings& settings) {
  settings.Read("StringId", _stringId);
}

void LabelLocalizer::CopyFrom(const Component& original) {
  // Only the id is copied; the copy looks up its own label and registers itself in its own
  // OnStart.
  _stringId = static_cast<const LabelLocalizer&>(original)._stringId;
}

void LabelLocalizer::OnStart() {
  _label = Node().GetComponent<Engine::Label>();
  _stringBinder = Node().GetComponent<IStringBinder>();
  // The locator is tested here because Get raises an error when none is installed.
  if (!_label || !ServiceLocator::Instance()) {
    return Engine::Console::LogWarning(
        Base::Format("\"{0}\" cannot be localised: {1}.", Node().Name(),
                     _label ? "no service locator is installed" : "it has no label"));
  }
  _textManager = ServiceLocator::Get<ITextManager>();
  if (_textManager) _textManager->RegisterLabel(*this);
}

void LabelLocalizer::OnDestroy() {
  // The pointer is emptied before the call, so a second OnDestroy does not unregister again.
  if (const auto textManager = std::exchange(_textManager, nullptr)) {
    textManager->UnregisterLabel(*this);
  }
}
