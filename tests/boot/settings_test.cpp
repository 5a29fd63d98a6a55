#include <gmock/gmock.h>

#include "boot/settings/app_settings.h"
#include "boot/tidwell_entry_point.h"
#include "platform/base/files.h"
#include "platform/engine/web_request.h"
#include "support/console_capture.h"
#include "support/test_app.h"

namespace {

using testing::HasSubstr;

std::string SettingsWith(const std::string& members) {
  return "{\"EnvironmentSettings\": {" + members + "}}";
}

TEST(AppSettings, WhatIsMissingTakesItsDefault) {
  AppSettingsJson::Instance() = AppSettingsJson::Parse(
      SettingsWith(R"("HalcyonConfig": "", "ServerEnvironment": "", "Other": 1)"));
  const EnvironmentSettingsJson expected = {"",
                                            "https://game.example.com/",
                                            "https://cdn.example.com",
                                            "production",
                                            "data.HalcyonWrapperConfigProd",
                                            "data.ExperimentationEnvironmentConfigProduction",
                                            "live",
                                            std::nullopt,
                                            "https://cdn.example.com"};
  EXPECT_EQ(AppSettingsJson::Instance().EnvironmentSettings, expected);

  for (const char* server : {"https://a", "https://a/"}) {
    AppSettingsJson::Instance().EnvironmentSettings.CdnServerBaseUrl = server;
    EXPECT_EQ(AppSettingsJson::VantoryCdnServerBaseUrl(), "https://a/client-assets");
  }
}

TEST(AppSettings, AMemberThatIsNotASettingIsNamedInAWarning) {
  const Testing::ConsoleCapture console;
  const auto settings = AppSettingsJson::Parse(R"({"CdnServerBaseUrl": "https://top",
      "EnvironmentSettings": {"CdnServerBaseURL": "https://mine", "GameServerBaseUrl": "x"}})");
  EXPECT_EQ(settings.EnvironmentSettings.CdnServerBaseUrl, "https://cdn.example.com");
  const std::string names =
      " The settings are ServerEnvironment GameServerBaseUrl CdnServerBaseUrl "
      "UnifiedMessagingEnvironment HalcyonConfig ExperimentationConfig BrevikClientConfig "
      "OstaraAuthCryptSecretKey BulletinBoardBaseUrl.";
  EXPECT_THAT(
      console.Messages(Engine::LogType::Warning),
      testing::ElementsAre(
          R"(app_settings.json has "CdnServerBaseUrl", which is not a setting and is ignored.)"
          " The settings are EnvironmentSettings.",
          R"(The "EnvironmentSettings" of app_settings.json has "CdnServerBaseURL", which is not a )"
          R"(setting and is ignored. Names are case-sensitive: "CdnServerBaseUrl".)" +
              names));

  AppSettingsJson::Parse(SettingsWith(R"("CdnServerBaseUrl": "https://mine")"));
  EXPECT_THAT(console.Messages(Engine::LogType::Warning), testing::SizeIs(2));
}

class SettingsStepTest : public testing::Test {
 protected:
  void Write(const std::string& text) {
    Base::ReplaceFile(app.AppDir() / "app_settings.json", text);
  }
  void Boot() { entryPoint = root->AddComponent<TidwellEntryPoint>(screen); }
  void Press() {
    app.Click(screen.DialogConfirm->Node().GetComponent<Engine::Image>()->ScreenBounds().Center());
  }

  std::string NextDialog() {
    app.StepUntil([&] { return screen.DialogRoot->ActiveInHierarchy(); });
    return screen.DialogMessage->Text();
  }

  static bool HasSettings() {
    return AppSettingsJson::Instance().EnvironmentSettings != EnvironmentSettingsJson();
  }

  Testing::ConsoleCapture console;
  Testing::TestApp app;
  std::shared_ptr<Engine::SceneNode> root = Engine::SceneNode::Create("Boot");
  LoadingScreen screen = LoadingScreen::Build(*root);
  std::shared_ptr<TidwellEntryPoint> entryPoint;
};

TEST_F(SettingsStepTest, ABadFileShowsTheDialogAndItsButtonCarriesOn) {
  const std::string key = R"("OstaraAuthCryptSecretKey": "SECRET")";
  const std::pair<std::string, std::string> cases[] = {
      {"", "unexpected end"},
      {SettingsWith(R"("OstaraAuthCryptSecretKey": "SECRET\q")"),
       "invalid syntax at line 1, column 62"},
      {"[\"SECRET\"]", "expected an object"},
      {SettingsWith(key + ", \"Deep\": " + std::string(100'000, '[')), "nested too deeply"},
      {SettingsWith(key + R"(, "BulletinBoardBaseUrl": ["SECRET"])"),
       "a string at \"BulletinBoardBaseUrl\""},
  };
  Boot();
  EXPECT_EQ(screen.FillText->Text(), "0.00%");
  EXPECT_THAT(NextDialog(), HasSubstr("app_settings.json"));
  for (const auto& [text, message] : cases) {
    Write(text);
    Press();
    EXPECT_THAT(NextDialog(),
                testing::AllOf(HasSubstr(message), HasSubstr("app_settings.json\": JSON error: "),
                               testing::Not(HasSubstr("SECRET"))));
    EXPECT_FALSE(HasSettings()) << message;
  }

  Write(SettingsWith(key));
  Press();
  EXPECT_FALSE(screen.DialogRoot->ActiveInHierarchy());
  app.StepUntil(HasSettings);
  EXPECT_EQ(AppSettingsJson::Instance().EnvironmentSettings.OstaraAuthCryptSecretKey, "SECRET");
  EXPECT_THAT(console.Messages(), testing::Each(testing::Not(HasSubstr("SECRET"))));
}

TEST_F(SettingsStepTest, WorkOfAStateThatWasLeftHasNoEffect) {
  // Requests are served in order, so one made later shows that the state's own would have ended.
  const auto settle = [&] {
    const auto later = Engine::WebRequest::Get(app.AppDir() / "app_settings.json");
    app.StepUntil([&] { return later.IsDone(); });
    app.Step(2);
  };
  Boot();
  NextDialog();
  Write(SettingsWith(""));
  entryPoint->SetEnabled(false);
  Press();
  settle();
  EXPECT_FALSE(HasSettings()) << "the button of an old dialog";

  entryPoint->SetEnabled(true);
  entryPoint->SetEnabled(false);
  settle();
  EXPECT_FALSE(HasSettings()) << "a routine that was under way";

  entryPoint->SetEnabled(true);
  app.StepUntil(HasSettings);
  EXPECT_THAT(console.Messages(Engine::LogType::Exception), testing::IsEmpty());
}

}  // namespace
