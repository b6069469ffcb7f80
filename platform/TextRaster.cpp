/*
 * Draws UTF-8 text as one line of pixels that are either ink or not. openFace loads the font
 * libraries, asks fontconfig for a font file and opens it at the style's size; renderWithFace then
 * measures the text and draws it. FontFace holds what was opened and releases it when the render
 * function returns, also after a failure halfway. RenderTexts reuses one open face for its whole
 * list.
 */
#include "TextRaster.h"

#include "FontLibraries.h"
#include "Host.h"

namespace {
// The file of the sans-serif face closest to the style, through fontconfig.
std::string findFontFile(const FontLibraries& fonts, bool bold) {
  FcConfig* config = fonts.FcInitLoadConfigAndFonts();
  if (!config) return {};
  FcPattern* pattern = fonts.FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  fonts.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // The configuration's rules and then the defaults must be applied to the pattern before
  // matching; fontconfig expects both.
  fonts.FcConfigSubstitute(config, pattern, FcMatchPattern);
  fonts.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fonts.FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && fonts.FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<char*>(path);
  if (match) fonts.FcPatternDestroy(match);
  fonts.FcPatternDestroy(pattern);
  fonts.FcConfigDestroy(config);
  return file;
}

// Decodes one UTF-8 code point; invalid bytes become U+FFFD.
char32_t nextCodePoint(const std::string& s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  // The lead byte gives the number of continuation bytes; -1 marks a continuation byte standing
  // where a character should start.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte. For D0 96, extra is 1 and the mask 0x1F leaves 0x10;
  // adding 0x16 from the second byte gives U+0416.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts decoding at it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// A face of the font at the style's size, with the functions that opened it.
struct FontFace {
  const FontLibraries* fonts = nullptr;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes before the library that owns it. The null checks cover an openFace that stopped
  // early.
  ~FontFace() {
    if (face) fonts->FT_Done_Face(face);
    if (library) fonts->FT_Done_FreeType(library);
  }
};

bool openFace(const TextStyle& style, FontFace& ft, Message* error) {
  ft.fonts = LoadFontLibraries(error);
  if (!ft.fonts) return false;
  const FontLibraries& fonts = *ft.fonts;
  const std::string fontFile = findFontFile(fonts, style.Bold);
  if (fontFile.empty() || fonts.FT_Init_FreeType(&ft.library) != 0 ||
      fonts.FT_New_Face(ft.library, fontFile.c_str(), 0, &ft.face) != 0) {
    if (error)
      *error = Message("Не найден шрифт, чтобы рисовать текст (установите fonts-dejavu-core)",
                       "No font found for drawing text (install fonts-dejavu-core)");
    return false;
  }
  // A width of 0 means the same as the height.
  fonts.FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(style.PixelHeight));
  return true;
}

void renderWithFace(const std::string& text, const FontFace& ft, TextBitmap& out) {
  const FT_Face face = ft.face;
  const FontLibraries& fonts = *ft.fonts;
  // FreeType's metrics are in 1/64 pixel, so an ascender of 1216 gives 19 pixels. The descender is
  // negative below the baseline: -320 gives 5, and the line is 24 high.
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));

  // First pass: the advance width; second pass: the glyphs.
  std::vector<char32_t> codes;
  for (size_t i = 0; i < text.size();) codes.push_back(nextCodePoint(text, i));
  int width = 0;
  for (char32_t code : codes) {
    // Measured with the same monochrome hinting as the drawing pass, so that the advances agree. A
    // glyph that fails to load adds no width here and is skipped there too.
    if (fonts.FT_Load_Char(face, code, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0)
      width += static_cast<int>(face->glyph->advance.x >> 6);
  }
  out.Width = width;
  out.Height = ascent + descent;
  out.Ink.assign(static_cast<size_t>(out.Width) * out.Height, 0);
  int penX = 0;
  for (char32_t code : codes) {
    if (fonts.FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
      continue;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      // The baseline lies at row ascent, and bitmap_top counts upwards from it: with ascent 19 and
      // top 14 the glyph starts at row 5.
      const int y = ascent - glyph->bitmap_top + static_cast<int>(row);
      if (y < 0 || y >= out.Height) continue;
      // pitch is signed and may differ from the width in bytes, so rows are reached through it.
      const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int x = penX + glyph->bitmap_left + static_cast<int>(column);
        // A glyph may reach outside its advance, for instance with a negative bitmap_left; those
        // pixels are cut off.
        if (x < 0 || x >= out.Width) continue;
        // Monochrome rows hold eight pixels a byte, leftmost in the highest bit: column 10 is bit
        // 5 of byte 1. Other bitmaps are read as one byte per pixel and cut at half coverage.
        const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                             ? (line[column >> 3] >> (7 - (column & 7))) & 1
                             : line[column] >= 128;
        if (ink) out.Ink[static_cast<size_t>(y) * out.Width + x] = 1;
      }
    }
    penX += static_cast<int>(glyph->advance.x >> 6);
  }
}

}  // namespace

// When no face can be opened, out is left as it was.
bool RenderText(const std::string& text, const TextStyle& style, TextBitmap& out, Message* error) {
  FontFace ft;
  if (!openFace(style, ft, error)) return false;
  renderWithFace(text, ft, out);
  return true;
}

bool RenderTexts(const std::vector<std::string>& texts, const TextStyle& style, std::vector<TextBitmap>& out,
                 Message* error) {
  FontFace ft;
  if (!openFace(style, ft, error)) return false;
  // Results keep the order of texts, and an empty text still gets a bitmap with the line height
  // and zero width.
  out.assign(texts.size(), TextBitmap{});
  for (size_t i = 0; i < texts.size(); ++i) renderWithFace(texts[i], ft, out[i]);
  return true;
}
