// The map code from the other side: a record with every field the code carries set from the
// input (each slider's position and maximum, the size, mode, mirror, quality, the check boxes,
// a saved game's file name, the seed, the compile options, the map type, the tileset's name)
// encodes to a code that decodes to the same record. The texts take any bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "generator/GeneratorSettings.h"

namespace {

class InputBytes {
 public:
  InputBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Flag() { return Byte() & 1; }
  int Between(int low, int high) {
    const int value = Byte() | Byte() << 8;
    return low + value % (high - low + 1);
  }
  // Up to 31 bytes of any value; with noSlash, "/" becomes "_" (a file name has no folder).
  std::string Text(bool noSlash = false) {
    std::string text;
    for (int n = Byte() % 32; n > 0; --n) {
      const char c = static_cast<char>(Byte());
      text += noSlash && c == '/' ? '_' : c;
    }
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  DecodedMapCode code;
  GeneratorSettings& s = code.Settings;
  const GeneratorSettings start;
  for (const SliderInfo& info : SliderTable()) {
    SliderSetting& slider = s.*info.Member;
    slider.Maximum = in.Between(info.Low, info.High);
    slider.Position = in.Between(info.Low, slider.Maximum);
  }
  // What only the display uses is not in the code.
  s.PenWidth = start.PenWidth;
  s.ColouredPreview = start.ColouredPreview;
  s.MapWidth = in.Between(MapSideLow, MapSideHigh);
  s.MapHeight = in.Between(MapSideLow, MapSideHigh);
  s.Mode = static_cast<GeneratorMode>(in.Byte() % GeneratorModeCount);
  s.Mirror = static_cast<MirrorEffect>(in.Byte() % MirrorEffectCount);
  s.Quality = static_cast<BeachQuality>(in.Byte() % BeachQualityCount);
  s.NonFlatBeach = in.Flag();
  s.Negative = in.Flag();
  s.ManualPaint = in.Flag();
  s.PaintBeforeMirror = in.Flag();
  if (in.Flag()) s.SavefilePath = in.Text(true);
  if (in.Flag()) code.SeedIndex = in.Between(SeedIndexLow, SeedIndexHigh);

  CompileOptions& o = code.Compile;
  o.Obstacles = in.Flag();
  // Where and how many obstacles go is in the code only when there are obstacles.
  if (o.Obstacles) {
    o.Ring = in.Flag();
    o.WholeMap = in.Flag();
    o.ObstacleAmount = in.Between(1, 200);
  }
  o.UnevenBeach = s.NonFlatBeach;
  o.FlatMinimap = in.Flag();
  o.AddText = in.Flag();
  if (o.AddText) o.Text = in.Text();
  code.CloneType = in.Flag();
  if (in.Flag()) code.TilesetName = in.Text();
  if (!ValidateSettings(s).empty()) std::abort();

  const std::string text = EncodeMapCode(code);
  Message error;
  const auto decoded = DecodeMapCode(text, &error);
  if (!decoded || !(*decoded == code)) std::abort();
  return 0;
}
