#pragma once

#define TIDEWELL_CONCAT_TOKENS(a, b) a##b
#define TIDEWELL_CONCAT(a, b) TIDEWELL_CONCAT_TOKENS(a, b)

// Begins the definition of a nameless static, whose initialiser runs when its library is loaded.
#define TIDEWELL_AT_LOAD [[maybe_unused]] static const auto TIDEWELL_CONCAT(AtLoad, __COUNTER__)
