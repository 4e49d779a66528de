// Native hashtables through their natives, called as compiled code calls them,
// and directly against a reference that walks the buckets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <random>

#include "runtime/native_call_fixture.h"
#include "runtime/natives/hashtable.h"

namespace vorda {
namespace {

using test::NativeCallTest;

class HashtableTest : public NativeCallTest {
 protected:
  TValue NewTable(const NativeGroup& kind) {
    TValue table = Call(kind, "_n_init", TValue{});
    EXPECT_EQ(table.tag, vtNative);
    tables.push_back(table);
    return table;
  }
  void TearDown() override {
    for (const TValue& t : tables) Call(AbstractHashtableNatives(), "_n_destroy", TValue{}, {t});
    NativeCallTest::TearDown();
  }
  TValue Do(const char* name, std::vector<TValue> args) { return Call(AbstractHashtableNatives(), name, TValue{}, args); }
  TValue Get(const TValue& t, const TValue& key) { return Do("_n_get", {t, key}); }
  void Put(const TValue& t, const TValue& key, const TValue& value) { Do("_n_put", {t, key, value}); }
  std::vector<std::string> Keys(const TValue& t) {
    std::vector<std::string> keys;
    Do("_n_startFind", {t});
    while (Do("_n_hasNext", {t}).IntPayload() == 1) keys.push_back(ToText(Do("_n_nextKey", {t})));
    return keys;
  }
  std::vector<TValue> tables;
};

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
  EXPECT_EQ(Do("_n_remove", {table, key}).tag, vtNull);
}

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
  EXPECT_EQ(Do("_n_nextKey", {table}).IntPayload(), same[2]);
}

TEST_F(HashtableTest, DestroyReleasesKeysAndValues) {
  TValue table = Call(HashtableNatives(), "_n_init", TValue{});
  TValue o = NewObjectValue(object);
  Hold(ObjectOf(o));
  Put(table, o, o);
  EXPECT_EQ(ObjectOf(o)->refCount, 3);  // hold, key and value
  Do("_n_destroy", {table});
  EXPECT_EQ(ObjectOf(o)->refCount, 1);
  EXPECT_EQ(ResolveHandle(table.payload), nullptr);
  EXPECT_EQ(ToText(Call(AbstractHashtableNatives(), "_n_size", TValue::Int(5), {table})), "5");  // gone: does nothing
}

// The lookup a table must agree with: walk the key's bucket and take the
// first entry whose key the table finds equal. Holds plain copies; the test
// keeps every object alive.
class BucketWalk {
 public:
  struct Slot {
    TValue key;
    TValue value;
  };
  explicit BucketWalk(const TAbstractHashtable& table) : table_(table) {}

  void Put(const TValue& key, const TValue& value) {
    auto [bucket, position] = Find(key);
    if (position < 0)
      buckets_[bucket].push_back(Slot{key, value});
    else
      buckets_[bucket][position] = Slot{key, value};
  }
  std::optional<TValue> Get(const TValue& key) const {
    auto [bucket, position] = Find(key);
    if (position < 0) return std::nullopt;
    return buckets_[bucket][position].value;
  }
  TValue Remove(const TValue& key) {
    auto [bucket, position] = Find(key);
    if (position < 0) return TValue{};
    TValue value = buckets_[bucket][position].value;
    buckets_[bucket].erase(buckets_[bucket].begin() + position);
    return value;
  }
  // Every slot, bucket by bucket (into `all`, reused to spare allocations).
  void InOrder(std::vector<Slot>& all) const {
    all.clear();
    for (const auto& bucket : buckets_) all.insert(all.end(), bucket.begin(), bucket.end());
  }

 private:
  std::pair<int32_t, int32_t> Find(const TValue& key) const {
    int32_t bucket = TAbstractHashtable::BucketOf(table_.Hash(key));
    const auto& slots = buckets_[bucket];
    for (size_t i = 0; i < slots.size(); ++i)
      if (table_.KeysEqual(slots[i].key, key)) return {bucket, static_cast<int32_t>(i)};
    return {bucket, -1};
  }

  const TAbstractHashtable& table_;
  std::array<std::vector<Slot>, TAbstractHashtable::kBucketCount> buckets_;
};

bool Same(const TValue& a, const TValue& b) { return a.tag == b.tag && a.payload == b.payload; }

std::string Describe(const TValue& v) { return std::to_string(v.tag) + ":" + ToText(v); }

