/*
 * Keeps the process-wide list of assemblies and what each one holds. One mutex guards the list,
 * and another in each assembly guards its types and attributes, so filling one assembly does not
 * block a search for another.
 */
#include "platform/reflection/assembly.h"

#include <algorithm>
#include <deque>

#include "platform/base/immortal.h"

namespace Reflection {
namespace {

struct Registry {
  // The caller must hold the mutex. Register uses this rather than Assembly::Find, which would
  // lock the same non-recursive mutex a second time.
  Assembly* Find(std::string_view name) {
    const auto found = std::ranges::find(Assemblies, name, &Assembly::Name);
    return found == Assemblies.end() ? nullptr : &*found;
  }

  std::mutex Mutex;
  // A deque, because adding at its end leaves existing elements where they are: references handed
  // out earlier stay valid, and an assembly, which holds a mutex, could not be moved anyway.
  std::deque<Assembly> Assemblies;
};

Registry& TheRegistry() {
  static Base::Immortal<Registry> registry;
  return *registry;
}

}  // namespace

std::vector<const Assembly*> Assembly::All() {
  const std::lock_guard lock(TheRegistry().Mutex);
  std::vector<const Assembly*> all;
  for (const Assembly& assembly : TheRegistry().Assemblies) all.push_back(&assembly);
  return all;
}

const Assembly* Assembly::Find(std::string_view name) {
  const std::lock_guard lock(TheRegistry().Mutex);
  return TheRegistry().Find(name);
}

Assembly& Assembly::Register(std::string_view name) {
  const std::lock_guard lock(TheRegistry().Mutex);
  Assembly* known = TheRegistry().Find(name);
  return known ? *known : TheRegistry().Assemblies.emplace_back(name);
}

Assembly& Assembly::RegisterBuiltIn(std::string_view name, std::string_view exports) {
  // The assembly may exist already, made by a type description that ran earlier; it is then marked
  // as built in and keeps its types.
  Assembly& assembly = Register(name);
  assembly._isBuiltIn = true;
  assembly._exports = exports;
  return assembly;
}

// Returns a copy, so the caller can go through it without the lock while other types are being
// added.
std::vector<const Type*> Assembly::Types() const {
  const std::lock_guard lock(_mutex);
  return _types;
}

void Assembly::AddType(const Type& type) {
  const std::lock_guard lock(_mutex);
  _types.push_back(&type);
}

void Assembly::AddAttribute(std::any attribute) {
  const std::lock_guard lock(_mutex);
  _attributes.push_back(std::move(attribute));
}

}  // namespace Reflection
