#include "platform/gui/window.h"

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/base/errors.h"
#include "platform/engine/console.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/input.h"
#include "platform/gui/canvas.h"
#include "platform/gui/gui_context.h"
#include "platform/gui/painter.h"
#include "platform/gui/system_events.h"

namespace Engine {
namespace {

constexpr Color Black = {0, 0, 0, 1};

void Check(bool succeeded) {
  if (!succeeded) throw Base::ApplicationError(std::string("The window failed: ") + SDL_GetError());
}

}  // namespace

struct Window::Backend {
  ~Backend() {
    Drawing.reset();
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Handle) SDL_DestroyWindow(Handle);
    SDL_Quit();
  }

  void UpdateScreenSize() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(Renderer, &width, &height);
    Screen::SetSize(width, height);
  }

  SDL_Window* Handle = nullptr;
  SDL_Renderer* Renderer = nullptr;
  std::optional<Painter> Drawing;
};

Window::Window(const WindowOptions& options)
    : _backend(std::make_unique<Backend>()),
      _isHeadless(options.IsHeadless),
      _drawsEveryFrame(!options.IsHeadless || options.DrawsHeadless) {
  if (_isHeadless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // A signal must not pass for the game's own wish to quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }
  // A finger is reported as a touch only, or one gesture would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  Check(SDL_Init(SDL_INIT_VIDEO) == 0);

  _backend->Handle =
      SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.Width, options.Height, SDL_WINDOW_RESIZABLE);
  Check(_backend->Handle);
  _backend->Renderer =
      SDL_CreateRenderer(_backend->Handle, -1, _isHeadless ? SDL_RENDERER_SOFTWARE : 0);
  Check(_backend->Renderer);
  _backend->Drawing.emplace(*_backend->Renderer);
  _backend->UpdateScreenSize();
}

Window::~Window() = default;

void Window::RunFrame(float deltaTime) {
  PassOnSystemEvents();
  _backend->UpdateScreenSize();
  FrameLoop::Step(deltaTime);
  if (!_drawsEveryFrame) return;
  // What is drawn comes from content, which can ask for more memory than there is. The frame is
  // then left as far as it got, the error is reported (the console counts its repeats), and the
  // next frame tries again.
  try {
    Draw();
    SDL_RenderPresent(_backend->Renderer);
  } catch (...) {
    Console::LogException(std::current_exception());
  }
}

std::shared_ptr<Texture> Window::Capture() {
  Draw();
  const SDL_Rect all = {0, 0, Screen::Width(), Screen::Height()};
  std::vector<std::uint8_t> pixels(std::size_t{4} * all.w * all.h);
  Check(SDL_RenderReadPixels(_backend->Renderer, &all, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             4 * all.w) == 0);
  return std::make_shared<Texture>("Screenshot", all.w, all.h, std::move(pixels));
}

void Window::Draw() {
  _backend->Drawing->Clear(Black);
  Canvas::DrawAll(*_backend->Drawing);
  GuiContext::Paint(*_backend->Drawing);
}

}  // namespace Engine
