#pragma once

#include <functional>
#include <string>
#include <string_view>

// The forgiving reading of JSON strings that ByteArrayParser offers. No text raises an error.
namespace Vell::Text {

// The text with its backslash escapes resolved, as well-formed UTF-8. An escape that is cut off is
// dropped, and a surrogate without its other half becomes U+FFFD.
std::string UnescapeJson(std::string_view text);

// Gives `add` each entry of an object whose values are all strings, and returns whether the object
// was closed. It goes by quotes, colons and commas alone, so another kind of value misleads it.
bool ReadJsonStrings(std::string_view text,
                     const std::function<void(std::string key, std::string value)>& add);

}  // namespace Vell::Text
