// Scripts compiled from source and run: each construct's behaviour, observed
// through global values read back after evaluation.
#include <gtest/gtest.h>

#include "runtime/bytecode/listing.h"
#include "script_fixture.h"

namespace vorda {
namespace {

using test::ScriptTest;

// One script to evaluate, with the globals it must leave behind; expected values are compared as
// the text Global returns, so a null value reads "null".
struct Program {
  const char* name;
  const char* source;
  std::vector<std::pair<const char*, const char*>> globals;  // name, expected text
};

TEST_F(ScriptTest, ConstructsBehaveAsWritten) {
  // The classes the programs below construct and test with is; Derived's constructor passes twice
  // its argument to Base, so new Derived(5) holds val 10.
  Compile("usr.Point", "extends Object; constructor make(a, b) { x = a; y = b; } function sum() { return x + y; }");
  Compile("usr.Base",
          "extends Object; constructor init(v) { val = v; } function hello() { return \"base\"; }"
          " function twice() { return hello() + hello(); }");
  // Derived overrides hello and reaches Base's through super.hello(), so Base's twice, called on a
  // Derived, gives "derived+base" twice.
  Compile("usr.Derived",
          "extends Base; constructor init(v) { super(v * 2); extra = 1; }"
          " function hello() { return \"derived+\" + super.hello(); }");
  // Example, short circuits: 1 || bump() and 0 && bump() skip the call, 0 || bump() makes it ($n
  // 1), and in 2 && 0 || bump() the && gives 0 so || calls again ($n 2).
  const Program programs[] = {
      {"while", "extends Object; $i = 0; $s = 0; while ($i < 5) { $s += $i; $i++; }", {{"$s", "10"}, {"$i", "5"}}},
      {"for", "extends Object; $s = 0; for ($i = 0; $i < 4; $i++) $s = $s + $i * 10;", {{"$s", "60"}}},
      {"for-in with break",
       "extends Object; $s = 0; for ($x in makeList(1, 2, 3, 4)) { if ($x == 3) break; $s += $x; } $after = 1;",
       {{"$s", "3"}, {"$after", "1"}}},
      {"nested loops break the inner one",
       "extends Object; $n = 0; for ($i = 0; $i < 3; $i++) { while (1) { $n++; break; } }", {{"$n", "3"}}},
      {"if and else", "extends Object; if (1 > 2) $r = \"a\"; else $r = \"b\"; if (2 > 1) $t = 1;",
       {{"$r", "b"}, {"$t", "1"}}},
      {"short circuits",
       "extends Object; function bump() { $n++; return 1; } $n = 0;"
       " $a = 1 || bump(); $b = 0 && bump(); $c = 0 || bump(); $d = 2 && 0 || bump();",
       {{"$n", "2"}, {"$a", "1"}, {"$b", "0"}, {"$c", "1"}, {"$d", "1"}}},
      {"increments", "extends Object; $x = 5; $x++; $x += 10; $x -= 3; $y = 1; $y--;", {{"$x", "13"}, {"$y", "0"}}},
      {"is", "extends Object; $p = new Point(1, 2); $a = $p is Point; $b = $p is Base; $c = 5 is Object;",
       {{"$a", "1"}, {"$b", "0"}, {"$c", "0"}}},
      {"new with constructor arguments", "extends Object; $p = new Point(3, 4); $r = $p.sum(); $x = $p.x;",
       {{"$r", "7"}, {"$x", "3"}}},
      {"super calls", "extends Object; $d = new Derived(5); $r = $d.hello(); $v = $d.val; $t = $d.twice();",
       {{"$r", "derived+base"}, {"$v", "10"}, {"$t", "derived+basederived+base"}}},
      {"locals shadow parameters, parameters shadow globals",
       "extends Object; function byParam($g) { return $g; } function byLocal(a) { var a; return a; }"
       " $g = 1; $r = byParam(5); $s = byLocal(9);",
       {{"$r", "5"}, {"$s", "null"}, {"$g", "1"}}},
      {"members by first use", "extends Object; function set() { count = 4; } set(); $r = Count + 1;", {{"$r", "5"}}},
      {"a method without return answers this",
       "extends Object; function nothing() { } function empty() { return; } $a = nothing() == this; $b = empty() == this;",
       {{"$a", "1"}, {"$b", "1"}}},
      {"missing arguments read null", "extends Object; function two(a, b) { return b; } $r = two(1);", {{"$r", "null"}}},
      {"string escapes", "extends Object; $s = \"a\\tb\\\\c\\\"q\\q\\n\";", {{"$s", "a\tb\\c\"qq\n"}}},
      {"numbers", "extends Object; $i = 7 / 2; $f = 1.5 * 2; $m = -3 % 2; $n = !0;",
       {{"$i", "3.5"}, {"$f", "3"}, {"$m", "-1"}, {"$n", "1"}}},
      {"comparison chain left to right", "extends Object; $r = 3 > 2 > 0;", {{"$r", "1"}}},
      {"nested assignment", "extends Object; $x = ($y = 4) + 1;", {{"$x", "5"}, {"$y", "4"}}},
      {"comments only", "// nothing\n/* at all */", {}},
      {"dynamic member access and calls",
       "extends Object; $p = new Point(1, 2); $p.x = 10; $p.z = 1; $r = $p.sum();", {{"$r", "12"}}},
  };
  for (const auto& program : programs) {
    // Reports are cleared before each program, so after the loop only the last program's remain.
    reported.clear();
    ClearLastReportedMessage();
    // Each program must evaluate to 0; a failure names the program and prints the reports.
    EXPECT_EQ(Eval(program.source), 0) << program.name << "\n" << Reports();
    for (const auto& [name, expected] : program.globals) EXPECT_EQ(Global(name), expected) << program.name;
  }
  // "$p.z = 1" (the last program) reports the missing member once and goes on.
  ASSERT_EQ(reported.size(), 1u);
  // Only the report's first line is compared.
  EXPECT_EQ(reported[0].substr(0, reported[0].find('\n')), "Variablez is not defined.");
}

TEST_F(ScriptTest, MembersKeepTheirSlotsInSubclasses) {
  TRTTI* base = Compile("usr.Base", "extends Object; function a() { first = 1; second = 2; }");
  TRTTI* derived = Compile("usr.Derived", "extends Base; function b() { third = second; }");
  // second is used in both classes but takes one slot, so Derived has three: Base's two in Base's
  // order, then third.
  ASSERT_EQ(derived->Members().NameCount(), 3);
  EXPECT_EQ(derived->Members().NameAt(0), base->Members().NameAt(0));
  EXPECT_EQ(derived->Members().NameAt(1), "second");
  EXPECT_EQ(derived->Members().NameAt(2), "third");
}

TEST_F(ScriptTest, PrintWritesTheTextOfItsArgument) {
  // A number joined to a string, a fractional number and null each come out as text, one entry of
  // printed per print call.
  EXPECT_EQ(Eval("extends Object; print(\"score: \" + 10); print(1.5); print(null);"), 0);
  EXPECT_EQ(printed, (std::vector<std::string>{"score: 10", "1.5", "null"}));
}

// The listing of a class compiled from `source`, body then methods.
std::vector<std::string> Listing(TRTTI* cls) {
  std::vector<std::string> lines;
  auto list = [&](const TCompiledInfo* code) {
    // A missing body or method code adds nothing.
    if (!code) return;
    // Code is counted in 32-bit words, hence the byte size divided by four.
    auto listing = ListCode(std::span<const uint32_t>(code->Code(), code->SizeInBytes() / 4));
    lines.insert(lines.end(), listing.lines.begin(), listing.lines.end());
  };
  list(cls->BodyCode());
  for (TFunction* method : cls->Methods())
    if (method->Owner() == cls && !method->IsNative()) list(static_cast<TNormalFunction*>(method)->Code());
  return lines;
}

std::string WithoutAddresses(const std::vector<std::string>& lines) {
  std::string out;
  // Drops the first nine characters of each line and joins the rest with "; "; every line must be
  // at least nine characters long, since substr throws std::out_of_range past the end.
  for (const auto& line : lines) out += line.substr(9) + "; ";
  return out;
}

TEST_F(ScriptTest, CodeShapesTheCompilerFixes) {
  TRTTI* ifOnly = Compile("usr.IfOnly", "extends Object; if ($c) $x = 1;");
  // An if without else still compiles a Jump after its then branch.
  EXPECT_EQ(WithoutAddresses(Listing(ifOnly)),
            "Push_Deref [Variable$c]; JumpZero48; Push [Variable$x]; Push 1; Subst; Pop; Jump8; Push 0; ");

  TRTTI* ors = Compile("usr.Ors", "extends Object; $r = $a || $b || $c;");
  // Both Jump_Or land at the end of the chain (a fused Push_Deref is 4 words).
  EXPECT_EQ(WithoutAddresses(Listing(ors)),
            "Push [Variable$r]; Push_Deref [Variable$a]; Jump_Or48; Push_Deref [Variable$b]; Jump_Or24; "
            "Push_Deref [Variable$c]; Subst; Pop; Push 0; ");

  // The explicit return v is followed by PushThis; Ret, the tail that makes a method without
  // return answer this; locals and arguments are reached by index, through LocalValPtr and
  // ArgValPtr.
  TRTTI* local = Compile("usr.Local", "extends Object; function f(p) { var v; v = p; return v; }");
  EXPECT_EQ(WithoutAddresses(Listing(local)),
            "Push 0; LocalValPtr 0; ArgValPtr_Deref 0; Subst; Pop; LocalValPtr_Deref 0; Ret; PushThis; Ret; ");
}

}  // namespace
}  // namespace vorda
