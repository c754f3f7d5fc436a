/*
 * Implements the tool window that edits a project's active comments. Showing it reloads the list
 * and binds the current editor as the target; choosing a name loads that file into FComment, from
 * which the property table and the XML pane are filled. Table edits go back into FComment and
 * reach the disk only on Save, which also registers the file with the project and puts a marker
 * into the target's source. Rename and Delete update the project and the source marker together.
 * Project and editor are reached through the callbacks in FServices, each tested before it is
 * called.
 */
#include "ide/editor/ActiveLinks.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/ActiveCommentNames.h"
#include "ide/editor/EditorControl.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Both roles sit on the value cell. ChoicesRole holds the drop-down entries, with an empty list
// meaning free text; ElementRole holds the XML element name, which the visible caption does not
// always match.
constexpr int ChoicesRole = Qt::UserRole;
constexpr int ElementRole = Qt::UserRole + 1;
constexpr int LeftPanelWidth = 260;
// Pixels the window grows or shrinks at each tick of the slide timer.
constexpr int SlideStep = 50;
constexpr int SlideInterval = 10;  // ms
constexpr const char* LeftClickCaption = "OnLeftClick + Alt";

// The drop-down rows edit through a list of their choices; text rows through a line edit.
class TInspectorDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // A cell that carries no choices yields an empty list here and gets the standard line edit.
    const QStringList choices = index.data(ChoicesRole).toStringList();
    if (choices.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    box->addItems(choices);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // findText gives -1 for a value that is no longer among the choices, such as a file taken out
    // of the project. The first entry is then selected: "None" for images and files, "OpenUrl" for
    // clicks.
    if (auto* box = qobject_cast<QComboBox*>(editor))
      box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor))
      model->setData(index, box->currentText());
    else
      QStyledItemDelegate::setModelData(editor, model, index);
  }
};

const QStringList& ClickActions() {
  static const QStringList actions{"OpenUrl", "OpenFile", "None"};
  return actions;
}

}  // namespace

QStringList FileNamesOf(const TStringList& files) {
  QStringList names;
  for (int i = 0; i < files.Count(); ++i) names << ToQ(ExtractFileName(files[i]));
  return names;
}

// Builds the controls only. The list, the target editor and the enabled states are set in
// showEvent, so no project has to be open yet.
TfrmActiveLinks::TfrmActiveLinks(TActiveLinksServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), FServices(std::move(services)) {
  setObjectName("frmActiveLinks");
  setWindowTitle("Active Comments Editor");
  CreateControls();
  resize(NarrowWidth, 560);
  // Beside the main window's left edge until the user moves it.
  if (parent != nullptr) move(parent->mapToGlobal(QPoint(40, 80)));
}

TfrmActiveLinks::~TfrmActiveLinks() {
  // The connected lambda writes FTarget. Cutting it here keeps an editor that dies later from
  // reaching this window while its members are being destroyed.
  disconnect(FTargetGone);
}

