/*
 * Finds the process's log provider on the first request for a logger factory and answers later
 * requests from that one result. LoggerFactory builds a static Binding, whose constructor looks
 * for a nominated provider first and then for a described one. An error met on the way is stored
 * and raised again on every request, and the null provider answers when none was found.
 */
#include "logging/api/log_service.h"

#include <exception>
#include <memory>
#include <vector>

#include "logging/api/null_provider.h"
#include "platform/base/immortal.h"

namespace Vell::Logging::Api {
namespace {

#if defined(VELL_LOGGING_ENABLED) || defined(VELL_LOGGING_ERROR_ENABLED)
constexpr bool BindsProvider = true;
#else
constexpr bool BindsProvider = false;
#endif

// Keeps a provider whose constructor logs from waiting for itself.
thread_local bool isBinding = false;

std::shared_ptr<ILogServiceProvider> BindExplicitServiceProvider() {
  for (const Reflection::Assembly* assembly : Reflection::Assembly::All()) {
    if (const auto nomination = assembly->Attribute<ExplicitLogServiceProviderAttribute>()) {
      return nomination->Type().CreateInstance<ILogServiceProvider>();
    }
  }
  return nullptr;
}

std::vector<const Reflection::Type*> GetServiceProviderTypes() {
  const Reflection::Type& provider = Reflection::TypeOf<ILogServiceProvider>();
  std::vector<const Reflection::Type*> types;
  for (const Reflection::Assembly* assembly : Reflection::Assembly::All()) {
    // This assembly describes the null provider, which would otherwise be a candidate here.
    if (assembly->Name() == TIDEWELL_ASSEMBLY_NAME) continue;
    for (const Reflection::Type* type : assembly->Types()) {
      if (type->IsPublic() && provider.IsAssignableFrom(*type)) types.push_back(type);
    }
  }
  return types;
}

std::shared_ptr<ILogServiceProvider> BindStaticServiceProvider() {
  if (auto nominated = BindExplicitServiceProvider()) return nominated;
  const std::vector<const Reflection::Type*> types = GetServiceProviderTypes();
  return types.empty() ? nullptr : types.front()->CreateInstance<ILogServiceProvider>();
}

struct Binding {
  Binding() {
    isBinding = true;
    try {
      if (BindsProvider) Provider = BindStaticServiceProvider();
    } catch (...) {
      // Thrown out of here, the error would leave the static in LoggerFactory uninitialized, and
      // the next call would search again.
      Failure = std::current_exception();
    }
    isBinding = false;
  }

  std::shared_ptr<ILogServiceProvider> Provider;
  std::exception_ptr Failure;
};

}  // namespace

ILoggerFactory& LogService::LoggerFactory() {
  // A nested call on the binding thread must not reach the static, whose initialization is still
  // running. Other threads see false here and wait at the static.
  if (!isBinding) {
    static Base::Immortal<Binding> binding;
    if (binding->Failure) std::rethrow_exception(binding->Failure);
    if (binding->Provider) return binding->Provider->LoggerFactory();
  }
  static Base::Immortal<NullLogServiceProvider> nullProvider;
  return nullProvider->LoggerFactory();
}

}  // namespace Vell::Logging::Api
