// `s = s + x` on a String that only the variable holds extends that String
// where it stands, and stops doing so for good once a script has reached a
// String's native body (two Strings may then share one). Scripts cannot
// tell the two apart by text, so this is checked here, on object identity.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/native_string.h"
#include "runtime/runtime_fixture.h"

namespace vorda {
namespace {

using test::Assembler;
using test::RuntimeTest;

struct Noted {
  TfObject* object;
  std::string text;
};
std::vector<Noted> g_noted;

// note(s): remembers which String s is and its text.
void Note(TValue* p, int32_t argc, int32_t) {
  if (argc >= 1) g_noted.push_back({ObjectOf(p[-1]), ToText(p[-1])});
}

class StringGrowthTest : public RuntimeTest {
 protected:
  // Runs: var s; s = "a" + "b"; note(s); s = s + "c"; note(s);
  void RunGrowth() {
    g_noted.clear();
    TRTTI* cls = classes.Make("Grower", {}, object);
    TNativeFunction* note = classes.AddNative(cls, "note", &Note);
    auto noteS = [&](Assembler& a) {
      a.Op(Op_PushThis).Op(Op_LocalValPtr, {0}).Op(Op_Deref).Op(Op_NativeCall, {1, note->GetHandle()}).Op(Op_Pop);
    };
    Assembler code;
    code.Op(Op_LocalValPtr, {0}).PushString("a").PushString("b").Op(Op_Add).Op(Op_Subst).Op(Op_Pop);
    noteS(code);
    code.Op(Op_LocalValPtr, {0}).Op(Op_LocalValPtr, {0}).Op(Op_Deref).PushString("c").Op(Op_Add);
    code.Op(Op_Subst).Op(Op_Pop);
    noteS(code);
    code.MethodEnd();
    classes.AddMethod(cls, "grow", code, {}, {"s"});
    TProcess* p = Start(NewObjectValue(cls), {}, "grow");
    vorda::Run(p, 0);
    ASSERT_TRUE(p->Halted);
    ASSERT_EQ(g_noted.size(), 2u);
    EXPECT_EQ(g_noted[0].text, "ab");
    EXPECT_EQ(g_noted[1].text, "abc");
  }
};

TEST_F(StringGrowthTest, TheVariablesOnlyStringGrowsInPlace) {
  if (StringBodiesEscaped()) GTEST_SKIP() << "an earlier test in this process let a String body escape";
  RunGrowth();
  EXPECT_EQ(g_noted[0].object, g_noted[1].object);
}

TEST_F(StringGrowthTest, OnceABodyHasEscapedEveryAdditionMakesANewString) {
  NoteStringBodyEscaped();  // as a reference to `_body`, reflection or a handle lookup does
  RunGrowth();
  EXPECT_NE(g_noted[0].object, g_noted[1].object);
}

}  // namespace
}  // namespace vorda
