#include "platform/base/format.h"

#include <charconv>
#include <cstdlib>

#include "platform/base/errors.h"

namespace Base {
namespace {

constexpr int MaxWidth = 1'000'000;

[[noreturn]] void ThrowMalformed() {
  throw FormatError("Input string was not in a correct format.");
}

// Takes a number, and the spaces after it, off the front of the text.
int PopNumber(std::string_view& text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc()) ThrowMalformed();
  text.remove_prefix(end - text.data());
  while (text.starts_with(' ')) text.remove_prefix(1);
  return number;
}

void Pad(std::string& out, std::size_t start, int width) {
  int missing = std::abs(width);
  for (auto text = std::string_view(out).substr(start); !text.empty(); --missing) {
    PopCodePoint(text);
  }
  if (missing > 0) out.insert(width > 0 ? start : out.size(), missing, ' ');
}

// `item` is what stands between the braces.
void AppendItem(std::string& out, std::string_view item, FormatArgs args, const Culture& culture) {
  const int index = PopNumber(item);
  int width = 0;
  if (item.starts_with(',')) {
    item.remove_prefix(std::min(item.find_first_not_of(' ', 1), item.size()));
    width = PopNumber(item);
  }
  if (width < -MaxWidth || width > MaxWidth || !(item.empty() || item[0] == ':')) ThrowMalformed();
  if (index < 0 || index >= std::ssize(args)) {
    throw FormatError("The format names an argument that was not given.");
  }

  const std::size_t start = out.size();
  args[index].AppendTo(out, item.empty() ? item : item.substr(1), culture);
  if (width != 0) Pad(out, start, width);
}

}  // namespace

void AppendFormat(std::string& out, std::string_view format, FormatArgs args,
                  const Culture& culture) {
  for (std::size_t at; (at = format.find_first_of("{}")) != format.npos;) {
    const char brace = format[at];
    out += format.substr(0, at);
    format.remove_prefix(at + 1);
    if (format.starts_with(brace)) {
      out += brace;
      format.remove_prefix(1);
      continue;
    }
    const std::size_t close = format.find('}');
    if (brace == '}' || close == format.npos) ThrowMalformed();
    AppendItem(out, format.substr(0, close), args, culture);
    format.remove_prefix(close + 1);
  }
  out += format;
}

}  // namespace Base
