#pragma once

#include <string>
#include <string_view>

#include "platform/base/strings.h"

namespace Vell::Logging::Support {

// For providers: turns "{Name} failed: {Message}" into "{0} failed: {1}". Every word in braces gets
// the next number, even one that is repeated or is a number already. A placeholder with a width or
// a format stays as it is. One thread at a time.
class MessageFormatValidator {
 public:
  // Each template is converted once. The result lives as long as this object.
  const std::string& Get(std::string_view originalMessageFormat);

 private:
  static std::string ConvertMessageFormat(std::string_view originalMessageFormat);

  Base::StringMap<std::string> _cache;
};

}  // namespace Vell::Logging::Support
