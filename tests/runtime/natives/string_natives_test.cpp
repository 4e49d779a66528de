// String natives, called as compiled code calls them, and text splitting.
#include <gtest/gtest.h>

#include "runtime/native_call_fixture.h"
#include "runtime/element_list.h"
#include "runtime/natives/text_split.h"

namespace vorda {
namespace {

using test::NativeCallTest;

// Byte substrings (native_substring) and character substrings (_n_wsubstring): an end before the
// start or a start at the length gives the empty text, an end past the length is clipped, and the
// extreme Int bounds give the whole text.
TEST_F(NativeCallTest, ByteAndCharacterSubstrings) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<TValue> args;
    std::string expected;
  };
  const std::string wide = "\x82\xA0\x82\xA2z";  // two double-byte characters and z
  const Case cases[] = {
      {"native_substring", "abcde", {TValue::Int(1), TValue::Int(3)}, "bc"},
      {"native_substring", "abcde", {TValue::Int(3)}, "de"},
      {"native_substring", "abcde", {TValue::Int(-1), TValue::Int(2)}, "abc"},
      {"native_substring", "abcde", {TValue::Int(4), TValue::Int(2)}, ""},
      {"native_substring", "abcde", {TValue::Int(5), TValue::Int(9)}, ""},
      {"native_substring", "abcde", {TValue::Int(2), TValue::Int(99)}, "cde"},
      {"native_substring", "abcde", {TValue::Int(-2147483647 - 1), TValue::Int(2147483647)}, "abcde"},
      {"_n_wsubstring", wide, {TValue::Int(1)}, "\x82\xA2z"},
      {"_n_wsubstring", wide, {TValue::Int(0), TValue::Int(1)}, "\x82\xA0"},
      {"_n_wsubstring", wide, {TValue::Int(2), TValue::Int(3)}, "z"},
      {"_n_wsubstring", "a\xB1\xB2", {TValue::Int(1), TValue::Int(2)}, "\xB1"},  // katakana: one byte each
      {"_n_wsubstring", "ab\x82", {TValue::Int(2)}, "\x82"},                      // a lead byte at the end
  };
  // Every result must be a String object, even an empty one, not just something whose text
  // matches.
  for (const Case& c : cases) {
    TValue result = Call(StringNatives(), c.name, Str(c.text), c.args);
    EXPECT_NE(StringObjectText(result), nullptr) << c.name << " " << c.text;
    EXPECT_EQ(ToText(result), c.expected) << c.name << " " << c.text << " " << ToText(c.args[0]);
  }
}

// _n_wlength counts characters and native_length counts bytes: the same five bytes count 3 and 5;
// the empty text counts 0.
TEST_F(NativeCallTest, LengthsCountBytesOrCharacters) {
  const std::string wide = "\x82\xA0\x82\xA2z";
  EXPECT_EQ(ToText(Call(StringNatives(), "_n_wlength", Str(wide))), "3");
  EXPECT_EQ(ToText(Call(StringNatives(), "native_length", Str(wide))), "5");
  EXPECT_EQ(ToText(Call(StringNatives(), "_n_wlength", Str("\xB1\xDF\xE0\x40"))), "3");
  EXPECT_EQ(ToText(Call(StringNatives(), "_n_wlength", Str("a\x9F"))), "2");
  EXPECT_EQ(ToText(Call(StringNatives(), "_n_wlength", Str(""))), "0");
}

// charAt answers the byte as an unsigned number (224, not negative); an index outside the text
// answers the receiver itself.
TEST_F(NativeCallTest, CharAtAnswersAByteOrTheReceiver) {
  TValue s = Str("ab\xE0");
  EXPECT_EQ(ToText(Call(StringNatives(), "native_charAt", s, {TValue::Int(2)})), "224");
  EXPECT_EQ(ObjectOf(Call(StringNatives(), "native_charAt", s, {TValue::Int(10)})), ObjectOf(s));
  EXPECT_EQ(ObjectOf(Call(StringNatives(), "native_charAt", s, {TValue::Int(-1)})), ObjectOf(s));
}

// native_init writes one character and answers its receiver; 256 + 66 gives "B", so only the low
// byte of the number is used.
TEST_F(NativeCallTest, InitMakesAOneByteStringWithoutLosingABody) {
  TValue s = Hold(NewInstance(string));
  TValue result = Call(StringNatives(), "native_init", s, {TValue::Int(65)});
  EXPECT_EQ(ObjectOf(result), ObjectOf(s));
  EXPECT_EQ(ToText(s), "A");
  // Again on the same String: its body is reused, so nothing is left for
  // the leak checker to find.
  Call(StringNatives(), "native_init", s, {TValue::Int(256 + 66)});
  EXPECT_EQ(ToText(s), "B");
}

// Joining "ab" with Int 7 gives "ab7"; the new string is counted by the result slot alone, and the
// receiver's count returns to 1.
TEST_F(NativeCallTest, AnObjectResultReleasesTheReceiverOnce) {
  TfObject* s = NewString("ab");
  Hold(s);
  EXPECT_EQ(s->refCount, 1);
  TValue joined = Call(StringNatives(), "native_strcat", TValue::Make(vtObject, RefOfObject(s)), {TValue::Int(7)});
  EXPECT_EQ(ToText(joined), "ab7");
  EXPECT_EQ(ObjectOf(joined)->refCount, 1);  // held by the result slot only
  EXPECT_EQ(s->refCount, 1);  // the pushed copy of the receiver was released once
}

