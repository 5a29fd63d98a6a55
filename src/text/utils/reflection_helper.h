#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/errors.h"
#include "platform/reflection/assembly.h"
#include "platform/reflection/type.h"

namespace Vell::Utils {

// On a property: names the field that it stands for.
struct MyFieldAttribute {
  std::string FieldName;
};

// Finds described types and members by name, and reads, writes and calls them. A value or argument
// of the wrong type raises std::invalid_argument and changes nothing. Main thread only.
class ReflectionHelper {
 public:
  using BindingFlags = Reflection::BindingFlags;
  using FieldInfo = Reflection::FieldInfo;
  using Instance = Reflection::Instance;
  using MethodInfo = Reflection::MethodInfo;
  using Type = Reflection::Type;

  static constexpr BindingFlags StaticBindingFlags =
      BindingFlags::Static | BindingFlags::Public | BindingFlags::NonPublic;
  static constexpr BindingFlags NonStaticBindingFlags =
      BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;
  static constexpr BindingFlags DefaultBindingFlags = StaticBindingFlags | NonStaticBindingFlags;

  struct FieldNameNotFoundException : Base::NullReferenceError {
    FieldNameNotFoundException(const Reflection::Type& type, std::string_view fieldName);

    const Reflection::Type* Type;
    std::string FieldName;
  };

  struct MethodNotFoundException : Base::NullReferenceError {
    MethodNotFoundException(const Reflection::Type& type, std::string_view methodName);

    const Reflection::Type* Type;
    std::string MethodName;
  };

  // The types of "Assembly-Lumen" and then "Assembly-Lumen-firstpass", as they were at the first
  // call.
  static const std::vector<const Type*>& AllNonEditorTypes();
  static const std::vector<const Type*>& AllTypes() { return AllNonEditorTypes(); }

  // Null when no assembly of that name is built in or loaded.
  static const Reflection::Assembly* TryLoadAssembly(std::string_view assemblyName);

  // By full name, with '+' or '.' before a nested type, or by assembly-qualified name. The game's
  // types come first, then all others. Null when there is none.
  static const Type* GetType(std::string_view name);

  // "Game.Door.Hinge", and "Dictionary<String,Int32>".
  static std::string GetFullQualifiedName(const Type& type);
  static std::string GenerateClassNameForType(const Type& type);

  static bool HasParameterlessConstructor(const Type& type) {
    return type.HasParameterlessConstructor();
  }

  // Whether the type and every class around it are public.
  static bool IsPublicRecursive(const Type& type);

  // These three search AllTypes. There are no editor types, so that flag changes nothing.
  static std::vector<const Type*> GetAllTypesThatExtend(const Type& baseType,
                                                        bool includeEditorTypes,
                                                        bool includeAbstract);

  template <class T>
  static std::vector<const Type*> GetAllTypesWithAttribute(bool /*includeEditorTypes*/,
                                                           bool inherit) {
    return Carrying<T>(AllTypes(), inherit);
  }

  template <class T>
  static std::vector<const MethodInfo*> GetAllMethodsWithAttribute(
      bool /*includeEditorTypes*/, BindingFlags flags = DefaultBindingFlags) {
    return Carrying<T>(GetAllMethods(flags), false);
  }

  // The type's own fields first, then those of each base class.
  static std::vector<const FieldInfo*> GetAllFields(const Type& t,
                                                    BindingFlags flags = DefaultBindingFlags);
  static const std::vector<const FieldInfo*>& GetAllSerializableFields(const Type& type);

  // A field that is not const, and is either public without NonSerialized or has SerializeField.
  static bool IsSerializable(const FieldInfo& field);

  template <class T>
  static std::vector<const FieldInfo*> GetFieldsWithAttribute(
      const Type& t, BindingFlags flags = DefaultBindingFlags) {
    return Carrying<T>(GetAllFields(t, flags), true);
  }

  template <class T>
  static const T* GetFirstAttribute(const Reflection::MemberInfo& memberInfo, bool inherit) {
    return memberInfo.Attribute<T>(inherit);
  }

  // From the type up through its base classes; null when there is none. A name that one class gives
  // to two methods raises an InvalidOperationError.
  static const FieldInfo* GetFieldRecursive(const Type& t, std::string_view fieldName,
                                            BindingFlags flags = DefaultBindingFlags);
  static const MethodInfo* GetMethodRecursive(const Type& type, std::string_view methodName,
                                              BindingFlags flags = DefaultBindingFlags);

  // An unknown name raises one of the two errors above.
  static std::any GetFieldValue(const Instance& objectReference, std::string_view fieldName,
                                BindingFlags flags = DefaultBindingFlags);
  static void SetFieldValue(const Instance& objectReference, std::string_view fieldName,
                            const std::any& value, BindingFlags flags = DefaultBindingFlags);
  static std::any CallMethod(const Instance& objectReference, std::string_view methodName,
                             const std::vector<std::any>& parameters = {},
                             BindingFlags flags = DefaultBindingFlags);

  // Does not look in base classes.
  static std::any CallStaticMethod(const Type& type, std::string_view methodName,
                                   const std::vector<std::any>& parameters = {},
                                   BindingFlags flags = StaticBindingFlags);

  // The clone of an ICloneable, and any other value as it is.
  static std::any CloneIfPossible(const std::any& value);

  // Copies the serialisable fields of the given type, or of the source's. Does nothing unless both
  // objects are of that type.
  static void OverwriteSerializedFields(
      const Instance& target, const Instance& source,
      const std::function<bool(const FieldInfo&)>& shouldOverwrite = {},
      const Type* typeForGettingFields = nullptr);

  // Copies the fields that hold, or point to, a T. The predicate sees the source's value, which is
  // null for a null pointer. Objects of different types are reported on the console.
  template <class T>
  static void OverwriteFieldsOfType(
      const Instance& target, const Instance& source,
      const std::type_identity_t<std::function<bool(const T*)>>& shouldOverwrite = {},
      BindingFlags flags = DefaultBindingFlags) {
    OverwriteFields(target, source, flags, [&](const FieldInfo& field) {
      return Reflection::TypeOf<T>().IsAssignableFrom(field.FieldType()) &&
             (!shouldOverwrite || shouldOverwrite(field.Content(source).As<T>().get()));
    });
  }

  // Points every shared_ptr field of the target that points to one object at another, or at none.
  static void ChangeReferences(const Instance& target, const Instance& referenceToReplace,
                               const Instance& newReference,
                               BindingFlags flags = DefaultBindingFlags);

  // After a field was changed directly, replays the change through the property that stands for it,
  // so that the setter sees it. When that fails, the field gets the new value and the error is
  // reported on the console.
  static void SetPropertyForFieldValue(const Instance& objectReference, std::string_view fieldName,
                                       const std::any& oldValue, const std::any& newValue);

 private:
  template <class T, class Member>
  static std::vector<const Member*> Carrying(std::vector<const Member*> members, bool inherit) {
    std::erase_if(members,
                  [&](const Member* member) { return !member->template Attribute<T>(inherit); });
    return members;
  }

  static std::vector<const MethodInfo*> GetAllMethods(BindingFlags flags);

  static void OverwriteFields(const Instance& target, const Instance& source, BindingFlags flags,
                              const std::function<bool(const FieldInfo&)>& shouldOverwrite);
};

}  // namespace Vell::Utils
