// The savefile reader on arbitrary bytes: short files are rejected, others give codes 0..2.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "generator/TolmMapGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  const auto codes = ReadSavefileCodes(bytes, "fuzz.hot", &error);
  if (!codes) {
    if (size >= SavefileMinimumSize || error.find("fuzz.hot") == std::string::npos) std::abort();
    return 0;
  }
  if (size < SavefileMinimumSize || codes->size() != static_cast<size_t>(SavefileSide) * SavefileSide)
    std::abort();
  for (uint8_t code : *codes)
    if (code > CodeCoast) std::abort();
  return 0;
}
