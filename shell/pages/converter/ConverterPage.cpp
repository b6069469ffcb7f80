/*
 * Joins map selection, preview and conversion around two shared pieces of state: settings_, filled
 * from the widgets by readFields, and the workspace's CurrentMap. A file picked in the list goes
 * through select; a dropped file, the OpenMap command and a command-line argument go through
 * selectPath. Both read the widgets first, let the workspace functions change the map and
 * settings_, then write names and preview back. NewMap is both sent and received here, and
 * selectedRevision_ tells followMap whether the map was selected on this page. convert runs the
 * ticked directions on the same state and reports the outcome.
 */
#include "ConverterPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "CustomFormatPanel.h"
#include "FileNameFormatsGroup.h"
#include "common/ReportTable.h"
#include "common/Workspace.h"
#include "frame/BusyMode.h"
#include "frame/Captions.h"
#include "frame/Commands.h"
#include "frame/Dialogs.h"
#include "frame/QtHost.h"
#include "frame/Shell.h"
#include "frame/StatusReport.h"
#include "mapfiles/MapPictures.h"
#include "mapfiles/MaxMap.h"
#include "platform/Files.h"
#include "widgets/CollapsibleGroup.h"
#include "widgets/FormBuilder.h"
#include "widgets/GroupStack.h"
#include "widgets/PictureBox.h"
#include "widgets/ReportList.h"
#include "widgets/WrapCheckBox.h"

namespace {
constexpr int TopBarHeight = 46;
// Narrower than the original's 135 and 262, so that the custom format's captions fit the window.
constexpr int FileListWidth = 122;
constexpr int MiddleWidth = 250;
constexpr int BrowseWidth = 113;
constexpr int PreviewHeight = 249;

QString qtext(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// Builds the widgets before connecting the signals, because followMap and selectPath use the list,
// the preview, custom_ and formats_ without testing them for null.
ConverterPage::ConverterPage(Shell& shell) : Page(shell, PageSlot::Converter) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(2, 2, 2, 2);
  page->setSpacing(2);
  page->addWidget(buildTopBar());
  auto* columns = new QHBoxLayout;
  columns->setSpacing(4);
  columns->addWidget(buildFileList());
  columns->addWidget(buildMiddle());
  custom_ = new CustomFormatPanel(shell, this);
  columns->addWidget(custom_, 1);
  page->addLayout(columns, 1);

  // Adding the group to the Options slot's layout makes that slot's widget its Qt parent, so the
  // page keeps a plain pointer and does not delete the group. The slot must already have a layout.
  formats_ = new FileNameFormatsGroup(shell);
  shell.OptionsSlot(OptionsSlotId::FileNameFormats)->layout()->addWidget(formats_);

  // This also delivers the NewMap that select and selectPath emit; followMap then runs before the
  // emit returns.
  connect(&shell.pageSignals, &ShellSignals::NewMap, this, &ConverterPage::followMap);
  connect(&shell.pageSignals, &ShellSignals::FilesDropped, this, [this](const QStringList& paths) {
    // Of several dropped files the first is taken and the rest are ignored.
    if (!paths.isEmpty()) selectPath(paths.front());
  });
  // Ctrl+O: a map from anywhere, shown in the viewer as a dropped one is.
  shell.commands.Register("OpenMap", [this] {
    if (const std::optional<std::string> path = shell_.dialogs.OpenFile(shell_.ws.MapDir, "*.wrl M.A.X. map|*.wrl"))
      selectPath(QString::fromStdString(*path));
  });
}

QWidget* ConverterPage::buildTopBar() {
  auto* bar = new QWidget(this);
  bar->setFixedHeight(TopBarHeight);
  auto* layout = new QVBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  auto* label = new QLabel(bar);
  shell_.captions.Add(label, "Местонахождение карт МАХ1", "Map directory");
  layout->addWidget(label);

  auto* line = new QHBoxLayout;
  folderPanel_ = new QLabel(bar);
  folderPanel_->setObjectName("folderPanel");
  shell_.captions.AddName(folderPanel_, "Папка карт (щелчок перечитывает список)", "Map folder (click to refresh the list)");
  shell_.captions.AddTip(folderPanel_, "Щелчок перечитывает список", "A click reads the list again");
  folderPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  folderPanel_->setTextInteractionFlags(Qt::NoTextInteraction);
  // After the flags, which set a label's focus policy: Tab reaches the panel, Enter refreshes.
  folderPanel_->setFocusPolicy(Qt::StrongFocus);
  // QLabel has no clicked signal, so eventFilter catches the mouse presses and keys.
  folderPanel_->installEventFilter(this);
  label->setBuddy(folderPanel_);
  line->addWidget(folderPanel_, 1);
  auto* browse = new QPushButton(bar);
  browse->setObjectName("browseButton");
  browse->setFixedWidth(BrowseWidth);
  shell_.captions.Add(browse, "Обзор...", "Browse...");
  connect(browse, &QPushButton::clicked, this, &ConverterPage::browse);
  line->addWidget(browse);
  layout->addLayout(line);
  return bar;
}

QWidget* ConverterPage::buildFileList() {
  auto* column = new QWidget(this);
  column->setFixedWidth(FileListWidth);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  auto* label = new QLabel(column);
  shell_.captions.Add(label, "Список файлов", "Map files");
  list_ = new ReportList(column);
  list_->setObjectName("mapFileList");
  shell_.captions.AddName(list_, "Файлы карт", "Map files");
  // The translated caption becomes the title of the list's single column, which needs a callback
  // instead of a plain text.
  shell_.captions.Add(list_, "Файл", "File", [this](const QString& title) { list_->SetColumnTitles({title}); });
  label->setBuddy(list_);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  // A click selects (again, on the row already selected); the keyboard selects by moving.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
    // refreshList changes the selection too when it marks the loaded map's row. Without this test
    // a refresh would read that map again.
    if (refreshing_) return;
    // A click on a new row arrives twice, first as a selection change and then as itemClicked. The
    // flag tells the second handler that the row has been dealt with.
    selectionChanged_ = true;
    selectRow();
  });
  connect(list_, &QTreeWidget::itemClicked, this, [this] {
    if (!selectionChanged_) selectRow();
    selectionChanged_ = false;
  });
  return column;
}

