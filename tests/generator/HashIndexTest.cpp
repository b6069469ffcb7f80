// The compile's hash index answers what a scan of the list in order would, as the list grows
// past several rehashes, holds colliding hashes, shrinks or is refilled.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "generator/HashIndex.h"

namespace {
struct Indexed {
  std::vector<int> values;
  HashIndex index;
  // Few distinct hashes, so that chains hold unequal entries of one hash.
  static uint64_t hashOf(int value) { return static_cast<uint64_t>(value % 7) * 0x9E3779B97F4A7C15u; }
  void sync() {
    index.Sync(values.size(), [this](size_t i) { return hashOf(values[i]); });
  }
  int32_t lowest(int value) const {
    return index.Lowest(hashOf(value), [&](int32_t k) { return values[k] == value; });
  }
  int32_t highest(int value) const {
    return index.Highest(hashOf(value), [&](int32_t k) { return values[k] == value; });
  }
  void expectLikeAScan(const char* stage) const {
    for (int value = -1; value < 60; ++value) {
      int32_t first = -1, last = -1;
      for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) {
          if (first < 0) first = static_cast<int32_t>(i);
          last = static_cast<int32_t>(i);
        }
      EXPECT_EQ(lowest(value), first) << stage << " value " << value;
      EXPECT_EQ(highest(value), last) << stage << " value " << value;
    }
  }
};
}  // namespace

TEST(HashIndex, AnswersLikeAScanInOrder) {
  Indexed list;
  list.sync();
  list.expectLikeAScan("empty");
  for (int i = 0; i < 1000; ++i) {
    list.values.push_back((i * 37) % 53);
    if (i % 97 == 0) list.sync();  // entries taken in a few at a time and many at once
  }
  list.sync();
  list.expectLikeAScan("grown");
  list.values.resize(300);
  list.sync();
  list.expectLikeAScan("shrunk");
  list.values.clear();
  list.sync();
  for (int i = 0; i < 300; ++i) list.values.push_back(59 - i % 11);  // same size, other entries
  list.sync();
  list.expectLikeAScan("refilled");
}
