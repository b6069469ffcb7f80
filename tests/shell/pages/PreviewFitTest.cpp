// Pictures that use the room they have: the generator preview grows by whole steps with the
// window (sharp pixels, strokes still land on the cell under the pointer, the pen's outline
// follows the pointer), and the viewer's "Fit to window" and scale readout.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

#include "ShellFixture.h"
#include "TestMaps.h"
#include "common/Workspace.h"
#include "frame/Shell.h"
#include "generator/MapGenerator.h"
#include "mapfiles/MaxMap.h"
#include "pages/generator/GeneratorPage.h"
#include "pages/viewer/ViewerPage.h"
#include "widgets/PictureBox.h"
#include "widgets/SliderRow.h"


class PreviewFitTest : public ShellTest {
 protected:
  GeneratorPage& Generator() { return *static_cast<GeneratorPage*>(window->PageAt(PageSlot::Generator)); }
  GeneratorControls& C() { return Generator().Controls(); }
  // Resizes the window and lets the layout follow.
  void ResizeWindow(int width, int height) {
    window->resize(width, height);
    Wait(50);
  }
};

TEST_F(PreviewFitTest, TheGeneratorPreviewGrowsByWholeStepsWithSharpPixels) {
  StartApp();
  window->ShowPath("generator");
  ASSERT_NE(Generator().PreviewPicture(), nullptr);
  const QSize picture(Generator().PreviewPicture()->Width, Generator().PreviewPicture()->Height);
  EXPECT_EQ(C().preview->Magnification(), 1);  // the start size leaves no room for two
  EXPECT_EQ(C().preview->size(), picture);

  ResizeWindow(1000, 900);
  const int k = C().preview->Magnification();
  const QSize room = C().previewArea->maximumViewportSize();
  EXPECT_EQ(k, std::min(room.width() / picture.width(), room.height() / picture.height()));
  ASSERT_GE(k, 2);
  EXPECT_EQ(C().preview->size(), picture * k);

  // Every picture pixel is a k x k square of one colour on the screen.
  const QImage shown = C().preview->grab().toImage();
  const Picture8& p = *Generator().PreviewPicture();
  for (const QPoint at : {QPoint(0, 0), QPoint(37, 91), QPoint(p.Width - 1, p.Height - 1)}) {
    const PaletteEntry& e = p.Colours[p.At(at.x(), at.y())];
    const QRgb expected = qRgb(e.Red, e.Green, e.Blue);
    for (int dy = 0; dy < k; ++dy)
      for (int dx = 0; dx < k; ++dx)
        EXPECT_EQ(shown.pixel(at.x() * k + dx, at.y() * k + dy), expected) << at.x() << "," << at.y();
  }

  // A stroke lands on the cell under the pointer, whatever the magnification.
  C().manualPaint->click();
  Wait(300);
  MapGenerator& g = *GetShell().ws.Generator;
  const QPoint at(100 * k + k / 2, 60 * k);
  SendMouse(C().preview, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(C().preview, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  SendMouse(C().preview, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(g.StrokePoints.size(), 1u);
  EXPECT_EQ(g.StrokePoints[0].x, 100 / (2 * g.GridScale));
  EXPECT_EQ(g.StrokePoints[0].y, 60 / (2 * g.GridScale));

  // Back at the start size, back to one.
  ResizeWindow(650, 513);
  EXPECT_EQ(C().preview->Magnification(), 1);
  EXPECT_EQ(C().preview->size(), picture);
}

TEST_F(PreviewFitTest, ThePensOutlineFollowsThePointerWhileHandPaintingIsOn) {
  StartApp();
  window->ShowPath("generator");
  MapGenerator& g = *GetShell().ws.Generator;
  EXPECT_EQ(C().preview->PointerOutline(), 0);
  C().manualPaint->click();
  EXPECT_EQ(C().preview->PointerOutline(), g.PenRadiusInPreview(C().penWidth->Value()));
  C().penWidth->SetValue(40);
  const int wide = C().preview->PointerOutline();
  EXPECT_EQ(wide, g.PenRadiusInPreview(40));
  // The radius the layout paints with: a disc of it around the pointer, in preview pixels.
  EXPECT_EQ(wide, 2 * MapGenerator::PenRadius(g.GridScale, 40));
  C().zoom->SetValue(2);
  Wait(300);
  EXPECT_EQ(C().preview->PointerOutline(), g.PenRadiusInPreview(40));
  EXPECT_GT(C().preview->PointerOutline(), wide);
  ResizeWindow(1280, 1000);
  EXPECT_EQ(C().preview->PointerOutline(), g.PenRadiusInPreview(40) * C().preview->Magnification());

  // Drawn around the pointer in black and white (the preview has neither), gone when it leaves.
  const int r = C().preview->PointerOutline();
  const auto ringPixel = [&] { return C().preview->grab().toImage().pixel(150 + r, 150); };
  SendMouse(C().preview, QEvent::MouseMove, QPoint(150, 150), Qt::NoButton, Qt::NoButton);
  const QRgb ring = ringPixel();
  EXPECT_TRUE(ring == qRgb(0, 0, 0) || ring == qRgb(255, 255, 255)) << std::hex << ring;
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(C().preview, &leave);
  const QRgb plain = ringPixel();
  EXPECT_TRUE(plain != qRgb(0, 0, 0) && plain != qRgb(255, 255, 255)) << std::hex << plain;
  C().manualPaint->click();
  EXPECT_EQ(C().preview->PointerOutline(), 0);
}

TEST_F(PreviewFitTest, FitToWindowShowsTheWholeMapAndTheScaleReadsAsPercent) {
  MaxMap map = NumberedMap();
  ASSERT_TRUE(WriteMaxMap(map, dir.Path(), "Numbered"));
  StartApp({QString::fromStdString(dir.File("Numbered.wrl"))});
  auto* viewer = static_cast<ViewerPage*>(window->PageAt(PageSlot::Viewer));
  PictureBox* box = viewer->Box();
  Wait(150);
  auto* row = Find<QSlider>("scaleSlider")->parentWidget();
  const auto readout = [row] {
    for (QLabel* label : row->findChildren<QLabel*>())
      if (label->text().endsWith('%')) return label->text();
    return QString();
  };
  EXPECT_EQ(readout(), "25%");  // start: scale 4, 16 px a cell

  QAbstractButton* fit = Button("fitToWindowButton");
  ASSERT_NE(fit, nullptr);
  fit->click();
  ASSERT_NE(box->Picture(), nullptr);
  const int side = box->Picture()->Width;
  EXPECT_LE(side, box->width());
  EXPECT_LE(box->Picture()->Height, box->height());
  EXPECT_GT(side + 112, std::min(box->width(), box->height()));  // the next larger cells would not fit
  EXPECT_EQ(box->Origin(), QPoint(0, 0));
  EXPECT_EQ(readout(), QString::number(ScalePercent(side / 112)) + "%");

  Button("maxScaleButton")->click();
  EXPECT_EQ(readout(), "100%");
  EXPECT_TRUE(sink.Messages.empty());
}
