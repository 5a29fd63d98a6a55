/*
 * Fills the debug menu with entries that change the first scene: the tide, the sky, the emblem,
 * the title and the language. The scene entries look their nodes up again at every call, so they
 * hold no pointer to a scene that may go away. The tide level and the language are kept here,
 * where the menu reads them back. The entries are registered first, then the default configuration
 * is set, and the host is created last.
 */
#include "cheats/cheats.h"

#include <memory>
#include <string>
#include <string_view>

#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/model/debug_menu.h"
#include "localization/localization.h"
#include "platform/base/format.h"
#include "platform/engine/application.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/scene.h"
#include "platform/gui/widgets.h"

namespace Sample {
namespace {

using Option = Vell::Debugging::Menu::DebugMenuCommandOption;

constexpr Engine::Color NightSky = {0.04f, 0.11f, 0.18f};
constexpr Engine::Color DaySky = {0.2f, 0.47f, 0.7f};
constexpr int MaxTide = 60;

// The level that the sea and the boats have been moved to so far.
int tide = 0;
Language language = Language::English;

// A component of the first scene, even one that is hidden, or null.
template <class T>
std::shared_ptr<T> Find(std::string_view nodeName) {
  const auto game = Engine::Scene::FindNode("Game");
  const auto node = game ? game->Find(nodeName) : nullptr;
  return node ? node->GetComponent<T>() : nullptr;
}

// Adds just the difference from the last level: going from 10 to 25 adds 15 to the sea's size and
// to the boats' position. With either node missing it leaves all three values alone, so that they
// stay in step.
void SetTide(int level) {
  const auto sea = Find<Engine::RectTransform>("Sea");
  const auto boats = Find<Engine::RectTransform>("Boats");
  if (!sea || !boats) return;
  sea->Layout().SizeDelta.Y += level - tide;
  boats->Layout().AnchoredPosition.Y += level - tide;
  tide = level;
}

void SetDaylight(float amount) {
  // Blends linearly: 0 gives the night colour, 1 the day colour, and 0.5 a red of 0.12.
  const auto mix = [amount](float night, float day) { return night + (day - night) * amount; };
  if (const auto sky = Find<Engine::Image>("Sky")) {
    sky->SetTint({mix(NightSky.R, DaySky.R), mix(NightSky.G, DaySky.G), mix(NightSky.B, DaySky.B)});
  }
}

void ShowEmblem(bool isShown) {
  if (const auto emblem = Find<Engine::Image>("Emblem")) emblem->SetEnabled(isShown);
}

void SetTitle(const std::string& text) {
  if (const auto title = Find<Engine::Label>("Title")) title->SetText(text);
}

void SetTitleSize(int size) {
  if (const auto title = Find<Engine::Label>("Title")) title->SetFontSize(size);
}

// These names are both the menu's choices and what ChooseLanguage compares with, so both sides
// must take them from here.
std::string LanguageName(Language named) { return named == Language::Chinese ? "中文" : "English"; }

void ChooseLanguage(const std::string& name) {
  // Any name but the Chinese one selects English.
  language = name == LanguageName(Language::Chinese) ? Language::Chinese : Language::English;
  SetLanguage(language);
}

std::string Uptime() {
  return Base::Format("{0:0} s, {1:N0} frames", Engine::Time::RealtimeSinceStartup(),
                      Engine::Time::FrameCount());
}

void RegisterEntries() {
  // The label shows the stored level, so it does not change when SetTide finds no scene to act on.
  VELL_DEBUG_MENU(RegisterOption<int>("Tide", SetTide,
                                      {Option::Min(-MaxTide), Option::Max(MaxTide),
                                       Option::DynamicLabel([] { return Base::ToText(tide); })}));
  VELL_DEBUG_MENU(RegisterOption<float>("Daylight", SetDaylight, {Option::Min(0), Option::Max(1)}));
  VELL_DEBUG_MENU(RegisterOption<bool>("Emblem", ShowEmblem, {Option::DefaultValue(true)}));
  VELL_DEBUG_MENU(
      RegisterOption<std::string>("Title/Text", SetTitle, {Option::DefaultValue("潮汐港")}));
  VELL_DEBUG_MENU(
      RegisterOption<int>("Title/Size", SetTitleSize, {Option::DefaultValue(48), Option::Min(1)}));
  VELL_DEBUG_MENU(RegisterOptionAsToggleGroup(
      "Language", ChooseLanguage, [] { return LanguageName(language); },
      {LanguageName(Language::English), LanguageName(Language::Chinese)}));
  VELL_DEBUG_MENU(RegisterLabel("Uptime", Uptime, {Option::RefreshInterval(0.25f)}));
  VELL_DEBUG_MENU(RegisterOption("Quit", Engine::Application::Quit));

  VELL_DEBUG_MENU(SetSortOrder("Title", 0));
  VELL_DEBUG_MENU(SetSortOrder("Quit", 20000));
}

}  // namespace

void InstallCheats() {
  RegisterEntries();
  // The source screen has the shape of the game's, so that the recent window finds room beside the
  // main one. Pinned windows appear below the two.
  Vell::Debugging::Menu::DebugMenuSystem::SetDefaultConfig({.SourceScreenSize = {450, 800},
                                                            .StickySpawnRect = {0, 400, 200, 250},
                                                            .DebugMenuKeyToggle = true,
                                                            .MainMenuBounds = {3, 3, 250, 390}});
  VELL_DEBUG_MENU_CREATE();
}

}  // namespace Sample
