// Native hashtables: maps from script values to script values, held by the
// script classes "HashTable" and "LightHashTable" as a native value. 32
// buckets of entries in insertion order; an entry is a key slot and a value
// slot, each holding one count on an object it holds. `THashtable` compares
// keys by value (strings by text, 1 equals 1.0); `TLightHashtable` by
// identity (same tag, same payload). Iteration runs bucket by bucket.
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
  };

  TAbstractHashtable() = default;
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

 private:
  void Advance();

  std::array<std::vector<Entry>, kBucketCount> buckets_;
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
};

class TLightHashtable final : public TAbstractHashtable {
 public:
  const char* KindName() const override { return "TLightHashtable"; }
  uint32_t Hash(const TValue& key) const override { return ValueHash(key); }
  bool KeysEqual(const TValue& entryKey, const TValue& key) const override {
    return entryKey.tag == key.tag && entryKey.payload == key.payload;
  }
};

}  // namespace vorda
