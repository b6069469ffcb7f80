/*
 * Builds the table of pages that can be made, and supplies the page base's constructor, the slots'
 * short names and the placeholder page. PageList.h is included twice, with SHORELINE_PAGE first
 * declaring each factory and then making a table entry. Entries keep the list's order, not the tab
 * order, so go by Slot rather than by index.
 */
#include "Pages.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Captions.h"
#include "Shell.h"

#define SHORELINE_PAGE(slot, factory) Page* factory(Shell&);
#include "PageList.h"
#undef SHORELINE_PAGE

const std::vector<PageEntry>& ListedPages() {
  // Built on the first call and kept until exit, so the reference stays valid.
  static const std::vector<PageEntry> pages = {
#define SHORELINE_PAGE(slot, factory) {PageSlot::slot, &factory},
#include "PageList.h"
#undef SHORELINE_PAGE
  };
  return pages;
}

Page::Page(Shell& shell, PageSlot slot) : shell_(shell), slot_(slot) {}

const char* PageSlotName(PageSlot slot) {
  switch (slot) {
    case PageSlot::Greetings: return "greetings";
    case PageSlot::Generator: return "generator";
    case PageSlot::Viewer: return "viewer";
    case PageSlot::Converter: return "converter";
    case PageSlot::Tilesets: return "tilesets";
    case PageSlot::Options: return "options";
  }
  return "";
}

namespace {
class PlaceholderPage : public Page {
 public:
  PlaceholderPage(Shell& shell, PageSlot slot) : Page(shell, slot) {
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    shell.captions.Add(note, "Эта страница ещё не готова.", "This page is not ready yet.");
  }
};
}  // namespace

Page* MakePlaceholderPage(Shell& shell, PageSlot slot) { return new PlaceholderPage(shell, slot); }
