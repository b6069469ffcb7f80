// The listed pages and the frame's placeholder for a slot that has none.
#pragma once

#include <vector>

#include "Page.h"

using PageFactory = Page* (*)(Shell&);

struct PageEntry {
  PageSlot Slot;
  PageFactory Make;
};

// Every page of PageList.h.
const std::vector<PageEntry>& ListedPages();
// A page for a slot that no listed page fills: its captions and a short note.
Page* MakePlaceholderPage(Shell& shell, PageSlot slot);
