/*
 * Builds shared UTF-16 strings and keeps a process-wide set of them behind one mutex, where equal
 * texts resolve to the instance inserted first.
 */
#include "platform/base/shared_string.h"

#include <mutex>
#include <unordered_set>

#include "platform/base/immortal.h"
#include "platform/base/unicode.h"

namespace Base {
namespace {

struct Pool {
  std::mutex Mutex;
  std::unordered_set<SharedString, Utf16Hash, std::equal_to<>> Strings;
};

Pool& ThePool() {
  static Immortal<Pool> pool;
  return *pool;
}

}  // namespace

SharedString::SharedString(std::u16string text) {
  // An empty text stays a null pointer, so it is the same instance as a default-constructed
  // string.
  if (!text.empty()) _text = std::make_shared<const std::u16string>(std::move(text));
}

SharedString::SharedString(std::string_view utf8) : SharedString(ToUtf16(utf8)) {}

std::string SharedString::ToUtf8() const { return Base::ToUtf8(View()); }

std::optional<SharedString> InternPool::Find(std::u16string_view text) {
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.Mutex);
  const auto found = pool.Strings.find(text);
  if (found == pool.Strings.end()) return std::nullopt;
  return *found;
}

SharedString InternPool::Intern(const SharedString& text) {
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.Mutex);
  // When an equal text is already present, insert adds nothing and yields the earlier element,
  // which is copied before the lock is released.
  return *pool.Strings.insert(text).first;
}

}  // namespace Base
