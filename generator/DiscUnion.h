// The union of many equal discs on the layout grid, computed from the distance of every cell
// to the nearest disc centre instead of by stamping each disc: the cost follows the area the
// discs cover, not their number times the disc area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DiscUnion {
 public:
  // Starts a new set of centres for a grid with x = 0..n, y = 0..m and discs of radius r.
  void Begin(int n, int m, int r);
  // A disc centre; centres too far outside the grid to reach it are dropped.
  void Add(int x, int y) {
    if (!insideExtended(x, y)) return;
    const int ex = x + r_, ey = y + r_;
    marks_[static_cast<size_t>(ex) * extH_ + ey] = 1;
    if (ex < x0_) x0_ = ex;
    if (ex > x1_) x1_ = ex;
    if (ey < y0_) y0_ = ey;
    if (ey > y1_) y1_ = ey;
  }
  // Centres (x + dx[k], y + dy[k]) for k < count, where dx and dy each run one way (the points
  // of a ray from its start outwards); steps[k] is dx[k] * Stride() + dy[k].
  void AddRay(int x, int y, const int32_t* dx, const int32_t* dy, const ptrdiff_t* steps, int count);
  // Cells per x of the marks, for the steps of AddRay.
  long Stride() const { return extH_; }
  bool Empty() const { return x0_ > x1_; }
  // Applies a stamp of the mode to every cell covered by a disc: land turns water (1) into
  // land (0), water makes the cell water. grid is indexed [x][y] with m + 1 cells per x.
  void Apply(uint8_t* grid, uint8_t mode);

 private:
  bool insideExtended(int x, int y) const {
    return x + r_ >= 0 && y + r_ >= 0 && x + r_ < extW_ && y + r_ < extH_;
  }
  void forgetBounds();
  // For the positions 0 .. jLast - jFirst + 2r of one x (cells y0_ - 2r + jFirst on), a value
  // >= 0 where a disc of the centre rows jFirst .. jLast covers the cell, given each centre
  // row's distance along x (row[j], capped at r + 1).
  const int16_t* markCovered(const uint16_t* row, int jFirst, int jLast);
  // Stamps the cells of one x (its column of the grid) that the discs of the centre rows
  // jFirst .. jLast cover, given each centre row's distance along x (row, capped at r + 1):
  // by spreading the spans' reach in a few vector steps, or for large radii by merging them.
  void paintSpread(uint8_t* column, const uint16_t* row, int jFirst, int jLast, uint8_t mode);
  void paintMerged(uint8_t* column, const uint16_t* row, int jFirst, int jLast, uint8_t mode);
  // Paints the merged spans of reach_ over y = from .. to of column and empties reach_ there.
  void paintSpans(uint8_t* column, int from, int to, uint8_t mode);
  // Stamps count cells where their spread values say they are covered.
  static void paintCovered(uint8_t* cells, const int16_t* spread, int count, uint8_t mode);
  int n_ = 0, m_ = 0, r_ = 0;
  int extW_ = 0, extH_ = 0;  // extended by r on every side
  int x0_ = 1 << 30, x1_ = -1, y0_ = 1 << 30, y1_ = -1;
  std::vector<uint8_t> marks_;
  std::vector<uint16_t> down_;
  std::vector<uint16_t> up_;
  std::vector<int> halfWidth_;  // [d]: half the span of a disc at distance d along x; -1 at r + 1
  std::vector<int16_t> spread_, spreadNext_;
  std::vector<int> reach_;
};