// Builds the fixed left column, then the slide button and the hidden XML pane to its right. The
// button captions double as lookup keys for Button(), so a changed caption must be changed in
// SetControlsEnabled and in the connections below as well; a failed lookup returns null, which
// those callers do not test.
void TfrmActiveLinks::CreateControls() {
  auto* left = new QWidget(this);
  left->setFixedWidth(LeftPanelWidth);
  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(4, 4, 4, 4);

  FSelectGroup = new QGroupBox("Select Active Comment:", left);
  auto* select = new QVBoxLayout(FSelectGroup);
  FList = new QComboBox(FSelectGroup);
  FList->setAccessibleName("Active Comment");
  FNewName = new QLineEdit(FSelectGroup);
  FNewName->setAccessibleName("Active Comment name");
  // Lets eventFilter see each key before the line edit does.
  FNewName->installEventFilter(this);
  select->addWidget(FList);
  select->addWidget(FNewName);
  column->addWidget(FSelectGroup);

  auto* actions = new QGroupBox("Active Comment Actions:", left);
  auto* actionRow = new QHBoxLayout(actions);
  for (const char* caption : {"New", "Rename", "Delete"}) {
    auto* button = new QPushButton(caption, actions);
    // Two buttons are captioned "Rename", so the one in this group is looked up by its object
    // name, "btnRename", instead of through Button().
    button->setObjectName(QString("btn") + caption);
    actionRow->addWidget(button);
  }
  column->addWidget(actions);

  FRenameGroup = new QGroupBox("Enter new Active Comment Name:", left);
  auto* renameRow = new QHBoxLayout(FRenameGroup);
  FRenameEdit = new QLineEdit(FRenameGroup);
  auto* rename = new QPushButton("Rename", FRenameGroup);
  auto* cancelRename = new QPushButton("Cancel", FRenameGroup);
  renameRow->addWidget(FRenameEdit);
  renameRow->addWidget(rename);
  renameRow->addWidget(cancelRename);
  column->addWidget(FRenameGroup);

  auto* properties = new QGroupBox("Properties:", left);
  auto* propertiesColumn = new QVBoxLayout(properties);
  FInspector = new QTableWidget(0, 2, properties);
  FInspector->setHorizontalHeaderLabels({"Property", "Value"});
  FInspector->verticalHeader()->hide();
  FInspector->verticalHeader()->setDefaultSectionSize(FInspector->fontMetrics().height() + 6);
  FInspector->horizontalHeader()->setStretchLastSection(true);
  FInspector->setItemDelegate(new TInspectorDelegate(FInspector));
  // Opens a cell's editor on a single click as well, so a drop-down needs no double click.
  FInspector->setEditTriggers(QAbstractItemView::AllEditTriggers);
  propertiesColumn->addWidget(FInspector);
  column->addWidget(properties, 1);

  auto* misc = new QGroupBox("Misc:", left);
  auto* miscColumn = new QVBoxLayout(misc);
  auto* addImage = new QPushButton("Add Image To Project", misc);
  // The two blanks belong to the key: SetControlsEnabled looks for exactly this caption.
  auto* addFile = new QPushButton("Add File  To Project", misc);
  miscColumn->addWidget(addImage);
  miscColumn->addWidget(addFile);
  column->addWidget(misc);

  auto* bottom = new QHBoxLayout;
  auto* save = new QPushButton("Save", left);
  auto* cancel = new QPushButton("Cancel", left);
  cancel->setObjectName("btnCancel");
  bottom->addWidget(save);
  bottom->addWidget(cancel);
  column->addLayout(bottom);

  FSlide = new QPushButton(">", this);
  FSlide->setToolTip("View XML Code");
  FSlide->setFixedWidth(20);
  FSlide->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  FXmlView = new QPlainTextEdit(this);
  FXmlView->setReadOnly(true);
  FXmlView->setLineWrapMode(QPlainTextEdit::NoWrap);
  FXmlView->setAccessibleName("XML Code");
  FXmlView->setMinimumWidth(0);
  FXmlView->setTabStopDistance(FXmlView->fontMetrics().horizontalAdvance(' ') * 4);
  FXmlView->hide();
  FSlideTimer = new QTimer(this);
  FSlideTimer->setInterval(SlideInterval);
  // One step of the slide. Opening goes on until a tick finds the window wider than 800, then
  // snaps to WideWidth: from 760 one tick makes it 810 and the next one stops. Closing stops when
  // a further step would fall below NarrowWidth, and only then hides the pane, so the text stays
  // visible while the window shrinks.
  connect(FSlideTimer, &QTimer::timeout, this, [this] {
    const int width = this->width() + FSlideStep;
    if ((FSlideStep > 0 && this->width() > 800) || (FSlideStep < 0 && width < NarrowWidth)) {
      FXmlView->setVisible(FSlideStep > 0);
      resize(FSlideStep > 0 ? WideWidth : NarrowWidth, height());
      FSlideTimer->stop();
      return;
    }
    resize(width, height());
  });

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(left);
  row->addWidget(FSlide);
  row->addWidget(FXmlView, 1);

  // activated fires for a choice made by the user, not for setCurrentIndex, so LoadLinks2CB and
  // OpenOn must load the selected file themselves.
  connect(FList, &QComboBox::activated, this, [this] { AdvComboBox1Change(); });
  connect(FNewName, &QLineEdit::textChanged, this, [this] { AdvEdit1Change(); });
  connect(Button("New"), &QPushButton::clicked, this, [this] { AddNewCommentBtnClick(); });
  connect(actions->findChild<QPushButton*>("btnRename"), &QPushButton::clicked, this,
          [this] { AdvGlowButton2Click(); });
  connect(Button("Delete"), &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
  connect(rename, &QPushButton::clicked, this, [this] { RenameBtnClick(); });
  connect(FRenameEdit, &QLineEdit::returnPressed, this, [this] { RenameBtnClick(); });
  connect(cancelRename, &QPushButton::clicked, this, [this] { AdvGlowButton4Click(); });
  connect(addImage, &QPushButton::clicked, this, [this] { AddImageBtnClick(); });
  connect(addFile, &QPushButton::clicked, this, [this] { AddFileBtnClick(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  connect(FSlide, &QPushButton::clicked, this, [this] { ToggleXmlView(); });
  // Filling the table raises itemChanged as well; FFilling keeps those changes from counting as
  // edits. Column 0 holds only captions.
  connect(FInspector, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!FFilling && item->column() == 1) InspectorEdited(item->row());
  });
}

// Searches nested children too and compares the caption exactly.
QPushButton* TfrmActiveLinks::Button(std::string_view caption) const {
  for (QPushButton* button : findChildren<QPushButton*>())
    if (FromQ(button->text()) == caption) return button;
  return nullptr;
}

// Empty without an active project. Callers append a file name directly, so the folder has to end
// with its separator.
std::string TfrmActiveLinks::ProjectFolder() const {
  const TProject* project = FServices.ActiveProject ? FServices.ActiveProject() : nullptr;
  return project != nullptr ? project->ProjectFolder : std::string();
}

std::string TfrmActiveLinks::SelectedName() const {
  return FromQ(FList->currentText());
}

// The New button is left out on purpose of use: it must work while the list is still empty, since
// it is the way to a first comment.
void TfrmActiveLinks::SetControlsEnabled(bool enabled) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{FInspector, Button("Save"), FSlide, FList,
                                       Button("Add Image To Project"), Button("Add File  To Project")})
    w->setEnabled(enabled);
  findChild<QPushButton*>("btnRename")->setEnabled(enabled);
  Button("Delete")->setEnabled(enabled);
}

