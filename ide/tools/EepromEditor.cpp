/*
 * Runs the EEPROM editor form around one image, which the grid displays and the value entry and
 * file functions work on. Choosing a device reads its address range from a definition file, which
 * selects a size and rebuilds the image; a size chosen by hand rebuilds it as well. Edits and
 * loads change the image first and tell the grid model afterwards. Where code sets a combo box
 * itself, it blocks the signals and calls the follow-up step directly, so that step runs once.
 */
#include "ide/tools/EepromEditor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/tools/CharCellEditor.h"
#include "ide/tools/EepromFiles.h"
#include "ide/tools/EepromGrid.h"
#include "ide/tools/EepromValueEntry.h"
#include "ide/tools/EepromValues.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr const char* OpenFilter =
    "Eeprom Dump (*.eed)|*.eed|Intel HEX (*.ihex; *.hex)|*.ihex; *.hex|Text (Tab delimited) (*.txt)|*.txt|"
    "All Files (*.*)|*.*";
constexpr const char* SaveFilter =
    "EEPROM Dump (*.eed)|*.eed|Intel HEX (*.ihex; *.hex)|*.ihex; *.hex|Text (Tab delimited) (*.txt)|*.txt|"
    "All Files (*.*)|*.*";
// The grid keeps the room for its 16 byte columns; the row texts scroll in beside them.
constexpr int SidePanelWidth = 200;
// In the order of the SaveFilter entries, whose dialog index counts from 1. The last one, for all
// files, adds no extension.
constexpr std::array<const char*, 4> FilterExtensions{".eed", ".ihex", ".txt", ""};

// The first line as the dialog's instruction, the rest as its content.
std::pair<std::string, std::string> Split(std::string_view text) {
  // Only the first line break splits, so later ones stay in the content, and a text without any
  // becomes the instruction alone.
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, end)), std::string(text.substr(end + 1))};
}

IEepromPrompts::TAnswer Answer(int result) {
  switch (result) {
    case mrYes:
      return IEepromPrompts::aYes;
    case mrNo:
      return IEepromPrompts::aNo;
    case mrAbort:
      return IEepromPrompts::aAbort;
    case mrIgnore:
      return IEepromPrompts::aIgnore;
    // Any other result, such as a closed dialog, counts as cancel, so a caller that tests for aYes
    // treats it as a refusal.
    default:
      return IEepromPrompts::aCancel;
  }
}

// The parent owns the button and deletes it, so callers need not keep the pointer.
QPushButton* AddButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  return button;
}

}  // namespace

void TEepromDialogPrompts::Warn(std::string_view text) {
  const auto [instruction, content] = Split(text);
  Dialogs().AskWarning(instruction, content, "");
}

void TEepromDialogPrompts::Inform(std::string_view text) {
  const auto [instruction, content] = Split(text);
  Dialogs().ShowInformation(instruction, content, "");
}

IEepromPrompts::TAnswer TEepromDialogPrompts::AskYesNo(std::string_view text) {
  const auto [instruction, content] = Split(text);
  return Answer(Dialogs().AskYesNo(instruction, content, ""));
}

IEepromPrompts::TAnswer TEepromDialogPrompts::AskYesNoCancel(std::string_view text) {
  const auto [instruction, content] = Split(text);
  return Answer(Dialogs().AskYesNoCancel(instruction, content, ""));
}

IEepromPrompts::TAnswer TEepromDialogPrompts::AskAbortIgnore(std::string_view text) {
  const auto [instruction, content] = Split(text);
  const int result = Dialogs().AskAbortIgnore(instruction, content, "");
  // Any result but these two becomes aClosed, where Answer would have turned it into aCancel.
  return result == mrAbort || result == mrIgnore ? Answer(result) : aClosed;
}

TfrmEeprom::TfrmEeprom(QWidget* parent) : QWidget(parent) {
  setObjectName("frmEEPROM");
  // The controls must exist first, because FillDeviceList works on the combo boxes and resets the
  // grid model.
  CreateControls();
  FImage.Rebuild(0);
  FillDeviceList({});
  // Set after the rebuilds, so a fresh form starts with its flags set and FormClose does not ask
  // about saving.
  FImage.FileFlags = ffAll;
}

