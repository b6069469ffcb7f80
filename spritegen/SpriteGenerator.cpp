/*
 * Fills the tile records from samples, paints class patterns and shows the maket grids. A picture
 * sample goes straight into Source and Mix, while a colour pack becomes StatColours and
 * StatCounts, from which SynthesiseMix paints Mix. PaintShape follows the same two routes on local
 * records, sharing the synthesise template, and so touches no generator's state. ToggleMaketCell
 * edits the grid that the maket pipeline refines, and DrawLevel displays that grid or one of the
 * levels made from it.
 */
#include "SpriteGenerator.h"

#include <algorithm>

#include "common/RandomSources.h"
#include "tilesets/Tileset.h"

// On a generator already in use, Source, Mix, the level grids and Palette keep their contents.
void SpriteGenerator::Create() {
  Maket.fill(1);
  PictureLoaded = false;
  SpriteLoaded = false;
  StatColours.clear();
  StatCounts.clear();
  PicturePixels.clear();
  PictureWidth = 0;
  PictureHeight = 0;
  PictureHeader = BmpHeader{};
}

void SpriteGenerator::LoadTile(const TileRecord& tile) {
  Source = tile;
  Mix = tile;
  // SpritePicture and TilePicture return nothing until this flag is set.
  SpriteLoaded = true;
}

void SpriteGenerator::LoadSample(const TileSample& sample, SystemRandom& random) {
  if (sample.Kind == SpriteKindPicture) {
    LoadTile(sample.Tile);
  } else if (sample.Kind == SpriteKindColourPack) {
    // Both lists are cut to the shorter length, which keeps the statistics vectors equally long.
    const size_t count = std::min(sample.Colours.size(), sample.Counts.size());
    StatColours.assign(sample.Colours.begin(), sample.Colours.begin() + count);
    StatCounts.assign(sample.Counts.begin(), sample.Counts.begin() + count);
    SynthesiseMix(random);
  }
}

namespace {

// The colour statistics painted into mix: entries 0..count-1 of colours and weights.
template <class Colours>
void synthesise(TileRecord& mix, const Colours& colours, const std::vector<uint16_t>& counts, int count,
                SystemRandom& random) {
  const int high = count - 1;
  // Fewer than two entries leave mix untouched.
  if (high <= 0) return;
  // The search starts at entry 1, so entry 0 can only add splats. Equal weights keep the lower
  // index.
  int dominant = 1;
  for (int i = 1; i <= high; ++i)
    if (counts[i] > counts[dominant] && colours[i] != 0) dominant = i;
  mix.Pixels.fill(static_cast<uint8_t>(colours[dominant]));
  const uint16_t dominantCount = counts[dominant];
  // A dominant weight of 0 (possible in a stored pack) gives no splats at all.
  if (dominantCount == 0) return;
  for (int i = 0; i <= high; ++i) {
    if (i == dominant || colours[i] == 0) continue;
    // The number of dots follows the weight relative to the dominant one. Weight 50 against 200
    // gives n = 274, and the loop to k <= n draws 275 dots. They may fall on each other, and later
    // entries cover earlier ones.
    const int n = static_cast<int>(static_cast<double>(counts[i]) / dominantCount * 1096.0);
    const uint8_t colour = static_cast<uint8_t>(colours[i]);
    for (int k = 0; k <= n; ++k) {
      // Separate statements fix the order of the two draws, column first. Inside one expression
      // the order would be unspecified, and the same seed could give another texture.
      const uint32_t column = random.Draw(64);
      const uint32_t row = random.Draw(64);
      mix.Pixels[row * TileSide + column] = colour;
    }
  }
}

}  // namespace

void SpriteGenerator::SynthesiseMix(SystemRandom& random) {
  // With 5 colours but 3 counts, high is 2 and three entries are used. Empty statistics give a
  // count of 0, and Mix stays as it is.
  const int32_t high = std::min(StatHigh(), static_cast<int32_t>(StatCounts.size()) - 1);
  synthesise(Mix, StatColours, StatCounts, high + 1, random);
}

namespace {

using Pixels = std::array<uint8_t, TilePixelCount>;

// Where the shape holds code, out takes the sample's pixel; true when there was such a pixel.
bool paintLayer(const Pixels& shape, const Pixels& sample, uint8_t code, Pixels& out) {
  // The three arrays must not overlap. PaintShape meets this by passing its own copy of the shape,
  // even when out is the shape itself.
  const uint8_t* __restrict s = shape.data();
  const uint8_t* __restrict m = sample.data();
  uint8_t* __restrict o = out.data();
  uint8_t hits = 0;
  for (int i = 0; i < TilePixelCount; ++i) {
    // The mask selects without a branch: 0xFF takes the sample's byte and 0 keeps the one in out.
    // With sample 40 and out 7, a hit gives 40 and a miss 7.
    const uint8_t hit = s[i] == code ? 0xFF : 0;
    o[i] = static_cast<uint8_t>((m[i] & hit) | (o[i] & ~hit));
    hits |= hit;
  }
  return hits != 0;
}

}  // namespace

