// Prepare (the random geometry of every mode) and BuildLayout (the mode steps).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "DiscUnion.h"
#include "MapGenerator.h"
#include "SavefileReader.h"
#include "common/RandomSources.h"
#include "platform/Files.h"
#include "platform/Host.h"

namespace {
// Should lo ever exceed hi, the outer max wins and the result is lo, so the call is defined for
// any pair of bounds.
int clampInt(int v, int lo, int hi) {
  return std::max(lo, std::min(v, hi));
}
// The last index a count position may use, given the prepared list (size - 1 at most).
int countWithin(int position, size_t size) {
  // The size becomes an int before 1 is taken off, so an empty list gives -1 and the callers'
  // loops, which run while k <= count, do nothing. Position 20 in a list of 11 entries gives 10.
  return std::min(position, static_cast<int>(size) - 1);
}
}  // namespace

// Draws the geometry for the sliders' maximums, not their positions, so BuildLayout can later be
// run for any position or scale and merely use a longer or shorter part of the same lists. The
// sizes and maximums have to be stored before the prepare calls, which read them from the members.
LayoutBuildResult MapGenerator::Prepare(const GeneratorSettings& given, RandomSources& random, Host& host,
                                         std::optional<int> seedIndex) {
  const GeneratorSettings settings = SanitizedSettings(given);
  RatioTable& table = random.Table;
  // A seed index that is absent or outside SeedIndexLow..SeedIndexHigh is replaced by a new one
  // without an error.
  if (seedIndex && *seedIndex >= SeedIndexLow && *seedIndex <= SeedIndexHigh)
    SeedIndex = *seedIndex;
  else
    SeedIndex = NewSeedIndex(random, host);
  StripesMax = settings.StripesCount.Maximum;
  StripeLengthMax = settings.StripeLength.Maximum;
  StripeLength = settings.StripeLength.Position;
  MapWidth = static_cast<uint16_t>(settings.MapWidth);
  MapHeight = static_cast<uint16_t>(settings.MapHeight);
  LayoutWidth = static_cast<uint16_t>(MapWidth + 2);
  LayoutHeight = static_cast<uint16_t>(MapHeight + 2);

  prepareStripes(table);
  prepareCross(table, settings.CrossSize.Maximum);
  // The index is set to the seed once for both lists: the lakes go on drawing where the lake
  // islands stopped, so another LakeIslandsMax also changes the lakes. The islands list below
  // starts from the seed again and does not depend on either.
  table.RatioIndex = SeedIndex;
  LakeIslandsMax = settings.LakeIslandsCount.Maximum;
  LakesMax = settings.LakesCount.Maximum;
  prepareIslands(table, LakeIslands, LakeIslandsMax + 1);
  prepareIslands(table, Lakes, LakesMax + 1);
  table.RatioIndex = SeedIndex;
  IslandsMax = settings.IslandsCount.Maximum;
  prepareIslands(table, Islands, IslandsMax + 1);
  prepareBalls(table, settings.BallsCount.Maximum);
  return BuildLayout(1, settings, table, host);
}

// Makes each stripe a random walk with StripeLengthMax + 1 points. The order of the draws is part
// of the result: adding, dropping or swapping a TableRandom call, even y before x, changes the
// stripes that a given seed stands for.
void MapGenerator::prepareStripes(RatioTable& table) {
  table.RatioIndex = SeedIndex;
  Stripes.assign(StripesMax + 1, Stripe{});
  auto drawStart = [&] {
    Point p;
    p.y = table.TableRandom(LayoutHeight + 1);
    p.x = table.TableRandom(LayoutWidth + 1);
    return p;
  };
  Point start = drawStart();
  int burst = 0;
  for (Stripe& stripe : Stripes) {
    // Stripes share a start point in bunches. The first bunch is stripes 0 to 9; since the counter
    // goes back to 0 and not 1, the later ones hold eleven: 10 to 20, 21 to 31 and so on.
    if (++burst > 10) {
      burst = 0;
      start = drawStart();
    }
    stripe.x = start.x;
    stripe.y = start.y;
    stripe.points.assign(StripeLengthMax + 1, StripePoint{});
    StripePoint& first = stripe.points[0];
    first.y = start.y + table.TableRandom(5) - 3;
    first.x = start.x + table.TableRandom(5) - 3;
    int dx = table.TableRandom(7) - 3;
    int dy = table.TableRandom(7) - 3;
    for (int i = 1; i <= StripeLengthMax; ++i) {
      // The step itself drifts a little from point to point instead of being drawn anew, which
      // makes the stripe bend gradually. The clamp keeps neighbouring points at most 5 cells apart
      // on each axis.
      dx = clampInt(dx + table.TableRandom(3) - 1, -5, 5);
      dy = clampInt(dy + table.TableRandom(3) - 1, -5, 5);
      StripePoint& point = stripe.points[i];
      point.x = stripe.points[i - 1].x + dx;
      point.y = stripe.points[i - 1].y + dy;
      Point jitter;
      jitter.x = point.x + table.TableRandom(7) - 3;
      jitter.y = point.y + table.TableRandom(7) - 3;
      // Points from index 1 on get one jitter entry; point 0 keeps an empty list, and stripesStep
      // therefore puts no radius 6 disc there.
      point.jitter.assign(1, jitter);
    }
  }
}

