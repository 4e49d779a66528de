// Native hashtables through their natives, called as compiled code calls them.
#include <gtest/gtest.h>

#include <algorithm>

#include "native_call_fixture.h"
#include "runtime/hashtable.h"

namespace vorda {
namespace {

using test::NativeCallTest;

// Fixture that records every table it makes so TearDown can destroy each one through the shared
// abstract natives, keeping object counts balanced when a test ends.
class HashtableTest : public NativeCallTest {
 protected:
  // Calls the kind's "_n_init" with a null receiver; the answer must be a native handle, and it is
  // recorded so TearDown destroys it.
  TValue NewTable(const NativeGroup& kind) {
    TValue table = Call(kind, "_n_init", TValue{});
    EXPECT_EQ(table.tag, vtNative);
    tables.push_back(table);
    return table;
  }
  // Tables are destroyed before the base TearDown runs, so their releases of keys and values
  // happen while the fixture's held objects still exist.
  void TearDown() override {
    for (const TValue& t : tables) Call(AbstractHashtableNatives(), "_n_destroy", TValue{}, {t});
    NativeCallTest::TearDown();
  }
  // Every operation goes through AbstractHashtableNatives, so the same natives serve THashtable
  // and TLightHashtable handles alike; the receiver passed is null.
  TValue Do(const char* name, std::vector<TValue> args) { return Call(AbstractHashtableNatives(), name, TValue{}, args); }
  TValue Get(const TValue& t, const TValue& key) { return Do("_n_get", {t, key}); }
  void Put(const TValue& t, const TValue& key, const TValue& value) { Do("_n_put", {t, key, value}); }
  // Follows the iteration protocol: "_n_startFind" resets the cursor, then "_n_nextKey" is called
  // while "_n_hasNext" answers 1, so keys come in the table's own order.
  std::vector<std::string> Keys(const TValue& t) {
    std::vector<std::string> keys;
    Do("_n_startFind", {t});
    while (Do("_n_hasNext", {t}).IntPayload() == 1) keys.push_back(ToText(Do("_n_nextKey", {t})));
    return keys;
  }
  std::vector<TValue> tables;
};

// An empty table answers 0 for size and for hasNext, and null for nextKey, remove and get.
TEST_F(HashtableTest, KindsAndEmptyTables) {
  TValue table = NewTable(HashtableNatives());
  TValue light = NewTable(LightHashtableNatives());
  EXPECT_EQ(ToText(table), "THashtable");
  EXPECT_EQ(ToText(light), "TLightHashtable");
  EXPECT_EQ(ToText(Do("_n_size", {table})), "0");
  Do("_n_startFind", {table});
  EXPECT_EQ(ToText(Do("_n_hasNext", {table})), "0");
  EXPECT_EQ(Do("_n_nextKey", {table}).tag, vtNull);
  EXPECT_EQ(Do("_n_remove", {table, TValue::Int(1)}).tag, vtNull);
  EXPECT_EQ(Get(table, TValue::Int(1)).tag, vtNull);
}

// THashtable matches String keys by text, so a second String "ab" finds the entry; TLightHashtable
// matches only the very String object that was put.
TEST_F(HashtableTest, StringKeysCompareByTextOnlyInTHashtable) {
  TValue table = NewTable(HashtableNatives());
  TValue light = NewTable(LightHashtableNatives());
  TValue ab = Str("ab");
  TValue sameText = Str("ab");
  for (const TValue& t : {table, light}) Put(t, ab, TValue::Int(1));
  EXPECT_EQ(ToText(Get(table, sameText)), "1");
  EXPECT_EQ(Get(light, sameText).tag, vtNull);
  EXPECT_EQ(ToText(Get(light, ab)), "1");
  // The text hash ignores byte order; the keys still differ.
  EXPECT_EQ(Get(table, Str("ba")).tag, vtNull);
}

// Int 1 and Float 1.0 hash differently, so a lookup by the float finds the int's entry only when
// both hashes land in one bucket; the expected tag is chosen from that.
TEST_F(HashtableTest, IntAndFloatCompareEqualButHashApart) {
  uint32_t intHash = TAbstractHashtable::ValueHash(TValue::Int(1));
  uint32_t floatHash = TAbstractHashtable::ValueHash(TValue::Float(1.0f));
  EXPECT_NE(intHash, floatHash);
  EXPECT_LT(intHash, 1u << 30);
  TValue table = NewTable(HashtableNatives());
  Put(table, TValue::Int(1), Str("one"));
  bool sameBucket = TAbstractHashtable::BucketOf(intHash) == TAbstractHashtable::BucketOf(floatHash);
  EXPECT_EQ(Get(table, TValue::Float(1.0f)).tag, sameBucket ? vtObject : vtNull);
  EXPECT_EQ(ToText(Get(table, TValue::Int(1))), "one");
}

// Putting an equal key again keeps the size at 1, moves the entry's count from the first value to
// the second, and leaves the first key String with only the test's hold.
TEST_F(HashtableTest, PutReplacesAndRemoveAnswersTheValue) {
  TValue table = NewTable(HashtableNatives());
  TValue first = Hold(NewInstance(object));
  TValue second = Hold(NewInstance(object));
  TValue key = Str("k");
  Put(table, key, first);
  Put(table, Str("k"), second);  // an equal key: the entry is reused, its key slot reassigned
  EXPECT_EQ(ToText(Do("_n_size", {table})), "1");
  EXPECT_EQ(ObjectOf(first)->refCount, 1);   // the entry let go of it
  EXPECT_EQ(ObjectOf(second)->refCount, 2);  // hold, entry
  EXPECT_EQ(ObjectOf(key)->refCount, 1);     // the key slot holds the new, equal key

  TValue removed = Do("_n_remove", {table, key});
  EXPECT_EQ(ObjectOf(removed), ObjectOf(second));
  EXPECT_EQ(ObjectOf(second)->refCount, 2);  // the entry's count went, the result's came
  EXPECT_EQ(ToText(Do("_n_size", {table})), "0");
  // Removing a key that is already gone answers null.
  EXPECT_EQ(Do("_n_remove", {table, key}).tag, vtNull);
}

// The keys are (k*37)%101 for k = 0..99, all distinct because 101 is prime (k=1 gives 37, k=3
// gives 111%101 = 10). Iteration lists them bucket by bucket, in insertion order within a bucket,
// and stable_sort on the bucket number reproduces that order.
TEST_F(HashtableTest, IterationRunsBucketByBucketInInsertionOrder) {
  TValue table = NewTable(LightHashtableNatives());
  std::vector<int32_t> keys;
  for (int32_t k = 0; k < 100; ++k) {
    keys.push_back((k * 37) % 101);
    Put(table, TValue::Int(keys.back()), TValue::Int(k));
  }
  auto bucket = [](int32_t k) { return TAbstractHashtable::BucketOf(TAbstractHashtable::ValueHash(TValue::Int(k))); };
  std::vector<int32_t> expected = keys;
  std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) { return bucket(a) < bucket(b); });
  std::vector<std::string> expectedTexts;
  for (int32_t k : expected) expectedTexts.push_back(std::to_string(k));
  EXPECT_EQ(Keys(table), expectedTexts);
  EXPECT_EQ(ToText(Do("_n_size", {table})), "100");
}

