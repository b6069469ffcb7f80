/*
 * Opens fontconfig and FreeType at run time and fills one table with the addresses of their
 * functions. LoadFontLibraries triggers load on its first call and keeps the outcome, good or bad,
 * for the rest of the process. Callers get a pointer into that kept result.
 */
#include "FontLibraries.h"

#include "SharedLibrary.h"

namespace {
struct LoadedFontLibraries {
  FontLibraries Functions;
  bool Loaded = false;
  Message Error;
};

bool findFunctions(const SharedLibrary& fontconfig, const SharedLibrary& freetype, FontLibraries& functions,
                   Message* error) {
// Stringizing name gives the symbol to look up, and the same name picks the member, so a function
// added to the header's lists needs no code here. The hidden return leaves findFunctions at the
// first symbol not found.
#define SHORELINE_FIND(library, name) \
  if (!library.Find(#name, functions.name, error)) return false;
#define SHORELINE_FIND_IN_FONTCONFIG(name) SHORELINE_FIND(fontconfig, name)
#define SHORELINE_FIND_IN_FREETYPE(name) SHORELINE_FIND(freetype, name)
  SHORELINE_FONTCONFIG_FUNCTIONS(SHORELINE_FIND_IN_FONTCONFIG)
  SHORELINE_FREETYPE_FUNCTIONS(SHORELINE_FIND_IN_FREETYPE)
#undef SHORELINE_FIND_IN_FREETYPE
#undef SHORELINE_FIND_IN_FONTCONFIG
#undef SHORELINE_FIND
  return true;
}

LoadedFontLibraries load() {
  LoadedFontLibraries result;
  SharedLibrary fontconfig, freetype;
  // Short-circuiting keeps the first failure's message, and symbols are looked up only once both
  // libraries are open.
  result.Loaded = fontconfig.Open("libfontconfig.so.1", "libfontconfig1", &result.Error) &&
                  freetype.Open("libfreetype.so.6", "libfreetype6", &result.Error) &&
                  findFunctions(fontconfig, freetype, result.Functions, &result.Error);
  return result;
}
}  // namespace

const FontLibraries* LoadFontLibraries(Message* error) {
  // The language runs this initialisation once even when several threads arrive together.
  static const LoadedFontLibraries libraries = load();
  if (libraries.Loaded) return &libraries.Functions;
  if (error) *error = libraries.Error;
  return nullptr;
}
