#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/reflection/type.h"

namespace Vell::StringInternUtils {

// Finds where the fields that the reflection registry knows lie in an object, those of its base
// classes included. Nothing is read from the object, so equal values cannot be taken for each
// other. Safe from any thread.
//
// An offset is in bytes. It is -1 when there is no such field, when the field is not a TField, and
// when it does not begin between `startOffset` and OffsetLimit.
class AddressHelper {
 public:
  static constexpr int OffsetLimit = 128;

  template <class T>
  static std::intptr_t GetAddress(const T& obj) {
    return reinterpret_cast<std::intptr_t>(std::addressof(obj));
  }

  // The offset of the shared_ptr field with exactly that name. TField is what it points to.
  template <class T, class TField>
  static int GetOffsetFromInternalFieldObject(const T& obj, std::string_view fieldName,
                                              int startOffset = 0) {
    const auto* field = FindReferenceField(Reflection::TypeOf<T>(), fieldName);
    return OffsetOf(field, Reflection::TypeOf<TField>(), obj, GetAddress(obj), startOffset);
  }

  // The offset of the first field whose name contains `fieldName`. It must hold a value, and a
  // static one has no offset.
  template <class T, class TField>
  static int GetOffsetFromInternalFieldValueType(const T& obj, std::string_view fieldName,
                                                 int startOffset = 0) {
    const auto* field = FindValueField(Reflection::TypeOf<T>(), fieldName);
    return OffsetOf(field, Reflection::TypeOf<TField>(), obj, GetAddress(obj), startOffset);
  }

 private:
  static const Reflection::FieldInfo* FindReferenceField(const Reflection::Type& type,
                                                         std::string_view name);
  static const Reflection::FieldInfo* FindValueField(const Reflection::Type& type,
                                                     std::string_view partOfName);
  static int OffsetOf(const Reflection::FieldInfo* field, const Reflection::Type& fieldType,
                      const Reflection::Instance& object, std::intptr_t address, int startOffset);
};

}  // namespace Vell::StringInternUtils
