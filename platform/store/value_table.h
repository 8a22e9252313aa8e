// Local to platform/store: the in-memory half of both preference stores, a map from key to
// value that remembers which entries changed since they were last marked clean, and what each
// held when it was last read from or written to the file.
//
// The wallet writes 34 unchanged keys every frame, so a write that changes nothing must cost
// a few nanoseconds: an open-addressing table over a power-of-two slot array (no division),
// a one-multiply hash that also serves as the key comparison for keys of up to 8 bytes, and
// lookups by string_view that never allocate.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmaro::store_detail {

// MurmurHash3's 64-bit finaliser: every input bit reaches every output bit.
inline std::uint64_t fmix(std::uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return x;
}

// Reads the key at most 8 bytes at a time. A key of up to 8 bytes is one or two loads and one
// multiply, and its hash identifies it among keys of its length: the word read covers every
// byte (so it is a one-to-one function of the key) and the multiply is a bijection.
[[gnu::always_inline]] inline std::uint64_t hash_key(std::string_view key) noexcept {
  const char* p = key.data();
  std::size_t n = key.size();
  std::uint64_t h = 0x9e3779b97f4a7c15ull * (n + 1);
  for (; n > 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = fmix(h ^ word);
  }
  std::uint64_t tail = 0;
  if (n >= 4) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    tail = (static_cast<std::uint64_t>(hi) << 32) | lo;
  } else if (n > 0) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    tail = (std::uint64_t{bytes[0]} << 16) | (std::uint64_t{bytes[n / 2]} << 8) | bytes[n - 1];
  }
  // Multiplying by an odd constant is a bijection whose high bits depend on every input bit:
  // the table takes its slot from the high bits (Fibonacci hashing).
  return (h ^ tail) * 0x9e3779b97f4a7c15ull;
}

