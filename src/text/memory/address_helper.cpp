/*
 * Looks up a field by name in the reflection data and turns its address into an offset from the
 * object's start. A failed lookup reaches OffsetOf as null and becomes -1 there.
 */
#include "text/memory/address_helper.h"

#include <algorithm>

namespace Vell::StringInternUtils {
namespace {

using Reflection::FieldInfo;
using Reflection::Type;

template <class Predicate>
const FieldInfo* FindField(const Type& type, Predicate matches) {
  // Goes from the type up through its bases, so a derived class's field wins over a base's field
  // that also matches.
  for (const Type* owner = &type; owner; owner = owner->BaseType()) {
    for (const FieldInfo& field : owner->Fields()) {
      if (matches(field)) return &field;
    }
  }
  return nullptr;
}

}  // namespace

const FieldInfo* AddressHelper::FindReferenceField(const Type& type, std::string_view name) {
  return FindField(
      type, [&](const FieldInfo& field) { return field.IsReference() && field.Name() == name; });
}

const FieldInfo* AddressHelper::FindValueField(const Type& type, std::string_view partOfName) {
  const FieldInfo* first = FindField(type, [&](const FieldInfo& field) {
    // References match here too: if the first match is one, the result is null, even when a value
    // field further on would fit.
    return field.Name().find(partOfName) != std::string::npos;
  });
  return first && !first->IsReference() ? first : nullptr;
}

int AddressHelper::OffsetOf(const FieldInfo* field, const Type& fieldType,
                            const Reflection::Instance& object, std::intptr_t address,
                            int startOffset) {
  if (!field || field->IsStatic() || !fieldType.IsAssignableFrom(field->FieldType())) return -1;
  const std::intptr_t offset = reinterpret_cast<std::intptr_t>(field->Address(object)) - address;
  // With a startOffset of 16, a field at 8 gives -1, one at 16 gives 16 and one at 128 gives -1.
  // The test precedes the cast, so a distant address cannot wrap into range.
  return offset >= std::max(startOffset, 0) && offset < OffsetLimit ? static_cast<int>(offset) : -1;
}

}  // namespace Vell::StringInternUtils
