#include "platform/base/json.h"

#include <algorithm>

#include "platform/base/format.h"

namespace Base {
namespace {

[[noreturn]] void ThrowAt(std::string_view text, std::size_t offset, std::string_view kind) {
  const std::string_view before = text.substr(0, offset);
  throw JsonError(Format("JSON error: {0} at line {1}, column {2}.", kind,
                         std::ranges::count(before, '\n') + 1, before.size() - before.rfind('\n')));
}

struct Scanned {
  std::size_t Commas = 0;
  std::size_t StringBytes = 0;
};

// Calls `open` with the new depth at each array and object, and counts the commas between values
// and the bytes between quotes.
template <class Open>
Scanned ScanJson(std::string_view text, Open open) {
  int depth = 0;
  Scanned scanned;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      const std::size_t start = i + 1;
      for (++i; i < text.size() && text[i] != '"'; ++i) i += text[i] == '\\';
      scanned.StringBytes += std::min(i, text.size()) - start;
    } else if (text[i] == '[' || text[i] == '{') {
      open(++depth, i);
    } else if (text[i] == ']' || text[i] == '}') {
      --depth;
    } else if (text[i] == ',') {
      ++scanned.Commas;
    }
  }
  return scanned;
}

void CheckDepth(std::string_view text) {
  ScanJson(text, [text](int depth, std::size_t at) {
    if (depth > MaxJsonDepth) ThrowAt(text, at, "nested too deeply");
  });
}

// Follows a parse without keeping anything, and words its first error as ParseJson does.
class SyntaxCheck : public nlohmann::json_sax<Json> {
 public:
  explicit SyntaxCheck(std::string_view text) : _text(text) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }

  bool parse_error(std::size_t byte, const std::string&, const Json::exception& error) override {
    if (dynamic_cast<const Json::out_of_range*>(&error)) {
      throw JsonError("JSON error: a number is too large.");
    }
    ThrowAt(_text, byte - 1, byte > _text.size() ? "unexpected end of text" : "invalid syntax");
  }

 private:
  std::string_view _text;
};

}  // namespace

JsonShape MeasureJson(std::string_view text) {
  JsonShape shape;
  const Scanned scanned = ScanJson(text, [&](int depth, std::size_t) {
    ++shape.Values;
    shape.Depth = std::max(shape.Depth, depth);
  });
  // Every value but the first in its container follows a comma; the first is counted with the
  // container, and the outermost value with the text.
  shape.Values += scanned.Commas + (text.find_first_not_of(" \t\r\n") != text.npos);
  shape.StringBytes = scanned.StringBytes;
  return shape;
}

Json ParseJson(std::string_view text) {
  CheckDepth(text);
  // The library's own messages quote their input, so none of them is passed on.
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    const bool endedEarly = error.byte > text.size();
    ThrowAt(text, error.byte - 1, endedEarly ? "unexpected end of text" : "invalid syntax");
  } catch (const Json::out_of_range&) {
    throw JsonError("JSON error: a number is too large.");
  }
}

std::string JsonText(const Json& json, bool indented) {
  return json.dump(indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

void Detail::CheckJsonSyntax(std::string_view text) {
  CheckDepth(text);
  SyntaxCheck check(text);
  Json::sax_parse(text, &check);
}

void Detail::ExpectJson(bool fits, std::string_view member, std::string_view expected) {
  if (fits) return;
  const std::string place = member.empty() ? "the top level" : Format("\"{0}\"", member);
  throw JsonError(Format("JSON error: expected {0} at {1}.", expected, place));
}

}  // namespace Base
