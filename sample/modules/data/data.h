#pragma once

#include <string_view>

#include "platform/base/enum_names.h"

// The sample's tables.
namespace Sample {

enum class Language { English, Chinese };
TIDEWELL_ENUM(Language, English, Chinese)

// The text for a string id, or the id itself when there is none.
std::string_view TextOf(std::string_view stringId, Language language);

}  // namespace Sample
