#pragma once

struct ImGuiIO;

namespace Engine {

// For GuiContext: tells Dear ImGui about our keys and the clipboard.
void ConnectGuiInput(ImGuiIO& io);

// For GuiContext: hands Dear ImGui this frame's pointer, wheel, keys and text.
void PassInputToGui(ImGuiIO& io);

}  // namespace Engine
