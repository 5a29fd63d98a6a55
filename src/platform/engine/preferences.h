#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Small values that last from one start to the next. Every change is stored in the background.
// Main thread only.
class Preferences {
 public:
  // A key that is absent, or holds the other kind of value, gives the fallback.
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static int GetInt(std::string_view key, int fallback = 0);

  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Returns once every change is on the disk.
  static void Flush();

  // Takes the values from this file, and stores later changes there. A file that is missing or
  // damaged counts as empty.
  static void Load(std::filesystem::path file);
};

}  // namespace Engine
