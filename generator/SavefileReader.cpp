#include <string>

#include "TolmMapGenerator.h"
#include "platform/ByteStream.h"

std::optional<std::vector<uint8_t>> ReadSavefileCodes(const std::vector<uint8_t>& bytes,
                                                      const std::string& fileName, std::string* error) {
  ByteReader reader(bytes);
  reader.Seek(SavefileCellOffset);
  if (reader.Failed() || !reader.Has(static_cast<size_t>(SavefileSide) * SavefileSide)) {
    if (error)
      *error = "The savefile \"" + fileName + "\" is too short: " + std::to_string(bytes.size()) +
               " bytes, a savefile holds at least " + std::to_string(SavefileMinimumSize) + " bytes.";
    return std::nullopt;
  }
  std::vector<uint8_t> codes(static_cast<size_t>(SavefileSide) * SavefileSide);
  for (uint8_t& code : codes) {
    // Cell types: 1 land, 2 water, 4 coast; anything else counts as land.
    const uint8_t type = reader.U8();
    code = type == 2 ? CodeWater : type == 4 ? CodeCoast : CodeLand;
  }
  return codes;
}