// The grid reads the image: the child widgets go before the image does.
TfrmEeprom::~TfrmEeprom() {
  // Direct children only: each deletes its own descendants, and a recursive list would still hold
  // pointers to those.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TfrmEeprom::CreateControls() {
  setMinimumSize(754, 506);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* title = new QWidget(this);
  title->setObjectName("EEPROMEditorPanel");
  auto* titleLayout = new QHBoxLayout(title);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->addWidget(new QLabel("EEPROM Editor", title), 1);
  QPushButton* help = AddButton(title, "EEPROMEditorHelpButton", "&Help", "EEPROM Editor Help");
  connect(help, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp();
  });
  titleLayout->addWidget(help);
  layout->addWidget(title);

  auto* gridPanel = new QWidget(this);
  gridPanel->setObjectName("EEPROMEditorGridPanel");
  auto* gridLayout = new QHBoxLayout(gridPanel);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  FGridGroup = new QGroupBox("EEPROM &Data", gridPanel);
  auto* groupLayout = new QVBoxLayout(FGridGroup);
  FGrid = new TEepromGridView(FImage, FGridGroup);
  FGrid->Model().CommitCell = [this](int address, const QString& text) { return CommitCell(address, text); };
  FRowEditor = new TfrmCharCellEditor(this);
  FGrid->Model().CommitRowText = [this](int row, const QString& text) {
    // Text typed into the grid goes through the parser of the row editor without opening its
    // dialog. That sets the RowHex passed on here and the ParseState that ApplyRowText reads.
    FRowEditor->RowText = text;
    FRowEditor->ParseRowText(text);
    return ApplyRowText(row, FRowEditor->RowHex, false);
  };
  FGrid->OnRowTextDoubleClicked = [this](int row) { RowTextDoubleClicked(row); };
  groupLayout->addWidget(FGrid);
  gridLayout->addWidget(FGridGroup, 1);
  gridLayout->addWidget(CreateSidePanel());
  layout->addWidget(gridPanel, 1);

  FEntry = new TEepromValueEntry(FImage, FPrompts, this);
  FEntry->ShowStatus = [this](const std::string& text) { ShowStatus(text); };
  FEntry->ShowStatusError = [this](const std::string& text) { ShowStatusError(text); };
  // The entry writes to the image by itself, so the grid model has to be told that bytes changed.
  FEntry->OnWritten = [this] { FGrid->Model().BytesChanged(); };
  FGrid->OnByteDoubleClicked = [this](int address) { FEntry->StartAt(address); };
  layout->addWidget(FEntry);

  FStatus = new QLabel(": ", this);
  FStatus->setObjectName("EEPROMEditorStatusBar");
  FStatus->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(FStatus);
}