// The radius walk shared by every island list: rho carries over from one island to the next.
static void walkRadii(RatioTable& table, Island& island, int& rho) {
  // One radius per degree, each close to the one before, gives a ragged but connected outline. The
  // limits 10 and 100 also keep the value within the uint8_t it is stored in.
  for (int a = 0; a < IslandDegrees; ++a) {
    rho = clampInt(rho + table.TableRandom(5) - 2, 10, 100);
    island.radii[a] = static_cast<uint8_t>(rho);
  }
}

// Indices 0 to 3 are the corner islands, and those from 4 on form the arms in groups of four:
// left, up, right, down. The four extra entries and one spare make the count CrossSize + 5.
void MapGenerator::prepareCross(RatioTable& table, int crossMax) {
  table.RatioIndex = SeedIndex;
  CrossSize = crossMax;
  const int count = CrossSize + 5;
  CrossIslands.assign(count, Island{});
  const int gw = LayoutWidth, gh = LayoutHeight;
  auto place = [&](int k, int x, int y) {
    CrossIslands[k].x = x;
    CrossIslands[k].y = y;
  };
  place(0, gw / 5, gh / 5);
  place(1, gw - gw / 5, gh / 5);
  place(2, gw / 5, gh - gh / 5);
  place(3, gw - gw / 5, gh - gh / 5);
  // Group r lies r fourteenths of the layout's size away from the centre, so group 0 puts all four
  // islands on the centre itself. The k < count checks are needed because the last group may be
  // cut short: with CrossSize 50 there are 55 entries, and group 12 fills 52 to 54 only.
  for (int r = 0; r <= CrossSize / 4; ++r) {
    const int k = 4 * r + 4;
    if (k < count) place(k, gw / 2 - (gw / 14) * r, gh / 2);
    if (k + 1 < count) place(k + 1, gw / 2, gh / 2 - (gh / 14) * r);
    if (k + 2 < count) place(k + 2, (gw / 14) * r + gw / 2, gh / 2);
    if (k + 3 < count) place(k + 3, gw / 2, (gh / 14) * r + gh / 2);
  }
  int rho = 70;
  for (Island& island : CrossIslands) walkRadii(table, island, rho);
}

// Does not set RatioIndex itself; the caller decides whether the list starts at the seed or
// continues an earlier run. A count of zero or less gives an empty list.
void MapGenerator::prepareIslands(RatioTable& table, std::vector<Island>& list, int count) {
  list.assign(std::max(count, 0), Island{});
  int rho = 100;
  for (Island& island : list) {
    island.y = table.TableRandom(LayoutHeight + 1);
    island.x = table.TableRandom(LayoutWidth + 1);
    walkRadii(table, island, rho);
  }
}

