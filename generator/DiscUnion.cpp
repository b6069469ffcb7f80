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
    // One more for the distances beyond reach.
    halfWidth_.assign(r + 2, -1);
    int i = r;
    for (int d = 0; d <= r; ++d) {
      while (i > 0 && static_cast<int64_t>(i) * i + static_cast<int64_t>(d) * d > static_cast<int64_t>(r) * r)
        --i;
      halfWidth_[d] = i;
    }
  }
}

namespace {
// The points k < count whose coordinate base + v[k] lies in lo..hi, as [first, end): v runs one
// way, so they are one run.
std::pair<int, int> pointsWithin(const int32_t* v, int count, int base, int lo, int hi) {
  const int32_t* const end = v + count;
  auto index = [v](const int32_t* p) { return static_cast<int>(p - v); };
  if (v[count - 1] >= v[0])
    return {index(std::partition_point(v, end, [&](int32_t d) { return base + d < lo; })),
            index(std::partition_point(v, end, [&](int32_t d) { return base + d <= hi; }))};
  return {index(std::partition_point(v, end, [&](int32_t d) { return base + d > hi; })),
          index(std::partition_point(v, end, [&](int32_t d) { return base + d >= lo; }))};
}
}  // namespace

void DiscUnion::AddRay(int x, int y, const int32_t* dx, const int32_t* dy, const ptrdiff_t* steps, int count) {
  if (count <= 0) return;
  // Only the run of points inside the extended grid counts (all of them when both ends are in).
  int first = 0, end = count;
  if (!insideExtended(x + dx[0], y + dy[0]) || !insideExtended(x + dx[count - 1], y + dy[count - 1])) {
    const auto [xFirst, xEnd] = pointsWithin(dx, count, x + r_, 0, extW_ - 1);
    const auto [yFirst, yEnd] = pointsWithin(dy, count, y + r_, 0, extH_ - 1);
    first = std::max(xFirst, yFirst);
    end = std::min(xEnd, yEnd);
    if (first >= end) return;
  }
  uint8_t* const marks = marks_.data();
  const ptrdiff_t origin = static_cast<ptrdiff_t>(x + r_) * extH_ + (y + r_);
  for (int k = first; k < end; ++k) marks[origin + steps[k]] = 1;
  // The ends of the run hold its extremes.
  const int ex0 = x + dx[first] + r_, ex1 = x + dx[end - 1] + r_;
  const int ey0 = y + dy[first] + r_, ey1 = y + dy[end - 1] + r_;
  x0_ = std::min({x0_, ex0, ex1});
  x1_ = std::max({x1_, ex0, ex1});
  y0_ = std::min({y0_, ey0, ey1});
  y1_ = std::max({y1_, ey0, ey1});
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

namespace {
// out := the larger of in and the values s away on either side less s, over b = from .. to.
void spreadStep(const int16_t* __restrict in, int16_t* __restrict out, int from, int to, int s) {
  const auto step = static_cast<int16_t>(s);
  for (int b = from; b <= to; ++b) {
    const int16_t side = std::max(in[b - s], in[b + s]);
    out[b] = std::max(in[b], static_cast<int16_t>(side - step));
  }
}

// From this radius on, merging each centre row's span beats the doubling steps.
constexpr int MergeRadius = 256;
}  // namespace

const int16_t* DiscUnion::markCovered(const uint16_t* row, int jFirst, int jLast) {
  // Position q = j + r - jFirst: the disc of centre row j covers q - w .. q + w, w = half[row[j]]
  // (-1 out of reach). q is covered when some w[q'] - |q - q'| >= 0; doubling steps of the
  // shift spread that largest value over the r positions on either side. The buffers hold r
  // positions of -1 beyond each end, for the shifted reads.
  const int r = r_, positions = jLast - jFirst + 2 * r + 1;
  const size_t size = static_cast<size_t>(positions) + 2 * r;
  if (spread_.size() < size) {
    spread_.resize(size);
    spreadNext_.resize(size);
  }
  int16_t* in = spread_.data();
  int16_t* out = spreadNext_.data();
  const int* const half = halfWidth_.data();
  std::fill(in, in + 2 * r, -1);
  for (int j = jFirst; j <= jLast; ++j) in[j - jFirst + 2 * r] = static_cast<int16_t>(half[row[j]]);
  std::fill(in + (jLast - jFirst) + 2 * r + 1, in + size, -1);
  std::fill(out, out + r, -1);
  std::fill(out + r + positions, out + size, -1);
  for (int s = 1; s <= r; s *= 2) {
    spreadStep(in, out, r, r + positions - 1, s);
    std::swap(in, out);
  }
  return in + r;
}

void DiscUnion::paintSpread(uint8_t* column, const uint16_t* row, int jFirst, int jLast, uint8_t mode) {
  // Position 0 is cell y = y0_ - 2r + jFirst of the column.
  const int16_t* const spread = markCovered(row, jFirst, jLast);
  const int y = y0_ - 2 * r_ + jFirst;
  const int from = std::max(0, -y), to = std::min(jLast - jFirst + 2 * r_, m_ - y);
  if (from <= to) paintCovered(column + (y + from), spread + from, to - from + 1, mode);
}

void DiscUnion::paintMerged(uint8_t* column, const uint16_t* row, int jFirst, int jLast, uint8_t mode) {
  // reach_[y] is -1, or the end of the longest span that starts at y (never before y); every
  // entry set here lies in the range paintSpans empties again.
  const int r = r_, m = m_, first = y0_ - r;
  if (reach_.size() != static_cast<size_t>(m) + 1) reach_.assign(static_cast<size_t>(m) + 1, -1);
  int* const reach = reach_.data();
  const int* const half = halfWidth_.data();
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
  paintSpans(column, std::max(0, y0_ + jFirst - 2 * r), std::min({m, y1_, y0_ + jLast}), mode);
}

void DiscUnion::paintSpans(uint8_t* column, int from, int to, uint8_t mode) {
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

void DiscUnion::paintCovered(uint8_t* cells, const int16_t* spread, int count, uint8_t mode) {
  if (mode == 0) {
    for (int k = 0; k < count; ++k) cells[k] = spread[k] >= 0 && cells[k] == 1 ? 0 : cells[k];
  } else {
    for (int k = 0; k < count; ++k) cells[k] = spread[k] >= 0 ? 1 : cells[k];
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
      // Each centre row covers a span of this x; the cells of the grid in their union change.
      uint8_t* const column = grid + static_cast<size_t>(X - r) * (m_ + 1);
      if (r < MergeRadius)
        paintSpread(column, row, jFirst, jLast, mode);
      else
        paintMerged(column, row, jFirst, jLast, mode);
    }
  }
  for (int x = x0_; x <= x1_; ++x)
    std::memset(&marks_[static_cast<size_t>(x) * extH_ + y0_], 0, y1_ - y0_ + 1);
  forgetBounds();
}
