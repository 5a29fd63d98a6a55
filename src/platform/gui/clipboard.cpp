/*
 * Passes text to and from SDL, whose returned buffer is freed once it has been copied.
 */
#include "platform/gui/clipboard.h"

#include <SDL.h>

#include <memory>

namespace Engine {

std::string Clipboard::Text() {
  const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), &SDL_free);
  return text ? text.get() : "";
}

void Clipboard::SetText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace Engine
