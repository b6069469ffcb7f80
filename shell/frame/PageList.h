// The window's pages: one line per page, SHORELINE_PAGE(slot, factory), in any order (the tab
// order is that of PageSlot). The factory `Page* factory(Shell&)` lives in the page's own .cpp.
// This file is included by Pages.cpp only, with SHORELINE_PAGE defined.
SHORELINE_PAGE(Greetings, MakeGreetingsPage)
SHORELINE_PAGE(Generator, MakeGeneratorPage)
SHORELINE_PAGE(Options, MakeOptionsPage)
SHORELINE_PAGE(Viewer, MakeViewerPage)
SHORELINE_PAGE(Converter, MakeConverterPage)
SHORELINE_PAGE(Tilesets, MakeTilesetsPage)
