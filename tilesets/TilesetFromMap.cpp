#include "TilesetFromMap.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <map>
#include <vector>

#include "Tileset.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"

namespace {

using ColourSet = std::array<bool, 256>;  // indexed by colour

// The fewest pixels that make a beach band, and that count at a distance from the land.
constexpr int MinBandPixels = 64;

void setProblem(Message* problem, const Message& text) {
  if (problem) *problem = text;
}

// Per tile: how often it is used, and how often at a cell whose eight neighbours (as far as
// the map reaches) all have the tile's own passability, so that the tile is all of its class.
struct TileUse {
  int Cells = 0;
  int InnerCells = 0;
};

// The passability of the cell's tile, read from the map data as the tiles are; a tile index
// past the map's tiles reads as none of the four.
constexpr uint8_t NoTile = 0xFF;
uint8_t passOf(const MaxMap& map, int x, int y) {
  const uint16_t index = map.MapDataAt(x, y);
  return index < map.PassTable.size() ? map.PassTable[index] : NoTile;
}

bool blockedTileAt(const MaxMap& map, int x, int y) {
  return passOf(map, x, y) == PassBlocked;
}

std::vector<TileUse> countUses(const MaxMap& map) {
  std::vector<TileUse> uses(map.Tiles.size());
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x) {
      const uint16_t index = map.MapDataAt(x, y);
      if (index >= uses.size()) continue;
      const uint8_t pass = passOf(map, x, y);
      bool inner = true;
      for (int dy = -1; dy <= 1 && inner; ++dy)
        for (int dx = -1; dx <= 1 && inner; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= map.Width || ny >= map.Height) continue;
          const uint8_t other = passOf(map, nx, ny);
          inner = other == pass || (pass == PassLand && other == PassBlocked);
        }
      ++uses[index].Cells;
      if (inner) ++uses[index].InnerCells;
    }
  return uses;
}

int distinctColours(const TileRecord& tile) {
  ColourSet seen{};
  int count = 0;
  for (uint8_t v : tile.Pixels) count += !seen[v], seen[v] = true;
  return count;
}

// The inner tiles of a passability, most used first, the most varied first among equals.
std::vector<int> innerTiles(const MaxMap& map, const std::vector<TileUse>& uses, uint8_t pass) {
  std::vector<int> tiles;
  for (size_t i = 0; i < uses.size(); ++i)
    if (uses[i].InnerCells > 0 && map.PassTable[i] == pass) tiles.push_back(static_cast<int>(i));
  std::vector<int> variety(map.Tiles.size());
  for (int i : tiles) variety[i] = distinctColours(map.Tiles[i]);
  std::stable_sort(tiles.begin(), tiles.end(), [&](int a, int b) {
    if (uses[a].InnerCells != uses[b].InnerCells) return uses[a].InnerCells > uses[b].InnerCells;
    return variety[a] > variety[b];
  });
  return tiles;
}

// Share of every colour among the pixels of some tiles.
std::array<double, 256> colourShares(const MaxMap& map, const std::vector<int>& tiles) {
  std::array<double, 256> shares{};
  for (int i : tiles)
    for (uint8_t v : map.Tiles[i].Pixels) shares[v] += 1.0 / (static_cast<double>(tiles.size()) * TilePixelCount);
  return shares;
}

// What a colour of a coast tile belongs to.
enum class ColourClass : uint8_t { Land, Water, Beach, None };

// A colour is the beach's when the coast tiles show it far more often than the inner land and
// the inner water do (a thin beach leaks a little into tiles counted as inner); else it is of
// the class that shows it more.
std::array<ColourClass, 256> classifyColours(const std::array<double, 256>& land, const std::array<double, 256>& water,
                                             const std::array<double, 256>& coast) {
  std::array<ColourClass, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    if (coast[c] > 4 * std::max(land[c], water[c]))
      classes[c] = ColourClass::Beach;
    else if (land[c] == 0 && water[c] == 0)
      classes[c] = ColourClass::None;
    else
      classes[c] = land[c] >= water[c] ? ColourClass::Land : ColourClass::Water;
  }
  return classes;
}

