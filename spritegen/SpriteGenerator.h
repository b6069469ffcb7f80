// The coast sprite generator: cuts the water, land and beach samples of a tileset along a class
// pattern and layers them into 64 x 64 tiles, from a hand-drawn maket or from a map tile's
// layout key; it also holds the external picture and writes tiles as PCX and BMP images.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Palette.h"
#include "common/ReportTable.h"
#include "common/TileRecord.h"
#include "platform/Host.h"
#include "platform/Picture8.h"

class Host;
class MaxMap;
class SystemRandom;
class RatioTable;
class Tileset;
struct TileSample;
struct Workspace;

// The BMP file header and info header of the external picture, standard fields.
struct BmpHeader {
  // file header
  uint16_t Type = 0;  // "BM"
  uint32_t FileSize = 0;
  uint16_t Reserved1 = 0;
  uint16_t Reserved2 = 0;
  uint32_t DataOffset = 0;
  // info header
  uint32_t InfoSize = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t Planes = 0;
  uint16_t BitCount = 0;
  uint32_t Compression = 0;
  uint32_t ImageSize = 0;
  int32_t XPelsPerMeter = 0;
  int32_t YPelsPerMeter = 0;
  uint32_t ColoursUsed = 0;
  uint32_t ColoursImportant = 0;
};

// Which tile record an image writer takes its pixels from.
enum : int { SelectMix = 1, SelectSource = 2 };

// Grid sides of the maket pipeline.
constexpr int MaketSide = 12;
constexpr int Level1Side = 12;
constexpr int Level2Side = 24;
constexpr int Level3Side = 48;
constexpr int Level4Side = 96;
constexpr int Level5Side = 192;

#include "spritegen/CoastShape.h"


class SpriteGenerator {
 public:
  BmpHeader PictureHeader;
  ColourPalette PicturePalette{};
  TileRecord Source;
  TileRecord Mix;
  CoastKey Key{};
  CoastContext Context{};
  std::array<uint8_t, MaketSide * MaketSide> Maket{};
  std::array<uint8_t, Level1Side * Level1Side> Level1{};
  std::array<uint8_t, Level2Side * Level2Side> Level2{};
  std::array<uint8_t, Level3Side * Level3Side> Level3{};
  std::array<uint8_t, Level4Side * Level4Side> Level4{};
  std::array<uint8_t, Level5Side * Level5Side> Level5{};
  TileRecord Shape;
  uint8_t TileClass = 0;
  bool PictureLoaded = false;
  bool SpriteLoaded = false;
  std::vector<uint16_t> StatColours;
  std::vector<uint16_t> StatCounts;  // same length as StatColours
  ColourPalette Palette{};
  std::vector<uint8_t> PicturePixels;  // cell (x, y) is byte x*PictureHeight + y
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t WindowX = 0;
  int32_t WindowY = 0;

  SpriteGenerator() { Create(); }
  virtual ~SpriteGenerator() = default;

  // Index of the last statistics entry, -1 when empty.
  int32_t StatHigh() const { return static_cast<int32_t>(StatColours.size()) - 1; }
  uint8_t& PictureAt(int x, int y) { return PicturePixels[static_cast<size_t>(x) * PictureHeight + y]; }
  uint8_t PictureAt(int x, int y) const { return PicturePixels[static_cast<size_t>(x) * PictureHeight + y]; }

  // A new generator: maket all water, flags false, statistics and external picture empty.
  void Create();
  // Copies the whole record into Source and Mix.
  void LoadTile(const TileRecord& tile);
  // A picture sample is loaded as a tile; a colour pack becomes the statistics and is
  // synthesised into Mix; other kinds do nothing.
  void LoadSample(const TileSample& sample, SystemRandom& random);
  // Paints Mix from the colour statistics: the dominant colour, splats of the others.
  void SynthesiseMix(SystemRandom& random);

  // Paints a class pattern (shape pixels: 0 land, 1 water, 2 beach, k >= 3 beach layer k - 2)
  // from the tileset's samples into out, on a temporary generator so that no shared instance
  // is disturbed. Solid paints the base layer with fill instead of the water sample. A null
  // tileset counts as one with empty lists.
  static void PaintShape(const Tileset* tileset, const TileRecord& shape, bool solid,
                         uint8_t fill, TileRecord& out, SystemRandom& random);

  // The maket pipeline: refines Maket through the five levels and paints the central tile into
  // Source's pixels; sets TileClass.
  void GenerateSprite(const Tileset* tileset, SystemRandom& random, Host& host);
  // The map generator's coast tile from Key and Context: sets Shape, TileClass and Source.
  // Its table draws continue table's cursor.
  // derive makes the class pattern (the plain version of the tests can take its place).
  using ShapeDeriver = void (*)(const CoastKey&, const CoastContext&, RatioTable&, CoastShape&);
  void BuildCoastTile(const Tileset* tileset, SystemRandom& random, RatioTable& table,
                      Host& host, ShapeDeriver derive = DeriveCoastShape);

  // A water cell becomes land, anything else water; cells outside the maket are ignored.
  void ToggleMaketCell(int x, int y);
  // The display of one grid (0 the maket, 1..5 the tile's part of a level) in a view of the
  // given size.
  Picture8 DrawLevel(int width, int height, int level) const;

