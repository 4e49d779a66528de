/*
 * Resolves class names through the finder held in the runtime context. The alias table answers
 * only while no finder is set.
 */
#include "runtime/classes/class_directory.h"

#include "runtime/classes/alias.h"
#include "runtime/classes/class_record.h"
#include "runtime/runtime_context.h"

namespace vorda {
namespace {
ClassFinder& Finder() { return Runtime().classFinder; }
}  // namespace

void SetClassFinder(ClassFinder finder) { Finder() = std::move(finder); }

TRTTI* FindClassByName(std::string_view name) {
  if (Finder()) return Finder()(name);
  return TAlias::Instance().GetAlias(name);
}

TRTTI* FindClassForTrace(std::string_view fullName, TRTTI* owner) {
  if (TRTTI* cls = FindClassByName(fullName)) return cls;
  // A class the lookup misses still matches when the owner's full name equals the name asked for.
  return owner && FullName(owner) == fullName ? owner : nullptr;
}

}  // namespace vorda
