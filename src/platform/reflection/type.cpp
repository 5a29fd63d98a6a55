#include "platform/reflection/type.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/base/type_name.h"
#include "platform/reflection/assembly.h"

namespace Reflection {

const Type* Type::Find(std::string_view fullName) {
  for (const Assembly* assembly : Assembly::All()) {
    for (const Type* type : assembly->Types()) {
      if (type->FullName() == fullName) return type;
    }
  }
  return nullptr;
}

Type::Type(const std::type_info& info)
    : _name(Base::TypeName(info)), _fullName(Base::FullTypeName(info)) {}

bool Type::IsAssignableFrom(const Type& other) const {
  return this == &other || std::ranges::any_of(other._supertypes, [this](const Supertype& super) {
           return IsAssignableFrom(*super.Target);
         });
}

Type& Type::Register(const std::type_info& info) {
  static std::mutex mutex;
  static Base::Immortal<std::unordered_map<std::type_index, Type>> types;
  const std::lock_guard lock(mutex);
  return types->try_emplace(info, info).first->second;
}

void* Type::Upcast(void* instance, const Type& target) const {
  if (this == &target) return instance;
  for (const Supertype& super : _supertypes) {
    if (void* part = super.Target->Upcast(super.Upcast(instance), target)) return part;
  }
  return nullptr;
}

std::shared_ptr<void> Type::CreateInstanceAs(const Type& target) const {
  if (!_create)
    throw Base::InvalidOperationError("Cannot create an instance of " + _fullName + ".");
  if (!target.IsAssignableFrom(*this)) throw std::bad_cast();
  const std::shared_ptr<void> instance = _create();
  return {instance, Upcast(instance.get(), target)};
}

}  // namespace Reflection
