#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/gui/widgets.h"
#include "text/localization/text_manager.h"

// Has the game's text manager set the text of the Label on its node, from its start to its
// destruction. Without a service locator or a Label it warns once and does nothing.
class LabelLocalizer : public Engine::Component, public ILabelLocalizer {
 public:
  const std::string& StringId() const override { return _stringId; }
  void SetStringId(std::string stringId) { _stringId = std::move(stringId); }

  std::shared_ptr<IStringBinder> StringBinder() const override { return _stringBinder.lock(); }

  void UpdateText(std::string_view text) override;

  void ReadSettings(const Engine::ComponentSettings& settings) override;

 protected:
  void CopyFrom(const Component& original) override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  std::string _stringId;
  std::weak_ptr<IStringBinder> _stringBinder;
  std::shared_ptr<Engine::Label> _label;
  std::shared_ptr<ITextManager> _textManager;
};