QWidget* ConverterPage::buildMiddle() {
  auto* column = new GroupStack(this);
  column->setObjectName("converterMiddle");
  column->setFixedWidth(MiddleWidth);
  buildDirections(*column);
  buildPreview(*column);
  buildExtras(*column);
  return column;
}

// The two ticks are independent, so one press of the button can run both directions. settings_
// supplies the initial ticks; later changes reach it through readFields.
void ConverterPage::buildDirections(GroupStack& column) {
  CollapsibleGroup* group = AddGroup(shell_, column, "Направление преобразования", "Convert", 96, nullptr, false);
  group->setObjectName("directionGroup");
  FormBuilder form(shell_, group->Body());
  svaDirection_ = form.Check("M.A.X. -> SVA карта", "M.A.X. -> SVA map");
  svaDirection_->setObjectName("svaDirection");
  svaDirection_->setChecked(settings_.SvaDirection);
  customDirection_ = form.Check("M.A.X. -> Ручные настройки", "M.A.X. -> Custom format");
  customDirection_->setObjectName("customDirection");
  customDirection_->setChecked(settings_.CustomDirection);
  form.AddSpace(4);
  convert_ = form.Button("Конвертировать карту", "Convert map");
  shell_.captions.AddTip(convert_, "Записать отмеченные части карты в папку карт",
                         "Write the ticked parts of the map into the map folder");
  convert_->setObjectName("convertButton");
  convert_->setFixedHeight(40);  // the button fills the rest of the group
  connect(convert_, &QPushButton::clicked, this, &ConverterPage::convert);
}

