// Text drawn into a two-level bitmap (FreeType glyphs, font found through fontconfig, both
// loaded at the first text), for the text on a compiled map and the numbers of the
// demonstration map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Message;

struct TextBitmap {
  int Width = 0;             // advance width of the whole text, pixels
  int Height = 0;            // line height (ascent + descent), pixels
  std::vector<uint8_t> Ink;  // Width x Height, row-major: 1 where the glyphs cover, else 0
  bool At(int x, int y) const { return Ink[static_cast<size_t>(y) * Width + x] != 0; }
};

struct TextStyle {
  int PixelHeight = 20;
  bool Bold = true;
};

// Renders UTF-8 text without anti-aliasing. false with error set when no font is available or
// a font library cannot be loaded.
bool RenderText(const std::string& text, const TextStyle& style, TextBitmap& out, Message* error = nullptr);
// The same for many texts in one style, looking the font up once.
bool RenderTexts(const std::vector<std::string>& texts, const TextStyle& style, std::vector<TextBitmap>& out,
                 Message* error = nullptr);
