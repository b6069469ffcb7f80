/*
 * Shows the stages of the main sprite generator as six small pictures, with the finished sprite
 * and its class beside them. The mock-up's state belongs to the generator in the workspace; this
 * group keeps only the pictures drawn from it. Mouse and keyboard both end in Click, which changes
 * the mock-up first and then redraws all levels and the result.
 */
#include "MaketGroup.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "SpriteGeneratorTooltip.h"
#include "common/Workspace.h"
#include "frame/Captions.h"
#include "frame/Shell.h"
#include "platform/Host.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/PictureBox.h"
#include "widgets/ToolWidgets.h"

namespace {
constexpr int FullHeight = 262;
constexpr int LevelSide = 97;
// One pixel more than a tile, so 65 for a tile of 64.
constexpr int ResultSide = TileSide + 1;
const Wording LevelNames[6] = {{"Макет", "Mock-up"}, {"Слой 1", "Layer 1"}, {"Слой 2", "Layer 2"},
                               {"Слой 3", "Layer 3"}, {"Слой 4", "Layer 4"}, {"Слой 5", "Layer 5"}};
}  // namespace

MaketGroup::MaketGroup(Shell& shell, GroupStack& stack, QObject* parent) : QObject(parent), shell_(shell) {
  group_ = AddGroup(shell_, stack, "Генератор спрайтов", "Sprite Generator", FullHeight, "HSprGen", true);
  SetTip(shell_, group_->FoldButton(), SpriteGeneratorTooltip, SpriteGeneratorTooltipEn);
  QWidget* body = group_->Body();

  auto* frame = new QFrame(body);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(2, 2, 3 * (LevelSide + 4) + 4, 2 * (LevelSide + 16) + 8);
  for (int level = 0; level < 6; ++level) {
    // Three boxes to a row, each with 14 pixels for its label on top. Level 4 falls into column 1
    // of row 1: x = 4 + 101 = 105, y = 2 + 113 = 115.
    const int x = 4 + (level % 3) * (LevelSide + 4), y = 2 + (level / 3) * (LevelSide + 16);
    auto* label = new QLabel(frame);
    shell_.captions.Add(label, QString::fromUtf8(LevelNames[level].Ru), LevelNames[level].En);
    label->setGeometry(x, y, LevelSide, 14);
    auto* box = new PictureBox(frame);
    box->setObjectName(level == 0 ? QString("maket") : QString("level%1").arg(level));
    if (level == 0) {
      SetName(shell_, box, "Макет: щелчок переключает клетку", "Mock-up: a click toggles a cell");
    } else {
      shell_.captions.AddName(box, QString::fromUtf8(LevelNames[level].Ru), LevelNames[level].En);
    }
    box->setGeometry(x, y + 14, LevelSide, LevelSide);
    box->SetFill(Qt::white);
    // Only the mock-up can be edited, so only it takes the keyboard focus.
    if (level == 0) box->setFocusPolicy(Qt::StrongFocus);
    boxes_[level] = box;
  }
  // The generator paints the mock-up itself, from the start.
  drawLevel(0);
  connect(boxes_[0], &PictureBox::MousePressed, this, [this](QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Click(at.x(), at.y());
  });
  // The division is done in double, because a cell need not be a whole number of pixels; a rounded
  // size would let the key cursor drift away from the cells along the row.
  boxes_[0]->SetKeyCursor(QSizeF(double(LevelSide) / MaketSide, double(LevelSide) / MaketSide));
  SetKeysHelp(shell_, boxes_[0], "Стрелки выбирают клетку, пробел или Enter переключают её",
              "Arrow keys choose a cell, Space or Enter toggles it");
  connect(boxes_[0], &PictureBox::KeyPressedAt, this, [this](PictureBox::KeyAction action, QPoint at) {
    if (action == PictureBox::KeyAction::Primary) Click(at.x(), at.y());
  });

  // The frame is 3 * 101 + 4 = 307 wide and starts at 2. QRect::right is the last pixel inside,
  // 308, so the result column begins at 314.
  const int right = frame->geometry().right() + 6;
  QLabel* resultLabel = MakeLabel(shell_, body, "Результат", "Result");
  resultLabel->setGeometry(right, 2, 80, 14);
  result_ = new PictureBox(body);
  result_->setObjectName("maketResult");
  SetName(shell_, result_, "Созданный спрайт", "Generated sprite");
  result_->setGeometry(right, 16, ResultSide, ResultSide);
  tileClass_ = new QLabel(body);
  tileClass_->setObjectName("maketClass");
  tileClass_->setGeometry(right, 16 + ResultSide + 4, 80, 16);
}

// The picture is stored in the group before the box gets its address, so it lives on after this
// call. A level has to be drawn again after each change in the generator, since nothing here
// notices one.
void MaketGroup::drawLevel(int level) {
  levels_[level] = MainGenerator(shell_.ws).DrawLevel(LevelSide, LevelSide, level);
  boxes_[level]->SetPicture(&*levels_[level]);
}

// The box size goes along with the point, so that the click can be turned into a cell. This is
// public and takes plain coordinates, so a click can also be made without a mouse event.
void MaketGroup::Click(int x, int y) {
  Workspace& ws = shell_.ws;
  MaketClick(ws, x, y, LevelSide, LevelSide);
  // One cell can alter all the levels refined from it, so the whole row of six is redrawn and not
  // just the mock-up.
  for (int level = 0; level < 6; ++level) drawLevel(level);
  const SpriteGenerator& generator = MainGenerator(ws);
  tileClass_->setText(QString::number(generator.TileClass));
  // Source holds the result, also before any sprite was loaded.
  resultPicture_ = TileRecordPicture(generator.Source, generator.Palette);
  result_->SetPicture(&*resultPicture_);
}