// target is set at k = 0, so same[0] is 0 and the other two are the next ints that hash into 0's
// bucket.
TEST_F(HashtableTest, RemovalDuringIterationShiftsTheBucket) {
  TValue table = NewTable(LightHashtableNatives());
  // Three keys that share a bucket.
  std::vector<int32_t> same;
  int32_t target = -1;
  for (int32_t k = 0; same.size() < 3; ++k) {
    int32_t b = TAbstractHashtable::BucketOf(TAbstractHashtable::ValueHash(TValue::Int(k)));
    if (target < 0) target = b;
    if (b == target) same.push_back(k);
  }
  for (int32_t k : same) Put(table, TValue::Int(k), TValue::Int(k));
  Do("_n_startFind", {table});
  EXPECT_EQ(Do("_n_nextKey", {table}).IntPayload(), same[0]);
  Do("_n_remove", {table, TValue::Int(same[0])});  // the later keys move down by one
  // The cursor had already moved past position 0; after the shift, position 1 holds same[2], so
  // same[1] is never visited.
  EXPECT_EQ(Do("_n_nextKey", {table}).IntPayload(), same[2]);
}

// The table is made without NewTable, so TearDown does not destroy it a second time. Using o as
// both key and value adds two counts, and destroy removes both.
TEST_F(HashtableTest, DestroyReleasesKeysAndValues) {
  TValue table = Call(HashtableNatives(), "_n_init", TValue{});
  TValue o = NewObjectValue(object);
  Hold(ObjectOf(o));
  Put(table, o, o);
  EXPECT_EQ(ObjectOf(o)->refCount, 3);  // hold, key and value
  Do("_n_destroy", {table});
  EXPECT_EQ(ObjectOf(o)->refCount, 1);
  EXPECT_EQ(ResolveHandle(table.payload), nullptr);
  // Once the handle resolves to nothing, "_n_size" leaves the receiver Int 5 as its answer.
  EXPECT_EQ(ToText(Call(AbstractHashtableNatives(), "_n_size", TValue::Int(5), {table})), "5");  // gone: does nothing
}

}  // namespace
}  // namespace vorda
