// The Options page: a container with a place for the converter's file-name group (top) and one
// for the tileset manager (below); the pages that own those groups fill them.
#include <QVBoxLayout>

#include "frame/Page.h"
#include "frame/Shell.h"

namespace {
class OptionsPage : public Page {
 public:
  std::string HelpKey() const override { return "TsetRnm"; }
  explicit OptionsPage(Shell& shell) : Page(shell, PageSlot::Options) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    for (QWidget* slot : {shell.fileNameSlot, shell.tilesetManagerSlot}) {
      slot->setParent(this);
      layout->addWidget(slot);
    }
    layout->addStretch(1);
  }
};
}  // namespace

Page* MakeOptionsPage(Shell& shell) { return new OptionsPage(shell); }