// Coast tiles: those of the coast class, and those of land or water never used inside their
// class (a thin beach is often drawn in them).
std::vector<int> coastTiles(const MaxMap& map, const std::vector<TileUse>& uses) {
  std::vector<int> tiles;
  for (size_t t = 0; t < uses.size(); ++t) {
    const uint8_t pass = map.PassTable[t];
    if (uses[t].Cells > 0 &&
        (pass == PassCoast || (uses[t].InnerCells == 0 && (pass == PassLand || pass == PassWater))))
      tiles.push_back(static_cast<int>(t));
  }
  return tiles;
}

std::vector<TileSample> samplesOf(const MaxMap& map, const std::vector<int>& tiles, uint8_t list, int most) {
  std::vector<TileSample> samples;
  for (int i : tiles) {
    if (static_cast<int>(samples.size()) >= most) break;
    // A map may hold the same picture more than once; a list needs it once.
    const auto same = [&](const TileSample& s) { return s.Tile.Pixels == map.Tiles[i].Pixels; };
    if (std::any_of(samples.begin(), samples.end(), same)) continue;
    TileSample sample;
    sample.Kind = SpriteKindPicture;
    sample.List = list;
    sample.Tile = map.Tiles[i];
    sample.Tile.Passability = 0;
    sample.Tile.Animate = list == ListWater ? 1 : 0;
    samples.push_back(sample);
  }
  return samples;
}

// Pixel distances (4-neighbour steps) inside a tile from the pixels where from is set.
std::array<int, TilePixelCount> distancesFrom(const std::array<bool, TilePixelCount>& from) {
  std::array<int, TilePixelCount> distance;
  distance.fill(std::numeric_limits<int>::max());
  std::deque<int> queue;
  for (int i = 0; i < TilePixelCount; ++i)
    if (from[i]) distance[i] = 0, queue.push_back(i);
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    const int x = i % TileSide, y = i / TileSide;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= TileSide || n[1] >= TileSide) continue;
      const int j = n[1] * TileSide + n[0];
      if (distance[j] > distance[i] + 1) distance[j] = distance[i] + 1, queue.push_back(j);
    }
  }
  return distance;
}

struct BeachPixel {
  int ToLand;  // pixel steps from the nearest land pixel, 1 and up
  uint8_t Colour;
};

// The sand band of the coast tiles: the pixels off the land up to the distance from it where
// the beach's own colours stop being the most (beyond, the band's deeper layers look like the
// open water), with how far each lies towards the water.
std::vector<BeachPixel> beachPixels(const MaxMap& map, const std::vector<int>& coast,
                                    const std::array<ColourClass, 256>& classes) {
  std::vector<BeachPixel> found;
  std::vector<int> own(TileSide * 2 + 1), all(TileSide * 2 + 1);  // per distance from the land
  for (int t : coast) {
    const TileRecord& tile = map.Tiles[t];
    std::array<bool, TilePixelCount> isLand{}, isWater{};
    for (int i = 0; i < TilePixelCount; ++i) {
      isLand[i] = classes[tile.Pixels[i]] == ColourClass::Land;
      isWater[i] = classes[tile.Pixels[i]] == ColourClass::Water;
    }
    const auto toLand = distancesFrom(isLand), toWater = distancesFrom(isWater);
    for (int i = 0; i < TilePixelCount; ++i) {
      const uint8_t v = tile.Pixels[i];
      if (isLand[i] || toLand[i] >= static_cast<int>(all.size())) continue;
      found.push_back({toLand[i], v});
      ++all[toLand[i]];
      if (classes[v] == ColourClass::Beach) ++own[toLand[i]];
    }
  }
  int reach = 0, densest = 0;
  double best = 0;
  for (int d = 1; d < static_cast<int>(all.size()); ++d) {
    if (all[d] < MinBandPixels) continue;
    const double share = static_cast<double>(own[d]) / all[d];
    if (share >= 0.5) reach = d + 1;
    if (share > best) best = share, densest = d;
  }
  if (reach == 0 && best > 0) reach = densest + 1;

  std::vector<BeachPixel> pixels;
  for (const BeachPixel& f : found)
    if (f.ToLand < reach) pixels.push_back({f.ToLand, f.Colour});
  return pixels;
}

