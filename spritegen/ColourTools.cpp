// Colour statistics of the current sprite or the external picture, and colour removal.
#include <array>

#include "SpriteGenerator.h"
#include "platform/Host.h"

void SpriteGenerator::CountColours(bool fromPicture) {
  // 64 bits wide, so that a colour is present exactly when its count is not 0.
  std::array<uint64_t, 256> counts{};
  if (fromPicture) {
    const size_t count = std::min(PicturePixels.size(), static_cast<size_t>(std::max(PictureWidth, 0)) *
                                                            static_cast<size_t>(std::max(PictureHeight, 0)));
    for (size_t i = 0; i < count; ++i) ++counts[PicturePixels[i]];
  } else {
    for (uint8_t colour : Source.Pixels) ++counts[colour];
  }
  // Ascending by colour; the counts are 16 bits wide.
  StatColours.clear();
  StatCounts.clear();
  for (int colour = 0; colour < 256; ++colour) {
    if (counts[colour] == 0) continue;
    StatColours.push_back(static_cast<uint16_t>(colour));
    StatCounts.push_back(static_cast<uint16_t>(counts[colour]));
  }
}

ReportTable SpriteGenerator::ShowColourStatistics(UiLanguage language) {
  ReportTable table;
  table.Columns.push_back({"", 200});
  if (!SpriteLoaded) return table;
  CountColours(false);
  const bool russian = language == UiLanguage::Russian;
  for (size_t i = 0; i < StatColours.size(); ++i)
    table.Rows.push_back({(russian ? "Цвет №" : "Colour #") + std::to_string(StatColours[i]) + " - " +
                          std::to_string(StatCounts[i]) + (russian ? " пикселов" : " pixels")});
  return table;
}

void SpriteGenerator::ReplaceColour(int colourOrIndex, bool byIndex, uint8_t newColour) {
  int colour = colourOrIndex;
  if (byIndex) {
    // No row selected (or a stale one) replaces nothing.
    if (colourOrIndex < 0 || colourOrIndex > StatHigh()) return;
    colour = StatColours[static_cast<size_t>(colourOrIndex)] & 0xFF;
  }
  if (colour < 0 || colour > 255) return;
  for (uint8_t& pixel : Source.Pixels)
    if (pixel == colour) pixel = newColour;
}

void SpriteGenerator::RemoveSpriteColours(const TileRecord& tile, uint8_t newColour) {
  CountColours(false);
  std::array<bool, 256> inTile{};
  for (uint8_t colour : tile.Pixels) inTile[colour] = true;
  for (int i = 0; i <= StatHigh(); ++i)
    if (inTile[StatColours[static_cast<size_t>(i)] & 0xFF]) ReplaceColour(i, true, newColour);
  CountColours(false);
}
