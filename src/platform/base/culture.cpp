/*
 * Reads the number symbols of locales from ICU and keeps the resulting cultures by name. Named
 * fills the table on demand, while Current follows an atomic pointer that starts at the user's
 * locale and that SetCurrent replaces.
 */
#include "platform/base/culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <atomic>
#include <mutex>

#include "platform/base/immortal.h"
#include "platform/base/strings.h"

namespace Base {
namespace {

Culture ReadCulture(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(icu::Locale(name.c_str()), status);
  // Named stores this copy under the requested name, so a failed read is not tried again.
  if (U_FAILURE(status)) return Culture::Invariant();

  const auto symbol = [&](icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    std::string text;
    return symbols.getSymbol(which).toUTF8String(text);
  };
  using enum icu::DecimalFormatSymbols::ENumberFormatSymbol;
  return {.Name = name,
          .DecimalSeparator = symbol(kDecimalSeparatorSymbol),
          .GroupSeparator = symbol(kGroupingSeparatorSymbol),
          .NegativeSign = symbol(kMinusSignSymbol),
          .NaNSymbol = symbol(kNaNSymbol),
          .InfinitySymbol = symbol(kInfinitySymbol)};
}

const Culture& UserCulture() {
  const std::string_view name = icu::Locale::getDefault().getName();
  // These names stand for the plain POSIX locale, which reflects no user's region.
  const bool hasNoLocale = name == "en_US_POSIX" || name == "c";
  return hasNoLocale ? Culture::Invariant() : Culture::Named(name);
}

std::atomic<const Culture*>& CurrentCulture() {
  static std::atomic<const Culture*> current = &UserCulture();
  return current;
}

}  // namespace

const Culture& Culture::Invariant() {
  static Immortal<Culture> invariant;
  return *invariant;
}

const Culture& Culture::Named(std::string_view name) {
  static std::mutex mutex;
  static Immortal<StringMap<Culture>> cultures;
  // Held during the read as well, so each name is read once. ReadCulture must not call Named,
  // which would lock the mutex again.
  const std::lock_guard lock(mutex);
  if (const auto known = cultures->find(name); known != cultures->end()) return known->second;
  return cultures->emplace(name, ReadCulture(std::string(name))).first->second;
}

const Culture& Culture::Current() { return *CurrentCulture(); }

// Keeps only the address, so the culture must live for as long as it may be in use.
void Culture::SetCurrent(const Culture& culture) { CurrentCulture() = &culture; }

}  // namespace Base
