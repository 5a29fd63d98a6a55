/*
 * Checks how LogService finds its provider and how the logging macros and functions hand their
 * calls to it. Describe and Nominate enter providers into the reflection registry, and the first
 * use of the service binds one of them for good, so a test must register before anything logs and
 * counts on nothing being bound when it starts. Recorder is provider, factory and logger in one
 * and writes what it receives to the shared list of calls. The last test loads modules built with
 * different switches and compares their calls with a list worked out from the levels each has
 * enabled.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "logging/api/loggable.h"
#include "logging/api/null_provider.h"
#include "logging/api/vell_log.h"
#include "logging/core/log_category.h"
#include "platform/base/errors.h"
#include "platform/reflection/describe.h"
#include "support/allocations.h"

namespace Vell::Logging::Api {
namespace {

using Marlo::LogCategory;
using testing::ElementsAre;

std::vector<std::string> calls;

// Records each call as "logger Level message argument...".
class Recorder : public ILogServiceProvider, public ILoggerFactory, public ILogger {
 public:
  ILoggerFactory& LoggerFactory() override { return *this; }

  // All loggers are this one object, so a name holds only until the next GetLogger.
  ILogger& GetLogger(std::string_view name) override {
    _name = name;
    return *this;
  }
  ILogger& GetLogger(const Reflection::Type& type) override { return GetLogger(type.Name()); }
  ILogger& GetLogger(Base::FormatArg category) override {
    _name.clear();
    category.AppendTo(_name);
    return *this;
  }

  void Log(Level level, std::string_view message, Base::FormatArgs args) override {
    calls.push_back(Base::Format("{0} {1} {2}", _name, level, message));
    for (const Base::FormatArg& arg : args) {
      // The prefix shows that a category arrived with its own type and not as text:
      // LogCategory::Ui is recorded as " category:Ui".
      arg.AppendTo(calls.back() += arg.As<LogCategory>() ? " category:" : " ");
    }
  }
  void LogException(const std::exception& e, std::string_view message) override {
    calls.push_back(Base::Format("{0} {1} because {2}", _name, message, e));
  }

 private:
  std::string _name;
};

// Each number makes a distinct type, so that IsBound can tell the providers apart.
template <int>
class Numbered : public Recorder {};

template <class Provider>
void Describe(std::string_view assembly) {
  Reflection::TypeBuilder<Provider>(assembly).template Implements<ILogServiceProvider>();
}

template <class Provider>
void Nominate(std::string_view assembly) {
  Reflection::Assembly::Register(assembly).AddAttribute(
      ExplicitLogServiceProviderAttribute(Reflection::TypeOf<Provider>()));
}

template <class Factory>
bool IsBound() {
  // Asking for the factory is itself a use and binds the service, so registrations after this call
  // have no effect. The cast works because a Recorder is its own factory.
  return dynamic_cast<Factory*>(&LogService::LoggerFactory()) != nullptr;
}

TEST(LogService, BindsTheFirstProviderThatItDiscovers) {
  Describe<Numbered<1>>("First");
  Describe<Numbered<2>>("Second");
  EXPECT_TRUE(IsBound<Numbered<1>>());
}

TEST(LogService, PrefersTheFirstNomination) {
  Describe<Numbered<1>>("First");
  Describe<Numbered<2>>("Second");
  Describe<Numbered<3>>("Third");
  // The nominations run against the order of discovery: provider 1 is found first but not
  // nominated, and 3 is named by an earlier assembly than 2. Binding 3 shows that a nomination
  // beats discovery and that the first nomination wins.
  Nominate<Numbered<3>>("Second");
  Nominate<Numbered<2>>("Third");
  EXPECT_TRUE(IsBound<Numbered<3>>());
}

TEST(LogService, IgnoresAProviderThatArrivesAfterTheFirstUse) {
  // This use finds no provider and settles on the null one.
  VELL_LOG_INFO("early");
  Describe<Recorder>("Late");
  EXPECT_TRUE(IsBound<NullLoggerFactory>());
}

TEST(LogService, ReportsAFailedBindingAtEveryUse) {
  // Static because a local struct cannot use the automatic variables of the function around it.
  static int attempts = 0;
  struct Broken : Recorder {
    Broken() { throw Base::IoError(Base::Format("attempt {0}", ++attempts)); }
  };
  Describe<Broken>("Game");
  EXPECT_THROW(VELL_LOG_INFO("first"), Base::IoError);
  EXPECT_THROW(VELL_LOG_INFO("second"), Base::IoError);
  // The constructor ran once, so the second use threw the error kept from the first instead of
  // trying again.
  EXPECT_EQ(attempts, 1);
}

TEST(LogService, BindsOnceAcrossThreadsEvenWhenTheProviderLogs) {
  static int made = 0;
  struct Talkative : ILogServiceProvider {
    // This logs while the binding is still under way, which must neither deadlock nor start a
    // second provider.
    Talkative() { VELL_LOG_INFO("Provider {Number}", ++made); }
    ILoggerFactory& LoggerFactory() override { return Factory; }
    NullLoggerFactory Factory;
  };
  Describe<Talkative>("Game");
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([] { VELL_LOG_INFO("hello"); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(made, 1);
}

struct Door : IVellLoggable<Door>, IVellCategoryLoggable<LogCategory> {};
struct Gate : Door {};

TEST(Facades, PickTheLoggerAndPassTheArgumentsOnUnchanged) {
  Describe<Recorder>("Game");
  const std::runtime_error error("rust");
  // The logger's name comes from the type given to IVellLoggable, so a null Gate logs as "Door"
  // and the pointer is not followed.
  const Gate* const noGate = nullptr;
  VELL_LOG_TRACE("{A}", 1, 2u, 3.5, true, 'c', "six", std::string("seven"), 8L, 9.f,
                 LogCategory::Ui);
  VELL_LOG_WARN(LogCategory::Assets, "{Key} is missing", "map");
  VELL_LOG_ERROR(error, "stuck");
  VELL_LOG_ERROR(LogCategory::Boot, error, "stuck");
  VELL_LOGGABLE_DEBUG(noGate, "open");
  VELL_LOGGABLE_ERROR(noGate, error, "stuck");
  VELL_CATEGORY_ERROR(noGate, LogCategory::Audio, error, "creaks");
  VellLog::UnconditionalWarn(LogCategory::Store, "closed");
  VellLog::UnconditionalError("closed");
  EXPECT_THAT(
      calls,
      ElementsAre("logging_tests Trace {A} 1 2 3.5 True c six seven 8 9 category:Ui",
                  "Assets Warn {Key} is missing map", "logging_tests stuck because rust",
                  "Boot stuck because rust", "Door Debug open", "Door stuck because rust",
                  "Audio creaks because rust", "Store Warn closed", "logging_tests Error closed"));
}

TEST(Facades, AllocateNothing) {
  // Too long to fit inside a string object, so a copy made on the way would count as an
  // allocation.
  const std::string text(100, 'x');
  const Door door;
  const auto log = [&] {
    VELL_LOG_INFO("{Text} {Number}", text, 1.5);
    VELL_LOG_INFO(LogCategory::Assets, text);
    VELL_LOGGABLE_INFO(&door, "{Text}", text);
  };
  // The first call binds the service, which may allocate, so it is made before the counting.
  log();
  EXPECT_EQ(Testing::CountAllocations(log), 0u);
}

TEST(Facades, FollowEachModulesOwnSwitchesAndName) {
  Describe<Recorder>("Game");
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"Switched.ENABLED", {"Trace", "Debug", "Info", "Warn", "Error"}},
      {"Switched.WARN_ENABLED", {"Warn"}},
      {"Switched.ERROR_ENABLED", {"Error"}},
      {"Switched.OFF", {}},
  };
  for (const auto& [name, levels] : cases) {
    std::vector<std::string> expected;
    for (const std::string& level : levels) {
      for (const std::string& logger : {name, name, std::string("Hall")}) {
        // The number is the value of the module's counter, which rises only when an argument is
        // evaluated. With Warn alone enabled the lines end in 1, 2 and 3, the last from the logger
        // "Hall".
        expected.push_back(Base::Format("{0} {1} {{N}} {2}", logger, level, expected.size() + 1));
      }
    }
    // Same order as the calls by function in LogAtEveryLevel, since the lists are compared element
    // by element.
    for (const auto& [level, logger] : {std::pair<std::string, std::string>{"Debug", name},
                                        {"Info", name},
                                        {"Warn", "Hall"},
                                        {"Error", "Hall"}}) {
      if (std::ranges::count(levels, level) != 0)
        expected.push_back(logger + " " + level + " named");
    }
    expected.insert(expected.end(),
                    {name + " Debug always", name + " Trace always", "Hall Info always"});

    void* module = dlopen((SWITCHED_MODULES "/" + name + ".so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    // RTLD_NOW resolves the symbols at loading, so a missing one fails here and not in the middle
    // of a call.
    ASSERT_NE(module, nullptr) << dlerror();
    calls.clear();
    // The modules all export this name, so it is looked up through the handle of the one just
    // loaded.
    const int evaluated = reinterpret_cast<int (*)()>(dlsym(module, "LogAtEveryLevel"))();
    EXPECT_EQ(evaluated, 3 * std::ssize(levels)) << name;
    EXPECT_EQ(calls, expected);
  }
}

}  // namespace
}  // namespace Vell::Logging::Api