  // Image files: selector 1 takes Mix, 2 Source. Each appends the whole image to stream.
  const TileRecord& Selected(int selector) const { return selector == SelectMix ? Mix : Source; }
  // A PCX of 14 (high quality) or 7 animation frames of the water colours, side by side.
  void WriteAnimatedStrip(std::vector<uint8_t>& stream, int selector, bool highQuality) const;
  void WriteTilePcx(std::vector<uint8_t>& stream, int selector) const;
  void WriteTileBmp(std::vector<uint8_t>& stream, int selector) const;
  // The external picture; nothing is written while no picture is loaded.
  void WritePictureBmp(std::vector<uint8_t>& stream) const;
  // Atomic file forms of the PCX writers; false with error set when the file cannot be written.
  bool SaveAnimatedStrip(const std::string& path, int selector, bool highQuality,
                         Message* error = nullptr) const;
  bool SaveTilePcx(const std::string& path, int selector, Message* error = nullptr) const;
  // The preview of a tile (Mix re-synthesised first); none while no sprite is loaded.
  std::optional<Picture8> SpritePicture(int selector, SystemRandom& random);
  // The picture of a tile as it is now, for redrawing; none while no sprite is loaded.
  std::optional<Picture8> TilePicture(int selector) const;
  // The external picture; none while none is loaded.
  std::optional<Picture8> PicturePicture() const;

  // Colour tools. Statistics of Source's pixels, or of every picture pixel, by colour.
  void CountColours(bool fromPicture);
  // The colour list of Source: "Цвет №" + colour + " - " + count + " пикселов" per colour (in
  // English "Colour #" ... " pixels"); no rows while no sprite is loaded.
  ReportTable ShowColourStatistics(UiLanguage language = UiLanguage::Russian);
  // Every Source pixel of the colour (by index: of statistics entry colourOrIndex, nothing for
  // an index outside them) becomes newColour.
  void ReplaceColour(int colourOrIndex, bool byIndex, uint8_t newColour);
  // Every colour of Source that also occurs in tile becomes newColour.
  void RemoveSpriteColours(const TileRecord& tile, uint8_t newColour);

  // External picture: an uncompressed 8-bit BMP. False with a message to host for anything
  // else (a missing, truncated or compressed file too); PictureLoaded is false then and the
  // rest of the generator is as it was.
  bool LoadPicture(const std::string& path, Host& host);
  // An 8-bit BMP of 16384 x 16384 pixels, the picture of a 256 x 256 map at full size; a longer
  // file is refused unread.
  static constexpr uint64_t PictureLargestFileSize = 16384ull * 16384 + 1078;
  bool LoadPictureBytes(const std::vector<uint8_t>& bytes, const std::string& fileName, Host& host);
  // The statistics FitToPalette works with: 256 unmapped colours, map entries 64..95 and
  // 128..159 free.
  void PrepareFitStatistics();
  // Remaps the picture into matching and free entries of mapPalette. False with the
  // too-many-colours message (naming fileName when one is given) when a colour finds no entry.
  bool FitToPalette(const ColourPalette& mapPalette, Host& host, const std::string& fileName = {});
  // The 64 x 64 window at (x, y) of the picture into Source; "Out of range" (false, Source
  // unchanged) when it does not fit.
  bool CutWindow(int x, int y, Host& host);
  // The 64 x 64 window at (x, y) lies inside the picture.
  bool WindowFits(int x, int y) const;

  // The demonstration map "DemoMap" + n + ".wrl" in programDir: every palette index as a
  // numbered tile, Source as a mosaic and in the minimap, a palette chart. With progress the
  // host shows the percentage. False with error set when no font or the file fails.
  bool BuildDemoMap(int n, const ColourPalette& mapPalette, const std::string& programDir, Host* progress,
                    Message* error = nullptr);
};

// A tile as an upright 64 x 64 picture in palette.
Picture8 TileRecordPicture(const TileRecord& tile, const ColourPalette& palette);

// Channel values within tolerance of each other (relative to the larger one).
bool ColoursSimilar(uint8_t a, uint8_t b, double tolerance);
constexpr double FitTolerance = 0.05;
constexpr uint16_t FitUnmapped = 300;

inline constexpr Wording NotBmp256Message = {"Файл должен быть картинкой BMP на 256 цветов", "File must be 256 color BMP"};
// A picture's message with the picture's file on the next line, so the user knows which one.
inline std::string WithFileName(const std::string& message, const std::string& fileName) {
  return fileName.empty() ? message : message + "\r\n" + fileName;
}
inline constexpr Wording OutOfRangeMessage = {"Вне допустимых пределов", "Out of range"};
inline constexpr Wording TooManyColoursMessage = {
    "Не получается. В картинке больше цветов цем свободных мест в палитре данной карты. Уменьште "
    "число цветов в картинке (хотя бы до 64-70 штук).",
    "Not possible. Bitmap has more colors than free cells in MAX palette. You may load other MAX map or "
    "decrease colors in BMP file (no more than 64, but I think you may try 75)."};
inline constexpr Wording OpenMapFirstMessage = {"Сначала откройте карту MAX (вкладка \"Конвертер\")",
                                                "You need to open MAX map first (\"Converter\" tab)"};

// The file name BuildDemoMap writes (without folder).
std::string DemoMapFileName(int n);

// The water animation: palette indices cycled inside fixed ranges, baked into the frames.
struct WaterAnimationRange {
  uint8_t First;
  uint8_t Last;
  bool Cycled;
};
inline constexpr std::array<WaterAnimationRange, 5> WaterAnimationRanges{{
    {96, 109, true},
    {110, 113, false},
    {114, 116, true},
    {117, 122, true},
    {123, 127, true},
}};
inline int WaterAnimationFrames(bool highQuality) {
  return highQuality ? 14 : 7;
}
// The table of the first frame: identity, with pairs merged when the quality is low.
std::array<uint8_t, 256> WaterAnimationStart(bool highQuality);
// Moves the table on by one frame: every cycled range rotates towards lower indices.
void WaterAnimationStep(std::array<uint8_t, 256>& table);
