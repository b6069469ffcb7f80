// How much of the current layout is land, water and coast, in percent.
#pragma once

class Host;
class MapGenerator;
class RatioTable;
struct GeneratorSettings;

struct LayoutShares {
  int Land = 0;   // land cells that touch no water
  int Water = 0;  // water cells
  int Coast = 0;  // land cells beside water (and cells already classified as coast)
};

// Shares over the map's own cells (the layout's one-cell border left out); all 0 when there is
// no layout. Rounded so that the three add up to 100.
LayoutShares MeasureLayout(const MapGenerator& generator);

// The shares of the map's cells as a compile makes them, whatever scale the preview has: the
// layout of scratch (a LayoutCopy, which this leaves at the compile's scale) is built at that
// scale, and each cell's block counted as the coast tiles class their keys.
LayoutShares MeasureCompiledShares(MapGenerator& scratch, const GeneratorSettings& settings,
                                   RatioTable& table, Host& host);
