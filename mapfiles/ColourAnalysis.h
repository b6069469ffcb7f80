// How a map uses its palette: histograms, similar colours, the tinted palette and remaps of
// the passability overlay, the colour statistics table and the free-slot report.
#pragma once

#include <cstdint>
#include <string>

#include "common/Palette.h"
#include "common/ReportTable.h"

#include "platform/Host.h"
class MaxMap;

// Histogram filter that takes every tile whatever its passability.
constexpr uint8_t HistogramAllTiles = 10;
// First or last tile meaning "from the first" / "to the last".
constexpr uint16_t HistogramEnds = 0xFFFF;

// Pixel counts of every palette index over the tiles first..last whose passability equals
// filter (every tile for filter 10) into ColourCounts. Nothing when the model is not loaded.
void ColourHistogram(MaxMap& map, uint8_t filter, uint16_t first, uint16_t last);
// Every palette entry that no tile uses becomes (0, 0, 0, 0).
void ZeroAbsentColours(MaxMap& map);
// Whether two values of one colour channel are within the relative distance t.
bool ChannelSimilar(uint8_t a, uint8_t b, float t);
// Rows of similar colours into SimilarColours (256 x 256) and their counts into ColourCounts;
// runs ZeroAbsentColours first.
void BuildSimilarColours(MaxMap& map, float t);

// Kinds of PaletteVariant.
enum : int { VariantCopy = 0, VariantGrey = 1, VariantRed = 2, VariantBlue = 3 };
// A transformed copy of the map's Palette (kinds 0..3; other kinds give a copy); output is left
// as it was when the model is not loaded.
void PaletteVariant(const MaxMap& map, int kind, ColourPalette& output);

// The message of a palette too full for the overlay tints.
extern const Wording PaletteTooFullMessage;
// Groups the map's colours and builds TintPalette and the grey, red and blue remaps, once per
// map read. False (with the message through host) when fewer than 10 free slots per tint are
// left (TintPalette is then a copy of Palette and the remaps all 0), and when the model is not
// loaded.
bool AnalysePalette(MaxMap& map, Host& host);
// Whether the overlay can be drawn in real tints: AnalysePalette, except that a map whose
// analysis already failed (and whose later analyses pass with remaps of 0) is refused again.
// Every refusal shows the message once.
bool OverlayTintsReady(MaxMap& map, Host& host);

// The colour statistics table: 258 rows; columns are added up to 8 (the ones there stay, with
// their titles except 1..5). Leaves the table as it was when the model is not loaded. Clears the
// palette entries that no tile uses.
// Its texts are in language (the Russian ones by default).
void ColourReport(MaxMap& map, ReportTable& table, UiLanguage language = UiLanguage::Russian);

// Entries of a palette whose four bytes are all 0.
int FreePaletteSlots(const ColourPalette& palette);
// Runs AnalysePalette and returns the free-slot report of Palette and TintPalette.
std::string FreeColoursText(MaxMap& map, Host& host, UiLanguage language);
// The same report shown through host.
void FreeColoursMessage(MaxMap& map, Host& host);
