// Draws and analyses whatever map the ".wrl" reader accepts: maps of any size, tile indices past
// the list, passability codes past 3 and full palettes must neither crash nor read out of bounds.
#include <cstdint>
#include <cstdlib>

#include "mapfiles/ColourAnalysis.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/QuietHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MaxMap map;
  if (!ReadMaxMapBytes(map, data, size, "fuzz.wrl")) return 0;
  QuietHost host(0);
  const int wide = map.Width, high = map.Height;
  const bool drawable = map.TileCount() > 0;
  std::vector<uint8_t> bmp;
  if (RenderMapBmp(map, bmp, 64, nullptr, host) != drawable) std::abort();
  if (drawable && bmp.size() != static_cast<size_t>(BmpHeaderSize + BmpRowStride(wide) * high)) std::abort();
  const PassabilityGrid grid = BuildPassGrid(map);
  const std::optional<Picture8> tinted = MapPicture(map, 16, &grid, host);
  if (tinted && (tinted->Width != wide * 4 || tinted->Height != high * 4)) std::abort();
  // The tints only take entries that were free.
  if (tinted)
    for (int i = 0; i < 256; ++i)
      if (map.TintPalette[i] != map.Palette[i] && map.Palette[i] != PaletteEntry{}) std::abort();
  ReportTable table;
  ColourReport(map, table);
  if (table.Rows.size() != 258) std::abort();
  FreeColoursText(map, host, UiLanguage::English);
  if (map.TileCount() <= 64) {
    WriteTileSheetBmp(map, 7, 1, bmp);
    if (bmp.size() !=
        static_cast<size_t>(BmpHeaderSize + BmpRowStride(65 * 7) * 65 * (map.TileCount() / 7 + 1)))
      std::abort();
  }
  WriteMinimapBmp(map, bmp);
  if (bmp.size() != static_cast<size_t>(BmpHeaderSize + BmpRowStride(wide) * high)) std::abort();
  return 0;
}
