// Compile errors: their exact texts and the statement offset they report,
// syntax errors, and classes compiled in initialisation passes.
#include <gtest/gtest.h>

#include <fstream>

#include "resources/paths.h"
#include "runtime/process.h"
#include "runtime/runtime_error.h"
#include "script_fixture.h"
#include "support/temp_dir.h"
#include "tools/report/source_position.h"

namespace vorda {
namespace {

using test::ScriptTest;

struct ErrorCase {
  const char* source;
  const char* text;  // after "Broken:"
  const char* at;    // the statement's offset in the source, as its prefix
};

TEST_F(ScriptTest, EveryCompileErrorHasItsTextAndPlace) {
  Compile("usr.WithNative", "extends Object; native _secret;");
  const ErrorCase cases[] = {
      {"extends Nothing;", "Nothing is undefined.", ""},
      {"extends Object; $x = 5 is $y;", "\" \"\"is\"\" Operator must be followed by Class.\"", "extends Object; $x = 5 is $y"},
      {"extends Object; $x = new Nope();", "Nope is not defined.", "extends Object; $x = new Nope()"},
      {"extends Object;\n$x = new usrglobal();", "usrglobal(TResourceList) is not a Class.", "extends Object;\n$x = new usrglobal()"},
      {"extends Object; x = 1; y = 2; foo() = 1;", "Left side of assertion cannot be a method invocation.",
       "extends Object; x = 1; y = 2; foo() = 1"},
      {"extends Object; for (a.b() in x) {}", "Left side of assertion cannot be a method invocation.", "extends Object; "},
      {"extends Object; undefinedMethod();", "MethodundefinedMethod is undefined.", "extends Object; undefinedMethod()"},
      {"extends Object; super.fly();", "Method super.fly is undefined.", "extends Object; super.fly()"},
      {"extends WithNative; super._secret();", "Method super._secret is native method. Cannot invoke.",
       "extends WithNative; super._secret()"},
      {"extends Object; $x = super.field;", "super.field\": \"\"super\"\" must be followed by Method invocation.\"",
       "extends Object; $x = super.field"},
      {"function f() { super(1); }", "Method super.constructor is undefined.", "function f() { super(1)"},
      {"extends Object; $x = 99999999999;", "'99999999999' is not a valid integer value", "extends Object; $x = 99999999999"},
  };
  for (const auto& c : cases) {
    reported.clear();
    TRTTI broken("Broken");
    broken.sourcePath = "t.vorda";
    EXPECT_TRUE(compiler::CompileClass(broken, c.source, true)) << c.source;
    EXPECT_TRUE(broken.failed);
    EXPECT_FALSE(broken.compiled);
    ASSERT_EQ(reported.size(), 1u) << c.source;
    // (t.vorda cannot be read, so the place is its offset.)
    EXPECT_EQ(reported[0], "t.vorda@" + std::to_string(strlen(c.at)) + ": Broken:" + c.text) << c.source;
  }
}

// A syntax error is reported once, as compilers show errors: the place as
// file:line:column, what could have stood there, the token found, and the
// line with a caret under the place.
TEST_F(ScriptTest, SyntaxErrorSaysWhereAndWhatWasExpected) {
  struct Case {
    const char* source;
    const char* report;  // after "bad.vorda:"
  };
  const Case cases[] = {
      // At the first token that cannot be read, after backtracking.
      {"extends Object;\n$x = $y = 1;",
       "2:9: Syntax Error: expected \";\", \"(\" or an operator before \"=\"\n  $x = $y = 1;\n          ^"},
      {"x = 1 + ;", "1:9: Syntax Error: expected an expression before \";\"\n  x = 1 + ;\n          ^"},
      {"x = -;", "1:6: Syntax Error: expected an expression before \";\"\n  x = -;\n       ^"},
      {"x = a is 3;", "1:10: Syntax Error: expected a name before \"3\"\n  x = a is 3;\n           ^"},
      {"function f() { var a b; }",
       "1:22: Syntax Error: expected \";\" or \",\" before \"b\"\n  function f() { var a b; }\n                       ^"},
      {"function f() { x = 1; var y; }",
       "1:23: Syntax Error: expected \"}\" or a statement before \"var\"\n  function f() { x = 1; var y; }\n"
       "                        ^"},
      {"\tif (a) {\n\t\tx = (1 + 2;\n\t}",
       "2:13: Syntax Error: expected \")\" or an operator before \";\"\n  \t\tx = (1 + 2;\n  \t\t          ^"},
      {")", "1:1: Syntax Error: expected \"extends\", a statement or a declaration before \")\"\n  )\n  ^"},
      // A missing ";" belongs at the end of the line above.
      {"print(1)\nx = 2;", "1:9: Syntax Error: expected \";\" or an operator before \"x\"\n  print(1)\n          ^"},
      // A text that ends too soon: after its last token, comments aside.
      {"if (a) {\n  b();\n// the end\n",
       "2:7: Syntax Error: expected \"}\" or a statement at the end of the text\n    b();\n        ^"},
      // Long tokens are cut; a double-byte character counts as one column
      // and is passed over with two spaces. Reports are shown in UTF-8.
      {"x = \"\x93\xfa\x96\x7b\x8c\xea\" \"a long text of many, many words\";",
       "1:11: Syntax Error: expected \";\" or an operator before \"\"a long text of many, ma...\"\n"
       "  x = \"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\" \"a long text of many, many words\";\n               ^"},
  };
  for (const Case& c : cases) {
    reported.clear();
    logged.clear();
    tools::ScopedSourceText file("bad.vorda", c.source);
    TRTTI broken("Broken");
    broken.sourcePath = "bad.vorda";
    EXPECT_TRUE(compiler::CompileClass(broken, c.source, true)) << c.source;
    EXPECT_TRUE(broken.failed);
    EXPECT_EQ(reported, std::vector<std::string>{std::string("bad.vorda:") + c.report}) << c.source;
    EXPECT_EQ(logged, std::vector<std::string>{"Compiling bad.vorda"});
  }
}

TEST_F(ScriptTest, EvaluationsUseFreshClassesAndReportRunTimeErrors) {
  int before = compiler::EvaluationCounter();
  EXPECT_EQ(Eval("extends Object; $a = 1;"), 0);
  EXPECT_EQ(Eval("extends Object; $a = $a + 1;"), 0);
  EXPECT_EQ(compiler::EvaluationCounter(), before + 2);
  EXPECT_EQ(Global("$a"), "2");
  EXPECT_EQ(FindClass("eval" + std::to_string(before)), nullptr);  // destroyed after its run
  EXPECT_EQ(Eval("extends Object; $b = 1 / 0;"), 2);
  EXPECT_EQ(Eval("extends Object; $c = ;"), 1);
}

// An evaluated text's object that something still holds after the run (a
// global, or its own destructor storing `this`) lives on with its class,
// rather than pointing into a freed class.
TEST_F(ScriptTest, AnEvaluatedObjectStillHeldAfterItsRunLivesOn) {
  const char* texts[] = {
      "extends Object; $kept = this; function hello() { return \"hi\"; }",
      "extends Object; function hello() { return \"hi\"; } destructor free() { $kept = this; }",
  };
  for (const char* text : texts) {
    EXPECT_EQ(Eval(text), 0) << text;
    EXPECT_EQ(Eval("extends Object; $said = $kept.hello();"), 0) << text;
    EXPECT_EQ(Global("$said"), "hi") << text;
    EXPECT_EQ(Eval("extends Object; $kept = null;"), 0);
  }
}

TEST_F(ScriptTest, ErrorsInEvaluatedTextsShowTheirLineAndColumn) {
  EXPECT_EQ(Eval("extends Object;\n$a = 1;\n$b = $a / 0;"), 2);
  EXPECT_EQ(Eval("extends Object;\n$c = new Missing();"), 1);
  EXPECT_EQ(reported, (std::vector<std::string>{
                          "Division by zero\n  at <eval>:3:12\n    $b = $a / 0;\n               ^",
                          "<eval>:2:19: eval" + std::to_string(compiler::EvaluationCounter() - 1) +
                              ":Missing is not defined.\n  $c = new Missing();\n                    ^"}));
}

TEST_F(ScriptTest, RunTimeErrorsCarryTheSourcePositionOfTheStatement) {
  test::TempDir dir;
  std::string source =
      "extends Object;\n"
      "function divide(a, b) {\n"
      "  var q; q = a / b;\n"
      "  return q;\n"
      "}\n"
      "$r = divide(1, 0);\n";
  std::string path = dir.Write("Game/Calc.vorda", source);
  auto* cls = static_cast<TRTTI*>(ParseTagText("<class name=\"Calc\" src=\"" + ToKernelPath(path) + "\"/>"));
  FindList("usr")->Add(cls);
  EXPECT_TRUE(root->Initialize());
  ASSERT_TRUE(cls->compiled);
  TfObject* self = NewInstance(cls);
  TProcess* process = TProcess::Create(TValue::Make(vtObject, RefOfObject(self)), {}, "");
  vorda::Run(process, 0);
  EXPECT_EQ(process->ResultCode, 2);
  TProcess::Free(process);
  ASSERT_EQ(reported.size(), 1u);
  // Each frame shows the statement it was in: the division, then the call.
  EXPECT_EQ(reported[0], "Division by zero\n  at " + path + ":3:19\n      var q; q = a / b;\n                      ^\n  at " +
                             path + ":6:18");
}

TEST_F(ScriptTest, ClassesCompileInPassesWhateverTheirOrder) {
  test::TempDir dir;
  dir.Write("a.vorda", "extends usr.B; function who() { return \"a\" + super.who(); }");
  dir.Write("b.vorda", "extends usr.C; function who() { return \"b\"; }");
  dir.Write("c.vorda", "extends Object;");
  for (const char* name : {"A", "B", "C"}) {
    std::string file = ToKernelPath(dir.Path()) + "\\" + static_cast<char>(name[0] + 32) + ".vorda";
    FindList("usr")->Add(ParseTagText(std::string("<class name=\"") + name + "\" src=\"" + file + "\"/>"));
  }
  EXPECT_TRUE(root->Initialize());
  EXPECT_EQ(Eval("extends Object; $w = new usr.A().who();"), 1);  // a call on a new object does not parse
  EXPECT_EQ(Eval("extends Object; $o = new usr.A(); $w = $o.who();"), 0);
  EXPECT_EQ(Global("$w"), "ab");

  dir.Write("x.vorda", "extends usr.Y;");
  dir.Write("y.vorda", "extends usr.X;");
  for (const char* name : {"X", "Y"}) {
    std::string file = ToKernelPath(dir.Path()) + "\\" + static_cast<char>(name[0] + 32) + ".vorda";
    FindList("usr")->Add(ParseTagText(std::string("<class name=\"") + name + "\" src=\"" + file + "\"/>"));
  }
  try {
    root->Initialize();
    ADD_FAILURE();
  } catch (const ERuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Recursive Inheritance");
  }
}

}  // namespace
}  // namespace vorda
