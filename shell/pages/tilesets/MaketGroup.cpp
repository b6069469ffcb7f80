#include "MaketGroup.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "SpriteGeneratorTooltip.h"
#include "common/Workspace.h"
#include "frame/Shell.h"
#include "spritegen/SpriteCommands.h"
#include "spritegen/SpriteGenerator.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/PictureBox.h"
#include "widgets/ToolWidgets.h"

namespace {
constexpr int FullHeight = 262;
constexpr int LevelSide = 97;
constexpr int ResultSide = TileSide + 1;
const char* const LevelNames[6] = {"MAKET", "L1", "L2", "L3", "L4", "L5"};
}  // namespace

MaketGroup::MaketGroup(Shell& shell, GroupStack& stack, QObject* parent) : QObject(parent), shell_(shell) {
  group_ = AddGroup(shell_, stack, "Генератор спрайтов", "Sprite Generator", FullHeight, "HSprGen", true);
  group_->FoldButton()->setToolTip(QString::fromUtf8(SpriteGeneratorTooltip));
  QWidget* body = group_->Body();

  auto* frame = new QFrame(body);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(2, 2, 3 * (LevelSide + 4) + 4, 2 * (LevelSide + 16) + 8);
  for (int level = 0; level < 6; ++level) {
    const int x = 4 + (level % 3) * (LevelSide + 4), y = 2 + (level / 3) * (LevelSide + 16);
    auto* label = new QLabel(LevelNames[level], frame);
    label->setGeometry(x, y, LevelSide, 14);
    auto* box = new PictureBox(frame);
    box->setObjectName(level == 0 ? QString("maket") : QString("level%1").arg(level));
    box->setAccessibleName(level == 0 ? QString("Mock-up, click to toggle a cell")
                                      : QString("Level %1").arg(level));
    box->setGeometry(x, y + 14, LevelSide, LevelSide);
    box->SetFill(Qt::white);
    if (level == 0) box->setFocusPolicy(Qt::StrongFocus);
    boxes_[level] = box;
  }
  // The generator paints the mock-up itself, from the start.
  drawLevel(0);
  connect(boxes_[0], &PictureBox::MousePressed, this, [this](QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Click(at.x(), at.y());
  });
  boxes_[0]->SetKeyCursor(QSizeF(double(LevelSide) / MaketSide, double(LevelSide) / MaketSide));
  SetKeysHelp(shell_, boxes_[0], "Стрелки выбирают клетку, пробел или Enter переключают её",
              "Arrow keys choose a cell, Space or Enter toggles it");
  connect(boxes_[0], &PictureBox::KeyPressedAt, this, [this](PictureBox::KeyAction action, QPoint at) {
    if (action == PictureBox::KeyAction::Primary) Click(at.x(), at.y());
  });

  const int right = frame->geometry().right() + 6;
  auto* resultLabel = new QLabel("Result", body);
  resultLabel->setGeometry(right, 2, 80, 14);
  result_ = new PictureBox(body);
  result_->setObjectName("maketResult");
  result_->setAccessibleName("Generated sprite");
  result_->setGeometry(right, 16, ResultSide, ResultSide);
  tileClass_ = new QLabel("Label33", body);
  tileClass_->setObjectName("maketClass");
  tileClass_->setGeometry(right, 16 + ResultSide + 4, 80, 16);
}

void MaketGroup::drawLevel(int level) {
  levels_[level] = MainGenerator(shell_.ws).DrawLevel(LevelSide, LevelSide, level);
  boxes_[level]->SetPicture(&*levels_[level]);
}

void MaketGroup::Click(int x, int y) {
  Workspace& ws = shell_.ws;
  MaketClick(ws, x, y, LevelSide, LevelSide);
  for (int level = 0; level < 6; ++level) drawLevel(level);
  const SpriteGenerator& generator = MainGenerator(ws);
  tileClass_->setText(QString::number(generator.TileClass));
  // Source holds the result, also before any sprite was loaded.
  resultPicture_ = TileRecordPicture(generator.Source, generator.Palette);
  result_->SetPicture(&*resultPicture_);
}
