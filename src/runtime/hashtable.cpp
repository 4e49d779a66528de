/*
 * Hashes each key to one of the buckets and keeps its entries there in arrival order. FindEntry
 * records the bucket and index it found, and PutEntry and RemoveEntry use that record right after
 * calling it. Iteration keeps its own cursor, which Advance moves past empty buckets. The two
 * subclasses differ only in how keys hash and compare.
 */
#include "runtime/hashtable.h"

#include "runtime/random_generator.h"
#include "runtime/runtime_error.h"

namespace vorda {
namespace {
constexpr uint32_t kHashMask = kRandomRange - 1;
}

TAbstractHashtable::~TAbstractHashtable() {
  // The table goes either way: a count that went wrong must not stop the
  // release of the other entries.
  auto release = [](const TValue& slot) {
    try {
      Release(slot);
    } catch (const ERuntimeError&) {
    }
  };
  for (auto& bucket : buckets_)
    for (Entry& entry : bucket) {
      release(entry.key);
      release(entry.value);
    }
}

uint32_t TAbstractHashtable::ValueHash(const TValue& key) {
  return ((key.tag * kTagMultiplier + key.payload * kPayloadMultiplier) * kRandomMultiplier) & kHashMask;
}

uint32_t TAbstractHashtable::TextHash(std::string_view text) {
  uint32_t sum = 0;
  for (unsigned char byte : text) sum = (sum + byte * kTagMultiplier * kRandomMultiplier) & kHashMask;
  return sum;
}

int32_t TAbstractHashtable::BucketOf(uint32_t hash) {
  // Each bucket covers kRandomRange / kBucketCount hash values, so a hash of half kRandomRange
  // lands in bucket 16; a quotient past the last bucket falls back to bucket 0.
  auto bucket = static_cast<int32_t>(hash / (kRandomRange / kBucketCount));
  return bucket < kBucketCount ? bucket : 0;
}

TAbstractHashtable::Entry* TAbstractHashtable::FindEntry(const TValue& key) {
  lookupBucket_ = BucketOf(Hash(key));
  auto& bucket = buckets_[lookupBucket_];
  for (size_t i = 0; i < bucket.size(); ++i) {
    if (KeysEqual(bucket[i].key, key)) {
      lookupIndex_ = static_cast<int32_t>(i);
      return &bucket[i];
    }
  }
  lookupIndex_ = -1;
  return nullptr;
}

void TAbstractHashtable::PutEntry(const TValue& key, const TValue& value) {
  Entry* entry = FindEntry(key);
  if (!entry) {
    auto& bucket = buckets_[lookupBucket_];
    // The entry pointer is taken only after push_back, which may move the bucket's entries.
    bucket.push_back(Entry{});
    lookupIndex_ = static_cast<int32_t>(bucket.size()) - 1;
    entry = &bucket.back();
  }
  Assign(entry->key, &key);
  Assign(entry->value, &value);
}

TValue* TAbstractHashtable::GetValue(const TValue& key) {
  Entry* entry = FindEntry(key);
  return entry ? &entry->value : nullptr;
}

void TAbstractHashtable::RemoveEntry(const TValue& key, TValue& out) {
  Entry* entry = FindEntry(key);
  if (!entry) {
    Release(out);
    SetNull(out);
    return;
  }
  // Assign retains a copy of the value in out before the entry's own counts are released below, so
  // the value survives the removal; the entry is copied first because erase moves the entries
  // after it.
  Assign(out, &entry->value);
  Entry removed = *entry;
  auto& bucket = buckets_[lookupBucket_];
  bucket.erase(bucket.begin() + lookupIndex_);
  Release(removed.key);
  Release(removed.value);
}

int32_t TAbstractHashtable::EntryCount() const {
  size_t count = 0;
  for (const auto& bucket : buckets_) count += bucket.size();
  return static_cast<int32_t>(count);
}

void TAbstractHashtable::StartKeys() {
  // Index -1 lets Advance's first increment land on entry 0 of a bucket, skipping empty buckets;
  // after the last entry iterBucket_ equals kBucketCount, which HasNextKey reads as the end.
  iterBucket_ = 0;
  iterIndex_ = -1;
  Advance();
}

bool TAbstractHashtable::HasNextKey() const {
  return iterBucket_ < kBucketCount && iterIndex_ >= 0 &&
         iterIndex_ < static_cast<int32_t>(buckets_[iterBucket_].size());
}

const TAbstractHashtable::Entry* TAbstractHashtable::NextKey() {
  const Entry* entry = HasNextKey() ? &buckets_[iterBucket_][iterIndex_] : nullptr;
  Advance();
  return entry;
}

void TAbstractHashtable::Advance() {
  while (iterBucket_ < kBucketCount) {
    ++iterIndex_;
    if (iterIndex_ < static_cast<int32_t>(buckets_[iterBucket_].size())) return;
    iterIndex_ = -1;
    ++iterBucket_;
  }
}

uint32_t THashtable::Hash(const TValue& key) const {
  // Hashing a String object by its text puts two distinct objects with equal text in the same
  // bucket, where KeysEqual can then find them equal.
  if (const std::string* text = StringObjectText(key)) return TextHash(*text);
  return ValueHash(key);
}

bool THashtable::KeysEqual(const TValue& entryKey, const TValue& key) const {
  return CompareValues(entryKey, key) == 0.0f;
}

}  // namespace vorda
