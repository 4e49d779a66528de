// Values: conversions to number, truth and text, comparison, symbols.
#include <gtest/gtest.h>

#include <cmath>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "runtime/element_list.h"
#include "runtime/symbols.h"
#include "runtime/value.h"
#include "runtime/runtime_fixture.h"

namespace vorda {
namespace {

using test::RuntimeTest;

// A value is eight bytes: the tag in byte 0, bytes 1 to 3 zero, and the 32-bit payload in bytes 4
// to 7, low byte first. So Int 0x01020304 puts 0x04 in byte 4 and 0x01 in byte 7, and
// Assembler::Push can copy a value as two words.
TEST(TValueLayout, IsEightBytesWithTagFirstAndPayloadLast) {
  TValue v = TValue::Int(0x01020304);
  unsigned char bytes[8];
  std::memcpy(bytes, static_cast<const void*>(&v), 8);
  EXPECT_EQ(bytes[0], vtInt);
  EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
  EXPECT_EQ(bytes[4], 0x04);  // payload little-endian
  EXPECT_EQ(bytes[7], 0x01);
}

// The general form keeps up to fifteen significant digits and switches to an exponent written with
// "E", with no plus sign or leading zeros. So 1e15 reads "1E15" while 999999999999999 stays plain,
// and 0.0001 stays plain while 1e-5 reads "1E-5".
TEST(FloatToText, GeneralFormWithFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case general[] = {
      {1.5e20, "1.5E20"}, {1e-5, "1E-5"},  {0.0001, "0.0001"}, {-2.5e-12, "-2.5E-12"},
      {123456, "123456"}, {1e15, "1E15"},  {999999999999999, "999999999999999"}, {0, "0"},
  };
  for (const auto& c : general) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;

  // Singles are widened first, so their binary digits show.
  const Case singles[] = {
      {0.1, "0.100000001490116"}, {1.1, "1.10000002384186"}, {0.5, "0.5"}, {1.0, "1"},
      {-2.5, "-2.5"},             {1e-5, "9.99999974737875E-6"}, {1.5e20, "1.50000003006132E20"},
  };
  // Each single is converted back from the double literal and then formatted through its widened
  // value. So 0.1f reads "0.100000001490116", while exactly representable values such as 0.5 and
  // -2.5 read as written.
  for (const auto& c : singles) EXPECT_EQ(FloatToText(static_cast<float>(c.value)), c.text) << c.value;
}

TEST_F(RuntimeTest, ToTextByTag) {
  TValue three = TValue::Int(3);
  // A vtRef payload is a pointer turned into a Ref. The slot therefore comes from ValueArena and
  // is freed with the same size of 8 at the end.
  TValue* slot = static_cast<TValue*>(ValueArena::Allocate(8));
  *slot = three;
  TList list;
  TfObject* hero = NewInstance(classes.Make("Hero", {}, object));
  TValue heroValue = TValue::Make(vtObject, RefOfObject(hero));
  TValue stringValue = TValue::Make(vtObject, RefOfObject(NewString("hello")));

  EXPECT_EQ(ToText(TValue{}), "null");
  EXPECT_EQ(ToText(TValue::Int(-42)), "-42");
  // A reference shows the text of the value it points at, in brackets.
  EXPECT_EQ(ToText(TValue::Make(vtRef, PointerToRef(slot))), "[3]");
  // An unassigned value shows "Variable" directly followed by its symbol's name, while its literal
  // form is empty.
  EXPECT_EQ(ToText(TValue::Unassigned(Intern("x"))), "Variablex");
  EXPECT_EQ(ToText(TValue::Error(7)), "Error #7");
  EXPECT_EQ(ToText(TValue::Native(list.GetHandle())), "TList");
  // A plain object shows its class name and handle, and its literal form rebuilds it through
  // objectFromID. A String shows its text and quotes it as a literal.
  EXPECT_EQ(ToText(heroValue), "Hero@" + std::to_string(ObjectHandle(hero)));
  EXPECT_EQ(ToText(stringValue), "hello");
  EXPECT_EQ(ToLiteral(stringValue), "\"hello\"");
  EXPECT_EQ(ToLiteral(heroValue), "objectFromID(" + std::to_string(ObjectHandle(hero)) + ")");
  EXPECT_EQ(ToLiteral(TValue::Unassigned(Intern("x"))), "");
  ValueArena::Free(slot, 8);
}

TEST_F(RuntimeTest, CompareValuesOfStringsAndNumbers) {
  // Each is held, or the next creation would reuse its block.
  TValue five = Hold(NewString("5"));
  TValue a = Hold(NewString("a"));
  TValue b = Hold(NewString("b"));
  TValue otherA = Hold(NewString("a"));
  EXPECT_EQ(CompareValues(five, TValue::Int(5)), 0.0f);  // a String on the left converts the right
  // With the Int on the left, nothing converts the String, and the answer 1 only means "unequal".
  EXPECT_EQ(CompareValues(TValue::Int(5), five), 1.0f);
  EXPECT_EQ(CompareValues(a, otherA), 0.0f);
  EXPECT_EQ(CompareValues(a, b), 1.0f);  // unequal strings: never negative
  EXPECT_EQ(CompareValues(b, a), 1.0f);
  // Null equals unassigned but not Int 0.
  EXPECT_EQ(CompareValues(TValue{}, TValue::Unassigned(0)), 0.0f);
  EXPECT_EQ(CompareValues(TValue{}, TValue::Int(0)), 1.0f);
  // Numbers answer left minus right: 2 - 2.5 = -0.5, and 3.0 - 1 = 2.
  EXPECT_EQ(CompareValues(TValue::Int(2), TValue::Float(2.5f)), -0.5f);
  EXPECT_EQ(CompareValues(TValue::Float(3.0f), TValue::Int(1)), 2.0f);
  // The result stays positive where a 32-bit int subtraction of INT_MAX - (-1) would wrap to a
  // negative number.
  EXPECT_GT(CompareValues(TValue::Int(INT_MAX), TValue::Int(-1)), 0.0f);
  // Two errors never compare equal, even with the same number.
  EXPECT_EQ(CompareValues(TValue::Error(0), TValue::Error(0)), 1.0f);
}

TEST_F(RuntimeTest, ToIntToFloatAndTruth) {
  TValue obj = NewObjectValue(object);
  struct Case {
    TValue v;
    int32_t asInt;
    float asFloat;
    bool truth;
  };
  // Floats truncate toward zero (2.9 gives 2, -2.9 gives -2). An object converts to 1 as an int
  // but 0.0 as a float. Null, errors and unassigned values are 0 and false.
  const Case cases[] = {
      {TValue::Float(2.9f), 2, 2.9f, true},
      {TValue::Float(-2.9f), -2, -2.9f, true},
      {TValue::Float(0.0f), 0, 0.0f, false},
      {TValue::Float(1e10f), 1410065408, 1e10f, true},  // low 32 bits of the 64-bit truncation
      {TValue::Float(std::nanf("")), 0, std::nanf(""), false},
      {obj, 1, 0.0f, true},
      {TValue{}, 0, 0.0f, false},
      {TValue::Int(-7), -7, -7.0f, true},
      {TValue::Error(3), 0, 0.0f, false},
      {TValue::Unassigned(0), 0, 0.0f, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToInt(c.v), c.asInt) << ToText(c.v);
    // NaN never equals itself, so the float check is skipped for that case. Its int value 0 and
    // its falseness are still checked.
    if (!std::isnan(c.asFloat)) {
      EXPECT_EQ(ToFloat(c.v), c.asFloat) << ToText(c.v);
    }
    EXPECT_EQ(IsTrue(c.v), c.truth) << ToText(c.v);
  }
}

// Predefined symbols start at 0. Interning ignores case and keeps the spelling given first. A name
// not seen before takes the next number, so the second new name is one above the first.
TEST(Symbols, InternIgnoresCaseAndNumbersInOrder) {
  EXPECT_EQ(Symbols().body, 0u);
  EXPECT_EQ(Symbols().errorHook, 3u);
  Symbol abc = Intern("abcSymbolTest");
  EXPECT_EQ(Intern("ABCSYMBOLTEST"), abc);
  EXPECT_EQ(SymbolName(abc), "abcSymbolTest");
  EXPECT_EQ(Intern("anotherSymbolTest"), abc + 1);
}

TEST(TRapidStringList, FindSymbolUsesHintThenLastEntry) {
  TRapidStringList list;
  for (const char* name : {"a", "dup", "b", "c", "dup"}) list.AddName(name);
  Symbol dup = Intern("dup");
  int32_t hint = 0;
  // With a hint that does not match, the search runs from the end, answers the last "dup" at 4,
  // and stores 4 in the hint.
  EXPECT_EQ(list.FindSymbol(dup, hint), 4);  // scanned from the end
  EXPECT_EQ(hint, 4);
  hint = 1;
  // A hint whose entry holds the name is answered as it is, even though a later entry also
  // matches.
  EXPECT_EQ(list.FindSymbol(dup, hint), 1);  // a matching hint wins
  hint = 99;
  // A missing name answers -1 and resets the hint to -1, whatever the hint was before.
  EXPECT_EQ(list.FindSymbol(Intern("missing-name"), hint), -1);
  EXPECT_EQ(hint, -1);
  EXPECT_EQ(list.NameAt(2), "b");
}

// Without a good hint a lookup answers the last entry of the name, whatever
// was added, deleted (the entries after it move down), cleared or copied.
struct MemberListCase {
  const char* what;
  std::vector<std::string> changes;  // a name to add, "-N" to delete entry N, "clear", "copy"
  // Expected index of the last entry for each name, with -1 for a name the list does not hold.
  std::vector<std::pair<const char*, int32_t>> answers;
};

// Lets gtest print a parameter's description when a case fails.
std::ostream& operator<<(std::ostream& out, const MemberListCase& c) { return out << c.what; }

class MemberListLookupTest : public ::testing::TestWithParam<MemberListCase> {};

// Applies the changes in order, then checks two things. FindSymbol with no usable hint must match
// a linear scan for the last entry, and that scan must match the expected index.
TEST_P(MemberListLookupTest, AnswersTheLastEntryOfTheName) {
  TRapidStringList list;
  for (const std::string& change : GetParam().changes) {
    if (change == "clear")
      list.ClearNames();
    else if (change == "copy")
      list = TRapidStringList(list);
    else if (change[0] == '-')
      list.DeleteName(std::stoi(change.substr(1)));
    else
      list.AddName(change);
  }
  for (const auto& [name, index] : GetParam().answers) {
    const Symbol symbol = Intern(name);
    int32_t lastInList = -1;
    for (int32_t i = 0; i < list.NameCount(); ++i)
      if (list.SymbolAt(i) == symbol) lastInList = i;
    // A hint of -1 names no entry, so the lookup falls back to scanning.
    int32_t hint = -1;
    EXPECT_EQ(list.FindSymbol(symbol, hint), lastInList) << name;
    EXPECT_EQ(lastInList, index) << name;
  }
}

// Example, "deleting moves": hp, speed, x, speed, then "-0" leaves speed, x, speed. So speed is
// answered at 2, x at 1, and hp at -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberListLookupTest,
    ::testing::Values(
        MemberListCase{"names ignore case; the last entry wins", {"hp", "Speed", "HP"}, {{"hp", 2}, {"speed", 1}}},
        MemberListCase{"deleting moves the later entries down",
                       {"hp", "speed", "x", "speed", "-0"},
                       {{"speed", 2}, {"x", 1}, {"hp", -1}}},
        MemberListCase{"deleting the last entry of a name leaves the one before",
                       {"hp", "speed", "hp", "-2"},
                       {{"hp", 0}, {"speed", 1}}},
        MemberListCase{"a cleared list knows no name", {"hp", "speed", "clear", "x"}, {{"hp", -1}, {"x", 0}}},
        MemberListCase{"a copy answers as the list", {"hp", "speed", "hp", "copy", "y"}, {{"hp", 2}, {"y", 3}}}));

}  // namespace
}  // namespace vorda
