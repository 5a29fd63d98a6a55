#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Base {

// An event that is safe from any thread. A raise calls the handlers that were there when it began,
// in the order of subscription and under no lock, so a handler may still be called after it has
// unsubscribed and must own whatever it uses. An error ends the raise and reaches the raiser.
template <class... Args>
class ConcurrentEvent {
 public:
  using Handler = std::function<void(Args...)>;
  enum class Token : std::uint64_t {};

  Token Subscribe(Handler handler) {
    auto shared = std::make_shared<const Handler>(std::move(handler));
    const std::lock_guard lock(_mutex);
    return _handlers.emplace(Token{++_subscriptionCount}, std::move(shared)).first->first;
  }

  void Unsubscribe(Token token) {
    std::unique_lock lock(_mutex);
    const auto removed = _handlers.extract(token);
    // What the handler owns dies outside the lock.
    lock.unlock();
  }

  void Raise(Args... args) const {
    std::unique_lock lock(_mutex);
    const auto snapshot = _handlers;
    lock.unlock();
    for (const auto& [token, handler] : snapshot) (*handler)(args...);
  }

 private:
  mutable std::mutex _mutex;
  std::map<Token, std::shared_ptr<const Handler>> _handlers;
  std::uint64_t _subscriptionCount = 0;
};

}  // namespace Base
