// Map code decoding on arbitrary text: either a clear error or settings that encode back to a
// code decoding to the same settings.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "generator/GeneratorSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string code(reinterpret_cast<const char*>(data), size);
  Message error;
  const auto decoded = DecodeMapCode(code, &error);
  if (!decoded) {
    if (error.En.empty() || error.Ru.empty()) std::abort();
    return 0;
  }
  if (!ValidateSettings(decoded->Settings).empty()) std::abort();
  const std::string again = EncodeMapCode(*decoded);
  const auto redecoded = DecodeMapCode(again, &error);
  if (!redecoded || !(*redecoded == *decoded)) std::abort();
  return 0;
}
