// Native hashtables: maps from script values to script values, held by the
// script classes "HashTable" and "LightHashTable" as a native value. 32
// buckets of entries in insertion order; an entry is a key slot and a value
// slot, each holding one count on an object it holds. `THashtable` compares
// keys by value (strings by text, 1 equals 1.0); `TLightHashtable` by
// identity (same tag, same payload). Iteration runs bucket by bucket.
//
// A lookup answers the first entry of the key's bucket whose key equals it.
// With only 32 buckets a bucket holds thousands of entries in a big table,
// so entries are also filed in an index by a fingerprint of their key: every
// entry whose key equals a key is filed under one of the few fingerprints
// that key names, and the candidates found there are checked with KeysEqual
// in creation order, which is bucket order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/native_object.h"
#include "runtime/value.h"

namespace vorda {

class TAbstractHashtable : public NativeObject {
 public:
  static constexpr int32_t kBucketCount = 32;
  // Hash multipliers; the third is the program-wide multiplier of the
  // random generator.
  static constexpr uint32_t kTagMultiplier = 0x9E3779B1u;      // A
  static constexpr uint32_t kPayloadMultiplier = 0x85EBCA77u;  // B

  struct Entry {
    TValue key;
    TValue value;
    // Where the entry is filed in the index (see Fingerprint).
    uint64_t fingerprint = 0;
    // Creation number in this table: increasing along every bucket, since a
    // bucket only grows at its end.
    uint64_t sequence = 0;
  };

  TAbstractHashtable();
  // Releases both slots of every entry, bucket by bucket.
  ~TAbstractHashtable() override;

  // The 30-bit hash of a key and whether an entry's key equals a key.
  virtual uint32_t Hash(const TValue& key) const = 0;
  virtual bool KeysEqual(const TValue& entryKey, const TValue& key) const = 0;

  // The entry of an equal key, or nullptr; remembers the bucket and index.
  Entry* FindEntry(const TValue& key);
  // Adds an entry when the key is new, then assigns both slots.
  void PutEntry(const TValue& key, const TValue& value);
  TValue* GetValue(const TValue& key);
  // Removes the key's entry: `out` gets a copy of its value (its old content
  // released); null when the key is absent.
  void RemoveEntry(const TValue& key, TValue& out);
  int32_t EntryCount() const;

  // Key iteration: bucket 0 first, each bucket in insertion order.
  void StartKeys();
  bool HasNextKey() const;
  // The current entry (or nullptr when there is none), then advances.
  const Entry* NextKey();

  // (tag x A + payload x B) x M, modulo 2^30.
  static uint32_t ValueHash(const TValue& key);
  // The sum of byte x A x M over the bytes, modulo 2^30 after each addition.
  static uint32_t TextHash(std::string_view text);
  // The top five bits of a 30-bit hash.
  static int32_t BucketOf(uint32_t hash);

 protected:
  // The fingerprint of a key that no key equals (a NaN, a reference): the
  // entry is not filed at all.
  static constexpr uint64_t kUnfiled = 0;
  // "No entry" as a sequence: above every real one.
  static constexpr uint64_t kNoEntry = UINT64_MAX;

  // Fingerprints of String texts are odd, all others even, so that an
  // entry's fingerprint also tells whether its key is a String.
  static uint64_t TextFingerprint(std::string_view text);
  // A fingerprint from a kind (one per kind of key) and a 32-bit datum;
  // distinct pairs give distinct even numbers but for rare collisions.
  static uint64_t ValueFingerprint(uint32_t kind, uint32_t datum);
  static bool IsTextFingerprint(uint64_t fingerprint) { return (fingerprint & 1) != 0; }

  // Where an entry with this key is filed: kUnfiled when the key equals no
  // key; two keys KeysEqual may hold for must get fingerprints the lookup
  // of the second one visits.
  virtual uint64_t Fingerprint(const TValue& entryKey) const = 0;
  // The sequence of the first entry of `bucket` whose key equals `key`, or
  // kNoEntry; built from FirstFiledMatch over the key's fingerprints.
  virtual uint64_t FirstEqualEntry(int32_t bucket, const TValue& key) = 0;
  // Whether Fingerprint reads the texts of Strings.
  virtual bool FingerprintsReadTexts() const { return false; }

