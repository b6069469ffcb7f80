/*
 * Encodes a paletted picture as PNG in memory with libpng, then writes the finished bytes in one
 * atomic step, so a failed encoding never touches the file on disk. libpng pushes its output
 * through writeToSink. It reports an error by calling onPngError, which notes the reason and jumps
 * back into EncodePng8, where everything is released and the reason becomes a Message.
 */
#include "Png8.h"

#include <png.h>

#include "Files.h"

namespace {
struct PngSink {
  std::vector<uint8_t> bytes;
};

void writeToSink(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  sink->bytes.insert(sink->bytes.end(), data, data + length);
}

// Memory needs no flushing, but given a null function libpng would fall back to its own, which
// treats the sink as a stdio file.
void flushSink(png_structp) {}

// libpng requires that this handler not return. The text is copied before the jump.
void onPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}

// libpng words its reasons in English only; the Russian text says what failed and keeps them.
Message pngFailure(const std::string& said) {
  if (said.empty()) return Wording{"не удалось закодировать PNG", "PNG encoding failed"};
  return Message("не удалось закодировать PNG: " + said, said);
}

// Drops warnings, which libpng would otherwise print to stderr.
void onPngWarning(png_structp, png_const_charp) {}

// A whole map at full size is some 50 megapixels; zlib's default level spends seconds on it
// for a few per cent of size, so big pictures get its fastest level.
constexpr int64_t FastLevelPixels = 4'000'000;
}  // namespace

std::vector<uint8_t> EncodePng8(const Picture8& picture, Message* error) {
  std::string failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
  if (!png) {
    if (error) *error = Wording{"не удаётся запустить запись PNG", "cannot start the PNG writer"};
    return {};
  }
  png_infop info = png_create_info_struct(png);
  // The sink and the rows are made before setjmp, so a jump back skips no destructor and both
  // still exist in the error branch.
  PngSink sink;
  std::vector<png_bytep> rows(static_cast<size_t>(picture.Height));
  // setjmp gives 0 at first; any libpng error further down lands here again with 1.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (error) *error = pngFailure(failure);
    return {};
  }
  png_set_write_fn(png, &sink, writeToSink, flushSink);
  // The cast keeps the product from overflowing int. 2000 by 2000 is exactly the limit and keeps
  // the default level; 8000 by 6000 gets level 1.
  if (static_cast<int64_t>(picture.Width) * picture.Height > FastLevelPixels) png_set_compression_level(png, 1);
  png_set_IHDR(png, info, picture.Width, picture.Height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = png_color{picture.Colours[i].Red, picture.Colours[i].Green, picture.Colours[i].Blue};
  png_set_PLTE(png, info, colours, 256);
  for (int y = 0; y < picture.Height; ++y)
    rows[y] = const_cast<png_bytep>(picture.Pixels.data() + static_cast<size_t>(y) * picture.Width);
  // libpng keeps these pointers rather than the pixels, so rows and picture must stay in place
  // until png_write_png is done.
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // A member is not moved out implicitly, so without std::move the whole encoded picture would be
  // copied.
  return std::move(sink.bytes);
}

bool WritePng8File(const std::string& path, const Picture8& picture, Message* error) {
  Message why;
  const auto bytes = EncodePng8(picture, &why);
  // Empty bytes can only mean failure, as a PNG has at least its signature.
  if (bytes.empty()) {
    if (error) *error = Message::Verbatim(path + ": ") + why;
    return false;
  }
  return WriteFileAtomic(path, bytes, error);
}