class HashtableAgainstWalkTest : public HashtableTest {
 protected:
  int32_t BucketOf(const TValue& v) { return TAbstractHashtable::BucketOf(byValue.Hash(v)); }
  int32_t TextBucketOf(const TValue& v) {
    return TAbstractHashtable::BucketOf(TAbstractHashtable::TextHash(ToText(v)));
  }

  // Adds `v`, and two Strings of its text when `withText`.
  void Add(const TValue& v, bool withText) {
    keys.push_back(v);
    if (withText) {
      keys.push_back(Str(ToText(v)));
      keys.push_back(Str(ToText(v)));
    }
  }

  // Keys of every kind, chosen (by the table's own hash) so that values that
  // compare equal across kinds share buckets: 7 and 7.0 and "7", a float and
  // its text, big ints that round to the same float, null and an
  // unassigned variable, an object and its text.
  void MakeKeys() {
    auto pick = [&](int64_t from, int64_t to, int wanted, auto&& make, auto&& fits, bool withText) {
      for (int64_t i = from; i <= to && wanted > 0; ++i) {
        TValue v = make(i);
        if (!fits(v)) continue;
        Add(v, withText);
        --wanted;
      }
    };
    auto asInt = [](int64_t i) { return TValue::Int(static_cast<int32_t>(i)); };
    auto asFloat = [](int64_t i) { return TValue::Float(static_cast<float>(i)); };
    // Ints that share a bucket with their float, and with their text.
    size_t before = keys.size();
    pick(-3000, 3000, 3, asInt,
         [&](const TValue& v) { return BucketOf(v) == BucketOf(TValue::Float(ToFloat(v))); }, false);
    for (size_t i = before, end = keys.size(); i < end; ++i) keys.push_back(TValue::Float(ToFloat(keys[i])));
    pick(-3000, 3000, 3, asInt, [&](const TValue& v) { return BucketOf(v) == TextBucketOf(v); }, true);
    pick(-3000, 3000, 3, asFloat, [&](const TValue& v) { return BucketOf(v) == TextBucketOf(v); }, true);
    pick(1, 3000, 3, [](int64_t i) { return TValue::Float(static_cast<float>(i) + 0.25f); },
         [&](const TValue& v) { return BucketOf(v) == TextBucketOf(v); }, true);
    // Ints past 2^24 and near 2^31 sharing a bucket with the float they
    // become and with its text, with their neighbours that may become it
    // too: such an int and that text are both equal to the float, and
    // neither to the other, so either may come first in the bucket.
    for (int64_t from : {int64_t{1} << 24, (int64_t{1} << 31) - 400000}) {
      before = keys.size();
      pick(from, from + 400000, 2, asInt,
           [&](const TValue& v) {
             TValue rounded = TValue::Float(ToFloat(v));
             return BucketOf(v) == BucketOf(rounded) && BucketOf(v) == TextBucketOf(rounded);
           },
           false);
      for (size_t i = before, end = keys.size(); i < end; ++i) {
        Add(TValue::Float(ToFloat(keys[i])), true);
        keys.push_back(TValue::Int(keys[i].IntPayload() + 1));
        keys.push_back(TValue::Int(keys[i].IntPayload() - 1));
      }
    }
    keys.push_back(TValue::Int(std::numeric_limits<int32_t>::max()));
    keys.push_back(TValue::Float(2147483648.0f));
    // Zeros, and the floats that equal nothing.
    for (float f : {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
      Add(TValue::Float(f), true);
    Add(TValue::Int(0), false);
    // Null, unassigned variables in null's bucket and in their text's.
    Add(TValue{}, true);
    pick(0, 3000, 2, [](int64_t i) { return TValue::Unassigned(Intern("hashVar" + std::to_string(i))); },
         [&](const TValue& v) { return BucketOf(v) == BucketOf(TValue{}); }, false);
    pick(0, 3000, 2, [](int64_t i) { return TValue::Unassigned(Intern("hashVar" + std::to_string(i))); },
         [&](const TValue& v) { return BucketOf(v) == TextBucketOf(v); }, true);
    // Objects in their text's bucket, and others.
    int wanted = 2;
    for (int i = 0; i < 1000 && wanted > 0; ++i) {
      TValue o = Hold(NewInstance(object));
      bool fits = BucketOf(o) == TextBucketOf(o);
      if (fits || i < 2) Add(o, fits);
      if (fits) --wanted;
    }
    // Errors and natives compare equal to no key, but Strings of their text
    // equal them.
    pick(0, 3000, 2, [](int64_t i) { return TValue::Error(static_cast<int32_t>(i)); },
         [&](const TValue& v) { return BucketOf(v) == TextBucketOf(v); }, true);
    Add(Native(&byValue), true);
    // Anagrams share a bucket: the text hash ignores byte order.
    for (const char* text : {"ab", "ba", "abc", "cab", "bca", "cab", ""}) keys.push_back(Str(text));
  }

  // Drives `table` and a BucketWalk with the same random operations and
  // compares every answer, the counts held on objects, and the order.
  void Differential(TAbstractHashtable& table, uint32_t seed) {
    BucketWalk walk(table);
    std::vector<TValue> values{TValue::Int(1), TValue::Int(2), Str("v1"), Str("v2"), keys[0]};
    // The held objects by payload, with the number of slots holding each.
    std::vector<std::pair<uint32_t, int32_t>> slotsHolding;
    for (const TValue& held : holds) slotsHolding.emplace_back(held.payload, 0);
    std::sort(slotsHolding.begin(), slotsHolding.end());
    std::vector<BucketWalk::Slot> order;
    std::mt19937 random(seed);
    for (int step = 0; step < 3000; ++step) {
      const TValue& key = keys[random() % keys.size()];
      uint32_t operation = random() % 10;
      SCOPED_TRACE("step " + std::to_string(step) + " key " + Describe(key));
      if (operation < 4) {
        const TValue& value = values[random() % values.size()];
        table.PutEntry(key, value);
        walk.Put(key, value);
      } else if (operation < 7) {
        TValue* got = table.GetValue(key);
        std::optional<TValue> expected = walk.Get(key);
        ASSERT_EQ(got != nullptr, expected.has_value());
        if (got) {
          ASSERT_TRUE(Same(*got, *expected)) << Describe(*got) << " vs " << Describe(*expected);
        }
      } else {
        TValue out = TValue::Int(-1);
        table.RemoveEntry(key, out);
        TValue expected = walk.Remove(key);
        ASSERT_TRUE(Same(out, expected)) << Describe(out) << " vs " << Describe(expected);
        Release(out);
      }
      walk.InOrder(order);
      ASSERT_EQ(table.EntryCount(), static_cast<int32_t>(order.size()));
      // Every held object has the test's one count plus one per slot.
      for (auto& held : slotsHolding) held.second = 0;
      for (const auto& slot : order)
        for (const TValue* v : {&slot.key, &slot.value})
          if (v->tag == vtObject)
            ++std::lower_bound(slotsHolding.begin(), slotsHolding.end(), std::pair{v->payload, 0})->second;
      for (const auto& [payload, slots] : slotsHolding)
        ASSERT_EQ(ObjectFromRef(payload)->refCount, 1 + slots) << ToText(TValue::Make(vtObject, payload));
      if (step % 8 == 0) {
        table.StartKeys();
        for (const auto& slot : order) {
          const TAbstractHashtable::Entry* entry = table.NextKey();
          ASSERT_NE(entry, nullptr);
          ASSERT_TRUE(Same(entry->key, slot.key) && Same(entry->value, slot.value)) << Describe(entry->key);
        }
        ASSERT_FALSE(table.HasNextKey());
      }
    }
  }

  THashtable byValue;  // hashes and compares while the keys are chosen
  std::vector<TValue> keys;
};

TEST_F(HashtableAgainstWalkTest, RandomOperationsMatchTheBucketWalk) {
  MakeKeys();
  // Each cross-kind pair the keys were chosen for must really be there.
  int crossKindEqualities = 0;
  for (const TValue& a : keys)
    for (const TValue& b : keys)
      if (a.tag != b.tag && BucketOf(a) == BucketOf(b) && byValue.KeysEqual(a, b)) ++crossKindEqualities;
  EXPECT_GE(crossKindEqualities, 20);
  {
    SCOPED_TRACE("THashtable");
    THashtable table;
    Differential(table, 1);
  }
  {
    SCOPED_TRACE("TLightHashtable");
    TLightHashtable byIdentity;
    Differential(byIdentity, 2);
  }
}

TEST_F(HashtableTest, ManyKeysInOneBucket) {
  // 1500 keys of one bucket each, by text and by identity.
  THashtable byValue;
  TLightHashtable byIdentity;
  std::vector<std::string> texts;
  int32_t textBucket = TAbstractHashtable::BucketOf(TAbstractHashtable::TextHash("k0"));
  for (int32_t i = 0; texts.size() < 1500; ++i) {
    std::string text = "k" + std::to_string(i);
    if (TAbstractHashtable::BucketOf(TAbstractHashtable::TextHash(text)) == textBucket) texts.push_back(text);
  }
  std::vector<TValue> ints;
  int32_t intBucket = TAbstractHashtable::BucketOf(TAbstractHashtable::ValueHash(TValue::Int(0)));
  for (int32_t i = 0; ints.size() < 1500; ++i)
    if (TAbstractHashtable::BucketOf(TAbstractHashtable::ValueHash(TValue::Int(i))) == intBucket)
      ints.push_back(TValue::Int(i));

  for (size_t i = 0; i < texts.size(); ++i) {
    byValue.PutEntry(Str(texts[i]), TValue::Int(static_cast<int32_t>(i)));
    byIdentity.PutEntry(ints[i], TValue::Int(static_cast<int32_t>(i)));
  }
  // Take out every third key, then put the first ten back: they go last.
  TValue out;
  for (size_t i = 0; i < texts.size(); i += 3) {
    byValue.RemoveEntry(Str(texts[i]), out);
    EXPECT_EQ(out.IntPayload(), static_cast<int32_t>(i));
    byIdentity.RemoveEntry(ints[i], out);
    EXPECT_EQ(out.IntPayload(), static_cast<int32_t>(i));
  }
  std::vector<size_t> expectedOrder;
  for (size_t i = 0; i < texts.size(); ++i)
    if (i % 3 != 0) expectedOrder.push_back(i);
  for (size_t i = 0; i < 30; i += 3) {
    byValue.PutEntry(Str(texts[i]), TValue::Int(static_cast<int32_t>(i)));
    byIdentity.PutEntry(ints[i], TValue::Int(static_cast<int32_t>(i)));
    expectedOrder.push_back(i);
  }

  for (size_t i = 0; i < texts.size(); ++i) {
    bool present = i % 3 != 0 || i < 30;
    TValue* byText = byValue.GetValue(Str(texts[i]));
    TValue* byInt = byIdentity.GetValue(ints[i]);
    ASSERT_EQ(byText != nullptr, present) << texts[i];
    ASSERT_EQ(byInt != nullptr, present) << i;
    if (present) {
      EXPECT_EQ(byText->IntPayload(), static_cast<int32_t>(i));
      EXPECT_EQ(byInt->IntPayload(), static_cast<int32_t>(i));
    }
  }
  for (TAbstractHashtable* table : std::initializer_list<TAbstractHashtable*>{&byValue, &byIdentity}) {
    EXPECT_EQ(table->EntryCount(), static_cast<int32_t>(expectedOrder.size()));
    table->StartKeys();
    for (size_t i : expectedOrder) {
      const TAbstractHashtable::Entry* entry = table->NextKey();
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->value.IntPayload(), static_cast<int32_t>(i));
    }
    EXPECT_FALSE(table->HasNextKey());
  }
}

TEST_F(HashtableTest, RewrittenTextsAreFoundOnceNoted) {
  THashtable table;
  BucketWalk walk(table);
  // Anagrams: one bucket. The first key's text becomes the second's.
  TValue first = Str("abc");
  TValue second = Str("cab");
  for (auto [key, value] : {std::pair{first, 1}, std::pair{second, 2}}) {
    table.PutEntry(key, TValue::Int(value));
    walk.Put(key, TValue::Int(value));
  }
  int32_t hint = 0;
  int32_t body = string->Members().FindSymbol(Symbols().body, hint);
  ResolveHandleAs<TfString>(ObjectOf(first)->Member(body).payload)->text = "cab";
  NoteStringTextsChanged();

  TValue out;
  for (const char* text : {"abc", "cab", "cab", "cab"}) {
    SCOPED_TRACE(text);
    TValue key = Str(text);
    std::optional<TValue> expected = walk.Get(key);
    TValue* got = table.GetValue(key);
    ASSERT_EQ(got != nullptr, expected.has_value());
    if (got) {
      EXPECT_TRUE(Same(*got, *expected));
    }
    table.RemoveEntry(key, out);
    EXPECT_TRUE(Same(out, walk.Remove(key)));
  }
  EXPECT_EQ(table.EntryCount(), 0);
}
}  // namespace
}  // namespace vorda