void TfrmActiveLinks::SetRenameLayout(bool renaming) {
  FRenameGroup->setVisible(renaming);
  FRenameGroup->setEnabled(renaming);
}

// Rebuilds the list from the project and selects its first entry. FCurrentPath is cleared first,
// so without a project or comments no path of an earlier project stays behind.
void TfrmActiveLinks::LoadLinks2CB() {
  FList->clear();
  FCurrentPath.clear();
  const TProject* project = FServices.ActiveProject ? FServices.ActiveProject() : nullptr;
  if (project == nullptr || project->ActiveCommentsFiles.Count() == 0) return;
  for (int i = 0; i < project->ActiveCommentsFiles.Count(); ++i) {
    const std::string name = ExtractFileName(project->ActiveCommentsFiles[i]);
    // Cuts the four characters of ".xml": "motor.xml" is listed as "motor". A name of four
    // characters or fewer has nothing left and is skipped.
    if (name.size() > 4) FList->addItem(ToQ(name.substr(0, name.size() - 4)));
  }
  FList->setCurrentIndex(0);
  FCurrentPath = project->ActiveCommentsFiles[0];
  // Tested beforehand because FillInspectorFromXML reports a bad file in a dialog, which should
  // not greet the user each time the window opens.
  if (!FCurrentPath.empty() && FileExists(FCurrentPath) && IsValidXML(FCurrentPath))
    FillInspectorFromXML(FCurrentPath);
}