bool animated(uint8_t colour) {
  return colour >= 96 && colour <= 127;  // the entries the engines cycle
}

// A colour pack of some pixels: the placeholder entry, then every colour with its weight
// (the file keeps weights of 1..255).
TileSample colourPack(const std::vector<uint8_t>& colours) {
  std::array<int, 256> counts{};
  int most = 0, moving = 0;
  for (uint8_t c : colours) {
    most = std::max(most, ++counts[c]);
    moving += animated(c);
  }
  TileSample pack;
  pack.Kind = SpriteKindColourPack;
  pack.List = ListBeach;
  pack.Tile.Animate = 2 * moving > static_cast<int>(colours.size()) ? 1 : 0;
  pack.Colours.push_back(0);
  pack.Counts.push_back(1);
  for (int c = 1; c < 256; ++c)
    if (counts[c] > 0) {
      pack.Colours.push_back(static_cast<uint8_t>(c));
      pack.Counts.push_back(static_cast<uint16_t>(std::max(1, counts[c] * 255 / most)));
    }
  return pack;
}

// The beach as the game draws it: its still layer (sand) first, then the moving layers
// (shallow water) in bands of equal width from the land outwards; each a colour pack.
std::vector<TileSample> beachBands(const std::vector<BeachPixel>& pixels) {
  std::vector<uint8_t> still;
  int nearest = std::numeric_limits<int>::max(), farthest = 0;
  for (const BeachPixel& p : pixels)
    if (animated(p.Colour))
      nearest = std::min(nearest, p.ToLand), farthest = std::max(farthest, p.ToLand);
    else
      still.push_back(p.Colour);
  std::vector<std::vector<uint8_t>> layers{still};
  const int bands = farthest == 0 ? 0 : std::min(FromMapBeachBands - 1, farthest - nearest + 1);
  layers.resize(1 + static_cast<size_t>(bands));
  for (const BeachPixel& p : pixels)
    if (animated(p.Colour))
      layers[1 + static_cast<size_t>((p.ToLand - nearest) * bands / (farthest - nearest + 1))].push_back(p.Colour);
  std::vector<TileSample> beach;
  for (const auto& layer : layers)
    if (static_cast<int>(layer.size()) >= MinBandPixels) beach.push_back(colourPack(layer));
  return beach;
}