// Equal-length keys of more than 8 bytes (shorter ones never get here, see same_key). Up to
// 16 bytes: two overlapping loads from each, no call to memcmp.
inline bool same_long_bytes(const char* a, const char* b, std::size_t n) noexcept {
  if (n > 16) return std::memcmp(a, b, n) == 0;
  std::uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a, 8);
  std::memcpy(&b0, b, 8);
  std::memcpy(&a1, a + n - 8, 8);
  std::memcpy(&b1, b + n - 8, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// A held key against a looked-up one whose hashes are equal: for keys of up to 8 bytes equal
// hashes and lengths mean equal keys (see hash_key), so only longer keys compare bytes.
inline bool same_key(const std::string& held, std::string_view key) noexcept {
  return held.size() == key.size() &&
         (key.size() <= 8 || same_long_bytes(held.data(), key.data(), key.size()));
}

// T is std::int32_t or std::string; View is what set() takes (std::int32_t or string_view).
// Entries are never removed.
template <class T, class View>
class ValueTable {
 public:
  struct Entry {
    std::string key;
    T value;
    std::uint64_t hash;
    bool dirty;
    bool stored;  // the file holds the key, with stored_value
    T stored_value;
  };

  ValueTable() : slots_(kInitialSlots, kEmpty), mask_(kInitialSlots - 1), shift_(64 - 6) {}

  const T* find(std::string_view key) const {
    const std::uint64_t hash = hash_key(key);
    for (std::size_t slot = hash >> shift_;; slot = (slot + 1) & mask_) {
      const std::uint32_t index = slots_[slot];
      if (index == kEmpty) return nullptr;
      const Entry& entry = entries_[index];
      if (entry.hash == hash && same_key(entry.key, key)) return &entry.value;
    }
  }

  // The hot path, inlined into the store's set_int / set_string: a write of the value already
  // held is a hash, a probe and two compares. Changes take the out-of-line paths.
  [[gnu::always_inline]] void set(std::string_view key, View value) {
    const std::uint64_t hash = hash_key(key);
    for (std::size_t slot = hash >> shift_;; slot = (slot + 1) & mask_) {
      const std::uint32_t index = slots_[slot];
      if (index == kEmpty) return add(slot, key, value, hash);
      Entry& entry = entries_[index];
      if (entry.hash == hash && same_key(entry.key, key)) {
        if (entry.value != value) change(index, value);
        return;
      }
    }
  }

  // A value read from disk: held, not dirty. Keys are unique on disk.
  void load(std::string key, T value) {
    const std::uint64_t hash = hash_key(key);
    std::size_t slot = hash >> shift_;
    while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
    insert(slot, std::move(key), std::move(value), hash, false);
    Entry& entry = entries_.back();
    entry.stored = true;
    entry.stored_value = entry.value;
  }

  bool dirty() const { return !dirty_.empty(); }

  // Calls f(key, value) for each entry changed since the last mark_clean(), stopping at the
  // first call that returns false; returns whether all calls returned true.
  template <class F>
  bool for_each_dirty(F&& f) const {
    for (std::uint32_t index : dirty_) {
      if (!f(entries_[index].key, entries_[index].value)) return false;
    }
    return true;
  }

  // Calls f(key, stored) for each changed entry, with what the file held for it when last
  // read or written (null for a key the file did not hold), stopping at the first false.
  template <class F>
  bool for_each_dirty_stored(F&& f) const {
    for (std::uint32_t index : dirty_) {
      const Entry& entry = entries_[index];
      if (!f(entry.key, entry.stored ? &entry.stored_value : nullptr)) return false;
    }
    return true;
  }

  // The changed entries are now what the file holds.
  void mark_clean() {
    for (std::uint32_t index : dirty_) {
      Entry& entry = entries_[index];
      entry.dirty = false;
      entry.stored = true;
      entry.stored_value = entry.value;
    }
    dirty_.clear();
  }

  std::map<std::string, T> all() const {
    std::map<std::string, T> out;
    for (const Entry& entry : entries_) out.emplace(entry.key, entry.value);
    return out;
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  static constexpr std::size_t kInitialSlots = 64;  // 2^6, see shift_

  [[gnu::noinline]] void add(std::size_t slot, std::string_view key, View value,
                             std::uint64_t hash) {
    insert(slot, std::string(key), T(value), hash, true);
  }

  [[gnu::noinline]] void change(std::uint32_t index, View value) {
    Entry& entry = entries_[index];
    entry.value = T(value);
    if (!entry.dirty) {
      entry.dirty = true;
      dirty_.push_back(index);
    }
  }

  void insert(std::size_t slot, std::string key, T value, std::uint64_t hash, bool dirty) {
    const auto index = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(Entry{std::move(key), std::move(value), hash, dirty, false, T{}});
    if (dirty) dirty_.push_back(index);
    slots_[slot] = index;
    // At most half full, so probe runs stay short.
    if (entries_.size() * 2 > slots_.size()) grow();
  }

  void grow() {
    slots_.assign(slots_.size() * 2, kEmpty);
    mask_ = slots_.size() - 1;
    --shift_;
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
      std::size_t slot = entries_[index].hash >> shift_;
      while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
      slots_[slot] = index;
    }
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // indices into entries_, kEmpty where free
  std::size_t mask_;                  // slots_.size() - 1
  unsigned shift_;                    // 64 - log2(slots_.size()): a hash's slot is its top bits
  std::vector<std::uint32_t> dirty_;  // indices of the dirty entries, in the order they changed
};

using IntTable = ValueTable<std::int32_t, std::int32_t>;
using StringTable = ValueTable<std::string, std::string_view>;

// Both namespaces of a store.
struct Values {
  IntTable ints;
  StringTable strings;

  bool dirty() const { return ints.dirty() || strings.dirty(); }
  bool has_key(std::string_view key) const {
    return ints.find(key) != nullptr || strings.find(key) != nullptr;
  }
  std::int32_t get_int(std::string_view key, std::int32_t fallback) const {
    const std::int32_t* value = ints.find(key);
    return value ? *value : fallback;
  }
  std::string get_string(std::string_view key, std::string_view fallback) const {
    const std::string* value = strings.find(key);
    return value ? *value : std::string(fallback);
  }
  void mark_clean() {
    ints.mark_clean();
    strings.mark_clean();
  }
};

}  // namespace velmaro::store_detail