void TfrmActiveLinks::showEvent(QShowEvent* event) {
  LoadLinks2CB();
  // The link to the former target goes first; otherwise the end of that editor would reset FTarget
  // while it already points to a new one.
  disconnect(FTargetGone);
  FTarget = FServices.ActiveEditor ? FServices.ActiveEditor() : nullptr;
  if (FTarget != nullptr)
    FTargetGone = connect(FTarget, &QObject::destroyed, this, [this] { FTarget = nullptr; });
  // Without any comment in the list, the contents of the last showing are dropped.
  if (FList->count() == 0) {
    FComment = TActiveComment{};
    FInspector->setRowCount(0);
    FXmlView->clear();
  }
  SetControlsEnabled(FList->count() > 0);
  FNewName->hide();
  FNewName->setEnabled(false);
  {
    const QSignalBlocker quiet(FNewName);
    // The typed name is kept until the next showing, since SaveButtonClick hides the window first
    // and reads this field afterwards.
    FNewName->clear();
  }
  SetRenameLayout(false);
  FRenameEdit->clear();
  QWidget::showEvent(event);
}

void TfrmActiveLinks::hideEvent(QHideEvent* event) {
  // Hiding drops the unsaved mark, so the Cancel button leaves without the question that
  // closeEvent asks.
  SetModified(false);
  QWidget::hideEvent(event);
}

void TfrmActiveLinks::AdvComboBox1Change() {
  if (!FServices.ActiveEditor || FServices.ActiveEditor() == nullptr || FList->currentIndex() < 0) return;
  // The path is put together from the project folder and the name, so a comment's file is expected
  // directly in that folder.
  FCurrentPath = ProjectFolder() + SelectedName() + ".xml";
  FillInspectorFromXML(FCurrentPath);
}

// Opens the window on one comment. On a hidden window show() runs showEvent, which binds the
// target editor; on a visible one it does not, hence the reload here. The name is matched without
// regard to case, and an unknown name leaves the first entry selected.
void TfrmActiveLinks::OpenOn(const std::string& name) {
  show();
  raise();
  LoadLinks2CB();
  const int index = FList->findText(ToQ(name), Qt::MatchFixedString);
  if (index < 0) return;
  FList->setCurrentIndex(index);
  FCurrentPath = ProjectFolder() + name + ".xml";
  FillInspectorFromXML(FCurrentPath);
}

// Loads into a local comment and replaces FComment only on success. On failure the comment, the
// table and the XML pane are all emptied, so nothing of the previous comment remains under the new
// selection.
void TfrmActiveLinks::FillInspectorFromXML(const std::string& path) {
  FInspector->setRowCount(0);
  TActiveComment comment;
  if (!LoadActiveComment(path, comment)) {
    FComment = TActiveComment{};
    FXmlView->clear();
    Dialogs().ShowError("XML Error", "XML file for current Active Comment is invalid",
                        "Make sure that XML file is in proper format");
    return;
  }
  FComment = std::move(comment);
  FSelectGroup->setTitle("Select Active Comment:");
  FillInspector();
  ShowXml();
}

void TfrmActiveLinks::InitInspector() {
  // The name comes from the list, so the new entry must already be selected when this is called.
  FComment = EmptyActiveComment(SelectedName());
  FillInspector();
}

