#pragma once

#include <string>
#include <string_view>

#include "logging/api/provider.h"
#include "platform/reflection/assembly.h"

namespace Vell::Logging::Api {

// Hands out the loggers of the one provider, and keeps none of them. Safe from any thread.
//
// The first use binds the provider for good, from the assemblies that are loaded at that moment:
// the first that is nominated, else the first that is described, else the null provider. When that
// provider cannot be made, this and every later use raise the error. What a provider logs while it
// is being made is dropped.
class LogService {
 public:
  static ILoggerFactory& LoggerFactory();

  static ILogger& GetLogger(std::string_view name) { return LoggerFactory().GetLogger(name); }
  static ILogger& GetLogger(const Reflection::Type& type) {
    return LoggerFactory().GetLogger(type);
  }
  static ILogger& GetLogger(CategoryEnum auto category) {
    return LoggerFactory().GetLogger(category);
  }
};

class AssemblyUtils {
 public:
  // The name of the assembly's logger. Allocates nothing, and is safe from any thread.
  static const std::string& GetAssemblyName(const Reflection::Assembly& assembly) {
    return assembly.Name();
  }
};

}  // namespace Vell::Logging::Api