void ConverterPage::buildPreview(GroupStack& column) {
  previewGroup_ = new CollapsibleGroup;
  previewGroup_->setObjectName("previewGroup");
  previewGroup_->SetFullHeight(PreviewHeight);
  previewGroup_->SetGroupHeight(PreviewHeight);
  // The title carries the name of the file shown after the caption.
  shell_.captions.Add(previewGroup_, "Карта", "Preview", [this](const QString& caption) {
    // The caption is kept apart from the title, so that showPreviewTitle can compose the title
    // again when either the caption or the map changes.
    previewCaption_ = caption;
    showPreviewTitle();
  });
  preview_ = new PictureBox(previewGroup_->Body());
  preview_->setObjectName("converterPreview");
  shell_.captions.AddName(preview_, "Миникарта загруженной карты", "Minimap of the loaded map");
  preview_->SetStretch(true);
  preview_->SetKeepAspect(true);  // maps need not be square
  auto* layout = new QVBoxLayout(previewGroup_->Body());
  layout->setContentsMargins(2, 0, 2, 2);
  layout->addWidget(preview_);
  column.Add(previewGroup_);
}

void ConverterPage::buildExtras(GroupStack& column) {
  CollapsibleGroup* group = AddGroup(shell_, column, "Дополнительно", "Additional", 72, nullptr, false);
  group->setObjectName("extraGroup");
  FormBuilder form(shell_, group->Body());
  moveToSubFolder_ = new WrapCheckBox;
  form.Add(moveToSubFolder_, 2 * CheckRowHeight);  // the long caption takes two lines
  moveToSubFolder_->setObjectName("moveToSubFolder");
  moveToSubFolder_->setChecked(settings_.MoveToSubFolder);
  shell_.captions.Add(moveToSubFolder_, "Переложить файлы карт в ПОДдиректорию", "Move processed maps to a subdirectory");
  form.AddSpace(2);
  subFolder_ = form.Edit(qtext(settings_.SubFolder));
  subFolder_->setObjectName("subFolder");
  shell_.captions.AddName(subFolder_, "Подпапка для обработанных карт", "Sub-folder for processed maps");
}

// Copies what the user has typed and ticked into settings_. It has to run before a selection or a
// conversion, which work from settings_, and before ShowNames, which overwrites the name fields: a
// name typed but not read would be replaced by the older one.
void ConverterPage::readFields() {
  formats_->ReadInto(settings_);
  custom_->ReadInto(settings_);
  settings_.SvaDirection = svaDirection_->isChecked();
  settings_.CustomDirection = customDirection_->isChecked();
  settings_.MoveToSubFolder = moveToSubFolder_->isChecked();
  settings_.SubFolder = subFolder_->text().toStdString();
}

// Acts on two startup steps: FileList fills the list, and Ready opens a map given on the command
// line. The first argument that does not begin with '-' wins, so for "-x A.wrl B.wrl" A.wrl is
// opened and the return ends the loop.
void ConverterPage::OnStartup(StartupStep step) {
  if (step == StartupStep::FileList) refreshList();
  if (step != StartupStep::Ready) return;
  // `shoreline MAP.wrl`: the map is opened as a click on the file list would.
  for (const QString& argument : shell_.arguments)
    if (!argument.startsWith('-')) return selectPath(argument);
}

// Gives folderPanel_ its first text. Until then the panel is empty, which followMap and selectPath
// take as the sign to leave it alone. The list is read again because the folder may have changed
// in the meantime.
void ConverterPage::OnPageShown() {
  folderPanel_->setText(qtext(shell_.ws.MapDir));
  refreshList();
}

// preview_ was given a pointer into previewPicture_, so the pointer is withdrawn before the
// picture is destroyed.
void ConverterPage::OnShutdown() {
  preview_->SetPicture(nullptr);
  previewPicture_.reset();
}

// Rebuilds the list from the files now in MapDir. It may move the marked row but changes neither
// CurrentMap nor the preview, so it can follow any change of folder or files.
void ConverterPage::refreshList() {
  ReportTable table;
  // The single column is made as wide as the visible area of the list.
  table.Columns.push_back({"Файл", list_->viewport()->width()});
  for (const std::string& name : MapFileNames(shell_.ws.MapDir)) table.Rows.push_back({name});
  // Covers both Show and SelectRow, which can change the selection, and is cleared after the last
  // of them.
  refreshing_ = true;
  list_->Show(table);
  // A long name shows whole on hover.
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    list_->topLevelItem(row)->setToolTip(0, list_->topLevelItem(row)->text(0));
  // The loaded map keeps its row marked, without being read again.
  const MaxMap& map = *shell_.ws.CurrentMap;
  // Row numbers of the table are used as row numbers of the list, so the list must show the rows
  // in the table's order. With no map loaded the loop ends at once and marks nothing.
  for (int row = 0; map.Loaded && row < static_cast<int>(table.Rows.size()); ++row)
    if (table.Rows[row][0] == map.FileName) list_->SelectRow(row);
  refreshing_ = false;
}

