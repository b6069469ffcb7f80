// The generator page's map size: the two side edits, the square lock, the prepared layout and
// the compiled map of the chosen size, and what refuses sizes the map cannot have.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "ShellFixture.h"
#include "common/Workspace.h"
#include "frame/Shell.h"
#include "generator/MapGenerator.h"
#include "mapfiles/MaxMap.h"
#include "pages/generator/GeneratorPage.h"
#include "platform/Files.h"
#include "widgets/PictureBox.h"
#include "widgets/SliderRow.h"

class GeneratorMapSizeTest : public ShellTest {
 protected:
  GeneratorPage& Page() { return *static_cast<GeneratorPage*>(window->PageAt(PageSlot::Generator)); }
  GeneratorControls& C() { return Page().Controls(); }
  MapGenerator& G() { return *GetShell().ws.Generator; }
  // Types a side as a user would: the text, then Enter.
  static void Type(QSpinBox* edit, int side) {
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(side));
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Runs the preview rebuild the edits asked for.
  void Rebuild() {
    ASSERT_TRUE(Page().PreviewTimer().isActive());
    Wait(300);
  }
};

TEST_F(GeneratorMapSizeTest, TheLockKeepsTheSidesEqualAndTheLayoutFollowsTheSize) {
  StartApp();
  EXPECT_EQ(C().mapWidth->minimum(), 16);
  EXPECT_EQ(C().mapWidth->maximum(), 112);
  EXPECT_EQ(C().mapHeight->maximum(), 112);
  EXPECT_TRUE(C().squareMap->isChecked());
  EXPECT_TRUE(C().mapWidth->isEnabled());
  EXPECT_FALSE(Find<QLabel>("squareNote")->text().isEmpty());
  const int seed = G().SeedIndex;
  std::vector<std::pair<int, int>> edited;
  QObject::connect(&Page(), &GeneratorPage::MapSizeEdited, [&](int w, int h) { edited.push_back({w, h}); });

  Type(C().mapWidth, 64);
  EXPECT_EQ(C().mapHeight->value(), 64);
  EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{64, 64}}));  // one signal for both sides
  Rebuild();
  EXPECT_EQ(G().MapWidth, 64);
  EXPECT_EQ(G().MapHeight, 64);
  EXPECT_EQ(G().SeedIndex, seed);  // a new size keeps the seed
  ASSERT_NE(Page().PreviewPicture(), nullptr);
  EXPECT_EQ(Page().PreviewPicture()->Width, 2 * 64);

  // Unlocked, the sides are free; locking again makes the height the width.
  C().squareMap->click();
  Type(C().mapHeight, 80);
  EXPECT_EQ(C().mapWidth->value(), 64);
  Rebuild();
  EXPECT_EQ(Page().PreviewPicture()->Width, 2 * 64);
  EXPECT_EQ(Page().PreviewPicture()->Height, 2 * 80);
  C().squareMap->click();
  EXPECT_EQ(C().mapHeight->value(), 64);
  EXPECT_EQ(edited.back(), (std::pair<int, int>{64, 64}));

  // Out-of-range typing stays inside 16..112.
  Type(C().mapWidth, 500);
  EXPECT_LE(C().mapWidth->value(), 112);
  Type(C().mapWidth, 3);
  EXPECT_GE(C().mapWidth->value(), 16);
  EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(GeneratorMapSizeTest, AMapOfTheChosenSizeIsCompiledAndTheCloneTypeNeedsASquare) {
  StartApp();
  C().squareMap->click();
  Type(C().mapWidth, 24);
  Type(C().mapHeight, 32);
  Rebuild();
  C().compile->click();
  ASSERT_TRUE(sink.Messages.empty()) << sink.Messages[0].Text;
  const MaxMap& map = *GetShell().ws.CurrentMap;
  ASSERT_TRUE(map.Loaded);
  EXPECT_EQ(map.Width, 24);
  EXPECT_EQ(map.Height, 32);
  EXPECT_TRUE(FileExists(dir.File("random_00.wrl")));

  // Orvo's MAX Clone stores one side: a non-square map is refused before anything is written.
  C().cloneType->click();
  const QString name = C().fileName->text();
  C().compile->click();
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_NE(sink.Messages[0].Text.find("квадратные"), std::string::npos);  // in the language shown
  EXPECT_FALSE(FileExists(dir.File(name.toStdString() + ".map")));
  EXPECT_FALSE(FileExists(dir.File("max.ini")));
}

TEST_F(GeneratorMapSizeTest, AMapCodeSetsTheSizeAndASizeTooSmallIsRefused) {
  StartApp();
  C().code->setText("v1_s77_map.width=60_map.height=80");
  QTest::keyClick(C().code, Qt::Key_Return);
  EXPECT_TRUE(sink.Messages.empty());
  EXPECT_EQ(C().mapWidth->value(), 60);
  EXPECT_EQ(C().mapHeight->value(), 80);
  EXPECT_FALSE(C().squareMap->isChecked());
  EXPECT_EQ(G().MapWidth, 60);
  EXPECT_EQ(G().MapHeight, 80);
  EXPECT_EQ(G().SeedIndex, 77);

  C().code->setText("v1_s78_map.width=8_map.height=8");
  QTest::keyClick(C().code, Qt::Key_Return);
  ASSERT_EQ(sink.Messages.size(), 1u);
  EXPECT_EQ(C().mapWidth->value(), 60);
  EXPECT_EQ(G().SeedIndex, 77);
}

TEST_F(GeneratorMapSizeTest, ADiagonalMirrorIsSwitchedOffWhenTheMapStopsBeingSquare) {
  StartApp();
  C().mirrors[static_cast<int>(MirrorEffect::LUpRDown)]->click();
  Wait(300);
  ASSERT_TRUE(sink.Messages.empty());
  C().squareMap->click();
  Type(C().mapHeight, 90);
  Rebuild();
  EXPECT_EQ(sink.Messages.size(), 1u);  // said once, not again by the rebuild at the zoom
  EXPECT_TRUE(C().mirrors[static_cast<int>(MirrorEffect::Off)]->isChecked());
  EXPECT_EQ(G().MapHeight, 90);
}

TEST_F(GeneratorMapSizeTest, TheSizeComesBackAfterARestart) {
  StartApp();
  C().squareMap->click();
  Type(C().mapWidth, 64);
  Type(C().mapHeight, 80);
  Rebuild();
  window.reset();

  StartApp();
  EXPECT_EQ(C().mapWidth->value(), 64);
  EXPECT_EQ(C().mapHeight->value(), 80);
  EXPECT_FALSE(C().squareMap->isChecked());
  EXPECT_EQ(G().MapWidth, 64);
  EXPECT_EQ(G().MapHeight, 80);
  ASSERT_NE(Page().PreviewPicture(), nullptr);
  EXPECT_EQ(Page().PreviewPicture()->Height, 2 * 80);
  EXPECT_TRUE(sink.Messages.empty());
}

// Sizes and counts follow the side as the CLI scales them, unless the user moved them.
TEST_F(GeneratorMapSizeTest, SlidersLeftAloneFollowTheSide) {
  StartApp();
  const auto position = [this](SliderSetting GeneratorSettings::*member) { return (ReadSettings(C()).*member).Position; };
  ASSERT_EQ(position(&GeneratorSettings::ChessCell), 30);
  Type(C().mapWidth, 32);
  EXPECT_EQ(position(&GeneratorSettings::ChessCell), 9);   // 30 x 32 / 112
  EXPECT_EQ(position(&GeneratorSettings::IslandSize), 10);  // kept at its low end
  EXPECT_EQ(position(&GeneratorSettings::SwampWater), 5);   // no size
  Rebuild();
  // A slider the user moves stays where it is put; the others go back at 112.
  for (const auto& [member, row] : C().sliders)
    if (member == &GeneratorSettings::LakeSize) row->SetValue(12);
  Type(C().mapWidth, 112);
  EXPECT_EQ(position(&GeneratorSettings::ChessCell), 30);
  EXPECT_EQ(position(&GeneratorSettings::LakeSize), 12);
  Rebuild();
  EXPECT_EQ(G().MapWidth, 112);
}
