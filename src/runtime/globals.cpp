/*
 * Routes global lookups and source evaluation through the two functions stored in the runtime
 * context; until a function is installed, its calls answer nullptr or false.
 */
#include "runtime/globals.h"

#include <string>

#include "runtime/runtime_context.h"

namespace vorda {
namespace {
GlobalResolver& Resolver() { return Runtime().globalResolver; }
SourceEvaluator& Evaluator() { return Runtime().sourceEvaluator; }
}  // namespace

void SetGlobalResolver(GlobalResolver resolver) { Resolver() = std::move(resolver); }
void SetSourceEvaluator(SourceEvaluator evaluator) { Evaluator() = std::move(evaluator); }

TValue* GlobalSlot(std::string_view name) {
  // An empty name, a name without "$" and a missing resolver all give nullptr.
  if (name.empty() || name[0] != '$' || !Resolver()) return nullptr;
  return Resolver()(name);
}

void SetGlobal(std::string_view name, const TValue& value) {
  if (TValue* slot = GlobalSlot(name)) Assign(*slot, &value);
}

bool EvaluateSource(std::string_view source) { return Evaluator() ? Evaluator()(source) : false; }

TValue* EvalToGlobal(std::string_view source) {
  // The slot is looked up afterwards whether or not the evaluation ran.
  EvaluateSource("extends Object; $_tmp_valueOf=" + std::string(source) + ";");
  return GlobalSlot("$_tmp_valueOf");
}

}  // namespace vorda