// An empty list does nothing, while a filled list without a selected row passes on an empty name,
// for which select sends no NewMap.
void ConverterPage::selectRow() {
  if (list_->topLevelItemCount() == 0) return;
  const int row = list_->SelectedRow();
  select(row < 0 ? std::string() : list_->topLevelItem(row)->text(0).toStdString());
}

// The order matters: SelectMapFile needs the fields just read, ShowNames needs the names then held
// in settings_, and NewMap goes last so that its receivers find this page up to date.
void ConverterPage::select(const std::string& name) {
  readFields();
  SelectMapFile(shell_.ws, settings_, name);
  // Recorded before showPreview and NewMap, since the title and followMap both compare it with the
  // map's revision.
  selectedRevision_ = shell_.ws.CurrentMap->Revision;
  custom_->ShowNames(settings_);
  showPreview();
  // A ".wrl" name replaced CurrentMap (or left it not loaded): the other pages follow.
  if (MatchesMask(name, "*.wrl")) emit shell_.pageSignals.NewMap();
}

// A revision equal to selectedRevision_ means that the file was selected here and its row and
// names are already right, so just the preview is redrawn.
void ConverterPage::followMap() {
  const MaxMap& map = *shell_.ws.CurrentMap;
  // A map this page did not read (a compiled one): its file's row and names, none without a file.
  if (map.Loaded && map.Revision != selectedRevision_) {
    // Reading the fields first means that the names are formed with the modifiers as typed now.
    readFields();
    SetOutputNames(settings_, map.FileName);
    custom_->ShowNames(settings_);
    // A map without a file stores 0 instead of its revision, so showPreviewTitle does not take it
    // for a file selected here. With revision 7 and an empty FileName, 7 is compared with 0 and
    // the title stays the bare caption.
    selectedRevision_ = map.FileName.empty() ? 0 : map.Revision;
    if (!folderPanel_->text().isEmpty()) folderPanel_->setText(qtext(shell_.ws.MapDir));
    refreshList();
  }
  showPreview();
}

// Opens a map by its path, which may lie in another folder. The folder and the revision are noted
// beforehand, so that the panel text and NewMap depend on what really changed and not on the path
// given.
void ConverterPage::selectPath(const QString& path) {
  readFields();
  const std::string before = shell_.ws.MapDir;
  const uint32_t revision = shell_.ws.CurrentMap->Revision;
  const bool read = SelectMapPath(shell_.ws, settings_, path.toStdString());
  if (read) selectedRevision_ = shell_.ws.CurrentMap->Revision;
  if (shell_.ws.MapDir != before && !folderPanel_->text().isEmpty()) folderPanel_->setText(qtext(shell_.ws.MapDir));
  refreshList();
  custom_->ShowNames(settings_);
  showPreview();
  // Tested apart from read: if a failed read changed the map, the other pages still hear of it,
  // but the viewer is not opened.
  if (shell_.ws.CurrentMap->Revision != revision) emit shell_.pageSignals.NewMap();
  if (read) shell_.ShowPage(static_cast<int>(PageSlot::Viewer));
}

// Changes the folder without touching the loaded map or its preview. A cancelled dialog returns no
// folder and leaves everything as it was.
void ConverterPage::browse() {
  const std::optional<std::string> folder = shell_.dialogs.SelectFolder(shell_.ws.MapDir);
  if (!folder) return;
  shell_.ws.MapDir = WithTrailingSeparator(*folder);
  folderPanel_->setText(qtext(shell_.ws.MapDir));
  refreshList();
}