// The blocked regions (four-connected cells of blocked tiles) of at most FromMapObstacleSide
// a side as obstacles, each kind once, the most frequent first.
std::vector<Obstacle> blockedRegions(const MaxMap& map) {
  std::vector<bool> seen(map.CellCount());
  std::map<std::vector<uint16_t>, std::pair<int, Obstacle>> kinds;  // by size and tiles
  std::vector<std::vector<uint16_t>> order;
  for (int y0 = 0; y0 < map.Height; ++y0)
    for (int x0 = 0; x0 < map.Width; ++x0) {
      if (seen[static_cast<size_t>(y0) * map.Width + x0] || !blockedTileAt(map, x0, y0)) continue;
      std::vector<Point> cells;
      std::deque<Point> queue{MakePoint(x0, y0)};
      seen[static_cast<size_t>(y0) * map.Width + x0] = true;
      while (!queue.empty()) {
        const Point c = queue.front();
        queue.pop_front();
        cells.push_back(c);
        const Point next[4] = {MakePoint(c.x - 1, c.y), MakePoint(c.x + 1, c.y), MakePoint(c.x, c.y - 1),
                               MakePoint(c.x, c.y + 1)};
        for (const Point& n : next) {
          if (n.x < 0 || n.y < 0 || n.x >= map.Width || n.y >= map.Height) continue;
          const size_t at = static_cast<size_t>(n.y) * map.Width + n.x;
          if (seen[at] || !blockedTileAt(map, n.x, n.y)) continue;
          seen[at] = true;
          queue.push_back(n);
        }
      }
      int left = map.Width, top = map.Height, right = 0, bottom = 0;
      for (const Point& c : cells)
        left = std::min(left, c.x), top = std::min(top, c.y), right = std::max(right, c.x),
        bottom = std::max(bottom, c.y);
      const int width = right - left + 1, height = bottom - top + 1;
      if (width > FromMapObstacleSide || height > FromMapObstacleSide) continue;
      std::sort(cells.begin(), cells.end(), [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
      Obstacle obstacle;
      obstacle.ResetGrid(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
      std::vector<uint16_t> key{static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
      for (const Point& c : cells) {
        const uint16_t index = map.MapDataAt(c.x, c.y);
        TileRecord tile = map.Tiles[index];
        tile.Passability = map.PassTable[index];
        obstacle.Tiles.push_back(tile);
        obstacle.Cells.push_back(MakePoint(c.x - left, c.y - top));
        obstacle.GridAt(c.x - left, c.y - top) = tile.Passability;
        key.push_back(static_cast<uint16_t>(c.x - left));
        key.push_back(static_cast<uint16_t>(c.y - top));
        key.push_back(index);
      }
      auto [it, added] = kinds.try_emplace(key, 0, std::move(obstacle));
      ++it->second.first;
      if (added) order.push_back(key);
    }
  std::stable_sort(order.begin(), order.end(),
                   [&](const auto& a, const auto& b) { return kinds[a].first > kinds[b].first; });
  std::vector<Obstacle> obstacles;
  for (const auto& key : order) {
    if (static_cast<int>(obstacles.size()) >= FromMapObstacles) break;
    obstacles.push_back(kinds[key].second);
  }
  return obstacles;
}

}  // namespace

std::unique_ptr<Tileset> MakeTilesetFromMap(const MaxMap& map, const std::string& name, Message* problem) {
  const Message what = Message("На карте ", "The map ") + Message::Verbatim("\"" + map.FileName + "\"");
  if (!map.Loaded || !map.GridFits() || map.Tiles.empty()) {
    setProblem(problem, what + Message(" нет тайлов, из которых можно взять тайлсет.",
                                       " holds no tiles to take a tileset from."));
    return nullptr;
  }
  if (map.PassTable.size() != map.Tiles.size()) {
    const std::string codes = std::to_string(map.PassTable.size()), tiles = std::to_string(map.Tiles.size());
    setProblem(problem, what + Message(" " + codes + " кодов проходимости на " + tiles + " тайлов.",
                                       " has " + codes + " passability codes for " + tiles + " tiles."));
    return nullptr;
  }
  const std::vector<TileUse> uses = countUses(map);
  const std::vector<int> water = innerTiles(map, uses, PassWater), land = innerTiles(map, uses, PassLand);
  if (water.empty()) {
    setProblem(
        problem,
        what + Message(" нет воды: ни один тайл не состоит целиком из воды, поэтому образцов воды нет.",
                       " has no water: no tile that is all water, so no water samples."));
    return nullptr;
  }
  if (land.empty()) {
    setProblem(
        problem,
        what + Message(" нет суши: ни один тайл не состоит целиком из суши, поэтому образцов суши нет.",
                       " has no land: no tile that is all land, so no land samples."));
    return nullptr;
  }
  const std::vector<int> coast = coastTiles(map, uses);
  const auto classes =
      classifyColours(colourShares(map, land), colourShares(map, water), colourShares(map, coast));
  const std::vector<TileSample> beach = beachBands(beachPixels(map, coast, classes));
  if (beach.empty()) {
    setProblem(problem,
               what + Message(" нет берега: ни один береговой тайл не показывает цветов между водой и "
                              "сушей, поэтому образцов пляжа нет.",
                              " has no coast: no coast tile shows colours between its water and its land, "
                              "so no beach samples."));
    return nullptr;
  }
  auto tileset = std::make_unique<Tileset>();
  tileset->Name = name;
  if (name.empty()) {
    tileset->Name = map.FileName;
    if (MatchesMask(tileset->Name, "?*.wrl")) tileset->Name.resize(tileset->Name.size() - 4);
  }
  tileset->Palette = map.Palette;
  tileset->Land = samplesOf(map, land, ListLand, FromMapLandSamples);
  tileset->Water = samplesOf(map, water, ListWater, FromMapWaterSamples);
  tileset->Beach = beach;
  tileset->Obstacles = blockedRegions(map);
  NumberSprites(*tileset);
  return tileset;
}