// The places of the balls do not depend on the seed: a spiral search packs them around the centre,
// and only the shuffle at the end uses the table.
void MapGenerator::prepareBalls(RatioTable& table, int ballsMax) {
  table.RatioIndex = SeedIndex;
  BallsMax = ballsMax;
  Balls.assign(BallsMax + 1, Point{});
  BallsCount = 1;
  int ring = 2;
  float theta = 0;
  const double pi = std::numbers::pi;
  do {
    // The angle moves on by 5 degrees and is rounded to float each time. Candidates are truncated
    // to whole cells, so keeping theta in double could shift some of them and alter the packing.
    theta = static_cast<float>(static_cast<double>(theta) + pi / 36);
    if (static_cast<double>(theta) > 2 * pi) {
      theta = static_cast<float>(static_cast<double>(theta) - 2 * pi);
      ring += 2;
    }
    const Point candidate =
        MakePoint(static_cast<int32_t>(std::trunc(std::sin(static_cast<double>(theta)) * ring)),
                  static_cast<int32_t>(std::trunc(std::cos(static_cast<double>(theta)) * ring)));
    bool free = true;
    for (int k = 0; k < BallsCount && free; ++k) {
      const int64_t dx = candidate.x - Balls[k].x, dy = candidate.y - Balls[k].y;
      // Accepted centres are at least 10 units apart (10 squared is 100). billiardsStep multiplies
      // by radius / 5, which turns 10 units into two radii, so neighbouring balls touch without
      // overlapping.
      free = dx * dx + dy * dy >= 100;
    }
    if (free && BallsCount < static_cast<int>(Balls.size())) Balls[BallsCount++] = candidate;
  } while (BallsCount < BallsMax);
  // Shuffles which places a low ball count will use. Index 0, the centre ball, is left out and so
  // stays first.
  for (int i = 1; i <= BallsMax; ++i) {
    const int j = table.TableRandom(BallsMax) + 1;
    std::swap(Balls[i], Balls[j]);
  }
}

// Rebuilds the grid from the prepared lists without changing their geometry, so Prepare has to run
// first. The order of the steps matters: the mode draws, the beach is roughened, and painting,
// mirror, quality and negative then work on what is already there.
LayoutBuildResult MapGenerator::BuildLayout(int scale, const GeneratorSettings& given, RatioTable& table,
                                             Host& host) {
  const GeneratorSettings settings = SanitizedSettings(given);
  LayoutBuildResult result;
  SavefileName.clear();
  SavefileBlocked.clear();
  GridScale = static_cast<uint8_t>(clampInt(scale <= 0 ? 1 : scale, 1, 16));
  NonFlatBeach = settings.NonFlatBeach;
  HighQuality = settings.Quality == BeachQuality::High;
  LowQuality = settings.Quality == BeachQuality::Low;
  VeryLowQuality = settings.Quality == BeachQuality::VeryLow;
  ColouredPreview = settings.ColouredPreview;
  StripesCount = settings.StripesCount.Position;
  StripeLength = settings.StripeLength.Position;
  PreviewPicture.reset();
  // Coordinates run from 0 to GridN() and GridM() inclusive, hence the + 1 on both sides. Starting
  // from water also means that a mode without a step, such as Empty, yields a map of water.
  LayoutGrid.assign(static_cast<size_t>(GridN() + 1) * (GridM() + 1), CodeWater);
  const int seed = SeedIndex >= 1 && SeedIndex <= RatioTableLast ? SeedIndex : 1;
  table.RatioIndex = seed;

  const GeneratorMode mode = settings.Mode;
  if (mode == GeneratorMode::Savefile) result.SavefileRejected = savefileStep(settings, host);
  if (mode == GeneratorMode::Cross) crossStep(settings);
  // swampStep is the only mode step given the table, and it switches roughening off, so
  // roughenBeach starts from the seed whenever it runs. That keeps repeated builds with the same
  // settings alike.
  table.RatioIndex = seed;
  if (mode == GeneratorMode::Spiral) spiralStep(settings);
  if (mode == GeneratorMode::Swamp) swampStep(settings, table);
  if (mode == GeneratorMode::Chess) chessStep(settings);
  if (mode == GeneratorMode::Lakes) lakesStep(settings);
  if (mode == GeneratorMode::Islands) islandsStep(settings);
  if (mode == GeneratorMode::Billiards) billiardsStep(settings);
  if (mode == GeneratorMode::Stripes) stripesStep(settings);

  // Tests the member and not settings.NonFlatBeach, because the swamp and billiards steps clear
  // the member.
  if (NonFlatBeach) roughenBeach(table);
  // Painting done here is mirrored along with the rest; painting done after the mirror call stays
  // where it was drawn.
  if (settings.ManualPaint && settings.PaintBeforeMirror) manualPaint();
  const MirrorEffect effect = settings.Mirror;
  const bool diagonal = effect == MirrorEffect::LUpRDown || effect == MirrorEffect::LDownRUp ||
                        effect == MirrorEffect::LeftUpToAll || effect == MirrorEffect::RightUpToAll;
  // A diagonal mirror swaps the axes, so a 112 by 96 map cannot take it. The early return keeps
  // the grid built so far but skips later painting, quality and negative; MirrorSwitchedOff tells
  // the caller.
  if (diagonal && MapWidth != MapHeight) {
    host.Say("Диагональная симметрия актуальна только для квадратных карт",
             "Diagonal mirror can be used only on square maps");
    result.MirrorSwitchedOff = true;
    return result;
  }
  mirror(effect);
  if (settings.ManualPaint && !settings.PaintBeforeMirror) manualPaint();
  if (GridScale > 1) {
    if (LowQuality) lowerQuality(4);
    if (VeryLowQuality) lowerQuality(8);
  }
  if (settings.Negative) negative();
  return result;
}

