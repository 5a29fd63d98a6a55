#pragma once

#include <string_view>
#include <tuple>

// Makes a plain record readable and writable by platform/base/json.h, each field as the member of
// the same name. Write it inside the record, after the fields:
//
//   struct Score {
//     std::string Player;
//     int Points = 0;
//     TIDEWELL_JSON_RECORD(Player, Points)
//   };
#define TIDEWELL_JSON_RECORD(...)                                  \
  static constexpr std::string_view JsonFieldNames = #__VA_ARGS__; \
  auto JsonFields() { return std::tie(__VA_ARGS__); }              \
  auto JsonFields() const { return std::tie(__VA_ARGS__); }
