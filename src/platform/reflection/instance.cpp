/*
 * Finds the part of an object that has a requested type by walking the supertypes of the type it
 * was bound with. The identity test rests on the same walk.
 */
#include "platform/reflection/instance.h"

#include "platform/base/errors.h"
#include "platform/reflection/type.h"

namespace Reflection {

Instance Instance::Behind(const std::any& value) {
  const auto behind = Type::Of(value.type())._instanceBehind;
  return behind ? behind(value) : Instance();
}

const Type& Instance::GetType() const {
  if (!*this) throw Base::NullReferenceError("An object is required.");
  return *_type;
}

std::shared_ptr<void> Instance::As(const Type& type) const {
  void* part = *this ? _type->Upcast(Address(), type) : nullptr;
  // This pointer shares the owner's count but points at the part. An object that is only referred
  // to thus gives a non-null pointer with a use count of 0.
  return part ? std::shared_ptr<void>(_address, part) : nullptr;
}

bool Instance::IsSameAs(const Instance& other) const {
  if (!*this || !other) return false;
  // Upcast only goes towards supertypes, so each side is tried as the starting point.
  return As(*other._type).get() == other.Address() || other.As(*_type).get() == Address();
}

const Type& Instance::TypeFor(const std::type_info& info) { return Type::Of(info); }

bool Instance::IsDescribed(const std::type_info& info) {
  return Type::Of(info).DeclaringAssembly();
}

}  // namespace Reflection
