#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// The kinds of error that the standard library has no class for. A bad argument, an index out of
// range, an overflow and a wrong type use the standard classes.
namespace Base {

// A call that the object's present state does not allow.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Something that had to be there was none.
class NullReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// An operation that a type declares and does not offer.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Text or bytes that do not have the expected form.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Content that would take more memory than its budget allows, or than there is. The message names
// the content.
class BudgetError : public FormatError {
 public:
  using FormatError::FormatError;
};

// A file operation that failed. The message names the path.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure that a library reports in its own words.
class ApplicationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The error's message. Empty for no error, and for one that is not a std::exception.
std::string MessageOf(const std::exception_ptr& error);

// The name of the error's type, without its scopes. Empty in the same cases.
std::string TypeNameOf(const std::exception_ptr& error);

}  // namespace Base
