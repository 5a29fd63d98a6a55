/*
 * Describes a failed request by a code, the resource's name and a message, which callers read
 * through an interface. ResourceError is built either from an exception, which leaves the code at
 * 0, or from an explicit error type, whose number becomes the code.
 */
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/base/errors.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Why a request failed.
class IResourceError {
 public:
  virtual ~IResourceError() = default;

  // 0 for a failed operation.
  virtual int ErrorCode() const = 0;
  virtual const std::string& ResourceName() const = 0;
  virtual const std::string& ErrorMessage() const = 0;
};

class ResourceError final : public IResourceError {
 public:
  // Starts at 1, so that it stays apart from the 0 of a failed operation.
  enum class ResourceErrorType { InvalidResourceName = 1 };

  ResourceError() = default;

  // The message is empty without an exception.
  ResourceError(std::string resourceId, const std::exception_ptr& exception)
      : _resourceName(std::move(resourceId)), _errorMessage(Base::MessageOf(exception)) {}

  // For a failure whose kind is known: InvalidResourceName makes ErrorCode() return 1.
  ResourceError(std::string resourceId, std::string message, ResourceErrorType errorType)
      : _errorCode(static_cast<int>(errorType)),
        _resourceName(std::move(resourceId)),
        _errorMessage(std::move(message)) {}

  int ErrorCode() const override { return _errorCode; }
  // The reference points into this object, so it must not outlive the error.
  const std::string& ResourceName() const override { return _resourceName; }
  const std::string& ErrorMessage() const override { return _errorMessage; }

 private:
  int _errorCode = 0;
  std::string _resourceName;
  std::string _errorMessage;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
