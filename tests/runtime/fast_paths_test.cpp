// The interpreter's inline number paths against the full rules: every pair
// of operands from a table goes through each operator three ways (a constant
// operand completed together with its operator, the operator dispatched on
// its own, and for comparisons the comparison completed together with the
// jump that tests it) and must give what Arithmetic and CompareValues give.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "runtime/arithmetic.h"
#include "runtime/runtime_error.h"
#include "runtime/runtime_fixture.h"

namespace vorda {
namespace {

using test::Assembler;
using test::RuntimeTest;

// A result as "tag:payload bits", or "error:<message>" when it ended the
// process; two results agree when these texts are equal (a NaN included).
std::string Describe(const TValue& v) {
  uint32_t bits = v.payload;
  return std::to_string(v.tag) + ":" + std::to_string(bits);
}

const TValue kOperands[] = {
    TValue::Int(0),           TValue::Int(1),           TValue::Int(-1),       TValue::Int(7),
    TValue::Int(-7),          TValue::Int(2),           TValue::Int(INT32_MAX), TValue::Int(INT32_MIN),
    TValue::Int(16777217),    TValue::Float(0.0f),      TValue::Float(-0.0f),  TValue::Float(2.5f),
    TValue::Float(-2.5f),     TValue::Float(0.1f),      TValue::Float(3e38f),  TValue::Float(16777216.0f),
    TValue::Float(1e-45f),    TValue::Float(std::numeric_limits<float>::quiet_NaN()),
};

class FastPathTest : public RuntimeTest {
 protected:
  // What the interpreter leaves for `l op r`, the operator dispatched right
  // after the constant r (the pair path) or after a no-op (alone).
  std::string Interpreted(const TValue& l, const TValue& r, uint32_t op, bool paired) {
    Assembler code;
    code.Push(l).Push(r);
    if (!paired) code.Op(Op_And);  // no effect, but op is then dispatched on its own
    code.Op(op).Op(Op_Halt);
    reported.clear();
    TValue result = RunBody(code);
    if (result.tag == vtError && result.IntPayload() == -1) return "error:" + (reported.empty() ? "" : reported[0]);
    return Describe(result);
  }

  // A comparison tested by the jump after it: 1 when it held, 0 when not.
  std::string InterpretedJump(const TValue& l, const TValue& r, uint32_t op) {
    Assembler code;
    code.Push(l).Push(r).Op(op);
    const int32_t jump = code.Here();
    code.Op(Op_JumpZero, {0});
    code.PushInt(1).Op(Op_Halt);
    code.Words()[jump / 4 + 1] = static_cast<uint32_t>(code.Here() - jump);  // false: on to the Push 0
    code.PushInt(0).Op(Op_Halt);
    return Describe(RunBody(code));
  }
};

// The full rules, applied directly.
std::string Reference(TValue l, TValue r, uint32_t op) {
  if (op >= Op_GT) {
    float d = CompareValues(l, r);
    bool holds = op == Op_GT    ? d > 0
                 : op == Op_GTE ? d >= 0
                 : op == Op_LT  ? !(d >= 0)
                 : op == Op_LTE ? !(d > 0)
                 : op == Op_EQ  ? d == 0
                                : d != 0;
    return Describe(TValue::Float(holds ? 1.0f : 0.0f));
  }
  try {
    Arithmetic(op, l, r);
  } catch (const ERuntimeError& error) {
    return std::string("error:") + error.what();
  }
  return Describe(l);
}

TEST_F(FastPathTest, InlineNumberPathsAgreeWithTheFullRules) {
  const uint32_t ops[] = {Op_Add, Op_Sub, Op_Mul, Op_Div, Op_Mod, Op_GT, Op_GTE, Op_LT, Op_LTE, Op_EQ, Op_NEQ};
  for (const TValue& l : kOperands) {
    for (const TValue& r : kOperands) {
      for (uint32_t op : ops) {
        std::string expected = Reference(l, r, op);
        std::string name = ToText(l) + " " + std::string(OpcodeName(op)) + " " + ToText(r);
        EXPECT_EQ(Interpreted(l, r, op, true), expected) << name << " (paired)";
        EXPECT_EQ(Interpreted(l, r, op, false), expected) << name << " (alone)";
        if (op >= Op_GT) {
          bool held = expected == Describe(TValue::Float(1.0f));
          EXPECT_EQ(InterpretedJump(l, r, op), Describe(TValue::Int(held ? 1 : 0))) << name << " (with its jump)";
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorda
