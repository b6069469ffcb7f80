// The README's pictures of the Tilesets page: the real window over a map that shoreline-cli
// compiled, brought into shape by the clicks a user would make. Not a test: run by
// scripts/screenshot-tilesets (under Xvfb), which names the map and the output folder.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

#include "ShellFixture.h"
#include "common/Workspace.h"
#include "frame/Shell.h"
#include "mapfiles/MapConverter.h"
#include "mapfiles/MaxMap.h"
#include "pages/tilesets/TilesetPanel.h"
#include "pages/tilesets/TilesetsPage.h"
#include "platform/Files.h"
#include "spritegen/SpriteGenerator.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/GroupStack.h"
#include "widgets/PictureBox.h"

namespace {
void click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButton pressed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), pressed, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}
}  // namespace

class TilesetsScreenshots : public ShellTest {
 protected:
  void save(const QString& name) {
    Wait(200);
    const QString path = outDir + "/" + name + "-" + lang + ".png";
    ASSERT_TRUE(window->grab().save(path, "PNG")) << path.toStdString();
  }
  // Opens exactly the named groups of the page's left side and scrolls to the first of them.
  void openOnly(std::initializer_list<CollapsibleGroup*> open) {
    for (CollapsibleGroup* group : page->findChildren<CollapsibleGroup*>()) {
      if (!group->FoldButton()) continue;
      const bool wanted = std::find(open.begin(), open.end(), group) != open.end();
      if (wanted == group->Collapsed()) group->Toggle();
    }
    Wait(50);
    auto* stack = page->findChild<GroupStack*>();
    stack->verticalScrollBar()->setValue((*open.begin())->y() - 2);
  }
  CollapsibleGroup* group(const char* russianTitle) {
    for (CollapsibleGroup* g : page->findChildren<CollapsibleGroup*>())
      if (g->Title() == QString::fromUtf8(russianTitle)) return g;
    return nullptr;
  }

  QString outDir = qEnvironmentVariable("SHORELINE_SCREENSHOT_DIR");
  QString lang = qEnvironmentVariable("SHORELINE_LANG", "ru");
  TilesetsPage* page = nullptr;
};

TEST_F(TilesetsScreenshots, DISABLED_WritePictures) {
  const std::string mapPath = qEnvironmentVariable("SHORELINE_MAP").toStdString();
  if (outDir.isEmpty() || mapPath.empty()) GTEST_SKIP() << "run by scripts/screenshot-tilesets";
  StartApp();
  Shell& shell = GetShell();
  Workspace& ws = shell.ws;
  // The map as the converter page reads it.
  ws.MapDir = FolderOf(mapPath);
  ConverterSettings settings;
  ASSERT_TRUE(SelectMapFile(ws, settings, FileNameOf(mapPath)));
  emit shell.pageSignals.NewMap();
  window->ShowPath("tilesets");
  page = static_cast<TilesetsPage*>(window->PageAt(PageSlot::Tilesets));
  CollapsibleGroup* sprites = group("Статистика. Количество цветов в спрайтах");
  CollapsibleGroup* maket = group("Генератор спрайтов");
  CollapsibleGroup* editor = group("Редактор препятствий");
  ASSERT_TRUE(sprites && maket && editor);

  // A coast tile of the map in the colour statistics.
  int coast = 0;
  while (coast < ws.CurrentMap->TileCount() && ws.CurrentMap->PassTable[coast] != PassCoast) ++coast;
  auto* number = window->findChild<QLineEdit*>("spriteNumber");
  number->setText(QString::number(coast < ws.CurrentMap->TileCount() ? coast : 0));
  click(window->findChild<QWidget*>("calcSprite"), QPoint(5, 5));
  click(window->findChild<PictureBox*>("enlargedSprite"), QPoint(70, 40), Qt::NoButton);

  // A diagonal coast through the middle of the mock-up, land at the upper left.
  PictureBox* maketBox = window->findChild<PictureBox*>("maket");
  for (int x = 0; x < MaketSide; ++x)
    for (int y = 0; y < MaketSide; ++y)
      if (x + y <= 10 + (x % 3 == 0)) click(maketBox, QPoint(x * 97 / 12 + 4, y * 97 / 12 + 4));

  // The built-in tileset's largest obstacle picked into the editor, passability shown.
  Tileset& tileset = *ws.Tilesets->Current;
  int largest = 0, top = tileset.FirstObstacleTop(), largestTop = top;
  for (int i = 0; i <= tileset.ObstacleHigh(); ++i) {
    if (tileset.Obstacles[i].Width * tileset.Obstacles[i].Height >
        tileset.Obstacles[largest].Width * tileset.Obstacles[largest].Height) {
      largest = i;
      largestTop = top;
    }
    top += TilesetCellPitch * tileset.Obstacles[i].Height + TilesetObstacleGap;
  }
  click(window->findChild<PictureBox*>("tilesetPicture"), QPoint(10, largestTop + 10), Qt::RightButton);
  for (QCheckBox* box : window->findChildren<QCheckBox*>())
    if (box->text() == QString::fromUtf8("Показывать проходимость")) box->setChecked(true);
  if (lang == "en") shell.RunCommand("ENGRUS");

  openOnly({sprites});
  save("tilesets-sprites");
  openOnly({maket});
  save("tilesets-maket");
  openOnly({editor});
  // The tileset picture scrolled down to the obstacle in the editor.
  auto* area = window->findChild<PictureBox*>("tilesetPicture")->parentWidget()->parentWidget();
  if (auto* scroll = qobject_cast<QScrollArea*>(area)) scroll->verticalScrollBar()->setValue(largestTop - 4);
  save("tilesets-editor");
  window->ShowPath("options");
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->text() == "Load") button->click();
  auto* list = window->findChild<QTreeWidget*>("tilesetManagerList");
  list->setCurrentItem(list->topLevelItem(0));
  click(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center());
  save("tileset-manager");
}