void SpriteGenerator::PaintShape(const Tileset* tileset, const TileRecord& shape, bool solid,
                               uint8_t fill, TileRecord& out, SystemRandom& random) {
  // The painter's own sample, as a new generator's Mix would hold it (a colour pack of one
  // entry leaves it as the sample before left it), and its own copy of the shape, so that out
  // may be the shape itself. Both live on the stack: no generator is made per call.
  TileRecord mix;
  const Pixels cls = shape.Pixels;
  auto load = [&](const TileSample& sample) {
    if (sample.Kind == SpriteKindPicture) {
      mix = sample.Tile;
    } else if (sample.Kind == SpriteKindColourPack) {
      synthesise(mix, sample.Colours, sample.Counts,
                 static_cast<int>(std::min(sample.Colours.size(), sample.Counts.size())), random);
    }
  };
  // Cleared first so that no animation remains from an earlier tile. It is set again only if the
  // pattern has a water pixel (1), so a tile without water stays still.
  out.Animate = 0;
  const bool withLists = tileset != nullptr;
  if (!solid) {
    if (withLists && !tileset->Water.empty()) {
      load(tileset->Water[random.Draw(static_cast<uint32_t>(tileset->WaterHigh() + 1))]);
      out.Pixels = mix.Pixels;
      out.SpriteNumber = mix.SpriteNumber;
      for (uint8_t v : cls)
        if (v == 1) {
          out.Animate = mix.Animate;
          break;
        }
    }
  } else {
    out.Pixels.fill(fill);
  }
  if (!withLists) return;
  // A pixel has one class, so the layers never cover each other, and classes without a sample keep
  // the base. Samples are laid upright here, while GenerateSprite transposes land and beach.
  if (!tileset->Land.empty()) {
    load(tileset->Land[random.Draw(static_cast<uint32_t>(tileset->LandHigh() + 1))]);
    // One land pixel is enough for the land sample's number to replace the water's. Beach layers
    // never change it.
    if (paintLayer(cls, mix.Pixels, 0, out.Pixels)) out.SpriteNumber = mix.SpriteNumber;
  }
  if (!tileset->Beach.empty()) {
    load(tileset->Beach[0]);
    paintLayer(cls, mix.Pixels, 2, out.Pixels);
  }
  for (int k = 3; k <= tileset->BeachHigh() + 2; ++k) {
    load(tileset->Beach[k - 2]);
    paintLayer(cls, mix.Pixels, static_cast<uint8_t>(k), out.Pixels);
  }
}

void SpriteGenerator::ToggleMaketCell(int x, int y) {
  if (x < 0 || y < 0 || x >= MaketSide || y >= MaketSide) return;
  uint8_t& cell = Maket[x * MaketSide + y];
  cell = cell == 1 ? 0 : 1;
}

Picture8 SpriteGenerator::DrawLevel(int width, int height, int level) const {
  // The first four values match the cell codes 0..3, so a cell's value serves directly as its
  // colour index. Codes from 4 up share Yellow.
  enum : uint8_t { Green, Aqua, Maroon, Blue, Yellow, Black };
  width = std::max(width, 0);
  height = std::max(height, 0);
  Picture8 view(width, height, Aqua);
  // Entries are given blue first: Maroon is {0, 0, 128, 0}.
  view.Colours[Green] = PaletteEntry{0, 128, 0, 0};
  view.Colours[Aqua] = PaletteEntry{255, 255, 0, 0};
  view.Colours[Maroon] = PaletteEntry{0, 0, 128, 0};
  view.Colours[Blue] = PaletteEntry{255, 0, 0, 0};
  view.Colours[Yellow] = PaletteEntry{0, 255, 255, 0};
  view.Colours[Black] = PaletteEntry{0, 0, 0, 0};
  // An unknown level gives a plain Aqua view of the requested size.
  if (level < 0 || level > 5 || width == 0 || height == 0) return view;

  // Each level's grid, its side, and the part of it shown: cells first .. first + shown - 1.
  struct Shown {
    const uint8_t* grid;
    int side, first, shown;
  };
  // The maket is shown whole, the levels only by their central third, which becomes the tile.
  const Shown levels[6] = {
      {Maket.data(), MaketSide, 0, 12},    {Level1.data(), Level1Side, 4, 4},
      {Level2.data(), Level2Side, 8, 8},   {Level3.data(), Level3Side, 16, 16},
      {Level4.data(), Level4Side, 32, 32}, {Level5.data(), Level5Side, 64, 64},
  };
  const uint8_t* const grid = levels[level].grid;
  const int side = levels[level].side, first = levels[level].first, shown = levels[level].shown;
  // Neighbouring cells share an edge, so rounding leaves no gaps. For width 100 and 12 cells the
  // edges are 0, 8, 16, 25, and the last one is 100.
  auto edgeX = [&](int i) { return i * width / shown; };
  auto edgeY = [&](int i) { return i * height / shown; };
  for (int cx = 0; cx < shown; ++cx)
    for (int cy = 0; cy < shown; ++cy) {
      const uint8_t v = grid[(first + cx) * side + first + cy];
      const uint8_t colour = v <= 3 ? v : uint8_t{Yellow};
      for (int x = edgeX(cx); x < edgeX(cx + 1); ++x)
        for (int y = edgeY(cy); y < edgeY(cy + 1); ++y) view.At(x, y) = colour;
    }
  if (level <= 3) {
    for (int i = 0; i < shown; ++i) {
      const uint8_t colour = level == 0 && (i == 4 || i == 8) ? Blue : Black;
      const int x = edgeX(i), y = edgeY(i);
      for (int yy = 0; yy < height; ++yy) view.At(x, yy) = colour;
      for (int xx = 0; xx < width; ++xx) view.At(xx, y) = colour;
    }
    // The blue tile boundary stays visible where black lines cross it.
    if (level == 0)
      for (int i : {4, 8}) {
        for (int yy = 0; yy < height; ++yy) view.At(edgeX(i), yy) = Blue;
        for (int xx = 0; xx < width; ++xx) view.At(xx, edgeY(i)) = Blue;
      }
  }
  return view;
}