// After _free_body the body's handle resolves to nothing, so the TfString was deleted.
TEST_F(NativeCallTest, FreeBodyFreesTheNativeString) {
  auto* body = new TfString("x");
  Handle handle = body->GetHandle();
  Call(StringNatives(), "_free_body", TValue{}, {Native(body)});
  EXPECT_EQ(ResolveHandle(handle), nullptr);
}

// SplitText: limit 0 drops trailing empty pieces, while a negative limit or one above the piece
// count keeps them; a positive limit caps the piece count and leaves the rest in the last piece;
// the separator is matched as literal text, and an empty separator splits each character.
TEST(SplitText, PiecesAndLimits) {
  using Pieces = std::vector<std::string>;
  struct Case {
    const char* text;
    const char* separator;
    int32_t limit;
    Pieces pieces;
  };
  const Case cases[] = {
      {"a,b,,c", ",", 0, {"a", "b", "", "c"}},
      {"a,b,,", ",", 0, {"a", "b"}},
      {"a,b,,", ",", -1, {"a", "b", "", ""}},
      {"a,b,,", ",", 9, {"a", "b", "", ""}},
      {"a,b,c", ",", 2, {"a", "b,c"}},
      {"a,b,c", ",", 1, {"a,b,c"}},
      {",a", ",", 0, {"", "a"}},
      {",,,", ",", 0, {}},
      {"", ",", -1, {}},
      {"a.b|c.", ".", 0, {"a", "b|c"}},
      {"x::y:z", "::", 0, {"x", "y:z"}},
      {"abc", "", 0, {"a", "b", "c"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitText(c.text, c.separator, c.limit), c.pieces) << c.text << " " << c.separator << " " << c.limit;
}

// Fixture whose helper reads the pieces of the Array a split answers.
class SplitNativeTest : public NativeCallTest {
 protected:
  // The pieces of the Array a split answers; its list is freed afterwards.
  std::vector<std::string> PiecesOf(const TValue& array) {
    std::vector<std::string> pieces;
    // The Array keeps its list as a native handle in member "_x"; if that is missing, "(no list)"
    // is answered so that the comparison fails visibly.
    TValue* body = ObjectOf(array) ? MemberSlot(ObjectOf(array), "_x") : nullptr;
    TList* list = body && body->tag == vtNative ? ResolveHandleAs<TList>(body->payload) : nullptr;
    if (!list) return {"(no list)"};
    for (int32_t i = 0; i < list->Count(); ++i) pieces.push_back(ToText(list->Box(i)));
    // The pieces are released before the list is deleted, so their counts go back; an Array can be
    // read only once.
    list->ReleaseAll();
    delete list;
    return pieces;
  }
};

// Without a separator, and with a null or empty one, _n_split splits at commas; "1,2;3" with a
// null separator gives "1" and "2;3". This differs from SplitText, where an empty separator splits
// each character.
TEST_F(SplitNativeTest, SplitBuildsAnArrayOfStrings) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(PiecesOf(Call(StringNatives(), "_n_split", Str("a,b,,c"))), (Pieces{"a", "b", "", "c"}));
  EXPECT_EQ(PiecesOf(Call(StringNatives(), "_n_split", Str("a.b,c.d"), {Str(".")})), (Pieces{"a", "b,c", "d"}));
  EXPECT_EQ(PiecesOf(Call(StringNatives(), "_n_split", Str("1,2;3"), {TValue{}})), (Pieces{"1", "2;3"}));
  EXPECT_EQ(PiecesOf(Call(StringNatives(), "_n_split", Str("1,2"), {Str("")})), (Pieces{"1", "2"}));
  EXPECT_EQ(PiecesOf(Call(StringNatives(), "_n_split", Str("a,b,c"), {Str(","), TValue::Int(2)})), (Pieces{"a", "b,c"}));
  EXPECT_EQ(PiecesOf(Call(StringNatives(), "_n_split", Str(""))), Pieces{});
  // The result is an Array, and it is also stored in the global "$_2".
  TValue array = Call(StringNatives(), "_n_split", Str("p,q"));
  EXPECT_EQ(ObjectOf(array)->Class(), this->array);
  EXPECT_EQ(ObjectOf(array), ObjectOf(*globals["$_2"]));
  EXPECT_EQ(ObjectOf(array)->refCount, 2);  // "$_2" and the call's result
  EXPECT_EQ(PiecesOf(array), (Pieces{"p", "q"}));
}

TEST_F(SplitNativeTest, SplitWithoutEvaluationLeavesNothingBehind) {
  // With no source evaluator set, _n_split answers null.
  SetSourceEvaluator(nullptr);
  TValue result = Call(StringNatives(), "_n_split", Str("a,b"));
  EXPECT_EQ(result.tag, vtNull);
}

}  // namespace
}  // namespace vorda