QWidget* TfrmEeprom::CreateSidePanel() {
  auto* side = new QWidget(this);
  side->setFixedWidth(SidePanelWidth);
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* fill = new QGroupBox("EEPROM Fill: ", side);
  auto* fillLayout = new QHBoxLayout(fill);
  auto* valueLabel = new QLabel("&Value:      0x", fill);
  FFillValue = new QLineEdit("FF", fill);
  FFillValue->setObjectName("EEPROMFillValueEditBox");
  FFillValue->setToolTip("Fill Value");
  FFillValue->setMaxLength(2);
  FFillValue->setMaximumWidth(40);
  valueLabel->setBuddy(FFillValue);
  valueLabel->setMinimumWidth(valueLabel->sizeHint().width());
  connect(FFillValue, &QLineEdit::textEdited, this, [this](const QString& text) {
    // setText emits textChanged but not textEdited, so this does not call itself again, and the
    // upper-case text is still validated by the next handler.
    if (text != text.toUpper()) FFillValue->setText(text.toUpper());
  });
  connect(FFillValue, &QLineEdit::textChanged, this, [this] { ValidateFillValue(); });
  connect(FFillValue, &QLineEdit::returnPressed, this, [this] { Fill(); });
  QPushButton* fillButton =
      AddButton(fill, "EEPROMFillValueButton", "&Fill", "Clear all inputs and fill EEPROM");
  connect(fillButton, &QPushButton::clicked, this, [this] { Fill(); });
  fillLayout->addWidget(valueLabel);
  fillLayout->addWidget(FFillValue);
  fillLayout->addWidget(fillButton);
  layout->addWidget(fill);

  auto* device = new QGroupBox("&Device:", side);
  auto* deviceLayout = new QVBoxLayout(device);
  FDevices = new QComboBox(device);
  FDevices->setObjectName("DeviceComboBox");
  FDevices->setToolTip("Device List");
  connect(FDevices, &QComboBox::currentIndexChanged, this, [this] {
    if (!FChanging) DeviceChanged();
  });
  deviceLayout->addWidget(FDevices);
  layout->addWidget(device);

  auto* size = new QGroupBox("&EEPROM Size:", side);
  auto* sizeLayout = new QHBoxLayout(size);
  FSizes = new QComboBox(size);
  FSizes->setObjectName("EEPROMSizeComboBox");
  FSizes->setToolTip("EEPROM Size");
  // The items keep the order of Sizes, because RebuildGrid uses the combo index as an index into
  // that array. They are added before the connect, since the first item moves the current index
  // from -1 to 0 and would run SizeChanged.
  for (int bytes : TEepromEditImage::Sizes) FSizes->addItem(QString::number(bytes));
  connect(FSizes, &QComboBox::currentIndexChanged, this, [this] {
    if (!FChanging) SizeChanged();
  });
  sizeLayout->addWidget(FSizes);
  sizeLayout->addWidget(new QLabel("Bytes", size));
  layout->addWidget(size);

  auto* file = new QGroupBox("EEPROM File", side);
  auto* fileLayout = new QHBoxLayout(file);
  QPushButton* load = AddButton(file, "EEPROMFileLoadButton", "&Load", "Load EEPROM definition from a file");
  QPushButton* save = AddButton(file, "EEPROMFileSaveButton", "&Save", "Save EEPROM definition to a file");
  connect(load, &QPushButton::clicked, this, [this] { LoadWithDialog(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveWithDialog(); });
  fileLayout->addWidget(load);
  fileLayout->addWidget(save);
  layout->addWidget(file);
  layout->addStretch(1);
  return side;
}

// Refilling selects the custom entry and so rebuilds the image at the first size. Interactive is
// off meanwhile, so neither a warning nor the question about losing inputs appears; the caller's
// setting is put back at the end.
void TfrmEeprom::FillDeviceList(const std::vector<std::string>& devices) {
  {
    const QSignalBlocker blocking(FDevices);
    FDevices->clear();
    FDevices->addItem(CustomDevice);
    for (const std::string& device : devices) FDevices->addItem(ToQ(device));
    FDevices->setCurrentIndex(0);
  }
  const bool interactive = Interactive;
  Interactive = false;
  DeviceChanged();
  Interactive = interactive;
}

bool TfrmEeprom::SelectDevice(const std::string& device) {
  // A device the list does not hold leaves none chosen, as "Custom" without a size.
  const int index = FDevices->findText(ToQ(device), Qt::MatchFixedString);
  {
    const QSignalBlocker blocking(FDevices);
    FDevices->setCurrentIndex(index);
  }
  DeviceChanged();
  return index >= 0;
}

std::string TfrmEeprom::DeviceName() const {
  return FDevices->currentIndex() < 0 ? std::string() : FromQ(FDevices->currentText());
}

// SaveAs joins the folder and the name directly, so the folder needs its trailing delimiter, and
// the name is kept without folder or extension.
void TfrmEeprom::SetDefaultFileNames(const std::string& folder, const std::string& projectFile) {
  FDialogFolder = IncludeTrailingPathDelimiter(folder);
  FDialogFileName = ChangeFileExt(ExtractFileName(projectFile), "");
}

void TfrmEeprom::DeviceChanged() {
  // The size is free only for the custom entry (index 0) or with no device chosen (-1); a listed
  // device dictates it.
  FSizes->setEnabled(FDevices->currentIndex() <= 0);
  LoadDeviceEepromRange(Interactive);
  // Stored after the range is loaded, because RebuildGrid needs the old index to go back to. After
  // a refusal the combo already shows that old index, so this line keeps it.
  FPreviousDevice = FDevices->currentIndex();
}

// Blocking the signal keeps SizeChanged from running; callers that want a rebuild start it
// themselves.
void TfrmEeprom::SetSizeIndex(int index) {
  const QSignalBlocker blocking(FSizes);
  FSizes->setCurrentIndex(index);
}

void TfrmEeprom::LoadDeviceEepromRange(bool showMessages) {
  // Kept for RebuildGrid, which restores this range when the user declines the change.
  FSavedMinAddr = FMinAddr;
  FSavedMaxAddr = FMaxAddr;
  const std::string device = DeviceName();
  if (FDevices->currentIndex() <= 0) {
    SetSizeIndex(0);
    FMinAddr = 0;
    // The range includes both ends, so 0 to -1 is an empty one.
    FMaxAddr = -1;
    RebuildGrid(showMessages);
    return;
  }
  // Without a DefinitionOf handler the name is empty and is treated like a missing file: the
  // method returns before it touches the range, the size or the image.
  const std::string definition = DefinitionOf ? DefinitionOf(device) : std::string();
  if (definition.empty() || !FileExists(definition)) {
    if (showMessages) FPrompts.Warn("Definition file for " + device + " MCU was not found.");
    return;
  }
  const std::optional<std::pair<int64_t, int64_t>> range = ReadEepromRange(definition);
  FMinAddr = range ? range->first : 0;
  FMaxAddr = range ? range->second : -1;
  // Both ends count, so 0 to 1023 gives 1024, and a file without a range gives 0.
  const int64_t size = FMaxAddr - FMinAddr + 1;
  const std::string name = ExtractFileName(definition);
  int index = 0;
  if (size <= 0) {
    if (showMessages)
      FPrompts.Warn(
          device +
          " MCU does not have eeprom or EEPROM section is corrupted (missing) in it's definition file ('" +
          name + "').\nEeprom size will be set to zero.");
  } else {
    index = FSizes->findText(ToQ(IntToStr(size)), Qt::MatchExactly);
    // The size is looked up by its decimal text. An unlisted one gives -1, which becomes index 0,
    // the entry for no EEPROM.
    if (index <= 0) {
      index = 0;
      if (showMessages)
        FPrompts.Warn("SetEepromSize pragma in '" + name +
                      "' file contains unsupported eeprom size. Eeprom size will be set to zero.");
    }
  }
  SetSizeIndex(index);
  RebuildGrid(showMessages);
}

void TfrmEeprom::SizeChanged() {
  if (FSizes->currentIndex() != FPreviousSize) RebuildGrid(true);
}

void TfrmEeprom::RebuildGrid(bool ask) {
  // While FPreviousSize is 0 there is no question, even when ask is true.
  if (ask && FPreviousSize != 0 &&
      FPrompts.AskYesNo("Grid properties are about to change. All inputs will be cleared.\nDo you want to "
                        "continue?\nNote: To save your work, click No and go to Save file dialog.") !=
          IEepromPrompts::aYes) {
    // The combo boxes already show the new choice when the user declines, so the size, the device,
    // the enabled state and the address range are all put back. Signals stay blocked so that this
    // starts no further rebuild, and the image is left as it was.
    SetSizeIndex(FPreviousSize);
    {
      const QSignalBlocker blocking(FDevices);
      FDevices->setCurrentIndex(FPreviousDevice);
    }
    FSizes->setEnabled(FDevices->currentIndex() <= 0);
    FMinAddr = FSavedMinAddr;
    FMaxAddr = FSavedMaxAddr;
    return;
  }
  // An index of -1, with no size selected, is taken as the first entry.
  const int size = TEepromEditImage::Sizes[static_cast<std::size_t>(std::max(FSizes->currentIndex(), 0))];
  FImage.Rebuild(size);
  FGridGroup->setVisible(size > 0);
  if (size > 0) FPreviousSize = FSizes->currentIndex();
  // The reset has to follow the rebuild, so that the view reads the new image.
  FGrid->Model().Reset();
}

bool TfrmEeprom::ValidateFillValue() {
  const std::string text = FromQ(FFillValue->text());
  // HexPairs is given whole pairs, so a single digit gets a leading zero: "A" is checked as "0A".
  // An empty field is rejected before that.
  const bool valid = !text.empty() && HexPairs(text.size() == 1 ? "0" + text : text).has_value();
  FFillValue->setStyleSheet(valid ? QString() : QString("QLineEdit { background: #FF0000; }"));
  if (valid)
    ShowStatus(": ");
  else
    ShowStatusError(StatusError(DataHead, "Not a valid hexadecimal number."));
  return valid;
}

void TfrmEeprom::Fill() {
  if (!ValidateFillValue()) return;
  const std::string text = FromQ(FFillValue->text());
  FImage.ClearInputs();
  // Taking the first byte relies on the check above, which parsed this same text: "F" fills with
  // 0x0F.
  FImage.FillGrid(HexPairs(text.size() == 1 ? "0" + text : text)->front());
  FGrid->Model().Reset();
  ShowStatus(": ");
}

// Returns false when nothing was written, for empty text or text that is not hexadecimal. A single
// digit is checked with a leading zero but handed on as typed.
bool TfrmEeprom::CommitCell(int address, const QString& text) {
  const std::string digits = FromQ(text);
  if (digits.empty() || !HexPairs(digits.size() == 1 ? "0" + digits : digits)) {
    ShowStatusError(StatusError(DataHead, "Previous value restored."));
    return false;
  }
  // Auto increment is held off for this write only and must be switched on again before returning,
  // or it would stay off for later entries.
  FEntry->AutoIncrementAllowed = false;
  WriteHexValue(FImage, address, digits, 1, false);
  FEntry->AutoIncrementAllowed = true;
  return true;
}

void TfrmEeprom::RowTextDoubleClicked(int row) {
  FRowEditor->RowText = QString::fromStdString(FImage.RowText(row));
  // Nothing is written unless the dialog is accepted.
  if (FRowEditor->Execute()) ApplyRowText(row, FRowEditor->RowHex, true);
}

// Writes one row from hex digits, two per symbol. The length questions depend on the ParseState of
// the row editor, so it must have parsed the same text just before. False means that the row was
// left unchanged.
bool TfrmEeprom::ApplyRowText(int row, const QString& hex, bool fromDialog) {
  std::string digits = FromQ(hex);
  const auto restore = [this] {
    ShowStatusError(StatusError(DataHead, "Previous value restored."));
    return false;
  };
  constexpr std::string_view Restore = "Selecting NO will restore previous value.";
  if (FRowEditor->ParseState == TfrmCharCellEditor::psMore) {
    if (FPrompts.AskYesNo(
            "Input string has more than 16 symbols.\nDo you want to make entry anyway (extra symbols "
            "will be eliminated)? \n" +
            std::string(Restore)) != IEepromPrompts::aYes)
      return restore();
  } else if (FRowEditor->ParseState == TfrmCharCellEditor::psLess) {
    if (FPrompts.AskYesNo(
            "Input string has less than 16 symbols.\nDo you want to make entry anyway (input will be "
            "padded with current eeprom fill symbol)?\n" +
            std::string(Restore)) != IEepromPrompts::aYes)
      return restore();
    // A one-digit fill value stands for its byte.
    if (!ValidateFillValue()) return false;
    // The check above also rules out an empty fill, without which the padding loop would not end.
    // Two symbols, "4142", with fill "FF" get 14 pairs appended to reach the 32 digits of a
    // 16-byte row.
    std::string fill = FromQ(FFillValue->text());
    if (fill.size() == 1) fill.insert(0, "0");
    while (digits.size() < 2 * TEepromEditImage::RowLength) digits += fill;
  }
  const int address = row * TEepromEditImage::RowLength;
  WriteStringValue(FImage, address, digits, false, true);
  FGrid->Model().BytesChanged();
  ShowStatus(": ");
  // After the dialog the entry moves to the next row: row 2 starts at address 32, so it goes to
  // 48. Text typed in the grid leaves the entry where it is.
  if (fromDialog) FEntry->AdvanceTo(address + TEepromEditImage::RowLength);
  return true;
}

void TfrmEeprom::ImageChanged() {
  FGrid->Model().Reset();
}

THexLayout TfrmEeprom::Layout() const {
  return EepromHexLayout(DeviceName(), FMinAddr);
}

bool TfrmEeprom::LoadEedFileDispatcher(const std::string& file) {
  // The qualified name picks the free function, since the plain one would find this member. The
  // grid is refreshed whatever the result.
  const bool loaded = vel::ide::LoadEedFileDispatcher(FImage, file, FPrompts);
  ImageChanged();
  return loaded;
}

THexLoad TfrmEeprom::LoadIntelHexFile(const std::string& file) {
  const THexLoad result = vel::ide::LoadIntelHexFile(FImage, file, Layout(), Interactive, FPrompts);
  ImageChanged();
  // The project question comes only after a successful load of a file that is not already the
  // project's. A non-interactive load adopts the file without asking.
  if (result != THexLoad::Loaded || SameFileName(ProjectHexFile, file)) return result;
  if (!Interactive || FPrompts.AskYesNo("Use this EEPROM definition in project?") == IEepromPrompts::aYes)
    AdoptHexFile(file);
  return result;
}

void TfrmEeprom::AdoptHexFile(const std::string& file) {
  // Stored before the callback, so that its handler can read the new name.
  ProjectHexFile = file;
  if (OnIHEXFile) OnIHEXFile();
}

void TfrmEeprom::LoadWithDialog() {
  TFileDialogSetup setup{.Filter = OpenFilter,
                         .FilterIndex = 2,
                         .InitialFolder = FDialogFolder,
                         .FileName = FDialogFileName,
                         .DefaultExtension = "*.eed",
                         .Title = {}};
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
  if (!chosen) return;
  const std::string file = chosen->FileNames.empty() ? std::string() : chosen->FileNames.front();
  if (Trim(file).empty()) return FPrompts.Warn("Empty file name.");
  if (!FileExists(file)) return FPrompts.Warn("No such file was found.");
  const std::string extension = LowerCase(ExtractFileExt(file));
  if (extension == ".eed") {
    LoadEedFileDispatcher(file);
  } else if (extension == ".hex" || extension == ".ihex") {
    LoadIntelHexFile(file);
  } else if (extension == ".txt") {
    LoadTxtFile(FImage, file, FPrompts);
    // The other two loaders are members that refresh the grid themselves; this one is a free
    // function, so the refresh is done here.
    ImageChanged();
  } else {
    FPrompts.Warn("Unknown file format.");
  }
}

void TfrmEeprom::SaveWithDialog(int filterIndex) {
  TFileDialogSetup setup{.Filter = SaveFilter,
                         .FilterIndex = filterIndex,
                         .InitialFolder = FDialogFolder,
                         .FileName = FDialogFileName,
                         .DefaultExtension = "",
                         .Title = {}};
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptSaveFile(setup);
  if (!chosen) return;
  const std::string name = chosen->FileNames.empty() ? std::string() : chosen->FileNames.front();
  if (Trim(name).empty()) return FPrompts.Warn("Empty file name.");
  std::string extension = LowerCase(ExtractFileExt(name));
  std::string file = name;
  if (extension.empty()) {
    // A name without an extension takes that of the chosen filter: "data" with filter 2 becomes
    // "data.ihex". The clamp keeps an index outside 1 to 4 within the array.
    extension = FilterExtensions[static_cast<std::size_t>(std::clamp(chosen->FilterIndex, 1, 4) - 1)];
    file = name + extension;
    // The dialog asked about the name as typed only.
    if (FileExists(file) && Dialogs().AskWarning("File " + ExtractFileName(file) + " already exists.",
                                                 "Overwrite existing file?", "") != mrOk)
      return;
  }
  file = ChangeFileExt(file, extension);
  SaveAs(file, extension);
}

// Expects the extension in lower case with its dot, as SaveWithDialog passes it. Returns true only
// when this file was written.
bool TfrmEeprom::SaveAs(const std::string& file, const std::string& extension) {
  if (extension == ".eed") {
    // The question is skipped when the image has no inputs at all. Yes opens the save dialog again
    // on Intel HEX, and this call returns false because its own file is not written; No goes on
    // with the \".eed\" file, and any other answer leaves.
    if (const TUncoveredBytes lost = UncoveredBytes(FImage); lost.Count > 0 && !FImage.Inputs().empty()) {
      const IEepromPrompts::TAnswer answer = FPrompts.AskYesNoCancel(
          IntToStr(lost.Count) +
          " bytes that no input covers are not stored in an \".eed\" file (the first at 0x" +
          IntToHex(lost.First, 4) + ").\nDo you want to save the EEPROM as Intel HEX or text instead?");
      if (answer == IEepromPrompts::aYes) {
        SaveWithDialog(2);
        return false;
      }
      if (answer != IEepromPrompts::aNo) return false;
    }
    return SaveToEedFile(FImage, file, FPrompts);
  }
  if (extension == ".hex" || extension == ".ihex") {
    // The name to refuse is built from SetDefaultFileNames: with folder "p/" and name "blink" it
    // is "p/blink.hex". While no default name is set the test is skipped.
    if (!FDialogFileName.empty() && SameFileName(file, FDialogFolder + FDialogFileName + ".hex")) {
      FPrompts.Warn("File '" + ExtractFileName(file) +
                    "' is the project's program, which every build rewrites.\nChoose another file for the "
                    "EEPROM data.");
      return false;
    }
    if (!WriteEepromFile(file, FormatIntelHex(FImage, Layout()), FPrompts)) return false;
    // Set only after the file is written, so a failed write does not mark the image as saved for
    // FormClose.
    FImage.FileFlags |= ffHex;
    if (!SameFileName(ProjectHexFile, file) &&
        FPrompts.AskYesNo("Use this EEPROM definition in project?") == IEepromPrompts::aYes)
      AdoptHexFile(file);
    return true;
  }
  if (extension == ".txt") return SaveToTxtFile(FImage, file, FPrompts);
  FPrompts.Warn("Unknown file format: " + extension + ".");
  return false;
}

void TfrmEeprom::ShowStatus(const std::string& text) {
  // Clears the red left by an earlier error, which would otherwise colour this text too.
  FStatus->setStyleSheet(QString());
  FStatus->setText(ToQ(text));
}

void TfrmEeprom::ShowStatusError(const std::string& text) {
  FStatus->setStyleSheet("QLabel { color: red; }");
  FStatus->setText(ToQ(text));
}

std::string TfrmEeprom::StatusText() const {
  return FromQ(FStatus->text());
}

void TfrmEeprom::LoadSettings(const TIniFile& ini) {
  // The current text is the default, so a missing entry keeps it.
  FFillValue->setText(
      ToQ(ini.ReadString(SettingsSection, "EEPROMFillValueEditBox.Text", FromQ(FFillValue->text()))));
  FEntry->LoadSettings(ini, SettingsSection);
  // A changed fill value runs its validation, which writes to the status line, so the line is
  // reset last.
  ShowStatus(": ");
}

void TfrmEeprom::SaveSettings(TIniFile& ini) const {
  ini.WriteString(SettingsSection, "EEPROMFillValueEditBox.Text", FromQ(FFillValue->text()));
  FEntry->SaveSettings(ini, SettingsSection);
}

void TfrmEeprom::FormClose() {
  // Any set flag skips the question.
  if (FImage.FileFlags == 0 && FPrompts.AskYesNo("Do you want to save changes?") == IEepromPrompts::aYes)
    SaveWithDialog();
}

void TfrmEeprom::keyPressEvent(QKeyEvent* event) {
  // Escape is consumed only when a toggle handler is set; otherwise it goes to the base class like
  // other keys.
  if (event->key() == Qt::Key_Escape && OnToggleWindow) {
    OnToggleWindow();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vel::ide
