// A class's method lookups by name answer what a search of its method list
// in slot order answers: the slot of the first method of the name, the method
// there, and the first method of the name that is not native. Each case
// builds a subclass of the same superclass step by step (inheriting,
// overriding, adding natives, declaring a name twice, resetting) and checks
// every name against both that search and the slots the case expects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/classes/class_record.h"
#include "runtime/classes/function.h"

namespace vorda {
namespace {

enum class Step { Inherit, Declare, AddNative, Reset };

struct MethodStep {
  Step step;
  const char* name = "";
};

struct MethodCase {
  const char* what;
  std::vector<MethodStep> steps;
  std::vector<std::pair<const char*, int32_t>> slots;  // the first slot of each name; -1: none
};

std::ostream& operator<<(std::ostream& out, const MethodCase& c) { return out << c.what; }

void Apply(TRTTI& cls, const MethodStep& step) {
  switch (step.step) {
    case Step::Inherit:
      cls.InheritMethods();
      break;
    case Step::Declare:
      cls.DeclareMethod(new TNormalFunction(&cls, Intern(step.name)));
      break;
    case Step::AddNative:
      cls.AddMethod(new TNativeFunction(&cls, Intern(step.name)));
      break;
    case Step::Reset:
      cls.Reset();
      break;
  }
}

int32_t FirstSlotInOrder(const TRTTI& cls, Symbol name) {
  const auto& methods = cls.Methods();
  for (size_t i = 0; i < methods.size(); ++i)
    if (methods[i]->Name() == name) return static_cast<int32_t>(i);
  return -1;
}

const TFunction* FirstNormalInOrder(const TRTTI& cls, Symbol name) {
  for (const TFunction* method : cls.Methods())
    if (method->Name() == name && !method->IsNative()) return method;
  return nullptr;
}

class MethodLookupTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(MethodLookupTest, AnswersTheFirstMatchInSlotOrder) {
  // The superclass: walk 0, jump 1, the native draw 2.
  TRTTI base("Base");
  for (MethodStep step : {MethodStep{Step::Declare, "walk"}, MethodStep{Step::Declare, "jump"},
                          MethodStep{Step::AddNative, "draw"}})
    Apply(base, step);
  TRTTI derived("Derived");
  derived.superclass = &base;
  for (const MethodStep& step : GetParam().steps) Apply(derived, step);

  for (const char* text : {"walk", "jump", "draw", "run", "fly", "zap", "missing"}) {
    const Symbol name = Intern(text);
    const int32_t slot = derived.MethodSlot(name);
    EXPECT_EQ(slot, FirstSlotInOrder(derived, name)) << text;
    EXPECT_EQ(derived.FindMethod(name), derived.MethodAt(slot)) << text;
    EXPECT_EQ(derived.FindNormalMethod(name), FirstNormalInOrder(derived, name)) << text;
  }
  for (const auto& [text, slot] : GetParam().slots) EXPECT_EQ(derived.MethodSlot(Intern(text)), slot) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MethodLookupTest,
    ::testing::Values(
        MethodCase{"inherited methods keep their slots",
                   {{Step::Inherit}},
                   {{"walk", 0}, {"jump", 1}, {"draw", 2}, {"run", -1}}},
        MethodCase{"an override takes the inherited slot",
                   {{Step::Inherit}, {Step::Declare, "jump"}},
                   {{"jump", 1}, {"walk", 0}}},
        MethodCase{"a name differing only in case is the same name",
                   {{Step::Inherit}, {Step::Declare, "JUMP"}},
                   {{"jump", 1}}},
        MethodCase{"new names follow the inherited ones",
                   {{Step::Inherit}, {Step::Declare, "run"}, {Step::Declare, "fly"}},
                   {{"run", 3}, {"fly", 4}}},
        MethodCase{"a name declared twice keeps its first slot",
                   {{Step::Inherit}, {Step::Declare, "run"}, {Step::Declare, "fly"}, {Step::Declare, "run"}},
                   {{"run", 3}, {"fly", 4}}},
        MethodCase{"a native of an inherited name comes after it",
                   {{Step::Inherit}, {Step::AddNative, "walk"}, {Step::AddNative, "run"}},
                   {{"walk", 0}, {"run", 4}}},
        MethodCase{"a declaration replaces a native of its name",
                   {{Step::Inherit}, {Step::AddNative, "zap"}, {Step::Declare, "zap"}, {Step::Declare, "draw"}},
                   {{"zap", 3}, {"draw", 2}}},
        MethodCase{"natives only: no normal method of the name",
                   {{Step::Inherit}, {Step::AddNative, "zap"}, {Step::AddNative, "zap"}},
                   {{"zap", 3}}},
        MethodCase{"a reset forgets every name",
                   {{Step::Inherit}, {Step::Declare, "run"}, {Step::Reset}, {Step::Declare, "fly"}},
                   {{"fly", 0}, {"run", -1}, {"walk", -1}}},
        MethodCase{"inheriting after a reset starts the slots again",
                   {{Step::Inherit}, {Step::Declare, "run"}, {Step::Reset}, {Step::Inherit}, {Step::Declare, "fly"}},
                   {{"walk", 0}, {"fly", 3}, {"run", -1}}}));

}  // namespace
}  // namespace vorda
