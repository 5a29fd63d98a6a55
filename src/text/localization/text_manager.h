#pragma once

#include <memory>
#include <string>
#include <string_view>

// Marks a component that supplies values for the text of the label on its node.
class IStringBinder {
 public:
  virtual ~IStringBinder() = default;
};

// What a text manager sees of a label.
class ILabelLocalizer {
 public:
  virtual ~ILabelLocalizer() = default;

  virtual const std::string& StringId() const = 0;

  // Null when the label has none.
  virtual std::shared_ptr<IStringBinder> StringBinder() const = 0;

  virtual void UpdateText(std::string_view text) = 0;
};

// The game's: it gives each label its text, and again whenever the language changes. A label stays
// valid until it unregisters.
class ITextManager {
 public:
  virtual ~ITextManager() = default;

  virtual void RegisterLabel(ILabelLocalizer& label) = 0;
  virtual void UnregisterLabel(ILabelLocalizer& label) = 0;
};
