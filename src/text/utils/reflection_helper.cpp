#include "text/utils/reflection_helper.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/base/culture_text.h"
#include "platform/base/format.h"
#include "platform/base/immortal.h"
#include "platform/base/strings.h"
#include "platform/base/unicode.h"
#include "platform/engine/console.h"

using Reflection::BindingFlags;
using Reflection::FieldInfo;
using Reflection::Instance;
using Reflection::MethodInfo;
using Reflection::PropertyInfo;
using Reflection::Type;

namespace Vell::Utils {
namespace {

void AddAllAssemblyTypes(std::string_view assemblyName, std::vector<const Type*>& listToAddTo) {
  if (const Reflection::Assembly* assembly = ReflectionHelper::TryLoadAssembly(assemblyName)) {
    std::ranges::copy(assembly->Types(), std::back_inserter(listToAddTo));
  }
}

const MethodInfo* GetDeclaredMethod(const Type& type, std::string_view name, BindingFlags flags) {
  const MethodInfo* found = nullptr;
  for (const MethodInfo& method : type.Methods()) {
    if (method.Name() != name || !method.Matches(flags)) continue;
    if (found) {
      throw Base::InvalidOperationError(
          Base::Format("{0} has several methods named {1}.", type, name));
    }
    found = &method;
  }
  return found;
}

const FieldInfo& RequireField(const Instance& object, std::string_view name, BindingFlags flags) {
  const FieldInfo* field = ReflectionHelper::GetFieldRecursive(object.GetType(), name, flags);
  if (!field) throw ReflectionHelper::FieldNameNotFoundException(object.GetType(), name);
  return *field;
}

template <class Predicate>
const PropertyInfo* FindPublicProperty(const Type& type, Predicate matches) {
  for (const Type* level = &type; level; level = level->BaseType()) {
    for (const PropertyInfo& property : level->Properties()) {
      if (property.IsPublic() && matches(property)) return &property;
    }
  }
  return nullptr;
}

const PropertyInfo* FindPropertyForField(const Type& type, std::string_view fieldName) {
  const PropertyInfo* marked = FindPublicProperty(type, [&](const PropertyInfo& property) {
    const auto* attribute = property.Attribute<MyFieldAttribute>(true);
    return attribute && attribute->FieldName == fieldName;
  });
  if (marked || fieldName.empty()) return marked;

  std::u16string units = Base::ToUtf16(fieldName);
  units[0] = Base::ToUpper(units[0], Base::Culture::Current());
  const std::string name = Base::ToUtf8(units);
  return FindPublicProperty(type,
                            [&](const PropertyInfo& property) { return property.Name() == name; });
}

Type::Conversion GetImpicitCast(const std::any& value, const Type& target) {
  return Type::Of(value.type()).FindConversionTo(target);
}

}  // namespace

ReflectionHelper::FieldNameNotFoundException::FieldNameNotFoundException(
    const Reflection::Type& type, std::string_view fieldName)
    : NullReferenceError(
          Base::Format("The requested fieldname ({0}) not found in type {1}", fieldName, type)),
      Type(&type),
      FieldName(fieldName) {}

ReflectionHelper::MethodNotFoundException::MethodNotFoundException(const Reflection::Type& type,
                                                                   std::string_view methodName)
    : NullReferenceError(
          Base::Format("The requested method name ({0}) not found in type {1}", methodName, type)),
      Type(&type),
      MethodName(methodName) {}

const std::vector<const Type*>& ReflectionHelper::AllNonEditorTypes() {
  static Base::Immortal<std::vector<const Type*>> allNonEditorTypes([] {
    std::vector<const Type*> types;
    AddAllAssemblyTypes("Assembly-Lumen", types);
    AddAllAssemblyTypes("Assembly-Lumen-firstpass", types);
    return types;
  }());
  return *allNonEditorTypes;
}

const Reflection::Assembly* ReflectionHelper::TryLoadAssembly(std::string_view assemblyName) {
  return Reflection::Assembly::Find(assemblyName);
}

const Type* ReflectionHelper::GetType(std::string_view name) {
  for (const Type* type : AllTypes()) {
    if (name == type->FullName() || name == GetFullQualifiedName(*type) ||
        name == type->AssemblyQualifiedName()) {
      return type;
    }
  }
  return Type::Find(name);
}

std::string ReflectionHelper::GetFullQualifiedName(const Type& type) {
  return Base::ReplaceAll(type.FullName(), "+", ".");
}

std::string ReflectionHelper::GenerateClassNameForType(const Type& type) {
  if (type.GenericArgumentNames().empty()) return type.Name();
  return Base::Format("{0}<{1}>", type.Name().substr(0, type.Name().find('`')),
                      Base::Join(type.GenericArgumentNames(), ","));
}

bool ReflectionHelper::IsPublicRecursive(const Type& type) {
  return type.IsPublic() && (!type.DeclaringType() || IsPublicRecursive(*type.DeclaringType()));
}

std::vector<const Type*> ReflectionHelper::GetAllTypesThatExtend(const Type& baseType, bool,
                                                                 bool includeAbstract) {
  std::vector<const Type*> types;
  std::ranges::copy_if(AllTypes(), std::back_inserter(types), [&](const Type* type) {
    return type != &baseType && baseType.IsAssignableFrom(*type) &&
           (includeAbstract || !type->IsAbstract());
  });
  return types;
}

std::vector<const FieldInfo*> ReflectionHelper::GetAllFields(const Type& t, BindingFlags flags) {
  std::vector<const FieldInfo*> fields;
  for (const Type* level = &t; level; level = level->BaseType()) {
    for (const FieldInfo& field : level->Fields()) {
      if (field.Matches(flags)) fields.push_back(&field);
    }
  }
  return fields;
}

const std::vector<const FieldInfo*>& ReflectionHelper::GetAllSerializableFields(const Type& type) {
  static Base::Immortal<std::unordered_map<const Type*, std::vector<const FieldInfo*>>>
      SerializableFieldsCache;
  const auto [entry, isNew] = SerializableFieldsCache->try_emplace(&type);
  if (isNew) {
    entry->second = GetAllFields(type, NonStaticBindingFlags);
    std::erase_if(entry->second, [](const FieldInfo* field) { return !IsSerializable(*field); });
  }
  return entry->second;
}

bool ReflectionHelper::IsSerializable(const FieldInfo& field) {
  if (field.IsInitOnly()) return false;
  return field.IsPublic() ? !field.Attribute<Reflection::NonSerialized>()
                          : field.Attribute<Reflection::SerializeField>() != nullptr;
}

const FieldInfo* ReflectionHelper::GetFieldRecursive(const Type& t, std::string_view fieldName,
                                                     BindingFlags flags) {
  const std::vector<const FieldInfo*> fields = GetAllFields(t, flags);
  const auto found = std::ranges::find(fields, fieldName, &FieldInfo::Name);
  return found == fields.end() ? nullptr : *found;
}

const MethodInfo* ReflectionHelper::GetMethodRecursive(const Type& type,
                                                       std::string_view methodName,
                                                       BindingFlags flags) {
  for (const Type* level = &type; level; level = level->BaseType()) {
    if (const MethodInfo* method = GetDeclaredMethod(*level, methodName, flags)) return method;
  }
  return nullptr;
}

std::any ReflectionHelper::GetFieldValue(const Instance& objectReference,
                                         std::string_view fieldName, BindingFlags flags) {
  return RequireField(objectReference, fieldName, flags).GetValue(objectReference);
}

void ReflectionHelper::SetFieldValue(const Instance& objectReference, std::string_view fieldName,
                                     const std::any& value, BindingFlags flags) {
  RequireField(objectReference, fieldName, flags).SetValue(objectReference, value);
}

std::any ReflectionHelper::CallMethod(const Instance& objectReference, std::string_view methodName,
                                      const std::vector<std::any>& parameters, BindingFlags flags) {
  const MethodInfo* method = GetMethodRecursive(objectReference.GetType(), methodName, flags);
  if (!method) throw MethodNotFoundException(objectReference.GetType(), methodName);
  return method->Invoke(objectReference, parameters);
}

std::any ReflectionHelper::CallStaticMethod(const Type& type, std::string_view methodName,
                                            const std::vector<std::any>& parameters,
                                            BindingFlags flags) {
  const MethodInfo* method = GetDeclaredMethod(type, methodName, flags);
  if (!method) throw MethodNotFoundException(type, methodName);
  return method->Invoke(nullptr, parameters);
}

std::any ReflectionHelper::CloneIfPossible(const std::any& value) {
  const auto cloneable = Instance::Behind(value).As<Reflection::ICloneable>();
  return cloneable ? cloneable->Clone() : value;
}

void ReflectionHelper::OverwriteSerializedFields(
    const Instance& target, const Instance& source,
    const std::function<bool(const FieldInfo&)>& shouldOverwrite,
    const Type* typeForGettingFields) {
  if (!source) return;
  const Type& type = typeForGettingFields ? *typeForGettingFields : source.GetType();
  if (!target.As(type) || !source.As(type)) return;
  for (const FieldInfo* field : GetAllSerializableFields(type)) {
    if (!shouldOverwrite || shouldOverwrite(*field)) {
      field->SetValue(target, field->GetValue(source));
    }
  }
}

void ReflectionHelper::ChangeReferences(const Instance& target, const Instance& referenceToReplace,
                                        const Instance& newReference, BindingFlags flags) {
  if (!target || !referenceToReplace) return;
  std::vector<const FieldInfo*> fields = GetAllFields(target.GetType(), flags);
  std::erase_if(fields, [&](const FieldInfo* field) {
    return !field->IsReference() || field->IsInitOnly() ||
           !field->Content(target).IsSameAs(referenceToReplace);
  });
  // All are checked first, so that a failure changes none of them.
  for (const FieldInfo* field : fields) {
    if (newReference && !newReference.As(field->FieldType())) {
      throw std::invalid_argument(
          Base::Format("{0} cannot point to a {1}.", field->Name(), newReference.GetType()));
    }
  }
  for (const FieldInfo* field : fields) field->SetValue(target, newReference);
}

void ReflectionHelper::SetPropertyForFieldValue(const Instance& objectReference,
                                                std::string_view fieldName,
                                                const std::any& oldValue,
                                                const std::any& newValue) {
  const PropertyInfo* property = FindPropertyForField(objectReference.GetType(), fieldName);
  if (!property || !property->SetterType() || !oldValue.has_value()) return;
  const Type::Conversion convert = GetImpicitCast(oldValue, *property->SetterType());
  if (!convert && &Type::Of(oldValue.type()) != property->SetterType()) return;

  const std::any current = GetFieldValue(objectReference, fieldName);
  try {
    const std::any converted = convert ? convert(newValue) : newValue;
    SetFieldValue(objectReference, fieldName, oldValue);
    property->SetValue(objectReference, converted);
  } catch (...) {
    // Put back first, in case the new value is one that the field refuses too.
    SetFieldValue(objectReference, fieldName, current);
    SetFieldValue(objectReference, fieldName, newValue);
    Engine::Console::LogError(Base::Format("Exception {0}\n{1}\n", property->Name(),
                                           Base::MessageOf(std::current_exception())));
  }
}

std::vector<const MethodInfo*> ReflectionHelper::GetAllMethods(BindingFlags flags) {
  std::vector<const MethodInfo*> methods;
  for (const Type* type : AllTypes()) {
    for (const MethodInfo& method : type->Methods()) {
      if (method.Matches(flags)) methods.push_back(&method);
    }
  }
  return methods;
}

void ReflectionHelper::OverwriteFields(
    const Instance& target, const Instance& source, BindingFlags flags,
    const std::function<bool(const FieldInfo&)>& shouldOverwrite) {
  if (!target || !source) return;
  if (&target.GetType() != &source.GetType()) {
    return Engine::Console::LogError(
        Base::Format("Tried to clone references between unequal types: {0}, {1}", target.GetType(),
                     source.GetType()));
  }
  for (const FieldInfo* field : GetAllFields(source.GetType(), flags)) {
    if (!field->IsInitOnly() && shouldOverwrite(*field)) {
      field->SetValue(target, field->GetValue(source));
    }
  }
}

}  // namespace Vell::Utils
