// How a page plugs into the main window.
//
// A page is a QWidget subclass of Page in its own folder (shell/pages/foo/FooPage.h/.cpp, with
// its groups) with a factory function `Page* MakeFooPage(Shell& shell)`. It is listed by one
// line in shell/frame/PageList.h:
//     SHORELINE_PAGE(Viewer, MakeViewerPage)
// and MainWindow then puts it into its tab; a slot without a listed page shows a placeholder.
//
// A page's folder uses frame/, widgets/ and the libraries, never another page's folder; pages
// talk through the workspace and shell.pageSignals.
//
// What a page may rely on (everything through the Shell it gets, see Shell.h):
// - shell.ws: the workspace (CurrentMap, Tilesets, MainSpriteGenerator, the generator context,
//   Folders, MapDir); its objects exist from the start-up steps on and are freed by the
//   shutdown handler, after every page's OnShutdown and before the pages are destroyed.
// - shell.commands: register the action keys the page owns (RunCommand dispatches them in the
//   fixed order, with chaining and early stops); a "?" button runs its help key, whose text is
//   in HelpTexts.cpp.
// - shell.captions: register every control's Russian and English caption once (and the Russian
//   one after switching back, where it differs); "ENGRUS" applies them all.
// - shell.host (messages, questions, progress), shell.dialogs (file and folder dialogs that
//   tests replace), shell.busy (long commands), shell.pageSignals (NewMap, ObstacleEditorChanged).
// - shell.OptionsSlot(...): the Options page's places for the converter's file-name group and
//   the tileset manager; put a widget into its layout.
// - OnStartup is called once per start-up step, in the order of StartupStep, for every page in
//   tab order; OnPageShown each time the page's tab becomes current. shell.ShowPage switches
//   tabs; files dropped on the window arrive as shell.pageSignals.FilesDropped.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

struct Shell;

// The six main pages, in tab order.
enum class PageSlot { Greetings, Generator, Viewer, Converter, Tilesets, Options };
constexpr int PageSlotCount = 6;

// The steps of the start-up handler that pages take part in, in their order. Between
// SaveOptions and FileList the frame creates Tilesets and MainSpriteGenerator.
enum class StartupStep {
  GroupHeights,    // give the collapsible groups their start heights
  SaveOptions,     // remember option states that a later step changes
  FileList,        // after Tilesets and MainSpriteGenerator exist: fill file lists
  Generator,       // create the generator context and prepare the first layout
  FirstName,       // choose the first free map name
  CheckOptions,    // dependent options ("Use only Orvo water")
  FirstSubPages,   // show each page's first sub-page
  Ready,           // after the first page was selected: handle shell.arguments here
};

class Page : public QWidget {
  Q_OBJECT
 public:
  Page(Shell& shell, PageSlot slot);

  PageSlot Slot() const { return slot_; }
  // The page's tab became current.
  virtual void OnPageShown() {}
  virtual void OnStartup(StartupStep) {}
  // The shutdown handler's first step: free the page's pictures and lists.
  virtual void OnShutdown() {}
  // Shows a sub-page by its short name ("map"); false when the page has none of that name.
  virtual bool ShowSubPage(const QString&) { return false; }
  // The help topic that F1 shows while the page is current.
  virtual std::string HelpKey() const { return "HKeys"; }

 protected:
  Shell& shell_;

 private:
  PageSlot slot_;
};

// Short names of the slots as used by scripts/screenshot ("greetings", "generator", ...).
const char* PageSlotName(PageSlot slot);
