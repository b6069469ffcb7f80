#include "DiscUnion.h"

#include <algorithm>
#include <cstring>
#include <limits>

void DiscUnion::forgetBounds() {
  // Empty: the first centre sets every bound.
  x0_ = y0_ = std::numeric_limits<int>::max();
  x1_ = y1_ = -1;
}

void DiscUnion::Begin(int n, int m, int r) {
  if (!Empty()) {
    for (int x = x0_; x <= x1_; ++x)
      std::memset(&marks_[static_cast<size_t>(x) * extH_ + y0_], 0, y1_ - y0_ + 1);
  }
  forgetBounds();
  const int w = n + 1 + 2 * r, h = m + 1 + 2 * r;
  if (w != extW_ || h != extH_) {
    extW_ = w;
    extH_ = h;
    marks_.assign(static_cast<size_t>(w) * h, 0);
  }
  n_ = n;
  m_ = m;
  if (r != r_ || halfWidth_.empty()) {
    r_ = r;
    halfWidth_.assign(r + 1, 0);
    int i = r;
    for (int d = 0; d <= r; ++d) {
      while (i > 0 && static_cast<int64_t>(i) * i + static_cast<int64_t>(d) * d > static_cast<int64_t>(r) * r)
        --i;
      halfWidth_[d] = i;
    }
  }
  reach_.assign(m + 1, -1);
}

void DiscUnion::AddRay(int x, int y, const int32_t* dx, const int32_t* dy, const ptrdiff_t* steps, int count) {
  if (count <= 0) return;
  // Both ends inside the extended grid: so is every point between them.
  const int ex0 = x + dx[0] + r_, ex1 = x + dx[count - 1] + r_;
  const int ey0 = y + dy[0] + r_, ey1 = y + dy[count - 1] + r_;
  const int exLo = std::min(ex0, ex1), exHi = std::max(ex0, ex1);
  const int eyLo = std::min(ey0, ey1), eyHi = std::max(ey0, ey1);
  if (exLo < 0 || eyLo < 0 || exHi >= extW_ || eyHi >= extH_) {
    for (int k = 0; k < count; ++k) Add(x + dx[k], y + dy[k]);
    return;
  }
  uint8_t* const marks = marks_.data();
  const ptrdiff_t origin = static_cast<ptrdiff_t>(x + r_) * extH_ + (y + r_);
  for (int k = 0; k < count; ++k) marks[origin + steps[k]] = 1;
  x0_ = std::min(x0_, exLo);
  x1_ = std::max(x1_, exHi);
  y0_ = std::min(y0_, eyLo);
  y1_ = std::max(y1_, eyHi);
}

namespace {

// The distance along x one step on from the one before: 0 on a centre, else one more, capped.
// Plain loops over restricted pointers, so that the compiler makes them vector code.
void stepDistances(const uint8_t* __restrict mark, const uint16_t* before, uint16_t* after, int h, uint16_t cap) {
  for (int j = 0; j < h; ++j) {
    uint16_t next = static_cast<uint16_t>(before[j] + 1);
    next = next > cap ? cap : next;
    after[j] = mark[j] ? 0 : next;
  }
}

// row := the nearer of row and up; whether any is within r.
bool nearestWithin(const uint16_t* __restrict up, uint16_t* __restrict row, int h, uint16_t r) {
  uint8_t any = 0;
  for (int j = 0; j < h; ++j) {
    const uint16_t d = row[j] < up[j] ? row[j] : up[j];
    row[j] = d;
    any |= d <= r;
  }
  return any != 0;
}

}  // namespace

void DiscUnion::paintSpans(uint8_t* column, int from, int to, uint8_t mode) {
  // reach_[y] is -1, or the end of the longest span that starts at y (never before y).
  for (int y = from; y <= to;) {
    int end = reach_[y];
    reach_[y] = -1;
    if (end < y) {
      ++y;
      continue;
    }
    // One covered run: the spans that start inside it may carry it further.
    for (int k = y + 1; k <= end && k <= to; ++k) {
      end = std::max(end, reach_[k]);
      reach_[k] = -1;
    }
    end = std::min(end, to);
    if (mode == 0) {
      for (int k = y; k <= end; ++k) column[k] = column[k] == 1 ? 0 : column[k];
    } else {
      std::memset(column + y, 1, static_cast<size_t>(end - y + 1));
    }
    y = end + 1;
  }
}

void DiscUnion::Apply(uint8_t* grid, uint8_t mode) {
  if (Empty()) return;
  const int r = r_;
  const uint16_t cap = static_cast<uint16_t>(r + 1);
  // Output rows in extended x, and the range the distance passes must cover.
  const int outLo = std::max(r, x0_ - r), outHi = std::min(n_ + r, x1_ + r);
  if (outLo <= outHi) {
    const int passLo = std::min(x0_, outLo), passHi = std::max(x1_, outHi);
    const int h = y1_ - y0_ + 1;
    const int rows = passHi - passLo + 1;
    down_.resize(static_cast<size_t>(rows) * h);
    up_.assign(h, cap);
    // Distance along x to the nearest centre at or before each cell, capped at r + 1.
    for (int X = passLo; X <= passHi; ++X) {
      const uint8_t* mark = &marks_[static_cast<size_t>(X) * extH_ + y0_];
      uint16_t* row = &down_[static_cast<size_t>(X - passLo) * h];
      if (X == passLo) {
        for (int j = 0; j < h; ++j) row[j] = mark[j] ? 0 : cap;
      } else {
        stepDistances(mark, row - h, row, h, cap);
      }
    }
    const int yLo = std::max(0, y0_ - 2 * r), yHi = std::min(m_, y1_);
    for (int X = passHi; X >= passLo; --X) {
      const uint8_t* mark = &marks_[static_cast<size_t>(X) * extH_ + y0_];
      uint16_t* row = &down_[static_cast<size_t>(X - passLo) * h];
      stepDistances(mark, up_.data(), up_.data(), h, cap);
      const bool any = nearestWithin(up_.data(), row, h, static_cast<uint16_t>(r));
      if (!any || X < outLo || X > outHi) continue;
      // Only the centre rows within reach of this x count, and only the cells their spans can reach.
      int jFirst = 0, jLast = h - 1;
      while (row[jFirst] > r) ++jFirst;
      while (row[jLast] > r) --jLast;
      // Each centre row contributes the span its disc covers in this x; merge the spans.
      int* const reach = reach_.data();
      const int* const half = halfWidth_.data();
      const int m = m_, first = y0_ - r;
      for (int j = jFirst; j <= jLast; ++j) {
        const uint16_t d = row[j];
        if (d > r) continue;
        const int y = first + j, w = half[d];
        const int hi = y + w;
        int lo = y - w;
        if (hi < 0 || lo > m) continue;
        lo = lo < 0 ? 0 : lo;
        reach[lo] = std::max(reach[lo], hi);
      }
      paintSpans(grid + static_cast<size_t>(X - r) * (m_ + 1), std::max(yLo, y0_ + jFirst - 2 * r),
                 std::min(yHi, y0_ + jLast), mode);
    }
  }
  for (int x = x0_; x <= x1_; ++x)
    std::memset(&marks_[static_cast<size_t>(x) * extH_ + y0_], 0, y1_ - y0_ + 1);
  forgetBounds();
}
