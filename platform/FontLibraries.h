// The FreeType and fontconfig functions the text raster calls, loaded at the first text drawn
// (see SharedLibrary.h).
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Host.h"

// Every function the text raster uses, each listed once; the members take the functions' names.
#define SHORELINE_FONTCONFIG_FUNCTIONS(X)                                                           \
  X(FcInitLoadConfigAndFonts) X(FcNameParse) X(FcPatternAddInteger) X(FcConfigSubstitute)          \
  X(FcDefaultSubstitute) X(FcFontMatch) X(FcPatternGetString) X(FcPatternDestroy) X(FcConfigDestroy)
#define SHORELINE_FREETYPE_FUNCTIONS(X)                                                             \
  X(FT_Init_FreeType) X(FT_New_Face) X(FT_Set_Pixel_Sizes) X(FT_Load_Char) X(FT_Done_Face)          \
  X(FT_Done_FreeType)

struct FontLibraries {
#define SHORELINE_FONT_FUNCTION_MEMBER(name) decltype(&::name) name = nullptr;
  SHORELINE_FONTCONFIG_FUNCTIONS(SHORELINE_FONT_FUNCTION_MEMBER)
  SHORELINE_FREETYPE_FUNCTIONS(SHORELINE_FONT_FUNCTION_MEMBER)
#undef SHORELINE_FONT_FUNCTION_MEMBER
};

// The functions, loaded once for the process. nullptr with error naming the library or the
// function that is missing (the same answer at every later call).
const FontLibraries* LoadFontLibraries(Message* error);