// Returns true only when a file was found but could not be read or decoded. False covers success
// as well as an empty path or a missing file.
bool MapGenerator::savefileStep(const GeneratorSettings& settings, Host& host) {
  if (settings.SavefilePath.empty()) return false;
  const std::string path = ResolveCaseInsensitive(settings.SavefilePath);
  Message error;
  if (!FileExists(path)) return false;  // a missing file leaves the layout all water
  const auto bytes = ReadWholeFile(path, SavefileLargestSize, &error);
  if (!bytes) {
    host.Say(Message("Файл отгрузки \"", "Savefile \"") +
             Message::Verbatim(ShortForMessage(settings.SavefilePath) + "\": ") + error +
             Message::Verbatim("."));
    return true;
  }
  auto cells = ReadSavefileCells(*bytes, settings.SavefilePath, &error);
  if (!cells) {
    // A file that cannot be decoded is reported once per path, as the layout may be rebuilt many
    // times with the same setting. A successful load clears the remembered path, so a later
    // failure is reported again.
    if (SavefileReported != path) host.Say(error);
    SavefileReported = path;
    return true;
  }
  SavefileReported.clear();
  SavefileName = settings.SavefilePath;
  SavefileBlocked = std::move(cells->Blocked);
  const std::vector<uint8_t>& codes = cells->Codes;
  const int s = GridScale, n = GridN(), m = GridM();
  for (int a = 0; a < SavefileSide; ++a)
    for (int b = 0; b < SavefileSide; ++b) {
      const uint8_t code = codes[a * SavefileSide + b];
      // Cells are moved in by one scaled cell, which leaves a border. Each block is written s + 2
      // cells wide and spills into its neighbours, but the later blocks overwrite the spill, so
      // both loops must run upwards. What remains past the last row and column fills the far
      // border, as far as the grid reaches.
      const int x0 = s * (b + 1), y0 = s * (a + 1);
      for (int x = x0; x <= std::min(x0 + s + 1, n); ++x)
        for (int y = y0; y <= std::min(y0 + s + 1, m); ++y) Cell(x, y) = code;
    }
  return false;
}

void MapGenerator::crossStep(const GeneratorSettings& settings) {
  const int s = GridScale;
  MakeBrush(s);
  CrossWidth = static_cast<uint16_t>(settings.CrossWidth.Position);
  // The bound comes from the list's size because this line overwrites CrossSize, which held the
  // prepared maximum. With nothing prepared it becomes -5 and the loop below does not run.
  CrossSize = std::min(settings.CrossSize.Position, static_cast<int>(CrossIslands.size()) - 5);
  // Every stamp of the mode is a land stamp of radius s: one union holds them all.
  discs_->Begin(GridN(), GridM(), s);
  for (int k = 4; k <= CrossSize + 3; ++k) addIslandPoints(CrossIslands[k], CrossWidth, *discs_);
  CornerIslandSize = static_cast<uint16_t>(settings.CornerIslandSize.Position);
  if (CrossIslands.size() >= 4)
    for (int k = 0; k <= 3; ++k) addIslandPoints(CrossIslands[k], CornerIslandSize, *discs_);
  discs_->Apply(LayoutGrid.data(), ModeLand);
}

