#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/engine/object.h"
#include "platform/gui/gui_style.h"

// The immediate-mode GUI, drawn over the canvases. A component describes it anew in every OnGui: it
// opens a GuiWindow (see gui_scopes.h), and each call then adds a control and returns what the user
// did to it. Lengths are in GUI units, from the top-left corner. Main thread only.
namespace Engine {

// Text, an icon, or an icon followed by text. The text is drawn as it stands, and is not copied.
struct GuiContent {
  std::string_view Text;
  std::shared_ptr<const Texture> Icon;
};

enum class GuiControlKind { Label, Box, Button, TextField, Toggle, Slider };

// A control as it was drawn.
struct GuiControl {
  GuiControlKind Kind = GuiControlKind::Label;
  std::string_view Text;  // Without any, the name of its icon.
  int WindowId = 0;
  Rect ScreenBounds;    // The part that shows, in the coordinates of Input.
  bool IsWhole = true;  // Neither it nor its text is cut off.
  bool IsEnabled = true;
  Color Tint;
};

// A control outside a window, and any drawing outside OnGui, raises an InvalidOperationError. A
// control is known by its place among those of its window, so its text may change or repeat.
class Gui {
 public:
  // Pixels for each unit, for the windows that follow. Text is rendered at the resulting size.
  // Raises std::invalid_argument unless it is positive and finite. Every frame starts with 1.
  static void SetScale(float scale);

  // Multiplies the colours of all that follows. Every frame starts with white.
  static Color Tint();
  static void SetTint(Color tint);

  // A gap along the current row or column.
  static void Space(float length);

  static void Label(std::string_view text, const GuiStyle& style = GuiSkin::Label,
                    const GuiSize& size = {});

  // Looks like a button that cannot be pressed. `shade` multiplies the style's background.
  static void Box(const GuiContent& content, const GuiStyle& style, Color shade);

  // A box at a place of the window, outside its rows and columns.
  static void BoxAt(Rect place, const GuiContent& content, const GuiStyle& style);

  // Returns whether it was pressed: by a click or tap that ends on it, or by a key.
  static bool Button(const GuiContent& content, const GuiStyle& style = GuiSkin::Button,
                     const GuiSize& size = {}, bool isEnabled = true);

  // Each shows the given value, also while it is being edited, and returns the edited one.
  static std::string TextField(std::string text, const GuiSize& size = {});
  static bool Toggle(bool isOn, std::string_view caption, const GuiSize& size = {});
  static double Slider(double value, double min, double max, const GuiSize& size = {});

  // The width that the text takes in the style when it does not stretch.
  static float WidthOf(std::string_view text, const GuiStyle& style);

  // Whether keys go to a text field. May be asked at any time.
  static bool IsEditingText();

  // Raised for each control that shows, so that automation can find it by its label.
  static Base::Event<const GuiControl&>& ControlDrawn();
};

}  // namespace Engine
