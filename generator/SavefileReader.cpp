/*
 * Turns the raw bytes of a savefile into a layout code and a blocked flag for each cell. The
 * length is tested once before the loop, which then reads one byte per cell without further
 * checks.
 */
#include <string>

#include "MapGenerator.h"
#include "SavefileReader.h"
#include "platform/ByteStream.h"

std::optional<SavefileCells> ReadSavefileCells(const std::vector<uint8_t>& bytes, const std::string& fileName,
                                               std::string* error) {
  ByteReader reader(bytes);
  reader.Seek(SavefileCellOffset);
  // The cells end at byte 224 + 12544 = 12768, so a file one byte shorter is refused.
  if (reader.Failed() || !reader.Has(static_cast<size_t>(SavefileSide) * SavefileSide)) {
    if (error)
      *error = "The savefile \"" + fileName + "\" is too short: " + std::to_string(bytes.size()) +
               " bytes, a savefile holds at least " + std::to_string(SavefileMinimumSize) + " bytes.";
    return std::nullopt;
  }
  const size_t count = static_cast<size_t>(SavefileSide) * SavefileSide;
  SavefileCells cells{std::vector<uint8_t>(count), std::vector<bool>(count)};
  for (size_t i = 0; i < count; ++i) {
    // Cell types: 1 land, 2 water, 4 coast; anything else is a blocked cell on land.
    const uint8_t type = reader.U8();
    cells.Codes[i] = type == 2 ? CodeWater : type == 4 ? CodeCoast : CodeLand;
    // A type of 3, for example, becomes CodeLand with Blocked set.
    cells.Blocked[i] = type != 1 && type != 2 && type != 4;
  }
  return cells;
}