// Draws four squares, each a tenth of the grid in from its corner. With n = 100, scale 1 and size
// 10 they cover columns 10 to 20 and 80 to 90. Cells outside the grid are dropped, so a large size
// is simply cut off.
void MapGenerator::startSquares(int size) {
  const int s = GridScale, n = GridN(), m = GridM();
  const int x0 = n / 10, y0 = m / 10;
  auto land = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x <= n && y <= m) Cell(x, y) = CodeLand;
  };
  for (int i = 0; i <= size * s; ++i)
    for (int j = 0; j <= size * s; ++j) {
      land(x0 + i, y0 + j);
      land(n - i - x0, m - j - y0);
      land(x0 + i, m - j - y0);
      land(n - i - x0, y0 + j);
    }
}

// Places one point per degree while the radius grows by SpiralStep / 200. At scale 1 a step of 50
// adds 0.25 per degree, or 90 cells per turn. The loop ends once rho passes half the grid's width,
// so the step must be above zero.
void MapGenerator::spiralStep(const GeneratorSettings& settings) {
  const int s = GridScale;
  SpiralWidth = settings.SpiralWidth.Position * s;
  SpiralStep = settings.SpiralStep.Position * s;
  MakeBrush(SpiralWidth);
  int angle = settings.SpiralRotate.Position;
  float rho = 0;
  const int c = GridN() / 2;
  std::vector<Point> points;
  do {
    if (++angle > 360) angle -= 360;
    rho = static_cast<float>(static_cast<double>(rho) + SpiralStep / 200.0);
    const float theta = static_cast<float>(angle * std::numbers::pi / 180.0);
    points.push_back(
        MakePoint(static_cast<int32_t>(std::trunc(std::sin(static_cast<double>(theta)) * rho)) + c,
                  static_cast<int32_t>(std::trunc(std::cos(static_cast<double>(theta)) * rho)) + c));
  } while (!(static_cast<double>(rho) > c));
  StampAll(points, SpiralWidth, ModeLand);
  CornerSquare = settings.SpiralCorner.Position;
  startSquares(CornerSquare);
}

void MapGenerator::swampStep(const GeneratorSettings& settings, RatioTable& table) {
  SwampSetting = settings.SwampWater.Position;
  const int n = GridN(), m = GridM();
  if (n < 1 || m < 1) return;  // nothing prepared yet
  for (int a = 0; a <= (n - 1) / 2; ++a)
    for (int b = 0; b <= (m - 1) / 2; ++b) {
      // One draw decides a block of 2 by 2 grid cells, whatever the scale. With the water setting
      // at 5, a draw below 5 gives water, 5 itself coast and anything higher land.
      const int r = table.TableRandom(10);
      const uint8_t code = SwampSetting > r ? CodeWater : SwampSetting < r ? CodeLand : CodeCoast;
      for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) Cell(2 * a + i, 2 * b + j) = code;
    }
  // SwampSetting now takes the start size, so the water loop has to be finished by here. The
  // squares come last to lay solid land over the swamp.
  SwampSetting = settings.SwampStartSize.Position;
  startSquares(SwampSetting);
  NonFlatBeach = false;
}

void MapGenerator::chessStep(const GeneratorSettings& settings) {
  const int s = GridScale, n = GridN(), m = GridM();
  ChessCell = settings.ChessCell.Position;
  const int l = ChessCell * s;
  const int nx = static_cast<int>(std::trunc(static_cast<double>(n) / ChessCell)) / 2;
  const int ny = static_cast<int>(std::trunc(static_cast<double>(m) / ChessCell)) / 2;
  const int cx = n / 2, cy = m / 2;
  // Every other square: those (a, b) with an even a + b, then those with an odd one, each with
  // its mirror through the centre (cx, cy).
  for (int parity = 0; parity < 2; ++parity)
    for (int a = 0; a <= nx; ++a)
      for (int b = 0; b <= ny; ++b) {
        if ((a + b) % 2 != parity) continue;
        // left and above are the low corners of the mirrored squares: with cx = 57 and l = 30, a =
        // 0 gives right 57 and left 27. These two touch at the centre line, so the sides swap with
        // the parity to keep the squares alternating across it.
        const int right = cx + l * a, left = cx - l - l * a, below = cy + l * b, above = cy - l - l * b;
        FillSquare(MakePoint(parity ? left : right, below), l, ModeLand);
        FillSquare(MakePoint(parity ? right : left, above), l, ModeLand);
      }
}

