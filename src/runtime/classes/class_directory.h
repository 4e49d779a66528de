// Finding classes by name from inside the runtime. The resource tree
// installs the finder that resolves dotted names; until then (and for
// classes made by code) the alias table answers short names.
#pragma once

#include <functional>
#include <string_view>

namespace vorda {

class TRTTI;

using ClassFinder = std::function<TRTTI*(std::string_view dottedName)>;
void SetClassFinder(ClassFinder finder);

// The class of that dotted or short name, or nullptr.
TRTTI* FindClassByName(std::string_view name);

// The class a code position names, for traces: found by name, falling back
// to the code's owner when that is the class of that name.
TRTTI* FindClassForTrace(std::string_view fullName, TRTTI* owner);

}  // namespace vorda
