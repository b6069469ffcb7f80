// Reads arbitrary bytes as an external picture, as "LoadExtPic" does, and runs what follows a
// load on it: colour statistics, the fit into a map palette, a window cut and the BMP writer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Picture8.h"
#include "platform/QuietHost.h"
#include "spritegen/SpriteGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietHost host;
  SpriteGenerator picture;
  if (!picture.LoadPictureBytes(std::vector<uint8_t>(data, data + size), "fuzz.bmp", host)) {
    if (picture.PictureLoaded) std::abort();
    return 0;
  }
  if (picture.PicturePixels.size() != static_cast<size_t>(picture.PictureWidth) * picture.PictureHeight ||
      picture.PictureWidth % 4 != 0)
    std::abort();
  picture.CountColours(true);
  std::vector<uint8_t> bmp;
  picture.WritePictureBmp(bmp);
  if (!DecodeBmp8(bmp)) std::abort();
  ColourPalette map{};
  for (int i = 0; i < 256; ++i)
    map[i] =
        PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), 0};
  picture.PrepareFitStatistics();
  picture.FitToPalette(map, host);
  picture.CutWindow(0, 0, host);
  return 0;
}