void TfrmActiveLinks::AddCategory(const char* caption) {
  const int row = FInspector->rowCount();
  FInspector->insertRow(row);
  auto* item = new QTableWidgetItem(caption);
  QFont bold = item->font();
  bold.setBold(true);
  item->setFont(bold);
  item->setFlags(Qt::ItemIsEnabled);
  FInspector->setItem(row, 0, item);
  // The caption spans both columns and column 1 gets no item. RowValue and SetRowValue recognise a
  // category row by that null item.
  FInspector->setSpan(row, 0, 1, 2);
}

void TfrmActiveLinks::AddRow(const std::string& element, const std::string& value,
                             const QStringList& choices) {
  const int row = FInspector->rowCount();
  FInspector->insertRow(row);
  auto* caption = new QTableWidgetItem(element == "OnLeftClick" ? QString(LeftClickCaption) : ToQ(element));
  caption->setFlags(Qt::ItemIsEnabled);
  FInspector->setItem(row, 0, caption);
  // A drop-down row shows an empty value as "None", while a text row shows its value unchanged. An
  // empty "Image" therefore reads "None", and InspectorEdited turns it back into an empty value.
  auto* item = new QTableWidgetItem(choices.isEmpty() || !IsNoAction(value) ? ToQ(value) : QString("None"));
  item->setData(ChoicesRole, choices);
  item->setData(ElementRole, ToQ(element));
  FInspector->setItem(row, 1, item);
}

// Rebuilds the whole table from FComment and the project's current file lists, keeping the order
// of the comment's rows.
void TfrmActiveLinks::FillInspector() {
  FFilling = true;
  FInspector->setRowCount(0);
  const TProject* project = FServices.ActiveProject ? FServices.ActiveProject() : nullptr;
  // The pointer to member picks the project list to offer. "None" comes first, which also makes it
  // the fallback for a value the list no longer holds; without a project it is the sole choice.
  const auto choicesOf = [project](const TStringList TProject::*list) {
    QStringList choices{"None"};
    if (project != nullptr) choices << FileNamesOf(project->*list);
    return choices;
  };
  AddCategory("Attributes");
  for (const auto& [element, value] : FComment.Attributes) {
    if (element == "Image")
      AddRow(element, value, choicesOf(&TProject::Images));
    else if (element == "File")
      AddRow(element, value, choicesOf(&TProject::OtherFiles));
    else
      AddRow(element, value, {});
  }
  AddCategory("Events");
  // Mouse-over can only preview an image; all other events, including ones the editor does not
  // know, offer the click actions.
  for (const auto& [element, value] : FComment.Events)
    AddRow(element, value, element == "OnMouseOver" ? QStringList{"PreviewImage", "None"} : ClickActions());
  FFilling = false;
}

// Picks up images newly added to the project. The rows are rebuilt from FComment, so edits not yet
// saved survive.
void TfrmActiveLinks::RefreshImageCB() {
  FillInspector();
}

void TfrmActiveLinks::RefreshFileCB() {
  FillInspector();
}

// An accepted value goes to the comment and its XML view; the file changes on Save.
void TfrmActiveLinks::InspectorEdited(int row) {
  const QTableWidgetItem* item = FInspector->item(row, 1);
  const std::string element = FromQ(item->data(ElementRole).toString());
  std::string value = FromQ(item->text());
  // Decides the section by looking the element up in the attributes; whatever is not found there
  // is stored as an event.
  const bool attribute =
      std::ranges::any_of(FComment.Attributes, [&](const auto& r) { return r.first == element; });
  // "None" for an image or file is stored as empty text, whereas an event keeps the word "None" in
  // the file.
  if (attribute && (element == "Image" || element == "File") && IsNoAction(value)) value.clear();
  TActiveComment::SetValue(attribute ? FComment.Attributes : FComment.Events, element, value);
  ShowXml();
  SetModified(true);
}

void TfrmActiveLinks::ShowXml() {
  // The name becomes the root element, so there is nothing to format until a comment has one.
  FXmlView->setPlainText(FComment.Name.empty() ? QString() : ToQ(FormatActiveComment(FComment)));
}

