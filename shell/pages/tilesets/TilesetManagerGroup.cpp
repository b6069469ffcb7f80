/*
 * Builds a collapsible group with a two-column list, two edit fields and two buttons, and ties
 * them to the tileset library in the workspace. Pressing a row makes its tileset current and
 * copies its name and file into the fields; the second button hands the fields back to the library
 * and refills the list. The library's Current links these steps, so the fields act on that tileset
 * and not on a row remembered here. Without a library the handlers do nothing.
 */
#include "TilesetManagerGroup.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "TilesetSelection.h"
#include "common/Workspace.h"
#include "frame/Captions.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "platform/Files.h"
#include "tilesets/Tileset.h"
#include "tilesets/TilesetLibrary.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/ReportList.h"

namespace {
constexpr int ListWidth = 473;
constexpr int ListHeight = 121;
// The body takes 3 + 121 + 54 = 178 pixels below the caption: the fields end at 121 + 5 + 22 = 148
// and the buttons at 121 + 30 + 22 = 173.
constexpr int GroupHeight = CollapsibleGroup::CaptionHeight + 3 + ListHeight + 54;
}  // namespace

TilesetManagerGroup::TilesetManagerGroup(Shell& shell, QWidget* slot) : QObject(slot), shell_(shell) {
  auto* group = new CollapsibleGroup(slot);
  group->SetFullHeight(GroupHeight);
  group->SetGroupHeight(GroupHeight);
  group->AddHelpButton([&shell] { shell.RunCommand("TsetRnm"); });
  shell.captions.Add(group, "Менеджер тайлсетов", "Tileset manager");
  slot->layout()->addWidget(group);
  QWidget* body = group->Body();

  list_ = new ReportList(body);
  list_->setObjectName("tilesetManagerList");
  shell.captions.AddName(list_, "Тайлсеты и их файлы", "Tilesets and their files");
  // One caption carries both column titles, split at the line break: "Tilesets\nFiles" gives
  // "Tilesets" and "Files". The order must match the list's columns.
  shell.captions.Add(list_, "Тайлсеты\nФайлы", "Tilesets\nFiles",
                     [this](const QString& titles) { list_->SetColumnTitles(titles.split('\n')); });
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setGeometry(2, 2, ListWidth, ListHeight);
  // Titled before the first "Load" too, not with the view's default "1".
  list_->Show(TilesetLibrary::ListColumns(true));
  name_ = new QLineEdit(body);
  name_->setObjectName("tilesetName");
  shell.captions.AddName(name_, "Имя тайлсета", "Tileset name");
  name_->setGeometry(2, ListHeight + 5, 230, 22);
  shell.captions.AddHint(name_, "Имя", "Name");
  file_ = new QLineEdit(body);
  file_->setObjectName("tilesetFile");
  shell.captions.AddName(file_, "Имя файла тайлсета", "Tileset file name");
  // The right edge is 236 + 239 = 475, in line with the list's 2 + 473.
  file_->setGeometry(236, ListHeight + 5, 239, 22);
  shell.captions.AddHint(file_, "Имя файла", "File name");
  auto* load = new QPushButton(body);
  shell.captions.Add(load, "Загрузить", "Load");
  shell.captions.AddTip(load, "Показать все тайлсеты и их файлы", "List every tileset and its file");
  load->setGeometry(2, ListHeight + 30, 80, 22);
  auto* set = new QPushButton(body);
  shell.captions.Add(set, "Задать", "Set");
  shell.captions.AddTip(set, "Дать выбранному тайлсету это имя и этот файл", "Give the selected tileset this name and file");
  set->setGeometry(86, ListHeight + 30, 80, 22);

  connect(load, &QPushButton::clicked, this, &TilesetManagerGroup::Load);
  connect(set, &QPushButton::clicked, this, &TilesetManagerGroup::Set);
  connect(list_, &QTreeWidget::itemPressed, this, &TilesetManagerGroup::select);
}

void TilesetManagerGroup::Load() {
  if (shell_.ws.Tilesets) list_->Show(shell_.ws.Tilesets->FillList(true));
}

void TilesetManagerGroup::select() {
  Workspace& ws = shell_.ws;
  // This call sets Current, so it must come before Current is read below.
  if (!SelectTilesetOfRow(ws, *list_)) return;
  const Tileset* current = ws.Tilesets->Current;
  if (!current) return;
  name_->setText(QString::fromStdString(current->Name));
  // Only the bare file name is shown; Set gives Rename the tilesets folder separately.
  file_->setText(QString::fromStdString(FileNameOf(current->FileName)));
}

void TilesetManagerGroup::Set() {
  Workspace& ws = shell_.ws;
  if (!ws.Tilesets) return;
  std::vector<Message> problems;
  // Rename gets the texts as typed and reports through problems. The status line names a file only
  // when it returns true.
  if (ws.Tilesets->Rename(name_->text().toStdString(), file_->text().toStdString(), ws.Folders.Tilesets, shell_.host,
                          &problems))
    shell_.status.Written({ws.Tilesets->Current->FileName});
  // The list is refilled after a failure too, and before the problems are shown, so it already
  // matches the library by then.
  Load();
  ShowProblems(shell_.host, problems);
}
