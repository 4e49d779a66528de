// Array natives on element lists, called as compiled code calls them.
#include <gtest/gtest.h>

#include "runtime/native_call_fixture.h"
#include "runtime/element_list.h"

namespace vorda {
namespace {

using test::NativeCallTest;

// Fixture that records each list it makes so TearDown frees it through "native_free"; Texts reads
// the list behind a handle directly and joins each box's ToText with ";".
class ArrayNativesTest : public NativeCallTest {
 protected:
  // A new list made by "native_init", freed by "native_free" at the end.
  TValue NewList(std::initializer_list<TValue> values) {
    // With a null receiver, "native_init" answers a native handle to a new list; "native_add" then
    // appends each value in order.
    TValue list = Call(ArrayNatives(), "native_init", TValue{});
    EXPECT_EQ(list.tag, vtNative);
    for (const TValue& v : values) Call(ArrayNatives(), "native_add", TValue{}, {list, v});
    lists.push_back(list);
    return list;
  }
  void TearDown() override {
    for (const TValue& list : lists) Call(ArrayNatives(), "native_free", TValue{}, {list});
    NativeCallTest::TearDown();
  }
  std::string Texts(const TValue& list) {
    TList* l = ResolveHandleAs<TList>(list.payload);
    std::string all;
    for (int32_t i = 0; i < l->Count(); ++i) all += ToText(l->Box(i)) + ";";
    return all;
  }
  std::vector<TValue> lists;
};

// The list's box holds one count on the object. Insert at 3, equal to the count, appends: 1,o,x
// becomes 1,o,x,9, then 8,1,o,x,9, and setting index 1 gives 8,5,o,x,9.
TEST_F(ArrayNativesTest, SizeIsAFloatAndElementsAreCopies) {
  TValue held = NewObjectValue(object);
  TfObject* o = ObjectOf(held);
  Hold(o);
  TValue list = NewList({TValue::Int(1), held, Str("x")});
  EXPECT_EQ(o->refCount, 2);  // held, and the box
  TValue size = Call(ArrayNatives(), "native_size", TValue{}, {list});
  EXPECT_EQ(size.tag, vtFloat);
  EXPECT_EQ(size.FloatPayload(), 3.0f);

  Call(ArrayNatives(), "_n_insert", TValue{}, {list, TValue::Int(3), TValue::Int(9)});  // at the end
  Call(ArrayNatives(), "_n_insert", TValue{}, {list, TValue::Int(0), TValue::Int(8)});
  Call(ArrayNatives(), "native_set", TValue{}, {list, TValue::Int(1), TValue::Int(5)});
  EXPECT_EQ(Texts(list), "8;5;" + ToText(held) + ";x;9;");
  EXPECT_EQ(ToText(Call(ArrayNatives(), "native_get", TValue{}, {list, TValue::Int(3)})), "x");

  // Deleting index 2 removes o and answers it.
  TValue removed = Call(ArrayNatives(), "native_delete", TValue{}, {list, TValue::Int(2)});
  EXPECT_EQ(ObjectOf(removed), o);
  EXPECT_EQ(o->refCount, 2);  // the box's count moved into the call's result
  EXPECT_EQ(Texts(list), "8;5;x;9;");
}

// Get, set and delete accept indexes 0..count-1 only, so 2 and -1 fail; insert fails at 3 when the
// count is 2. Each failure answers an error value with one report and leaves the list as it was.
TEST_F(ArrayNativesTest, IndexesOutsideTheListEndTheProcess) {
  TValue list = NewList({TValue::Int(1), TValue::Int(2)});
  const std::vector<std::pair<const char*, std::vector<TValue>>> calls = {
      {"native_get", {list, TValue::Int(2)}},
      {"native_get", {list, TValue::Int(-1)}},
      {"native_set", {list, TValue::Int(2), TValue::Int(0)}},
      {"native_delete", {list, TValue::Int(5)}},
      {"_n_insert", {list, TValue::Int(3), TValue::Int(0)}},
  };
  for (const auto& [name, args] : calls) {
    reported.clear();
    EXPECT_EQ(Call(ArrayNatives(), name, TValue{}, args).tag, vtError) << name;
    EXPECT_EQ(reported.size(), 1u) << name;
  }
  EXPECT_EQ(Texts(list), "1;2;");
}

// indexof compares by value: Int 1 finds Float 1.0 at 0, and a new String "1" finds the box at 1.
// lightindexof finds Float 1.0 but not Int 1, and finds only the same String object.
TEST_F(ArrayNativesTest, IndexOfComparesByValueAndLightIndexOfByIdentity) {
  TValue text = Str("1");
  TValue list = NewList({TValue::Float(1.0f), text});
  EXPECT_EQ(ToText(Call(ArrayNatives(), "native_indexof", TValue{}, {list, TValue::Int(1)})), "0");
  EXPECT_EQ(ToText(Call(ArrayNatives(), "native_lightindexof", TValue{}, {list, TValue::Int(1)})), "-1");
  EXPECT_EQ(ToText(Call(ArrayNatives(), "native_lightindexof", TValue{}, {list, TValue::Float(1.0f)})), "0");
  // A String box equals another String of the same text, but is not it.
  EXPECT_EQ(ToText(Call(ArrayNatives(), "native_indexof", TValue{}, {list, Str("1")})), "1");
  EXPECT_EQ(ToText(Call(ArrayNatives(), "native_lightindexof", TValue{}, {list, Str("1")})), "-1");
  EXPECT_EQ(ToText(Call(ArrayNatives(), "native_lightindexof", TValue{}, {list, text})), "1");
  EXPECT_EQ(ToText(Call(ArrayNatives(), "native_indexof", TValue{}, {list, TValue::Int(2)})), "-1");
}

// "_n_pack" drops 0, null, 0.5, -0.9 and the error value, keeping 1, -1 and the object, whose
// count stays at hold plus box.
TEST_F(ArrayNativesTest, PackRemovesWhatReadsAsZero) {
  TValue o = NewObjectValue(object);
  Hold(ObjectOf(o));
  TValue list = NewList({TValue::Int(0), TValue{}, TValue::Float(0.5f), TValue::Int(1), TValue::Int(-1), o,
                         TValue::Float(-0.9f), TValue::Error(3)});
  Call(ArrayNatives(), "_n_pack", TValue{}, {list, TValue{}});
  EXPECT_EQ(Texts(list), "1;-1;" + ToText(o) + ";");
  EXPECT_EQ(ObjectOf(o)->refCount, 2);
}

// The list is made directly, not through NewList, so TearDown does not free it twice. Two adds
// give it two counts on o (3 with the hold), and free releases both and invalidates the handle.
TEST_F(ArrayNativesTest, FreeReleasesEveryElementAndTheList) {
  TValue o = NewObjectValue(object);
  Hold(ObjectOf(o));
  TValue list = Call(ArrayNatives(), "native_init", TValue{});
  Call(ArrayNatives(), "native_add", TValue{}, {list, o});
  Call(ArrayNatives(), "native_add", TValue{}, {list, o});
  EXPECT_EQ(ObjectOf(o)->refCount, 3);
  Call(ArrayNatives(), "native_free", TValue{}, {list});
  EXPECT_EQ(ObjectOf(o)->refCount, 1);
  EXPECT_EQ(ResolveHandle(list.payload), nullptr);
  // A list that is gone: the natives do nothing and answer their receiver.
  EXPECT_EQ(Call(ArrayNatives(), "native_size", TValue::Int(4), {list}).IntPayload(), 4);
}

}  // namespace
}  // namespace vorda
