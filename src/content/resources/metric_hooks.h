#pragma once

#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/base/event.h"
#include "platform/base/type_name.h"

namespace Vantory {

// Named start and end events, for the game's own profiling. They are raised on the thread that does
// the work, which for content is the main thread.
class MetricHooks {
 public:
  using Tags = std::span<const std::string_view>;
  static constexpr Tags EmptyTags{};

  // An event whose handlers can be added and removed from any thread.
  class Hook {
   public:
    using Event = Base::Event<std::string_view, Tags>;

    class Token {
      friend Hook;
      Base::Subscription _subscription;
    };

    Token Subscribe(Event::Handler handler);
    void Unsubscribe(Token token);

   private:
    friend MetricHooks;

    void Raise(std::string_view eventName, Tags tags);
    bool HasSubscribers();
    void Clear();

    std::recursive_mutex _mutex;
    Event _event;
  };

  // Starts an event, and ends it when it is disposed or destroyed.
  class Scope {
   public:
    explicit Scope(std::string eventName);
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

    void Dispose();

   private:
    std::string _eventName;
    bool _hasEnded = false;
  };

  static Hook& StartCallbackHook();
  static Hook& EndCallbackHook();
  static void ClearHooks();

  // Without handlers these allocate nothing.
  static void Start(std::string_view eventName, Tags tags = EmptyTags);
  static void End(std::string_view eventName, Tags tags = EmptyTags);

  // The same, with the name of the caller's type and a colon before the event's name.
  template <class T>
  static void Start(const T& caller, std::string_view eventName, Tags tags) {
    RaiseFor(StartCallbackHook(), typeid(caller), eventName, tags);
  }
  template <class T>
  static void End(const T& caller, std::string_view eventName, Tags tags) {
    RaiseFor(EndCallbackHook(), typeid(caller), eventName, tags);
  }

 private:
  static void RaiseFor(Hook& hook, const std::type_info& caller, std::string_view eventName,
                       Tags tags);
};

}  // namespace Vantory
