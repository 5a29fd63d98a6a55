/*
 * Feeds Dear ImGui from the engine's input. ConnectGuiInput sets the key map and the clipboard
 * callbacks, and PassInputToGui then copies the state of pointer and keys and adds the wheel and
 * text events. Both walk the same table, so a key is reported down under the very index that the
 * map gives for it.
 */
#include "platform/gui/gui_input.h"

#include <imgui.h>

#include <utility>

#include "platform/base/enum_names.h"
#include "platform/base/immortal.h"
#include "platform/engine/input.h"
#include "platform/gui/clipboard.h"

namespace Engine {
namespace {

constexpr std::pair<ImGuiKey, KeyCode> Keys[] = {
    {ImGuiKey_Tab, KeyCode::Tab},
    {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow},
    {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow},
    {ImGuiKey_Home, KeyCode::Home},
    {ImGuiKey_End, KeyCode::End},
    {ImGuiKey_Delete, KeyCode::Delete},
    {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Space, KeyCode::Space},
    {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},
    {ImGuiKey_A, KeyCode{'a'}},
    {ImGuiKey_C, KeyCode{'c'}},
    {ImGuiKey_V, KeyCode{'v'}},
    {ImGuiKey_X, KeyCode{'x'}},
    {ImGuiKey_Y, KeyCode{'y'}},
    {ImGuiKey_Z, KeyCode{'z'}},
};

void PassPointer(ImGuiIO& io) {
  const Pointer pointer = Input::PrimaryPointer();
  const bool wasDown = io.MouseDown[0];
  // A finger that was already resting when it became the first one presses nothing.
  io.MouseDown[0] = pointer.IsDown && (wasDown || pointer.WentDown);
  // A cancelled touch ends nowhere, so that it does not count as a click.
  const bool isCancelled = wasDown && !pointer.IsDown && !pointer.WentUp;
  // Dear ImGui counts y from the top, the pointer from the bottom: at a screen height of 720, a y
  // of 700 becomes 20. The position of -FLT_MAX is its convention for no mouse at all.
  io.MousePos = isCancelled ? ImVec2(-FLT_MAX, -FLT_MAX)
                            : ImVec2(pointer.Position.X, Screen::Height() - pointer.Position.Y);
}

}  // namespace

void ConnectGuiInput(ImGuiIO& io) {
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  for (const auto& [guiKey, key] : Keys) io.KeyMap[guiKey] = Base::Raw(key);
  io.SetClipboardTextFn = [](void*, const char* text) { Clipboard::SetText(text); };
  io.GetClipboardTextFn = [](void*) {
    // Dear ImGui gets a bare pointer, so the text has to outlive the callback. It holds until the
    // next read of the clipboard replaces it.
    static Base::Immortal<std::string> text;
    *text = Clipboard::Text();
    return text->c_str();
  };
}

void PassInputToGui(ImGuiIO& io) {
  PassPointer(io);
  for (const auto& [guiKey, key] : Keys) io.KeysDown[Base::Raw(key)] = Input::GetKey(key);
  io.KeyCtrl = Input::GetKey(KeyCode::Control);
  io.KeyShift = Input::GetKey(KeyCode::Shift);
  for (const InputEvent& event : Input::Events()) {
    // Added up, as one frame can bring several scroll events.
    if (const auto* scroll = std::get_if<ScrollEvent>(&event)) io.MouseWheel += scroll->Delta.Y;
    if (const auto* typed = std::get_if<TextEvent>(&event)) {
      io.AddInputCharactersUTF8(typed->Text.c_str());
    }
  }
}

}  // namespace Engine
