// Number natives of the root class called as compiled code calls them, and
// the random generator itself.
#include <gtest/gtest.h>

#include "runtime/native_call_fixture.h"
#include "runtime/natives/random_generator.h"
#include "runtime/natives/refresh_tick.h"

namespace vorda {
namespace {

using test::NativeCallTest;

struct NumberCase {
  const char* name;
  std::vector<TValue> args;
  TVType tag;
  const char* text;
};

// Each case calls a root-class native with a null receiver, as compiled code calls it, and checks
// both the result's tag and its text. The cases show that sin and cos take degrees (sin(-90) is -1
// and sin(450) is sin(90), which is 1). The angle of (x, y) runs from -180 to 180, so (-1, 0)
// gives 180 and (-1, -1) gives -135. floor rounds down and trunc rounds toward zero, and both
// answer an Int. sqrt of a negative answers null, isInt and isFloat answer 1 or 0 as an Int, and
// rnd with a bound of zero or below answers 0.
TEST_F(NativeCallTest, NumberNativesAnswerTheSpecifiedValues) {
  const NumberCase cases[] = {
      {"sin", {TValue::Int(-90)}, vtFloat, "-1"},
      {"sin", {TValue::Int(450)}, vtFloat, "1"},
      {"sin", {TValue::Int(-2147483647 - 1)}, vtFloat, "-0.788010776042938"},  // index 232: 2^31 mod 360 is 128
      {"cos", {TValue::Float(0.9f)}, vtFloat, "1"},
      {"cos", {TValue::Int(180)}, vtFloat, "-1"},
      {"angle", {TValue::Int(0), TValue::Int(0)}, vtFloat, "0"},
      {"angle", {TValue::Int(-1), TValue::Int(0)}, vtFloat, "180"},
      {"angle", {TValue::Int(0), TValue::Int(-1)}, vtFloat, "-90"},
      {"angle", {TValue::Int(1), TValue::Int(1)}, vtFloat, "45"},
      {"angle", {TValue::Int(1), TValue::Float(0.5f)}, vtFloat, "22.5"},
      {"angle", {TValue::Int(-1), TValue::Int(-1)}, vtFloat, "-135"},
      {"dist", {TValue::Int(3), TValue::Int(-4)}, vtFloat, "5"},
      {"floor", {TValue::Float(-2.5f)}, vtInt, "-3"},
      {"floor", {TValue::Float(2.5f)}, vtInt, "2"},
      {"floor", {TValue::Int(-3)}, vtInt, "-3"},
      {"trunc", {TValue::Float(-2.5f)}, vtInt, "-2"},
      {"trunc", {TValue::Float(4294967296.0f * 2 + 5)}, vtInt, "0"},  // low 32 bits of 2^33 + 5, rounded to single
      {"sqrt", {TValue::Int(-1)}, vtNull, "null"},
      {"sqrt", {TValue::Int(9)}, vtFloat, "3"},
      {"isInt", {TValue::Int(2)}, vtInt, "1"},
      {"isInt", {TValue::Float(2)}, vtInt, "0"},
      {"isFloat", {TValue::Float(2)}, vtInt, "1"},
      {"rnd", {TValue::Int(0)}, vtInt, "0"},
      {"rnd", {TValue::Int(-7)}, vtInt, "0"},
  };
  // The failure message names the native and its first argument, so a failing row in the table can
  // be found.
  for (const NumberCase& c : cases) {
    TValue result = Call(ObjectNatives(), c.name, TValue{}, c.args);
    EXPECT_EQ(result.tag, c.tag) << c.name << " " << (c.args.empty() ? "" : ToText(c.args[0]));
    EXPECT_EQ(ToText(result), c.text) << c.name << " " << (c.args.empty() ? "" : ToText(c.args[0]));
  }
}

// Each native is given fewer arguments than it needs: none at all, or a single one for the
// two-argument angle and dist. In every such case the native must answer its receiver unchanged,
// and the test compares by text.
TEST_F(NativeCallTest, TooFewArgumentsAnswerTheReceiver) {
  TValue self = NewObjectValue(object);
  for (const char* name : {"sin", "cos", "angle", "dist", "trunc", "floor", "sqrt", "valueOf", "_n_randomize"}) {
    TValue result = Call(ObjectNatives(), name, self, name == std::string("angle") || name == std::string("dist")
                                                          ? std::vector<TValue>{TValue::Int(1)}
                                                          : std::vector<TValue>{});
    EXPECT_EQ(ToText(result), ToText(self)) << name;
  }
}

// The table pins the accepted syntax. A leading dot is accepted, but a trailing dot or an exponent
// is not. Leading zeros are dropped. One trailing newline is tolerated, but two are not. A leading
// plus sign or space, an empty string, a lone minus sign and a second dot all answer null. The
// smallest Int, -2147483648, is still accepted.
TEST_F(NativeCallTest, ValueOfAcceptsOnlyPlainDecimalNumbers) {
  struct Case {
    const char* text;
    TVType tag;
    const char* shown;
  };
  const Case cases[] = {
      {"1.", vtNull, "null"},     {"1e5", vtNull, "null"},   {".5", vtFloat, "0.5"},   {"-.5", vtFloat, "-0.5"},
      {"-12", vtInt, "-12"},      {"007", vtInt, "7"},       {"12\n", vtInt, "12"},    {"+1", vtNull, "null"},
      {"", vtNull, "null"},       {"-", vtNull, "null"},     {" 1", vtNull, "null"},   {"1.2.3", vtNull, "null"},
      {"-2147483648", vtInt, "-2147483648"},                 {"2.25", vtFloat, "2.25"}, {"1\n\n", vtNull, "null"},
  };
  for (const Case& c : cases) {
    TValue result = Call(ObjectNatives(), "valueOf", TValue{}, {Str(c.text)});
    EXPECT_EQ(result.tag, c.tag) << '"' << c.text << '"';
    EXPECT_EQ(ToText(result), c.shown) << '"' << c.text << '"';
  }
  // Text that is rejected answers null without reporting anything; only out-of-range integers
  // report, as the next test shows.
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(ToText(Call(ObjectNatives(), "valueOf", TValue{}, {TValue::Int(-3)})), "-3");  // converted to text first
}

// Each text is a well-formed integer outside the signed 32-bit range. The list is cleared for each
// one, so exactly one report per text is required, and that report must quote the text.
TEST_F(NativeCallTest, ValueOfBeyondTheIntegerRangeEndsTheProcess) {
  for (const char* text : {"99999999999", "2147483648", "-2147483649"}) {
    reported.clear();
    EXPECT_EQ(Call(ObjectNatives(), "valueOf", TValue{}, {Str(text)}).tag, vtError) << text;
    ASSERT_EQ(reported.size(), 1u) << text;
    EXPECT_NE(reported[0].find(text), std::string::npos);
  }
}

TEST_F(NativeCallTest, RndDrawsInRangeAndRandomizeRepeatsASequence) {
  // rnd(n) draws from 0 to n-1, so a bound of 1 must always give 0.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ToText(Call(ObjectNatives(), "rnd", TValue{}, {TValue::Int(1)})), "0");
  bool seen[3] = {};
  for (int i = 0; i < 60; ++i) {
    // The Float bound 3.5 acts as 3: every result is an Int in [0, 3), and 60 draws must hit all
    // three values.
    TValue r = Call(ObjectNatives(), "rnd", TValue{}, {TValue::Float(3.5f)});
    ASSERT_EQ(r.tag, vtInt);
    ASSERT_TRUE(r.IntPayload() >= 0 && r.IntPayload() < 3);
    seen[r.IntPayload()] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  for (int i = 0; i < 50; ++i) {
    // With no bound, rnd answers a Float in [0, 1).
    TValue f = Call(ObjectNatives(), "rnd", TValue{});
    ASSERT_EQ(f.tag, vtFloat);
    EXPECT_TRUE(f.FloatPayload() >= 0.0f && f.FloatPayload() < 1.0f);
  }

  // The lambda reseeds, then draws eight values below 1000 as one string. Equal seeds must give
  // equal strings, and neighbouring seeds must give different ones.
  auto sequence = [this](int32_t seed) {
    Call(ObjectNatives(), "_n_randomize", TValue{}, {TValue::Int(seed)});
    std::string drawn;
    for (int i = 0; i < 8; ++i) drawn += ToText(Call(ObjectNatives(), "rnd", TValue{}, {TValue::Int(1000)})) + " ";
    return drawn;
  };
  EXPECT_EQ(sequence(42), sequence(42));
  EXPECT_EQ(sequence(42), sequence(42 + (1 << 24)));  // the seed counts modulo 2^24
  EXPECT_NE(sequence(42), sequence(43));
}

// The sequence a seed gives is part of what games rely on (a level drawn
// from a fixed seed must come out the same in every version).
TEST(TRandomGenerator, ASeedGivesTheKnownSequence) {
  TRandomGenerator g;
  // Reseed(5) followed by three draws must yield exactly these raw values, so any change to the
  // seeding or to the step shows up here.
  g.Reseed(5);
  EXPECT_EQ(g.Draw(), 54803538u);
  EXPECT_EQ(g.Draw(), 884239098u);
  EXPECT_EQ(g.Draw(), 516713410u);
}

TEST_F(NativeCallTest, RandomizeThenRndGivesTheKnownSequence) {
  // This is the same pin, taken through the natives. It is also the string that sequence(42)
  // produces in the test above.
  Call(ObjectNatives(), "_n_randomize", TValue{}, {TValue::Int(42)});
  std::string drawn;
  for (int i = 0; i < 8; ++i) drawn += ToText(Call(ObjectNatives(), "rnd", TValue{}, {TValue::Int(1000)})) + " ";
  EXPECT_EQ(drawn, "55 619 878 213 613 192 81 591 ");
}

TEST(TRandomGenerator, TheLargestDrawStaysBelowOne) {
  TRandomGenerator g;
  // In single precision, 1 - 2^-30 rounds to 1.0, so a plain division of this draw by 2^30 would
  // reach 1; the check requires Fraction to stay strictly below 1.
  g.Reseed(613466028);  // the next draw is 2^30 - 1, the largest there is
  float f = g.Fraction();
  EXPECT_LT(f, 1.0f);
  EXPECT_GT(f, 0.9999f);
}

TEST(TRandomGenerator, BelowNeverHangsOrDividesByZero) {
  TRandomGenerator g;
  // This seed puts the state on 3 x 2^28, which the multiplication maps to
  // itself: every draw repeats it, and it lies in the band that is drawn
  // again for this n.
  g.Reseed(757873487);
  ASSERT_EQ(g.Draw(), 3u << 28);
  // Because every draw repeats a value that falls in the redrawn band, a loop that only redraws
  // would never end; Below must still answer within [0, n).
  int32_t r = g.Below(600000000);
  EXPECT_TRUE(r >= 0 && r < 600000000);
  // More results than draws: no band has a width of zero.
  g.Reseed(77);
  for (int i = 0; i < 100; ++i) {
    // The bound 2^31 - 1 is larger than the 2^30 possible draws, so every result must still be a
    // draw, below 2^30.
    int32_t big = g.Below(2147483647);
    ASSERT_TRUE(big >= 0 && big < (1 << 30));
  }
}

// "_n_refresh" ticks what the sound layer installed, and nothing before.
TEST_F(NativeCallTest, RefreshRunsTheInstalledTick) {
  // Before any tick is installed, _n_refresh does nothing and answers its receiver. The counter
  // then sees exactly the two calls made while it is installed. Setting nullptr removes it again,
  // so the third call does not count and later tests start with no tick.
  TValue self = NewObjectValue(object);
  EXPECT_EQ(ToText(Call(ObjectNatives(), "_n_refresh", self)), ToText(self));
  int ticks = 0;
  SetRefreshTick([&ticks] { ++ticks; });
  Call(ObjectNatives(), "_n_refresh", self);
  Call(ObjectNatives(), "_n_refresh", self);
  SetRefreshTick(nullptr);
  Call(ObjectNatives(), "_n_refresh", self);
  EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace vorda
