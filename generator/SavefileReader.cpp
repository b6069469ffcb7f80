/*
 * Turns the raw bytes of a savefile into two parallel arrays, a layout code and a blocked flag per
 * cell, after one length check up front that covers the whole read loop.
 */
#include "SavefileReader.h"

#include <string>

#include "MapGenerator.h"
#include "platform/ByteStream.h"
#include "platform/CountWords.h"
#include "platform/Host.h"

std::optional<SavefileCells> ReadSavefileCells(const std::vector<uint8_t>& bytes, const std::string& fileName,
                                               Message* error) {
  ByteReader reader(bytes);
  reader.Seek(SavefileCellOffset);
  // The grid takes 112 * 112 = 12544 bytes behind an offset of 224, so 12768 bytes is the shortest
  // input accepted; bytes after the grid are ignored.
  if (reader.Failed() || !reader.Has(static_cast<size_t>(SavefileSide) * SavefileSide)) {
    if (error)
      *error = Message("Файл отгрузки \"", "The savefile \"") + Message::Verbatim(fileName) +
               Message("\" слишком короткий: в нём ", "\" is too short: ") + ByteCount(bytes.size()) +
               Message(", а нужно не меньше ", ", a savefile holds at least ") +
               ByteCount(SavefileMinimumSize, CountCase::Genitive) + Message::Verbatim(".");
    return std::nullopt;
  }
  const size_t count = static_cast<size_t>(SavefileSide) * SavefileSide;
  SavefileCells cells{std::vector<uint8_t>(count), std::vector<bool>(count)};
  for (size_t i = 0; i < count; ++i) {
    // Cell types: 1 land, 2 water, 4 coast; anything else is a blocked cell on land.
    const uint8_t type = reader.U8();
    // Type 3, for example, gives CodeLand with Blocked true, while 4 gives CodeCoast with Blocked
    // false.
    cells.Codes[i] = type == 2 ? CodeWater : type == 4 ? CodeCoast : CodeLand;
    cells.Blocked[i] = type != 1 && type != 2 && type != 4;
  }
  return cells;
}
