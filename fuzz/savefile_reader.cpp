// The savefile reader on arbitrary bytes: short files are rejected; others give codes 0..2 and
// the blocked cells the obstacles go on, both from the one reading.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "generator/MapGenerator.h"
#include "generator/SavefileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  Message error;
  const auto cells = ReadSavefileCells(bytes, "fuzz.hot", &error);
  if (!cells) {
    if (size >= SavefileMinimumSize || error.En.find("fuzz.hot") == std::string::npos ||
        error.Ru.find("fuzz.hot") == std::string::npos)
      std::abort();
    return 0;
  }
  const size_t count = static_cast<size_t>(SavefileSide) * SavefileSide;
  if (size < SavefileMinimumSize || cells->Codes.size() != count || cells->Blocked.size() != count)
    std::abort();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t type = data[SavefileCellOffset + i];
    const uint8_t code = cells->Codes[i];
    if (code > CodeCoast) std::abort();
    if (cells->Blocked[i] != (type != 1 && type != 2 && type != 4)) std::abort();
    if (cells->Blocked[i] && code != CodeLand) std::abort();  // an obstacle stands on land
  }
  return 0;
}
