/*
 * Checks calls to described members before the stored functions run. The receiver is narrowed to
 * the part that declares the member, and a wrong argument count or an absent setter raises an
 * error first. The search for an overridden member goes up the base classes and feeds attribute
 * lookups that inherit.
 */
#include "platform/reflection/members.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/reflection/type.h"

namespace Reflection {
namespace {

// The member of the same name in the nearest base class that has one.
template <class Member>
const MemberInfo* Overridden(const Member& member,
                             const std::deque<Member>& (Type::*list)() const) {
  // Names alone are compared, so among overloads in a base class the first in its list is taken.
  for (const Type* type = member.DeclaringType()->BaseType(); type; type = type->BaseType()) {
    const auto found = std::ranges::find((type->*list)(), member.Name(), &Member::Name);
    if (found != (type->*list)().end()) return &*found;
  }
  return nullptr;
}

}  // namespace

bool MemberInfo::Matches(BindingFlags flags) const {
  // Both traits must be covered: a public static member asks for 8 | 16 = 24, which a search with
  // 4 | 8 | 16 = 28 satisfies.
  return Base::HasFlag(flags, (_isStatic ? BindingFlags::Static : BindingFlags::Instance) |
                                  (_isPublic ? BindingFlags::Public : BindingFlags::NonPublic));
}

void* MemberInfo::Receiver(const Instance& object) const {
  if (_isStatic) return nullptr;
  // Null means no object or one without this part, so the function of an instance member never
  // receives a null receiver.
  if (void* receiver = object.As(*_declaringType).get()) return receiver;
  throw std::invalid_argument(
      Base::Format("{0} needs an object of type {1}.", _name, *_declaringType));
}

void FieldInfo::SetValue(const Instance& object, const std::any& value) const {
  if (!_set) throw Base::InvalidOperationError("The field " + _name + " is read-only.");
  _set(Address(object), value);
}

std::any MethodInfo::Invoke(const Instance& object, std::span<const std::any> arguments) const {
  // The stored function gets a bare pointer without a length, so a short span has to be stopped
  // here.
  if (arguments.size() != _parameterCount) {
    throw std::invalid_argument(Base::Format("{0} takes {1} arguments, not {2}.", _name,
                                             _parameterCount, arguments.size()));
  }
  return _invoke(Receiver(object), arguments.data());
}

const MemberInfo* MethodInfo::Inherited() const { return Overridden(*this, &Type::Methods); }

void PropertyInfo::SetValue(const Instance& object, const std::any& value) const {
  if (!_set) throw Base::InvalidOperationError("The property " + _name + " has no setter.");
  // The setter takes an array of arguments, and the address of the value serves as an array of
  // one.
  _set(Receiver(object), &value);
}

const MemberInfo* PropertyInfo::Inherited() const { return Overridden(*this, &Type::Properties); }

}  // namespace Reflection
