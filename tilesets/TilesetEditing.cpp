// Editing a tileset by hand: adding sprites, colours and colour packs, the tileset picture with
// its hit test, picking and deleting, the equal-sprites listing and the map palette.
#include <algorithm>

#include "Tileset.h"
#include "TilesetLibrary.h"
#include "platform/Host.h"
#include "common/RandomSources.h"
#include "mapfiles/MaxMap.h"
#include "spritegen/SpriteGenerator.h"

namespace {

// A tileset with absurdly many items still gets a picture of sane size; what falls outside
// it is dropped.
constexpr int64_t MaxPicturePixels = 128ll * 1024 * 1024;
// Left edges of the three columns, indexed by list number like the captions below. HitTest has its
// own column bounds, which must move together with these.
constexpr int ListLeft[3] = {0, 65, 130};
const Wording ListCaption[3] = {{" Земля №", " Land #"}, {" Вода №", " Water #"}, {" Берег №", " Beach #"}};

// Positions are 64-bit because tops add up over long lists. Clipping is done per pixel, so a tile
// that crosses the edge of the canvas is drawn in part.
void drawTile(std::vector<uint8_t>& canvas, int width, int height, const TileRecord& tile, int64_t left,
              int64_t top) {
  for (int r = 0; r < TileSide; ++r) {
    const int64_t y = top + r;
    if (y < 0 || y >= height) continue;
    for (int c = 0; c < TileSide; ++c) {
      const int64_t x = left + c;
      if (x < 0 || x >= width) continue;
      canvas[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = tile.At(r, c);
    }
  }
}

}  // namespace

// An unknown list gives nullptr. The adding methods test for that; the loops from ListLand to
// ListBeach do not need to.
std::vector<TileSample>* Tileset::SpriteList(int list) {
  switch (list) {
    case ListLand:
      return &Land;
    case ListWater:
      return &Water;
    case ListBeach:
      return &Beach;
    default:
      return nullptr;
  }
}

const std::vector<TileSample>* Tileset::SpriteList(int list) const {
  // The non-const overload only chooses an address and changes nothing, so one switch can serve
  // both.
  return const_cast<Tileset*>(this)->SpriteList(list);
}

void Tileset::AddSprite(const TileRecord& tile, uint8_t list) {
  std::vector<TileSample>* items = SpriteList(list);
  if (!items) return;
  TileSample sprite;
  sprite.Kind = SpriteKindPicture;
  sprite.List = list;
  sprite.Tile = tile;
  items->push_back(std::move(sprite));
  Picture.reset();
}

void Tileset::AddColourPack(uint8_t list, const SpriteGenerator& generator) {
  std::vector<TileSample>* items = SpriteList(list);
  if (!items) return;
  TileSample pack;
  pack.Kind = SpriteKindColourPack;
  pack.List = list;
  pack.Tile = TileRecord{};
  // Taking the shorter length keeps Colours and Counts parallel, with one count for each colour.
  const size_t count = std::min(generator.StatColours.size(), generator.StatCounts.size());
  for (size_t i = 0; i < count; ++i) {
    pack.Colours.push_back(static_cast<uint8_t>(generator.StatColours[i]));
    pack.Counts.push_back(generator.StatCounts[i]);
  }
  items->push_back(std::move(pack));
  Picture.reset();
}

void Tileset::AddColour(uint8_t list, int colour, bool newPack) {
  std::vector<TileSample>* items = SpriteList(list);
  if (!items || colour <= 0 || colour > 255) return;
  Picture.reset();
  // Appending to the last item of an empty list starts a new pack instead.
  if (newPack || items->empty()) {
    TileSample pack;
    pack.Kind = SpriteKindColourPack;
    pack.List = list;
    // A new pack also holds colour 0 with count 1, so colour 17 gives Colours {0, 17} and Counts
    // {1, 4000}.
    pack.Colours = {0, static_cast<uint8_t>(colour)};
    pack.Counts = {1, 4000};
    items->push_back(std::move(pack));
    return;
  }
  TileSample& last = items->back();
  // Missing counts are filled with 0 first, so that the new count lines up with the new colour: 3
  // colours with 1 count become 3 counts before 4000 is appended.
  last.Counts.resize(last.Colours.size(), 0);
  last.Colours.push_back(static_cast<uint8_t>(colour));
  last.Counts.push_back(4000);
  // A last item that was a picture becomes a pack here; RenderPicture then draws a texture made
  // from its colours instead of its Tile.
  last.Kind = SpriteKindColourPack;
  last.List = list;
}

void Tileset::CopyMapPalette(const MaxMap& map) {
  if (!map.Loaded) return;
  Palette = map.Palette;
  // The cached picture was drawn in the old colours.
  Picture.reset();
}

int Tileset::SpriteAreaHeight() const {
  const int32_t longest = std::max({LandHigh(), WaterHigh(), BeachHigh()});
  // The longest list sets the height: if its highest index is 2, the area is three cells high. A
  // negative value means that all three lists are empty.
  return longest < 0 ? 0 : TilesetCellPitch * (longest + 1);
}

int Tileset::FirstObstacleTop() const {
  const int s = SpriteAreaHeight();
  // Without sprites the obstacles start at the very top, with no gap.
  return s == 0 ? 0 : s + TilesetObstacleGap;
}

// The picture is drawn once and kept until a change resets it, so every method that alters what is
// drawn must reset Picture. The returned reference lasts no longer than that cached picture.
const Picture8& Tileset::RenderPicture(SpriteGenerator& generator, SystemRandom& random) {
  if (Picture) return *Picture;
  int64_t width = TilesetPictureMinWidth;
  int64_t height = SpriteAreaHeight();
  int64_t top = FirstObstacleTop();
  // This first pass only measures. With sprite area S, pitch P, gap G and obstacles 2 and 1 cells
  // high, the tops are S + G and S + 2P + 2G, and the height is S + 3P + 2G.
  for (const Obstacle& obstacle : Obstacles) {
    width = std::max<int64_t>(width, int64_t{TilesetCellPitch} * obstacle.Width);
    height = std::max<int64_t>(height, top + int64_t{TilesetCellPitch} * obstacle.Height);
    top += int64_t{TilesetCellPitch} * obstacle.Height + TilesetObstacleGap;
  }
  // The width is kept and the height gives way: at a width of 1024 at most 131072 rows remain.
  height = std::min(height, MaxPicturePixels / width);
  CanvasWidth = static_cast<int>(width);
  CanvasHeight = static_cast<int>(height);
  Canvas.assign(static_cast<size_t>(CanvasWidth) * CanvasHeight, 0);

  for (int list = ListLand; list <= ListBeach; ++list) {
    const std::vector<TileSample>& items = *SpriteList(list);
    for (size_t k = 0; k < items.size(); ++k) {
      const int64_t y = int64_t{TilesetCellPitch} * static_cast<int64_t>(k);
      if (y >= CanvasHeight) break;
      const TileSample& sprite = items[k];
      if (sprite.Kind == SpriteKindPicture) {
        drawTile(Canvas, CanvasWidth, CanvasHeight, sprite.Tile, ListLeft[list], y);
      } else if (sprite.Kind == SpriteKindColourPack) {
        // A fresh texture each time the picture is built.
        generator.LoadSample(sprite, random);
        // The texture is built in the caller's generator and read from its Mix, so drawing a
        // tileset with packs changes that generator.
        drawTile(Canvas, CanvasWidth, CanvasHeight, generator.Mix, ListLeft[list], y);
      }
    }
  }
  // The second pass has to step exactly as the measuring pass did, or obstacles would land outside
  // the height worked out for them.
  top = FirstObstacleTop();
  for (const Obstacle& obstacle : Obstacles) {
    if (top >= CanvasHeight) break;
    const size_t count = std::min(obstacle.Tiles.size(), obstacle.Cells.size());
    for (size_t i = 0; i < count; ++i) {
      const Point cell = obstacle.Cells[i];
      drawTile(Canvas, CanvasWidth, CanvasHeight, obstacle.Tiles[i], int64_t{TilesetCellPitch} * cell.x,
               top + int64_t{TilesetCellPitch} * cell.y);
    }
    top += int64_t{TilesetCellPitch} * obstacle.Height + TilesetObstacleGap;
  }

  Picture8 picture;
  picture.Width = CanvasWidth;
  picture.Height = CanvasHeight;
  picture.Pixels = std::move(Canvas);
  picture.Colours = Palette;
  // The pixels were moved out, which leaves the vector in an unspecified state; clearing it and
  // zeroing the sizes makes the canvas plainly empty again.
  Canvas.clear();
  CanvasWidth = CanvasHeight = 0;
  Picture = std::move(picture);
  return *Picture;
}

TilesetHit Tileset::HitTest(int x, int y) const {
  TilesetHit hit;
  if (x < 0 || y < 0) return hit;
  const int s = SpriteAreaHeight();
  // The row y == s still comes here, but its index is one past the longest list, so it hits
  // nothing. With no sprites s is 0, and y == 0 ends the same way.
  if (y <= s) {
    int list;
    if (x < 64)
      list = ListLand;
    else if (x < 129)
      list = ListWater;
    else if (x <= 195)
      list = ListBeach;
    else
      return hit;
    const int k = y / TilesetCellPitch;
    // The size is cast before 1 is subtracted, so an empty list gives -1 and each row misses;
    // unsigned arithmetic would wrap to a huge number.
    if (k > static_cast<int>(SpriteList(list)->size()) - 1) return hit;
    hit.What = TilesetHit::Sprite;
    hit.List = static_cast<uint8_t>(list);
    hit.Index = k;
    return hit;
  }
  // These steps repeat the layout of RenderPicture and must change with it. Only y is compared, so
  // an obstacle is hit across the whole width.
  int64_t start = FirstObstacleTop();
  for (size_t i = 0; i < Obstacles.size(); ++i) {
    const int64_t extent = int64_t{TilesetCellPitch} * Obstacles[i].Height;
    if (start < y && y < start + extent) {
      hit.What = TilesetHit::Obstacle;
      hit.Index = static_cast<int>(i);
      return hit;
    }
    start += extent + TilesetObstacleGap;
  }
  return hit;
}

void Tileset::PickAt(int x, int y, SpriteGenerator& generator) {
  // The generator takes the tileset's palette even if the click hits nothing.
  generator.Palette = Palette;
  const TilesetHit hit = HitTest(x, y);
  if (hit.What == TilesetHit::Sprite)
    generator.LoadTile((*SpriteList(hit.List))[static_cast<size_t>(hit.Index)].Tile);
  else if (hit.What == TilesetHit::Obstacle)
    LoadObstacle(hit.Index);
}

bool Tileset::DeleteAt(int x, int y) {
  Picture.reset();
  const TilesetHit hit = HitTest(x, y);
  if (hit.What == TilesetHit::Sprite) {
    std::vector<TileSample>& items = *SpriteList(hit.List);
    // Later items move up by one, so an index from an earlier HitTest no longer points at the same
    // item.
    items.erase(items.begin() + hit.Index);
    return true;
  }
  if (hit.What == TilesetHit::Obstacle) {
    Obstacles.erase(Obstacles.begin() + hit.Index);
    return true;
  }
  return false;
}

std::optional<ReportTable> TilesetLibrary::EqualSpritesReport(UiLanguage language) const {
  // Fewer than two tilesets leave nothing to compare and give nullopt; two or more without equal
  // sprites give a table with no rows.
  if (Items.size() < 2) return std::nullopt;
  ReportTable table;
  table.Columns.push_back({"SpriteCollections", 200});
  const std::string times = Wording{" раз", " times"}.In(language);
  for (int list = ListLand; list <= ListBeach; ++list) {
    for (size_t i = 0; i < Items.size(); ++i) {
      const std::vector<TileSample>& sprites = *Items[i]->SpriteList(list);
      for (size_t j = 0; j < sprites.size(); ++j) {
        // Colour packs are left out on both sides, since their texture is generated afresh and has
        // no fixed pixels to compare.
        if (sprites[j].Kind != SpriteKindPicture) continue;
        // Pairs are reported from both sides. If land sprite 0 of A occurs twice in B, A gets one
        // row ending in "2 times" and each of the two sprites in B gets a row ending in "1 times".
        for (size_t k = 0; k < Items.size(); ++k) {
          if (k == i) continue;
          int equal = 0;
          // All three lists of the other tileset are searched, so a land tile that was stored
          // there as water is still found. Only the pixels are compared.
          for (int other = ListLand; other <= ListBeach; ++other)
            for (const TileSample& sprite : *Items[k]->SpriteList(other))
              if (sprite.Kind == SpriteKindPicture && sprite.Tile.Pixels == sprites[j].Tile.Pixels) ++equal;
          if (equal > 0)
            table.Rows.push_back({Items[i]->Name + ListCaption[list].In(language) + std::to_string(j) + " = " +
                                  Items[k]->Name + " " + std::to_string(equal) + times});
        }
      }
    }
  }
  return table;
}