// Finds a row by its visible caption, not its element name: the left click is found as
// "OnLeftClick + Alt". Empty when no row matches.
std::string TfrmActiveLinks::RowValue(std::string_view caption) const {
  for (int row = 0; row < FInspector->rowCount(); ++row)
    if (FInspector->item(row, 1) != nullptr && FromQ(FInspector->item(row, 0)->text()) == caption)
      return FromQ(FInspector->item(row, 1)->text());
  return "";
}

void TfrmActiveLinks::SetRowValue(std::string_view caption, const std::string& value) {
  for (int row = 0; row < FInspector->rowCount(); ++row)
    if (FInspector->item(row, 1) != nullptr && FromQ(FInspector->item(row, 0)->text()) == caption)
      FInspector->item(row, 1)->setText(ToQ(value));
}

void TfrmActiveLinks::AddNewCommentBtnClick() {
  // The controls stay off until AdvEdit1Change receives a first character, so Save cannot run on a
  // comment that has no name yet.
  SetControlsEnabled(false);
  FInspector->setRowCount(0);
  FNewName->show();
  FNewName->setEnabled(true);
  FNewName->setFocus();
  FSelectGroup->setTitle("Enter Active Comment name:");
  FXmlView->clear();
}

// The key filter of the new name: characters a file name must not hold are refused.
bool TfrmActiveLinks::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the key, so the character never reaches the field. Pasted text does
  // not come this way; MakeValidName in AdvEdit1Change drops such characters there.
  if (watched == FNewName && event->type() == QEvent::KeyPress) {
    const std::string text = FromQ(static_cast<QKeyEvent*>(event)->text());
    if (!text.empty() && HasForbiddenFileNameCharacter(text)) {
      Dialogs().ShowError("Invalid character in Active Comment file name",
                          "File name must not contain the following characters: \\,/,:,*,?,\",<,>,| !", "");
      FNewName->clear();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmActiveLinks::AdvEdit1Change() {
  const std::string typed = FromQ(FNewName->text());
  if (typed.empty()) return;
  const std::string name = MakeValidName(typed);
  if (name != typed) {
    // Setting the corrected text would raise textChanged and enter this method again, so signals
    // are blocked: "a b" becomes "a_b" in one pass.
    const QSignalBlocker quiet(FNewName);
    FNewName->setText(ToQ(name));
  }
  SetControlsEnabled(true);
  FList->addItem(ToQ(name));
  FList->setCurrentIndex(FList->count() - 1);
  InitInspector();
  ShowXml();
  SetModified(true);
}

// Adds the marker at most once per source: if any line already holds it as a whole token, nothing
// is changed. Lines are counted from 1.
void TfrmActiveLinks::InsertMarker(TfrmEditor& editor, const std::string& name) {
  TEditorControl& control = *editor.SrcEditor();
  for (int32_t line = 1; line <= control.LineCount(); ++line)
    if (HasActiveCommentMarker(control.LineText(line), name)) return;
  control.SetCaret(control.CaretLine(), control.CaretColumn());
  // Outside a comment the marker's own "//" would hide the code after the caret: it goes to the end.
  if (!editor.IsCaretInComment())
    control.SetCaret(control.CaretLine(),
                     static_cast<int32_t>(control.LineText(control.CaretLine()).size()) + 1);
  // The comment test is repeated because the caret may have moved. From the code part of "x = 1;
  // // note" it goes to the end of the line, which lies inside the comment, so " ac:" is enough
  // there.
  control.ReplaceSelectionBytes((editor.IsCaretInComment() ? " ac:" : " //ac:") + name);
  editor.SetModified(true);
}

// Clears the analysed flag and runs the editor's timer handler directly. Delete and Rename do this
// before they ask the editor for a marker's line.
void TfrmActiveLinks::RefreshTarget() {
  if (FTarget == nullptr) return;
  FTarget->Analysed = false;
  FTarget->Timer1Timer();
}

void TfrmActiveLinks::SaveButtonClick() {
  const std::string name = SelectedName();
  const std::string folder = ProjectFolder();
  if (name.empty() || folder.empty()) return;
  hide();
  const std::string path = folder + name + ".xml";
  // The name in the list decides, which keeps the root element and the file name the same.
  FComment.Name = name;
  if (!SaveActiveComment(FComment, path)) {
    Dialogs().ShowError("Cannot save Active Comment", "File \"" + path + "\" could not be written.", "");
    return;
  }
  FCurrentPath = path;
  // Registered before the count is tested below, so that a project's first comment can already be
  // in the list by then.
  if (FServices.AddFile) FServices.AddFile(path);
  const TProject* project = FServices.ActiveProject ? FServices.ActiveProject() : nullptr;
  if (project != nullptr && project->ActiveCommentsFiles.Count() > 0 && FTarget != nullptr) {
    const std::string typed = FromQ(FNewName->text());
    // When the typed name and the selected name are the same, the second call finds the marker
    // just written and does nothing.
    if (!typed.empty()) InsertMarker(*FTarget, typed);
    InsertMarker(*FTarget, name);
  }
  FNewName->hide();
  if (FServices.SaveProject) FServices.SaveProject();
  RefreshTarget();
  if (FTarget != nullptr) {
    TEditorControl& control = *FTarget->SrcEditor();
    control.SetCaret(control.CaretLine(), control.CaretColumn() + 1);
  }
}

void TfrmActiveLinks::RemoveCommentFromSource(const std::string& name) {
  if (FTarget == nullptr) return;
  RefreshTarget();
  const int32_t line = FTarget->FindActiveCommentLine(name);
  if (line < 0) return;
  TEditorControl& control = *FTarget->SrcEditor();
  // FindActiveCommentLine counts lines from 0 and is negative when there is none, while the
  // control counts from 1.
  const std::string text = control.LineText(line + 1);
  const std::string changed = RemoveActiveCommentMarker(text, name);
  // An unchanged line means there was no marker with a lead to remove, and the source is not
  // marked as modified.
  if (changed == text) return;
  control.ReplaceLineText(line + 1, changed);
  FTarget->SetModified(true);
}

void TfrmActiveLinks::RenameCommentInSource(const std::string& oldName, const std::string& newName) {
  if (FTarget == nullptr) return;
  RefreshTarget();
  const int32_t line = FTarget->FindActiveCommentLine(oldName);
  if (line < 0) return;
  TEditorControl& control = *FTarget->SrcEditor();
  std::string text = control.LineText(line + 1);
  const std::size_t at = FindActiveCommentMarker(text, oldName);
  if (at == std::string::npos) return;
  // Skips the three characters of "ac:" and replaces the name alone. Renaming "motor" to "pump" in
  // "//ac:motor" finds the marker at 2, replaces five characters from 5 and gives "//ac:pump".
  text.replace(at + 3, oldName.size(), newName);
  control.ReplaceLineText(line + 1, text);
  FTarget->SetModified(true);
  RefreshTarget();
}

void TfrmActiveLinks::AdvGlowButton3Click() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  const int answer =
      Dialogs().AskAddRemove("Remove Active Comment from project?",
                             "Do you want to remove the Active Comment  \"" + name + "\" from project ?",
                             "You are about to remove selected Active Comment from the project.");
  if (answer != mrYes) return;
  RemoveCommentFromSource(name);
  if (FServices.RemoveFile) FServices.RemoveFile(ProjectFolder() + name + ".xml");
  // The reload selects another entry, so the steps above work with the name copied at the start.
  LoadLinks2CB();
  hide();
  if (FServices.SaveProject) FServices.SaveProject();
  RefreshTarget();
}

void TfrmActiveLinks::AdvGlowButton2Click() {
  SetRenameLayout(true);
}

void TfrmActiveLinks::AdvGlowButton4Click() {
  SetRenameLayout(false);
}

// The new name goes through the name filter; the name of another comment and a failed move are
// refused.
void TfrmActiveLinks::RenameBtnClick() {
  const std::string oldName = SelectedName();
  const std::string typed = FromQ(FRenameEdit->text());
  if (oldName.empty() || typed.empty()) return;
  const std::string newName = MakeValidName(typed);
  const std::string folder = ProjectFolder();
  const std::string oldPath = folder + oldName + ".xml";
  const std::string newPath = folder + newName + ".xml";
  // Tested before the search for duplicates, which would otherwise report the comment's own entry.
  if (newName == oldName) return;
  // The list is compared without regard to case, so "Motor" is refused while "motor" is listed.
  // The file test also catches a file that is on disk but not in the project.
  if (FList->findText(ToQ(newName), Qt::MatchFixedString) >= 0 || FileExists(newPath)) {
    Dialogs().ShowError("Cannot rename Active Comment",
                        "An Active Comment named \"" + newName + "\" already exists.", "");
    return;
  }
  TActiveComment comment;
  // Reads the saved file instead of FComment, so what moves to the new name is the state on disk.
  if (!LoadActiveComment(oldPath, comment)) {
    Dialogs().ShowError("XML Error", "XML file for current Active Comment is invalid",
                        "Make sure that XML file is in proper format");
    return;
  }
  comment.Name = newName;
  if (!SaveActiveComment(comment, newPath)) {
    Dialogs().ShowError("Cannot rename Active Comment", "File \"" + newPath + "\" could not be written.", "");
    return;
  }
  // The old file goes only after the new one has been written; a failed write returns above and
  // leaves the comment under its old name.
  DeleteFile(oldPath);
  RenameCommentInSource(oldName, newName);
  if (FServices.RemoveFile) FServices.RemoveFile(oldPath);
  if (FServices.AddFile) FServices.AddFile(newPath);
  // Reloaded after the project has exchanged the two files, so the list shows the new name.
  LoadLinks2CB();
  if (FServices.SaveProject) FServices.SaveProject();
  hide();
  FRenameEdit->clear();
}

void TfrmActiveLinks::CancelButtonClick() {
  hide();
}

// The button's caption is the state: ">" means closed. The method sets only the direction and
// starts the timer, so a click during a slide turns it round. The pane is shown before opening,
// while closing leaves the hiding to the last tick.
void TfrmActiveLinks::ToggleXmlView() {
  const bool opening = FSlide->text() == ">";
  FSlide->setText(opening ? "<" : ">");
  FSlide->setToolTip(opening ? "Hide XML Code" : "Show XML Code");
  FSlideStep = opening ? SlideStep : -SlideStep;
  if (opening) FXmlView->show();
  FSlideTimer->start();
}

void TfrmActiveLinks::closeEvent(QCloseEvent* event) {
  // Set by table edits and by typing a new name; while it is clear, the window closes without a
  // question.
  if (FModified) {
    const std::string name = SelectedName();
    const int answer =
        Dialogs().AskAddRemove("Save changes?", "Do you want to save changes to \"" + name + "\"?",
                               "If you click \"Yes\" the changes you made will be saved.");
    if (answer == mrNo || answer == mrCancel) {
      FComment = EmptyActiveComment(name);
      FillInspector();
    } else {
      SaveButtonClick();
    }
  }
  SetModified(false);
  QWidget::closeEvent(event);
}

// Esc discards the unsaved edits, then closes as the close box does.
void TfrmActiveLinks::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
  // Goes back to the saved state. The file is tested first, so that Esc brings up no error dialog
  // over a missing or broken one.
  if (!FCurrentPath.empty() && IsValidXML(FCurrentPath)) FillInspectorFromXML(FCurrentPath);
  // Must come before close(), or closeEvent would still ask whether to save.
  SetModified(false);
  close();
}

}  // namespace vel::ide
