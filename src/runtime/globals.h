// Global variables of the script world by name. Their storage lives in the
// resource tree ("$" names are created in the "usrglobal" list on first
// mention); the tree installs the resolver, and evaluation of script text
// installs the evaluator. Until then a name resolves to nothing.
#pragma once

#include <functional>
#include <string_view>

#include "runtime/value.h"

namespace vorda {

// Answers the storage slot of a "$" global (creating it on first mention),
// or nullptr.
using GlobalResolver = std::function<TValue*(std::string_view name)>;
void SetGlobalResolver(GlobalResolver resolver);

// Evaluates script source once; answers whether it ran.
using SourceEvaluator = std::function<bool(std::string_view source)>;
void SetSourceEvaluator(SourceEvaluator evaluator);

// Evaluates script source once with the installed evaluator; answers
// whether it ran (false when no evaluator is installed yet).
bool EvaluateSource(std::string_view source);

// The storage slot of the global `name` when it starts with "$", else nullptr.
TValue* GlobalSlot(std::string_view name);
// Assigns into the global's slot when there is one.
void SetGlobal(std::string_view name, const TValue& value);
// Evaluates "extends Object; $_tmp_valueOf=" + source + ";" and answers the
// slot of "$_tmp_valueOf".
TValue* EvalToGlobal(std::string_view source);

}  // namespace vorda
