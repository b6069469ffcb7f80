// Small tilesets made by code for the tileset tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CliRun.h"
#include "mapfiles/MaxMap.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetCommands.h"
#include "tilesets/TilesetLibrary.h"

// Test names and messages show a built-in tileset by its key.
inline void PrintTo(const BuiltInTileset& b, std::ostream* out) {
  *out << b.Key;
}
inline std::string ClimateTestName(const ::testing::TestParamInfo<BuiltInTileset>& info) {
  return info.param.Key;
}

// The islands map of seed 4242 with the climate's tileset, as `generate --tileset KEY` makes it
// in dir (a folder without tileset files), read back into map.
inline void CompileClimateMap(const TempDir& dir, const BuiltInTileset& climate, const std::string& obstacles,
                              const std::string& name, MaxMap& map) {
  const CliRun run = RunCliInProcess({"generate", "--tileset", climate.Key, "--mode", "islands", "--seed", "4242",
                                      "--obstacles", obstacles, "--clock", "7", "--name", name, "-o", dir.Path()},
                                     dir.Path());
  ASSERT_EQ(run.code, ExitOk) << run.err;
  Message message;
  ASSERT_TRUE(ReadMaxMap(map, dir.Path(), name + ".wrl", &message)) << message.En;
}

// A compiled map whose every cell names a tile with a passability code, and which has cells of
// land, water, coast and blocked ground.
inline void ExpectWholeMap(const MaxMap& map) {
  ASSERT_TRUE(map.GridFits());
  ASSERT_EQ(map.PassTable.size(), map.Tiles.size());
  std::array<int, 4> cells{};
  for (uint16_t index : map.MapData) {
    ASSERT_LT(index, map.Tiles.size());
    ASSERT_LE(map.PassTable[index], PassBlocked);
    ++cells[map.PassTable[index]];
  }
  for (int kind : {PassLand, PassWater, PassCoast, PassBlocked}) EXPECT_GT(cells[kind], 0) << kind;
}

inline TileSample MakePicture(uint8_t list, uint8_t fill, uint8_t animate = 1) {
  TileSample sprite;
  sprite.Kind = SpriteKindPicture;
  sprite.List = list;
  sprite.Tile.Pixels.fill(fill);
  sprite.Tile.Pixels[1] = static_cast<uint8_t>(fill + 1);  // not uniform, so order shows
  sprite.Tile.Animate = animate;
  return sprite;
}

inline TileSample MakeColourPack(uint8_t list, std::vector<uint8_t> colours, std::vector<uint16_t> counts,
                                 uint8_t animate = 1) {
  TileSample sprite;
  sprite.Kind = SpriteKindColourPack;
  sprite.List = list;
  sprite.Colours = std::move(colours);
  sprite.Counts = std::move(counts);
  sprite.Tile.Animate = animate;
  return sprite;
}

inline TileRecord MakeObstacleTile(uint8_t fill, uint8_t passability) {
  TileRecord tile;
  tile.Pixels.fill(fill);
  tile.Passability = passability;
  return tile;
}

// An obstacle of width x height with the given tiles at the given cells (Grid from the cells).
inline Obstacle MakeObstacle(uint16_t width, uint16_t height,
                                std::vector<std::pair<Point, uint8_t>> tiles) {
  Obstacle obstacle;
  obstacle.ResetGrid(width, height);
  for (const auto& [cell, fill] : tiles) {
    obstacle.Tiles.push_back(MakeObstacleTile(fill, PassBlocked));
    obstacle.Cells.push_back(cell);
    if (cell.x < width && cell.y < height) obstacle.GridAt(cell.x, cell.y) = PassBlocked;
  }
  return obstacle;
}

// A tileset with something in every list; numbered as a file read would number it.
inline std::unique_ptr<Tileset> MakeSmallTileset(const std::string& name, uint8_t seed = 70) {
  auto tileset = std::make_unique<Tileset>();
  tileset->Name = name;
  tileset->Land.push_back(MakePicture(ListLand, seed, 0));
  tileset->Land.push_back(MakeColourPack(ListLand, {0, 66, 67}, {1, 30, 200}, 0));
  tileset->Water.push_back(MakePicture(ListWater, static_cast<uint8_t>(seed + 30)));
  tileset->Beach.push_back(MakePicture(ListBeach, static_cast<uint8_t>(seed + 60), 0));
  tileset->Beach.push_back(MakePicture(ListBeach, static_cast<uint8_t>(seed + 40)));
  tileset->Obstacles.push_back(MakeObstacle(1, 1, {{{0, 0}, 150}}));
  tileset->Obstacles.push_back(MakeObstacle(2, 2, {{{0, 0}, 151}, {{1, 0}, 152}, {{1, 1}, 153}}));
  for (int i = 0; i < 256; ++i)
    tileset->Palette[i] =
        PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3), 0};
  int32_t number = 0;
  for (auto* list : {&tileset->Land, &tileset->Water, &tileset->Beach})
    for (TileSample& sprite : *list) sprite.Tile.SpriteNumber = number++;
  for (Obstacle& obstacle : tileset->Obstacles)
    for (TileRecord& tile : obstacle.Tiles) tile.SpriteNumber = number++;
  return tileset;
}

inline void ExpectSameSprites(const std::vector<TileSample>& a, const std::vector<TileSample>& b,
                              const char* list) {
  ASSERT_EQ(a.size(), b.size()) << list;
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(std::string(list) + " " + std::to_string(i));
    EXPECT_EQ(a[i].Kind, b[i].Kind);
    EXPECT_EQ(a[i].List, b[i].List);
    EXPECT_TRUE(a[i].Tile == b[i].Tile);
    EXPECT_EQ(a[i].Colours, b[i].Colours);
    EXPECT_EQ(a[i].Counts, b[i].Counts);
  }
}

// Everything the file keeps, and the numbering a read gives.
inline void ExpectSameTileset(const Tileset& a, const Tileset& b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_TRUE(a.Palette == b.Palette);
  ExpectSameSprites(a.Land, b.Land, "land");
  ExpectSameSprites(a.Water, b.Water, "water");
  ExpectSameSprites(a.Beach, b.Beach, "beach");
  ASSERT_EQ(a.Obstacles.size(), b.Obstacles.size());
  for (size_t i = 0; i < a.Obstacles.size(); ++i) {
    SCOPED_TRACE("obstacle " + std::to_string(i));
    const Obstacle &x = a.Obstacles[i], &y = b.Obstacles[i];
    EXPECT_EQ(x.Width, y.Width);
    EXPECT_EQ(x.Height, y.Height);
    EXPECT_EQ(x.Grid, y.Grid);
    EXPECT_TRUE(x.Tiles == y.Tiles);
    EXPECT_EQ(x.Cells, y.Cells);
  }
}
