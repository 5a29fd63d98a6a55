/*
 * Lets functions with typed parameters be called with an array of std::any. Invoker wraps the
 * function, Signature derives the value types from its parameters, and ValueAs converts each
 * argument or throws. The converted values sit in a tuple that is then moved into the call.
 */
#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/reflection/type.h"

// How described members turn a std::any into what they need, by the rules in members.h.
namespace Reflection::Detail {

// A type without an element_type just fails the constraint, so any T can be tested.
template <class T>
concept SharedPointer = std::same_as<T, std::shared_ptr<typename T::element_type>>;

template <class T>
T ValueAs(const std::any& value) {
  // The cast needs the exact type and converts no numbers: a std::any that holds an int does not
  // serve as a std::int64_t.
  if (const T* exact = std::any_cast<T>(&value)) return *exact;
  if constexpr (std::same_as<T, std::string>) {
    // A null const char* must not reach the std::string constructor, so it falls through to the
    // exception.
    if (const auto* text = std::any_cast<const char*>(&value); text && *text) return *text;
    if (const auto* text = std::any_cast<std::string_view>(&value)) return std::string(*text);
  } else if constexpr (SharedPointer<T>) {
    if (!value.has_value() || value.type() == typeid(nullptr)) return nullptr;
    const auto* given = std::any_cast<Instance>(&value);
    if (given && !*given) return nullptr;
    const Instance object = given ? *given : Instance::Behind(value);
    // An Instance that only refers to its object is refused, because the resulting shared_ptr
    // would not keep the object alive.
    if (T part = object.As<typename T::element_type>(); part && object.IsOwning()) return part;
  }
  throw std::invalid_argument("A value of type " + Type::Of(value.type()).FullName() +
                              " cannot be used as " + TypeOf<T>().FullName() + ".");
}

template <class Result, class... Parameters>
struct Signature {
  // The arguments are passed as rvalues from the tuple, and these cannot bind to a reference that
  // is not const.
  static_assert(((!std::is_lvalue_reference_v<Parameters> ||
                  std::is_const_v<std::remove_reference_t<Parameters>>)&&...),
                "A described function cannot take a reference that is not const.");

  using Values = std::tuple<std::remove_cvref_t<Parameters>...>;

  // Every argument is checked before the call is made.
  template <class Call>
  static std::any Invoke(Call call, const std::any* arguments) {
    // Braces fix the order of evaluation from left to right, so the first unsuitable argument is
    // the one reported.
    Values values = [&]<std::size_t... Index>(std::index_sequence<Index...>) {
      return Values{ValueAs<std::tuple_element_t<Index, Values>>(arguments[Index])...};
    }
    (std::index_sequence_for<Parameters...>());
    if constexpr (std::is_void_v<Result>) {
      std::apply(call, std::move(values));
      return {};
    } else {
      // The std::any stores a copy even if the function returns a reference. A result that is
      // itself a std::any is not wrapped again.
      return std::apply(call, std::move(values));
    }
  }
};

// These overloads are only named inside decltype to deduce a signature, so they need no bodies.
template <class Result, class... Parameters>
Signature<Result, Parameters...> SignatureOf(Result (*)(Parameters...));
template <class Result, class Class, class... Parameters>
Signature<Result, Parameters...> SignatureOf(Result (Class::*)(Parameters...));
template <class Result, class Class, class... Parameters>
Signature<Result, Parameters...> SignatureOf(Result (Class::*)(Parameters...) const);

template <class Function>
using ParametersOf = typename decltype(SignatureOf(std::declval<Function>()))::Values;

// Wraps a static function, or a member function of T, for calling with a receiver and arguments.
template <class T, class Function>
auto Invoker(Function function) {
  return [function](void* receiver, const std::any* arguments) {
    const auto call = [&](auto&&... values) -> decltype(auto) {
      if constexpr (std::is_member_pointer_v<Function>) {
        // A cast from void* adjusts nothing, so the receiver must already point to the T part of
        // the object, as MemberInfo::Receiver provides it.
        return (static_cast<T*>(receiver)->*function)(std::move(values)...);
      } else {
        return function(std::move(values)...);
      }
    };
    return decltype(SignatureOf(function))::Invoke(call, arguments);
  };
}

}  // namespace Reflection::Detail