// count is the last index and not a number of islands: 10 stamps eleven, and -1 stamps none. The
// list must hold count + 1 entries, which callers ensure through countWithin.
void MapGenerator::stampIslands(const std::vector<Island>& list, int count, int32_t size, uint8_t mode) {
  discs_->Begin(GridN(), GridM(), GridScale);
  for (int k = 0; k <= count; ++k) addIslandPoints(list[k], size, *discs_);
  discs_->Apply(LayoutGrid.data(), mode);
}

void MapGenerator::lakesStep(const GeneratorSettings& settings) {
  MakeBrush(GridScale);
  LakeIslandSize = static_cast<uint16_t>(settings.LakeIslandSize.Position);
  LakeIslandsCount = countWithin(settings.LakeIslandsCount.Position, LakeIslands.size());
  stampIslands(LakeIslands, LakeIslandsCount, LakeIslandSize, ModeLand);
  LakeSize = static_cast<uint16_t>(settings.LakeSize.Position);
  LakesCount = countWithin(settings.LakesCount.Position, Lakes.size());
  // The water goes on after the land, so lakes cut into the islands. The two need separate unions,
  // since each is applied with a single mode.
  stampIslands(Lakes, LakesCount, LakeSize, ModeWater);
}

void MapGenerator::islandsStep(const GeneratorSettings& settings) {
  MakeBrush(GridScale);
  IslandSize = static_cast<uint16_t>(settings.IslandSize.Position);
  IslandsCount = countWithin(settings.IslandsCount.Position, Islands.size());
  stampIslands(Islands, IslandsCount, IslandSize, ModeLand);
}

void MapGenerator::billiardsStep(const GeneratorSettings& settings) {
  NonFlatBeach = false;
  const int s = GridScale, n = GridN(), m = GridM();
  const int r = settings.BallsSize.Position * s;
  BallRadius = static_cast<uint16_t>(r);
  BallsCount = countWithin(settings.BallsCount.Position, Balls.size());
  MakeBrush(r);
  for (int k = 0; k <= BallsCount; ++k) {
    // The stored units become cells here: with radius 15, a ball at x = 10 lands 30 cells from the
    // centre.
    const int cx = Balls[k].x * BallRadius / 5 + n / 2;
    const int cy = Balls[k].y * BallRadius / 5 + m / 2;
    // A ball that would cross the edge is left out whole, so fewer balls than the setting asks for
    // may appear.
    if (cx >= BallRadius && cy >= BallRadius && cx <= n - BallRadius && cy <= m - BallRadius)
      Stamp(MakePoint(cx, cy), r, ModeLand);
  }
}

void MapGenerator::stripesStep(const GeneratorSettings& settings) {
  const int s = GridScale;
  const int r = settings.StripeWidth.Position * s;
  const int count = countWithin(StripesCount, Stripes.size());
  std::vector<Point> points;
  for (int a = 0; a <= count; ++a) {
    const auto& list = Stripes[a].points;
    // Both ends are inclusive: count 20 and length 14 give 21 stripes of 15 points, 315 discs in
    // all.
    for (int b = 0; b <= countWithin(StripeLength, list.size()); ++b)
      points.push_back(MakePoint(list[b].x * s, list[b].y * s));
  }
  MakeBrush(r);
  StampAll(points, r, ModeLand);
  // A disc of radius 6 at every point that has a jitter point, whatever the scale.
  points.clear();
  for (int a = 0; a <= count; ++a) {
    const auto& list = Stripes[a].points;
    for (int b = 0; b <= countWithin(StripeLength, list.size()); ++b)
      for (size_t c = 0; c < list[b].jitter.size(); ++c)
        if (settings.StripeWidth.Position >= static_cast<int>(c))
          points.push_back(MakePoint(list[b].x * s, list[b].y * s));
  }
  // The second pass gives narrow stripes a minimum thickness. The radius is in grid cells and is
  // not scaled, so at scale 4 it covers only 1.5 map cells.
  MakeBrush(6);
  StampAll(points, 6, ModeLand);
}
