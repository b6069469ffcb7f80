// Positions of a growing list by a hash of each entry, and the hashes the compile uses.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/TileRecord.h"

uint64_t HashBytes(const uint8_t* data, size_t size);

// Positions of a list that only grows, by a hash of each entry. Entries appended since the
// last look are taken in on the next one; a list that shrank, or whose last indexed entry
// changed (emptied and refilled), is indexed anew. A look answers exactly what a scan of the
// list in order would find. Flat arrays rather than a node per entry: a swamp indexes over
// 11,000 tiles in each of three lists.
class HashIndex {
 public:
  void Clear() {
    hashes_.clear();
    older_.clear();
    newest_.clear();
  }
  template <class HashOf>
  void Sync(size_t count, HashOf hashOf) {
    if (count < hashes_.size() || (!hashes_.empty() && hashOf(hashes_.size() - 1) != hashes_.back())) Clear();
    if (hashes_.empty()) {
      hashes_.reserve(count);
      older_.reserve(count);
    }
    while (hashes_.size() < count) {
      if (hashes_.size() >= newest_.size()) rehash(std::max<size_t>(64, 2 * newest_.size()));
      const uint64_t hash = hashOf(hashes_.size());
      int32_t& head = newest_[bucketOf(hash)];
      hashes_.push_back(hash);
      older_.push_back(head);
      head = static_cast<int32_t>(hashes_.size() - 1);
    }
  }
  // The lowest (or highest) position whose entry equals, or -1.
  template <class Equal>
  int32_t Lowest(uint64_t hash, Equal equal) const {
    int32_t best = -1;
    for (int32_t p = first(hash); p >= 0; p = older_[p])
      if (hashes_[p] == hash && equal(p)) best = p;
    return best;
  }
  template <class Equal>
  int32_t Highest(uint64_t hash, Equal equal) const {
    for (int32_t p = first(hash); p >= 0; p = older_[p])
      if (hashes_[p] == hash && equal(p)) return p;
    return -1;
  }

 private:
  size_t bucketOf(uint64_t hash) const { return (hash ^ (hash >> 29)) & (newest_.size() - 1); }
  int32_t first(uint64_t hash) const { return newest_.empty() ? -1 : newest_[bucketOf(hash)]; }
  // Chains run from the newest position of a bucket to older ones.
  void rehash(size_t buckets) {
    newest_.assign(buckets, -1);
    for (size_t p = 0; p < hashes_.size(); ++p) {
      int32_t& head = newest_[bucketOf(hashes_[p])];
      older_[p] = head;
      head = static_cast<int32_t>(p);
    }
  }
  std::vector<uint64_t> hashes_;  // by position
  std::vector<int32_t> older_;    // by position: the next older position in its bucket, or -1
  std::vector<int32_t> newest_;   // by bucket (a power of two): its newest position, or -1
};

template <size_t Size>
inline uint64_t KeyHash(const std::array<uint8_t, Size>& key) {
  return HashBytes(key.data(), key.size());
}
uint64_t BitmapHash(const TileRecord& bitmap, uint8_t pass);
