/*
 * Looks into a stored exception by throwing it again and catching it by its base class.
 */
#include "platform/base/errors.h"

#include "platform/base/type_name.h"

namespace Base {
namespace {

std::string Describe(const std::exception_ptr& error, auto describe) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    // The answer is copied into a string here, while the exception that owns the message is sure
    // to be alive.
    return describe(known);
  } catch (...) {
    return {};
  }
}

}  // namespace

std::string MessageOf(const std::exception_ptr& error) {
  return Describe(error, [](const std::exception& known) { return known.what(); });
}

std::string TypeNameOf(const std::exception_ptr& error) {
  // Through a reference to a polymorphic class, typeid gives the type that was thrown rather than
  // std::exception.
  return Describe(error, [](const std::exception& known) { return TypeName(typeid(known)); });
}

}  // namespace Base
