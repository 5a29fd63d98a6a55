/*
 * Keeps one Type for each C++ type, made when it is first asked for, and answers questions about
 * names, assignability and conversions from it. Descriptions fill in the supertypes, and both the
 * assignability test and the pointer casts recurse through them. Creating an instance ends in the
 * same cast, by way of Instance::As.
 */
#include "platform/reflection/type.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/reflection/describe.h"
#include "platform/reflection/type_names.h"

namespace Reflection {

TIDEWELL_DESCRIBE(bool);
TIDEWELL_DESCRIBE(char16_t);
TIDEWELL_DESCRIBE(std::int8_t);
TIDEWELL_DESCRIBE(std::uint8_t);
TIDEWELL_DESCRIBE(std::int16_t);
TIDEWELL_DESCRIBE(std::uint16_t);
TIDEWELL_DESCRIBE(std::int32_t);
TIDEWELL_DESCRIBE(std::uint32_t);
TIDEWELL_DESCRIBE(std::int64_t);
TIDEWELL_DESCRIBE(std::uint64_t);
TIDEWELL_DESCRIBE(float);
TIDEWELL_DESCRIBE(double);
TIDEWELL_DESCRIBE(std::string);

const Type* Type::Find(std::string_view name) {
  for (const Assembly* assembly : Assembly::All()) {
    for (const Type* type : assembly->Types()) {
      // The qualified name starts with the full name, so this test spares building it for types
      // that cannot match.
      if (!name.starts_with(type->FullName())) continue;
      if (name == type->FullName() || name == type->AssemblyQualifiedName()) return type;
    }
  }
  return nullptr;
}

Type::Type(const std::type_info& info) {
  TypeNames names = NamesOf(info);
  _name = std::move(names.Name);
  _fullName = std::move(names.FullName);
  _genericArgumentNames = std::move(names.GenericArguments);
}

std::string Type::AssemblyQualifiedName() const {
  return _assembly ? _fullName + ", " + _assembly->Name() : _fullName;
}

bool Type::IsAssignableFrom(const Type& other) const {
  return this == &other || std::ranges::any_of(other._supertypes, [this](const Supertype& super) {
           return IsAssignableFrom(*super.Target);
         });
}

Type::Conversion Type::FindConversionTo(const Type& target) const {
  // The list of the source type is searched first, so its conversion wins when both types hold one
  // for this pair.
  for (const Type* describer : {this, &target}) {
    for (const KnownConversion& known : describer->_conversions) {
      if (known.From == this && known.To == &target) return known.Convert;
    }
  }
  return nullptr;
}

Type& Type::Register(const std::type_info& info) {
  static std::mutex mutex;
  static Base::Immortal<std::unordered_map<std::type_index, Type>> types;
  const std::lock_guard lock(mutex);
  // The map keeps its elements in place when it rehashes, so the returned reference stays valid. A
  // new Type is constructed under the lock, and since the mutex is not recursive, that constructor
  // must not register another type.
  return types->try_emplace(info, info).first->second;
}

void* Type::Upcast(void* instance, const Type& target) const {
  if (this == &target) return instance;
  for (const Supertype& super : _supertypes) {
    // Each step may move the pointer, as for a second base class, so the adjusted one is passed
    // on. The first path that reaches the target wins.
    if (void* part = super.Target->Upcast(super.Upcast(instance), target)) return part;
  }
  return nullptr;
}

std::shared_ptr<void> Type::CreateInstanceAs(const Type& target) const {
  if (!_create) {
    throw Base::InvalidOperationError("Cannot create an instance of " + _fullName + ".");
  }
  // Tested before the creation, so that no object is constructed just to be thrown away.
  if (!target.IsAssignableFrom(*this)) throw std::bad_cast();
  return Instance(_create(), *this).As(target);
}

}  // namespace Reflection
