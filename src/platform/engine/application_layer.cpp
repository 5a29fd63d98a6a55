/*
 * Keeps the host's functions in one map, keyed by class and method name joined, and carries calls
 * both ways. CallStatic looks a function up and runs it before returning, with its errors passing
 * to the caller, while SendMessage only queues a message for a scene node.
 */
#include "platform/engine/application_layer.h"

#include <utility>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/base/strings.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/scene.h"

namespace Engine {
namespace {

Base::StringMap<ApplicationLayer::StaticMethod>& Methods() {
  static Base::Immortal<Base::StringMap<ApplicationLayer::StaticMethod>> methods;
  return *methods;
}

std::string FullName(std::string_view className, std::string_view method) {
  // "Store" and "Buy" give "Store.Buy". Registering and calling both build their key here, so the
  // two agree.
  return std::string(className).append(".").append(method);
}

}  // namespace

void ApplicationLayer::RegisterStatic(std::string_view className, std::string_view method,
                                      StaticMethod body) {
  Methods()[FullName(className, method)] = std::move(body);
}

void ApplicationLayer::CallStatic(std::string_view className, std::string_view method,
                                  Arguments arguments) {
  const std::string name = FullName(className, method);
  const auto found = Methods().find(name);
  if (found == Methods().end()) {
    throw Base::InvalidOperationError("The application layer has no method " + name + ".");
  }
  // A copy, since the method may replace itself.
  const StaticMethod body = found->second;
  body(arguments);
}

void ApplicationLayer::SendMessage(std::string nodeName, std::string method, std::string argument) {
  // The callback owns its strings, since it may run after this call has returned.
  PostToMainThread(
      [nodeName = std::move(nodeName), method = std::move(method), argument = std::move(argument)] {
        Scene::SendMessage(nodeName, method, argument);
      });
}

}  // namespace Engine