// Runs the ticked directions one after the other and gathers their results in one report. Each
// path through the method tells shell_.status the outcome once.
void ConverterPage::convert() {
  readFields();
  Workspace& ws = shell_.ws;
  // Shows the wait text, runs one direction and gives the button back the caption it had before,
  // whatever text it was given meanwhile.
  const auto run = [this](auto&& direction) {
    const QString caption = convert_->text();
    shell_.host.ShowProgress(shell_.host.Pick("Ждите...", "Wait..."));
    direction();
    convert_->setText(caption);
  };
  ConversionReport report;
  // The outputs are named after the map's file: a map without one is not converted.
  if (ws.CurrentMap->Loaded && ws.CurrentMap->FileName.empty()) {
    shell_.host.Say("У карты нет файла .wrl: выберите файл карты в списке.",
                    "The map has no .wrl file: choose a map file in the list.");
    return shell_.status.NothingWritten("у карты нет файла .wrl", "the map has no .wrl file");
  }
  if (ws.CurrentMap->Loaded && (settings_.CustomDirection || settings_.SvaDirection)) {
    // Lasts for both directions and ends with this block, before the message about problems can
    // appear.
    BusyMode::Scope busy(shell_.busy, convert_, {});
    // Both runs work on the same ws and settings_, so the SVA export starts from whatever the
    // custom export left in them.
    if (settings_.CustomDirection) run([&] { report.Add(RunCustomExport(ws, settings_, ProblemsShown::Later)); });
    if (settings_.SvaDirection) run([&] { report.Add(RunSvaExport(ws, settings_, ProblemsShown::Later)); });
  }
  // What neither direction could write, in one message.
  if (!report.Ok()) shell_.host.ShowMessage(CouldNotWriteMessage(report, shell_.host.Language()));
  // Written files are reported even when others failed, because the message above has already told
  // of those. With a loaded map and no direction ticked the report stays empty, without files or
  // problems, and the status says that nothing is ticked.
  if (!report.Written.empty())
    shell_.status.Written(report.Written);
  else if (!ws.CurrentMap->Loaded)
    shell_.status.NothingWritten("карта не выбрана", "no map is selected");
  else if (report.Ok())
    shell_.status.NothingWritten("не отмечено ни одного вида файлов", "no kind of output is ticked");
  else
    shell_.status.NothingWritten("ни один файл не удалось записать", "no file could be written");
  subFolder_->setText(qtext(settings_.SubFolder));  // with the separator the move gave it
  // If the processed files were moved, the old list would still show names that have left the
  // folder.
  refreshList();
}

// Replaces the picture in a fixed order: the box lets go of the old one, the copy is destroyed, a
// new one is made if a map is loaded, and the box receives its address. previewPicture_ must not
// be changed while the box still has that address. Without a minimap the box is left with null.
void ConverterPage::showPreview() {
  MaxMap& map = *shell_.ws.CurrentMap;
  preview_->SetPicture(nullptr);
  previewPicture_.reset();
  if (map.Loaded) previewPicture_ = GetMinimapPicture(map);
  preview_->SetPicture(previewPicture_ ? &*previewPicture_ : nullptr);
  showPreviewTitle();
}

void ConverterPage::showPreviewTitle() {
  const MaxMap& map = *shell_.ws.CurrentMap;
  // The file name only while the map read from it is loaded (a compiled one has none).
  const bool named = map.Loaded && map.Revision == selectedRevision_;
  // Caption "Preview" and file "A.wrl" give "Preview A.wrl".
  previewGroup_->SetTitle(named ? previewCaption_ + " " + qtext(map.FileName) : previewCaption_);
}

// Makes folderPanel_ act like a button. A handled press or key returns true and goes no further;
// other events are left to the base class.
bool ConverterPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == folderPanel_) {
    // The second press of a double click arrives as MouseButtonDblClick, so a double click
    // refreshes once.
    const bool click = event->type() == QEvent::MouseButtonPress;
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    // Key_Return is the main key and Key_Enter the one on the keypad, so both are tested.
    if (click || (key && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))) {
      refreshList();
      return true;
    }
  }
  return Page::eventFilter(watched, event);
}

Page* MakeConverterPage(Shell& shell) { return new ConverterPage(shell); }
