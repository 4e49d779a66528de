// Native hashtables: buckets, the fingerprint index that finds an equal
// key's entry without walking its bucket, and the two kinds of key equality.
#include "runtime/natives/hashtable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <new>
#include <string>

#include "runtime/native_string.h"
#include "runtime/natives/random_generator.h"
#include "runtime/runtime_error.h"

namespace vorda {
namespace {
constexpr uint32_t kHashMask = kRandomRange - 1;

// A bijective 64-bit mixer (the finaliser of SplitMix64): distinct inputs
// stay distinct and every output bit depends on every input bit.
uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

// ---------------------------------------------------------------------------
// The filing index.

size_t TAbstractHashtable::FilingIndex::Home(uint64_t filingKey) const {
  // Fibonacci hashing: the top bits of the product spread any key.
  return static_cast<size_t>((filingKey * 0x9E3779B97F4A7C15ull) >> shift_);
}

void TAbstractHashtable::FilingIndex::Rehash(size_t capacity) {
  std::vector<Slot> old(capacity);  // allocated before anything changes
  old.swap(slots_);
  mask_ = capacity - 1;
  shift_ = 64 - std::countr_zero(capacity);
  for (const Slot& slot : old) {
    if (slot.sequence == 0) continue;
    size_t i = Home(slot.key);
    while (slots_[i].sequence != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

void TAbstractHashtable::FilingIndex::Reserve() {
  // At most half full, so that a run (and a lookup, which walks the whole
  // run) stays short.
  constexpr size_t kSmallest = 16;
  if ((count_ + 1) * 2 > slots_.size()) Rehash(std::max(kSmallest, slots_.size() * 2));
}

void TAbstractHashtable::FilingIndex::Insert(uint64_t filingKey, uint64_t sequence) {
  Reserve();
  size_t i = Home(filingKey);
  while (slots_[i].sequence != 0) i = (i + 1) & mask_;
  slots_[i] = Slot{filingKey, sequence};
  ++count_;
}

void TAbstractHashtable::FilingIndex::Erase(uint64_t filingKey, uint64_t sequence) {
  if (slots_.empty()) return;
  size_t hole = Home(filingKey);
  while (!(slots_[hole].key == filingKey && slots_[hole].sequence == sequence)) {
    if (slots_[hole].sequence == 0) return;  // not filed
    hole = (hole + 1) & mask_;
  }
  // Move back every later member of the run that may sit in the hole: one
  // whose home is not cyclically within (hole, its place].
  for (size_t i = (hole + 1) & mask_; slots_[i].sequence != 0; i = (i + 1) & mask_) {
    size_t home = Home(slots_[i].key);
    bool staysAfterHole = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
    if (staysAfterHole) continue;
    slots_[hole] = slots_[i];
    hole = i;
  }
  slots_[hole] = Slot{};
  --count_;
  // A table that shrank a lot gives memory back, when memory allows.
  if (slots_.size() > 16 && count_ * 8 < slots_.size()) {
    try {
      Rehash(slots_.size() / 2);
    } catch (const std::bad_alloc&) {
    }
  }
}

// ---------------------------------------------------------------------------
// Fingerprints and filing.

uint64_t TAbstractHashtable::TextFingerprint(std::string_view text) {
  // Unlike TextHash this depends on the order of the bytes.
  return Mix(std::hash<std::string_view>{}(text) ^ 0x5EED7E47u) | 1;
}

uint64_t TAbstractHashtable::ValueFingerprint(uint32_t kind, uint32_t datum) {
  uint64_t even = Mix((static_cast<uint64_t>(kind) << 32) | datum) & ~uint64_t{1};
  return even != kUnfiled ? even : 2;
}

uint64_t TAbstractHashtable::FilingKey(int32_t bucket, uint64_t fingerprint) {
  return fingerprint ^ (static_cast<uint64_t>(bucket) << 58);
}

void TAbstractHashtable::File(int32_t bucket, const Entry& entry) {
  if (entry.fingerprint != kUnfiled) index_.Insert(FilingKey(bucket, entry.fingerprint), entry.sequence);
}

void TAbstractHashtable::Unfile(int32_t bucket, const Entry& entry) {
  if (entry.fingerprint != kUnfiled) index_.Erase(FilingKey(bucket, entry.fingerprint), entry.sequence);
}

int32_t TAbstractHashtable::PositionOf(int32_t bucket, uint64_t sequence) const {
  const auto& entries = buckets_[bucket];
  auto at = std::lower_bound(entries.begin(), entries.end(), sequence,
                             [](const Entry& e, uint64_t s) { return e.sequence < s; });
  return at != entries.end() && at->sequence == sequence ? static_cast<int32_t>(at - entries.begin()) : -1;
}

void TAbstractHashtable::SeekFirstTextAfter(int32_t bucket, int32_t position) {
  // The first String entry only moves forward (a new one is the last), so
  // over a table's life this walks every entry at most once.
  const auto& entries = buckets_[bucket];
  firstText_[bucket] = kNoEntry;
  for (size_t i = static_cast<size_t>(position) + 1; i < entries.size(); ++i)
    if (IsTextFingerprint(entries[i].fingerprint)) {
      firstText_[bucket] = entries[i].sequence;
      return;
    }
}

void TAbstractHashtable::RefileAll() {
  index_ = FilingIndex{};
  for (int32_t b = 0; b < kBucketCount; ++b) {
    firstText_[b] = kNoEntry;
    for (Entry& entry : buckets_[b]) {
      entry.fingerprint = Fingerprint(entry.key);
      File(b, entry);
      if (IsTextFingerprint(entry.fingerprint) && firstText_[b] == kNoEntry) firstText_[b] = entry.sequence;
    }
  }
}


uint64_t TAbstractHashtable::FirstFiledMatch(int32_t bucket, uint64_t fingerprint, const TValue& key,
                                             uint64_t before) const {
  if (fingerprint == kUnfiled) return before;
  const auto& entries = buckets_[bucket];
  // Filing keys of other buckets or fingerprints may coincide: a candidate
  // counts only when it is in this bucket under this very fingerprint.
  index_.ForEach(FilingKey(bucket, fingerprint), [&](uint64_t sequence) {
    if (sequence >= before) return;
    int32_t position = PositionOf(bucket, sequence);
    if (position < 0) return;
    const Entry& entry = entries[position];
    if (entry.fingerprint == fingerprint && KeysEqual(entry.key, key)) before = sequence;
  });
  return before;
}

// ---------------------------------------------------------------------------
// The table.

TAbstractHashtable::TAbstractHashtable() : textEpoch_(StringTextEpoch()) { firstText_.fill(kNoEntry); }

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
  auto bucket = static_cast<int32_t>(hash / (kRandomRange / kBucketCount));
  return bucket < kBucketCount ? bucket : 0;
}

TAbstractHashtable::Entry* TAbstractHashtable::FindEntry(const TValue& key) {
  if (textEpoch_ != StringTextEpoch()) {
    if (FingerprintsReadTexts()) RefileAll();
    textEpoch_ = StringTextEpoch();
  }
  lookupBucket_ = BucketOf(Hash(key));
  uint64_t sequence = FirstEqualEntry(lookupBucket_, key);
  lookupIndex_ = sequence == kNoEntry ? -1 : PositionOf(lookupBucket_, sequence);
  return lookupIndex_ < 0 ? nullptr : &buckets_[lookupBucket_][lookupIndex_];
}

void TAbstractHashtable::PutEntry(const TValue& key, const TValue& value) {
  Entry* entry = FindEntry(key);
  auto& bucket = buckets_[lookupBucket_];
  if (!entry) {
    index_.Reserve();  // filing the new entry below then cannot fail
    bucket.push_back(Entry{});
    lookupIndex_ = static_cast<int32_t>(bucket.size()) - 1;
    entry = &bucket.back();
    entry->sequence = ++lastSequence_;
    Assign(entry->key, &key);  // releases nothing: cannot raise
    ++keysOfTag_[key.tag & 7];
    entry->fingerprint = Fingerprint(entry->key);
    File(lookupBucket_, *entry);
    if (IsTextFingerprint(entry->fingerprint) && firstText_[lookupBucket_] == kNoEntry)
      firstText_[lookupBucket_] = entry->sequence;
  } else {
    // The equal key replaces the stored one, and may be filed elsewhere (a
    // String "5" entry found by the number 5 now holds the number).
    --keysOfTag_[entry->key.tag & 7];
    ++keysOfTag_[key.tag & 7];
    Assign(entry->key, &key);
    uint64_t fingerprint = Fingerprint(entry->key);
    if (fingerprint != entry->fingerprint) {
      bool wasFirstText = entry->sequence == firstText_[lookupBucket_];
      Unfile(lookupBucket_, *entry);
      entry->fingerprint = fingerprint;
      File(lookupBucket_, *entry);
      if (IsTextFingerprint(fingerprint))
        firstText_[lookupBucket_] = std::min(firstText_[lookupBucket_], entry->sequence);
      else if (wasFirstText)
        SeekFirstTextAfter(lookupBucket_, lookupIndex_);
    }
  }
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
  Assign(out, &entry->value);
  Entry removed = *entry;
  --keysOfTag_[removed.key.tag & 7];
  Unfile(lookupBucket_, removed);
  if (removed.sequence == firstText_[lookupBucket_]) SeekFirstTextAfter(lookupBucket_, lookupIndex_);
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

// ---------------------------------------------------------------------------
// Keys by value.
//
// KeysEqual(entry, key) is CompareValues(entry, key) == 0, which holds only:
//  - entry null or unassigned: key null or unassigned;
//  - entry an int or a float: key an int or a float of the same value once
//    both are floats (ints against ints exactly); -0 equals 0; a NaN or an
//    infinity equals nothing, the difference being NaN or infinite;
//  - entry a String: key a String of the same text, or any other key whose
//    ToText is that text ("5" equals 5, "null" equals null);
//  - entry another object: key the same object;
//  - entry of any other tag: never.
// Fingerprints follow: numbers by their value as a float, ints also by
// their exact value, Strings by their text.

namespace {
float WithoutNegativeZero(float f) { return f == 0.0f ? 0.0f : f; }
}  // namespace

uint32_t THashtable::Hash(const TValue& key) const {
  if (const std::string* text = StringObjectText(key)) return TextHash(*text);
  return ValueHash(key);
}

bool THashtable::KeysEqual(const TValue& entryKey, const TValue& key) const {
  return CompareValues(entryKey, key) == 0.0f;
}

uint64_t THashtable::Fingerprint(const TValue& entryKey) const {
  switch (entryKey.tag) {
    case vtNull:
    case vtUnassigned:
      return ValueFingerprint(vtNull, 0);
    case vtInt:
      // By its exact value: an int key names just that, and a float key
      // names every int that becomes it.
      return ValueFingerprint(vtInt, entryKey.payload);
    case vtFloat: {
      float f = entryKey.FloatPayload();
      if (!std::isfinite(f)) return kUnfiled;
      return ValueFingerprint(vtFloat, std::bit_cast<uint32_t>(WithoutNegativeZero(f)));
    }
    case vtObject:
      if (const std::string* text = StringObjectText(entryKey)) return TextFingerprint(*text);
      return ValueFingerprint(vtObject, entryKey.payload);
    default:
      return kUnfiled;
  }
}

uint64_t THashtable::FirstEqualEntry(int32_t bucket, const TValue& key) {
  if (const std::string* text = StringObjectText(key)) {
    // A String key equals String entries of its text; another object entry
    // would have to be this very object, a String too.
    return FirstFiledMatch(bucket, TextFingerprint(*text), key, kNoEntry);
  }
  uint64_t first = kNoEntry;
  switch (key.tag) {
    case vtNull:
    case vtUnassigned:
      first = FirstFiledMatch(bucket, ValueFingerprint(vtNull, 0), key, first);
      break;
    case vtInt: {
      first = FirstFiledMatch(bucket, ValueFingerprint(vtInt, key.payload), key, first);
      if (KeysOfTag(vtFloat) > 0) {
        float asFloat = static_cast<float>(key.IntPayload());
        first = FirstFiledMatch(bucket, ValueFingerprint(vtFloat, std::bit_cast<uint32_t>(asFloat)), key, first);
      }
      break;
    }
    case vtFloat: {
      float f = key.FloatPayload();
      if (!std::isfinite(f)) break;
      first = FirstFiledMatch(bucket, ValueFingerprint(vtFloat, std::bit_cast<uint32_t>(WithoutNegativeZero(f))), key,
                              first);
      // The ints that become exactly f: none unless f is a whole number
      // within their range, else a run around it (one int below 2^24, at
      // most 129 near 2^31; 2147483647 becomes 2^31).
      double whole = f;
      if (KeysOfTag(vtInt) == 0) break;
      if (whole < -2147483648.0 || whole > 2147483648.0) break;
      auto center = static_cast<int64_t>(whole);
      if (static_cast<double>(center) != whole) break;
      center = std::min<int64_t>(center, INT32_MAX);
      for (int64_t i = center; i >= INT32_MIN && static_cast<float>(static_cast<int32_t>(i)) == f; --i)
        first = FirstFiledMatch(bucket, ValueFingerprint(vtInt, static_cast<uint32_t>(i)), key, first);
      for (int64_t i = center + 1; i <= INT32_MAX && static_cast<float>(static_cast<int32_t>(i)) == f; ++i)
        first = FirstFiledMatch(bucket, ValueFingerprint(vtInt, static_cast<uint32_t>(i)), key, first);
      break;
    }
    case vtObject:
      first = FirstFiledMatch(bucket, ValueFingerprint(vtObject, key.payload), key, first);
      break;
    default:
      break;
  }
  // String entries compare their text with ToText(key). That text is made
  // only when a String entry comes before the best match so far: exactly
  // when walking the bucket would have made it too.
  if (FirstTextSequence(bucket) < first) first = FirstFiledMatch(bucket, TextFingerprint(ToText(key)), key, first);
  return first;
}

}  // namespace vorda
