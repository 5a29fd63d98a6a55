/*
 * Holds string and integer settings in memory and writes them to a JSON file from a single
 * background thread. Reads use memory alone; each change posts a full copy of the values with a
 * new revision number, and the writer skips copies that a newer one has overtaken. Load names the
 * file, and until then changes stay in memory.
 */
#include "platform/engine/preferences.h"

#include <atomic>
#include <map>
#include <system_error>

#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/base/json.h"
#include "platform/base/thread_pool.h"
#include "platform/engine/console.h"

namespace Engine {
namespace {

struct Values {
  std::map<std::string, std::string, std::less<>> Strings;
  std::map<std::string, int, std::less<>> Integers;
  TIDEWELL_JSON_RECORD(Strings, Integers)

  bool Erase(std::string_view key) {
    // Added rather than joined with ||, which would skip the second map after a hit in the first.
    return Strings.erase(std::string(key)) + Integers.erase(std::string(key)) > 0;
  }
};

struct State {
  Values Stored;
  std::filesystem::path File;
  // Atomic because the writer thread compares it while callers raise it.
  std::atomic<unsigned> Revision = 0;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

Values& Stored() { return TheState().Stored; }

// Null while its thread cannot be started, for want of threads or memory; a later call tries again.
Base::ThreadPool* Writer() {
  try {
    static Base::ThreadPool writer(1);
    return &writer;
  } catch (const std::system_error&) {
    return nullptr;
  }
}

void StoreInBackground() {
  State& state = TheState();
  if (state.File.empty()) return;
  Base::ThreadPool* writer = Writer();
  if (!writer) {
    Console::LogError("The preferences could not be stored: no thread could be started.");
    return;
  }
  // Captures copies, so the writer never touches the live maps. After three quick changes with
  // revisions 1, 2 and 3, a writer that gets to them late skips the first two and writes only the
  // third.
  writer->Post([file = state.File, values = state.Stored, revision = ++state.Revision] {
    const bool isOvertaken = revision != TheState().Revision;
    if (!isOvertaken) ReportingErrors([&] { Base::ReplaceFile(file, Base::ToJsonText(values)); });
  });
}

}  // namespace

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const auto found = Stored().Strings.find(key);
  return found == Stored().Strings.end() ? std::string(fallback) : found->second;
}

int Preferences::GetInt(std::string_view key, int fallback) {
  // A key that holds a string is not found here, and gives the fallback.
  const auto found = Stored().Integers.find(key);
  return found == Stored().Integers.end() ? fallback : found->second;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  // Clears the key from both maps, so setting it with another type replaces the old value; emplace
  // alone would also keep an existing one.
  Stored().Erase(key);
  Stored().Strings.emplace(key, value);
  StoreInBackground();
}

void Preferences::SetInt(std::string_view key, int value) {
  Stored().Erase(key);
  Stored().Integers.emplace(key, value);
  StoreInBackground();
}

bool Preferences::HasKey(std::string_view key) {
  return Stored().Strings.contains(key) || Stored().Integers.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  // Removing a key that is not there causes no write.
  if (Stored().Erase(key)) StoreInBackground();
}

void Preferences::Flush() {
  if (Base::ThreadPool* writer = Writer()) writer->WaitUntilIdle();
}

void Preferences::Load(std::filesystem::path file) {
  // Lets pending writes finish first, since they may be to the very file that is about to be read.
  Flush();
  // Emptied before reading, so a missing or unreadable file leaves no values of the previous one.
  Stored() = {};
  try {
    if (std::filesystem::exists(file)) Stored() = Base::FromJsonText<Values>(Base::ReadFile(file));
  } catch (const std::runtime_error& error) {
    Console::LogWarning(std::string("The stored preferences were dropped. ") + error.what());
  }
  // Set even when reading failed, so the next change replaces that file's contents.
  TheState().File = std::move(file);
}

}  // namespace Engine