  // The smallest sequence below `before` of an entry of `bucket` filed under
  // `fingerprint` whose key equals `key`; `before` when there is none.
  uint64_t FirstFiledMatch(int32_t bucket, uint64_t fingerprint, const TValue& key, uint64_t before) const;
  // The sequence of the bucket's first entry with a String key, or kNoEntry.
  uint64_t FirstTextSequence(int32_t bucket) const { return firstText_[bucket]; }
  // How many keys have this tag: a kind of key that is absent needs no look.
  int32_t KeysOfTag(uint8_t tag) const { return keysOfTag_[tag & 7]; }

 private:
  // An open-addressed multimap from a filing key (a bucket and a
  // fingerprint mixed together) to the sequences of the entries filed under
  // it, in no particular order. Linear probing; removal shifts the later
  // members of the run back, so a run never holds holes.
  class FilingIndex {
   public:
    void Insert(uint64_t filingKey, uint64_t sequence);
    void Erase(uint64_t filingKey, uint64_t sequence);
    // Room for one more, so that the following Insert allocates nothing.
    void Reserve();
    template <class Visit>
    void ForEach(uint64_t filingKey, Visit&& visit) const {
      if (slots_.empty()) return;
      for (size_t i = Home(filingKey); slots_[i].sequence != 0; i = (i + 1) & mask_)
        if (slots_[i].key == filingKey) visit(slots_[i].sequence);
    }

   private:
    struct Slot {
      uint64_t key = 0;
      uint64_t sequence = 0;  // 0: empty (sequences start at 1)
    };
    size_t Home(uint64_t filingKey) const;
    void Rehash(size_t capacity);

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int32_t shift_ = 64;
    size_t count_ = 0;
  };

  static uint64_t FilingKey(int32_t bucket, uint64_t fingerprint);
  void File(int32_t bucket, const Entry& entry);
  void Unfile(int32_t bucket, const Entry& entry);
  // The entry's index in its bucket, or -1.
  int32_t PositionOf(int32_t bucket, uint64_t sequence) const;
  // After the String entry at `position`, the first String-keyed entry has to
  // be looked for again from there on.
  void SeekFirstTextAfter(int32_t bucket, int32_t position);
  // Files every entry again after texts changed.
  void RefileAll();
  void Advance();

  std::array<std::vector<Entry>, kBucketCount> buckets_;
  std::array<uint64_t, kBucketCount> firstText_;
  std::array<int32_t, 8> keysOfTag_{};
  FilingIndex index_;
  uint64_t lastSequence_ = 0;
  uint64_t textEpoch_ = 0;
  int32_t lookupBucket_ = 0;
  int32_t lookupIndex_ = -1;
  int32_t iterBucket_ = kBucketCount;
  int32_t iterIndex_ = -1;
};

class THashtable final : public TAbstractHashtable {
 public:
  const char* KindName() const override { return "THashtable"; }
  // A String key hashes by its text, so equal texts share a bucket.
  uint32_t Hash(const TValue& key) const override;
  bool KeysEqual(const TValue& entryKey, const TValue& key) const override;

 protected:
  uint64_t Fingerprint(const TValue& entryKey) const override;
  uint64_t FirstEqualEntry(int32_t bucket, const TValue& key) override;
  bool FingerprintsReadTexts() const override { return true; }
};

class TLightHashtable final : public TAbstractHashtable {
 public:
  const char* KindName() const override { return "TLightHashtable"; }
  uint32_t Hash(const TValue& key) const override { return ValueHash(key); }
  bool KeysEqual(const TValue& entryKey, const TValue& key) const override {
    return entryKey.tag == key.tag && entryKey.payload == key.payload;
  }

 protected:
  uint64_t Fingerprint(const TValue& entryKey) const override {
    return ValueFingerprint(entryKey.tag, entryKey.payload);
  }
  uint64_t FirstEqualEntry(int32_t bucket, const TValue& key) override {
    return FirstFiledMatch(bucket, Fingerprint(key), key, kNoEntry);
  }
};

}  // namespace vorda
