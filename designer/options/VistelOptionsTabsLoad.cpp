// The pages and the board: filling the pages from a board, the controllers' change handling,
// the templates of a new pattern, and copying the pages into a board.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <typeinfo>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/Controllers.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/DisplayChipFT800.h"
#include "designer/hardware/DisplayChipTIVA.h"
#include "designer/hardware/TPController.h"
#include "designer/hardware/TPControllerFT5X.h"
#include "designer/hardware/TPControllerFT800.h"
#include "designer/hardware/TPControllerSTMPE610.h"
#include "designer/hardware/TPControllerTSC2006.h"
#include "designer/options/VistelOptionsModel.h"
#include "designer/options/VistelOptionsTabs.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

using ide::FromQ;
using ide::ToQ;

namespace {

// Binds the key of a page's input to the string member of a controller that the input edits.
// FillFields (controller to page) and ApplyFields (page to controller) walk the same tables of
// these entries, so one new entry covers both directions. The page code must also register an
// input under exactly that key, because a key without an input is skipped silently both ways and
// the member keeps its value.
template <class C>
struct TField {
  std::string_view Key;
  std::string C::*Field;
};

using TIVA = TQnDisplayChip_TIVA;
// The order of the entries does not matter, since inputs are looked up by key. The chip's
// connections are not among them, and neither FillDisplayPage nor ApplyDisplay touches them for
// this kind.
constexpr TField<TIVA> TivaFields[] = {
    {"CLOCK_FREQUENCY", &TIVA::CLOCK_FREQUENCY},
    {"PALLETE", &TIVA::PALLETE},
    {"DATA_LOADING", &TIVA::DATA_LOADING},
    {"TIMING_SYNC", &TIVA::TIMING_SYNC},
    {"OE_ACTIVE", &TIVA::OE_ACTIVE},
    {"PXL_CLOCK_ACTIVE", &TIVA::PXL_CLOCK_ACTIVE},
    {"HSYNC_ACTIVE", &TIVA::HSYNC_ACTIVE},
    {"VSYNC_ACTIVE", &TIVA::VSYNC_ACTIVE},
    {"HORIZONTAL_FRONT_PORCH", &TIVA::HORIZONTAL_FRONT_PORCH},
    {"HORIZONTAL_SYNC_WIDTH", &TIVA::HORIZONTAL_SYNC_WIDTH},
    {"HORIZONTAL_BACK_PORCH", &TIVA::HORIZONTAL_BACK_PORCH},
    {"VERTICAL_FRONT_PORCH", &TIVA::VERTICAL_FRONT_PORCH},
    {"VERTICAL_SYNC_WIDTH", &TIVA::VERTICAL_SYNC_WIDTH},
    {"VERTICAL_BACK_PORCH", &TIVA::VERTICAL_BACK_PORCH},
    {"DMA_BYTE_ORDER", &TIVA::DMA_BYTE_ORDER},
    {"DMA_BURST_SIZE", &TIVA::DMA_BURST_SIZE},
    {"DMA_FIFO_SIZE", &TIVA::DMA_FIFO_SIZE},
    {"DMA_PRIORITY", &TIVA::DMA_PRIORITY},
    {"MAPPED_MEMORY_SPACE", &TIVA::MAPPED_MEMORY_SPACE},
    {"MEMORY_SPACE_OFFSET", &TIVA::MEMORY_SPACE_OFFSET},
    {"TFT_RESTART_UNDERFLOW", &TIVA::TFT_RESTART_UNDERFLOW},
    {"DMA_PING_PONG_TRANSFER", &TIVA::DMA_PING_PONG_TRANSFER},
};

using EveTouch = TQnTPController_FT800;
// Two keys differ from the names of their members: TOUCH_MODE goes to TouchMode and
// CAPACITIVE_TOUCH_MODE to CapacitiveTouchMode. Applying uses the plain ApplyFields, but filling
// has its own loop in FillTouchPage because some values need a fallback or a cleanup first.
constexpr TField<EveTouch> EveTouchFields[] = {
    {"TOUCH_ADC_MODE", &EveTouch::TOUCH_ADC_MODE},
    {"TOUCH_MODE", &EveTouch::TouchMode},
    {"TOUCH_THRESHOLD", &EveTouch::TOUCH_THRESHOLD},
    {"TOUCH_OVERSAMPLE", &EveTouch::TOUCH_OVERSAMPLE},
    {"TOUCH_SETTLE", &EveTouch::TOUCH_SETTLE},
    {"TOUCH_CHARGE", &EveTouch::TOUCH_CHARGE},
    {"TOUCH_OPERATION_MODE", &EveTouch::TOUCH_OPERATION_MODE},
    {"CAPACITIVE_TOUCH_MODE", &EveTouch::CapacitiveTouchMode},
    {"TRANSFORM_A", &EveTouch::TRANSFORM_A},
    {"TRANSFORM_B", &EveTouch::TRANSFORM_B},
    {"TRANSFORM_C", &EveTouch::TRANSFORM_C},
    {"TRANSFORM_D", &EveTouch::TRANSFORM_D},
    {"TRANSFORM_E", &EveTouch::TRANSFORM_E},
    {"TRANSFORM_F", &EveTouch::TRANSFORM_F},
};

// The selector's item a stored value that is none of its items falls back to.
struct TFallback {
  std::string_view Key, Item;
};
// These items must be spelled as the selectors offer them, apart from case. The operation mode is
// written without spaces because FillTouchPage strips the spaces from the stored value before
// comparing. Keys that are not listed here have no fallback, so an unknown value leaves their
// selector without a selection.
constexpr TFallback EveTouchFallbacks[] = {
    {"TOUCH_MODE", "CONTINUOUS"},
    {"CAPACITIVE_TOUCH_MODE", "CONTINUOUS"},
    {"TOUCH_OPERATION_MODE", "COMPATIBILITY(SINGLE-TOUCH)"},
    {"TOUCH_ADC_MODE", "SINGLEENDED"},
};

using STMPE = TQnTPController_STMPE610;
// The I2C address and the interrupt triggers are left out because they are shown by a radio group
// and a check list, which InputText and SetInputText do not handle. FillTouchPage and ApplyTouch
// copy them separately.
constexpr TField<STMPE> StmpeFields[] = {
    {"ADC_VOLT_REF", &STMPE::ADC_VOLT_REF},
    {"ADC_RESOLUTION", &STMPE::ADC_RESOLUTION},
    {"ADC_SAMPLE_TIME", &STMPE::ADC_SAMPLE_TIME},
    {"AVERAGE_SAMPLE_CTRL", &STMPE::AVERAGE_SAMPLE_CTRL},
    {"ADC_CLOCK", &STMPE::ADC_CLOCK},
    {"TOUCH_DETECT_DELAY", &STMPE::TOUCH_DETECT_DELAY},
    {"TP_SETTLING_TIME", &STMPE::TP_SETTLING_TIME},
    {"TRACKING_INDEX", &STMPE::TRACKING_INDEX},
    {"FIFO_THRESHOLD_SIZE", &STMPE::FIFO_THRESHOLD_SIZE},
    {"TP_IDRIVE", &STMPE::TP_IDRIVE},
    {"TP_THRESHOLD", &STMPE::TP_THRESHOLD},
    {"ENABLE_INTERRUPTS", &STMPE::ENABLE_INTERRUPTS},
    {"INTERRUPT_POLARITY", &STMPE::INTERRUPT_POLARITY},
    {"INTERRUPT_TYPE", &STMPE::INTERRUPT_TYPE},
    {"ROTATION", &STMPE::ROTATION},
    {"XMIN", &STMPE::XMIN},
    {"XMAX", &STMPE::XMAX},
    {"YMIN", &STMPE::YMIN},
    {"YMAX", &STMPE::YMAX},
};
// The position is the link to the page: entry i belongs to row i of InterruptTriggers. The loops
// in FillTouchPage and ApplyTouch run over 7 entries by a literal count, so a change of length
// here has to be made there as well.
constexpr std::string STMPE::*StmpeTriggers[] = {
    &STMPE::INTERRUPT_TRIGGERS0, &STMPE::INTERRUPT_TRIGGERS1, &STMPE::INTERRUPT_TRIGGERS2,
    &STMPE::INTERRUPT_TRIGGERS3, &STMPE::INTERRUPT_TRIGGERS4, &STMPE::INTERRUPT_TRIGGERS5,
    &STMPE::INTERRUPT_TRIGGERS6,
};

using TSC = TQnTPController_TSC2006;
// The spelling TOUCH_TRESHOLD is part of the key. Keys are compared exactly, so changing it here
// alone would detach the input from its member.
constexpr TField<TSC> TscFields[] = {
    {"TSC2006_CS", &TSC::TSC2006_CS},
    {"TSC2006_CS_DIRECTION", &TSC::TSC2006_CS_DIRECTION},
    {"TSC2006_RST", &TSC::TSC2006_RST},
    {"TSC2006_RST_DIRECTION", &TSC::TSC2006_RST_DIRECTION},
    {"ADC_RESOLUTION", &TSC::ADC_RESOLUTION},
    {"ADC_CONVERSION_CLOCK", &TSC::ADC_CONVERSION_CLOCK},
    {"STABILIZATION_TIME", &TSC::STABILIZATION_TIME},
    {"PRECHARGE_TIME", &TSC::PRECHARGE_TIME},
    {"SENSE_TIME", &TSC::SENSE_TIME},
    {"LONGER_SAMPLING_MODE", &TSC::LONGER_SAMPLING_MODE},
    {"TOUCH_TRESHOLD", &TSC::TOUCH_TRESHOLD},
    {"X_MIN", &TSC::X_MIN},
    {"X_MAX", &TSC::X_MAX},
    {"Y_MIN", &TSC::Y_MIN},
    {"Y_MAX", &TSC::Y_MAX},
};

// A selector gives its visible text, which for an editable one may be text that is not among its
// items. A widget of another kind gives an empty string, and ApplyFields would store that, so
// keyed inputs have to be selectors or line edits.
std::string InputText(const QWidget* control) {
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) return FromQ(combo->currentText());
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return FromQ(edit->text());
  return {};
}

// A selector takes the item equal to the text (without regard to case), or `fallback`; an editable
// one shows any other text as it is.
void SetInputText(QWidget* control, std::string_view text, std::string_view fallback = {}) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // MatchFixedString compares whole texts without regard to case, so "true" finds the item
    // "True". The fallback is looked up the same way, and only after the text itself was not
    // found.
    int index = combo->findText(ToQ(text), Qt::MatchFixedString);
    if (index < 0 && !fallback.empty()) index = combo->findText(ToQ(fallback), Qt::MatchFixedString);
    // An index of -1 clears the selection on purpose, so that a value the selector does not know
    // is not shown as some other item.
    combo->setCurrentIndex(index);
    // This has to follow setCurrentIndex, because setting -1 on an editable selector empties its
    // edit field.
    if (index < 0 && combo->isEditable()) combo->setEditText(ToQ(text));
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(ToQ(text));
  }
}

// Gives nullptr for a key that has no input, and callers must allow for that. The comparison is
// exact, including case.
QWidget* KeyedControl(const auto& inputs, std::string_view key) {
  for (const auto& input : inputs)
    if (input.Key == key) return input.Control;
  return nullptr;
}

// The array is taken by reference so that its length N is deduced, and a table can grow without a
// count to maintain.
template <class C, std::size_t N>
void FillFields(const auto& inputs, const C& source, const TField<C> (&fields)[N]) {
  for (const TField<C>& field : fields)
    if (QWidget* control = KeyedControl(inputs, field.Key)) SetInputText(control, source.*field.Field);
}

// The reverse of FillFields. Texts are stored as they stand in the inputs, without trimming or
// checking.
template <class C, std::size_t N>
void ApplyFields(const auto& inputs, C& target, const TField<C> (&fields)[N]) {
  for (const TField<C>& field : fields)
    if (QWidget* control = KeyedControl(inputs, field.Key)) target.*field.Field = InputText(control);
}

// Line breaks go between the lines and not after the last one, so that MemoLines gets the same
// number of lines back: "a" and "b" become "a\nb", which splits into two again. A list holding a
// single empty line is the exception, as it comes back as an empty list.
void SetMemo(QPlainTextEdit* memo, const TStringList& lines) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
  memo->setPlainText(ToQ(text));
}

// Replaces the whole content of the list.
void MemoLines(const QPlainTextEdit* memo, TStringList& lines) {
  lines.Clear();
  const QString text = memo->toPlainText();
  // Splitting an empty text would give one empty line, so an empty memo is handled here and leaves
  // the list empty.
  if (text.isEmpty()) return;
  for (const QString& line : text.split('\n')) lines.Add(FromQ(line));
}

// EConvertError for a text that is no integer.
int32_t EditInteger(const QLineEdit* edit) {
  int32_t value = 0;
  // Blanks around the number are accepted, while the message quotes the text as it was typed.
  if (!TryStrToInt(Trim(FromQ(edit->text())), value))
    throw EConvertError("'" + FromQ(edit->text()) + "' is not a valid integer value");
  return value;
}

// The name brings its own parentheses: "Init_MCU()" gives "procedure Init_MCU();" followed by an
// empty body.
std::string RoutineTemplate(std::string_view name) {
  return "procedure " + std::string(name) + ";\nbegin\n// Place your code here\nend;";
}

// An empty selector gets -1, which means no selection.
void SelectFirst(QComboBox* combo) {
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// Clearing drops the selection and can emit change signals. The callers therefore raise FLoading
// first and set the selection again where it matters.
void SetItems(QComboBox* combo, const TStringList& items) {
  combo->clear();
  for (int i = 0; i < items.Count(); ++i) combo->addItem(ToQ(items[i]));
}

}  // namespace

// The order matters. The controllers come first because handling them refills the touch list and
// may put default values into the size and the custom routines box; the board's own values are
// then written over those. FLoading stays raised throughout, so the selector handlers ignore the
// changes made here.
void TfrmVistelOptionsTabs::LoadPages(TBoard& board) {
  ++FLoading;
  // A device missing from the list is added so that the board's device can still be shown and is
  // not lost when the pages are applied.
  if (DeviceCB->findText(ToQ(board.DefaultDevice), Qt::MatchFixedString) < 0)
    DeviceCB->addItem(ToQ(board.DefaultDevice));
  SetInputText(DeviceCB, board.DefaultDevice);
  // Unlike a device, an unknown scheme is not added: the first scheme is taken instead, or none if
  // the list is empty.
  const int scheme = SchemeCB->findText(ToQ(board.DefaultScheme), Qt::MatchFixedString);
  SchemeCB->setCurrentIndex(scheme >= 0 ? scheme : (SchemeCB->count() > 0 ? 0 : -1));
  ClockEdit->setText(ToQ(board.DefaultClock));
  SetMemo(McuInitMemo, board.McuInit);
  if (board.DisplayController != nullptr) {
    if (ControllerCB->findText(ToQ(board.DisplayController->Name)) < 0)
      ControllerCB->addItem(ToQ(board.DisplayController->Name));
    SetInputText(ControllerCB, board.DisplayController->Name);
    DisplayControllerChanged(board);
  }
  // This has to come after the display controller, because DisplayControllerChanged rebuilds the
  // items of TPControllerCB and would drop a selection made earlier.
  if (board.TouchController != nullptr) {
    SetInputText(TPControllerCB, board.TouchController->Name);
    TouchControllerChanged(board);
  }
  // A spin box clamps its value to its maximum, so the limit is raised first. With a maximum of
  // 800, a board 1024 wide would otherwise be shown as 800. The limit is not lowered here.
  WidthEdit->setMaximum(std::max(WidthEdit->maximum(), board.Width));
  HeightEdit->setMaximum(std::max(HeightEdit->maximum(), board.Height));
  // "320x240" has its 'x' at 3, giving the width "320" and the height "240". Without an 'x' the
  // whole text is read as the width and the height becomes 0, and a part that is no number also
  // counts as 0.
  const std::size_t x = board.Size.find('x');
  WidthEdit->setValue(StrToIntDef(Trim(board.Size.substr(0, x)), 0));
  HeightEdit->setValue(x != std::string::npos ? StrToIntDef(Trim(board.Size.substr(x + 1)), 0) : 0);
  CustomRoutinesBox->setChecked(board.CustomTftRoutines);
  // Set again from the board, because DisplayControllerChanged has set the tab from the box before
  // the board's value was put into it.
  Pager->setTabVisible(opSetActive, board.CustomTftRoutines);
  DbcBox->setChecked(board.DBC);
  (board.ExtMem.ResourcesInCode ? Internally : Externally)->setChecked(true);
  // Reads the state of Externally, so it has to follow the choice of the radio button above.
  EnableExternalControls();
  SetInputText(MediaCB, board.ExtMem.Name);
  JpegAsBmpBox->setChecked(board.ExtMem.JpegToBmp);
  // For an EVE display the stored choice is still shown but cannot be changed.
  JpegAsBmpBox->setEnabled(!board.IsEveDisplay());
  FileSystemBox->setChecked(board.ExtMem.FileSystem);
  SetMemo(DeclMemo, board.ExtMem.DECL);
  SetMemo(InitMemo, board.ExtMem.INIT);
  SetMemo(ReadMemo, board.ExtMem.READ);
  SetMemo(SetIndexMemo, board.SetIndex);
  SetMemo(WriteCommandMemo, board.WriteCommand);
  SetMemo(WriteDataMemo, board.WriteData);
  SetMemo(AdditionalCodeMemo, board.AdditionalCode);
  --FLoading;
}

// Brings the pages in line with the display controller the board already has; it does not choose
// one. It gives the touch list that fits the display, the matching display page and the filled
// inputs. LoadPages and the command that carries a board both come through here.
void TfrmVistelOptionsTabs::DisplayControllerChanged(TBoard& board) {
  TQnDisplayChip* display = board.DisplayController;
  if (display == nullptr) return;
  ++FLoading;
  // With this flag set, the connections, size and touch choice that came with the board survive.
  // Without it they are replaced by the new controller's defaults, as for a controller the user
  // has just picked.
  const bool keep = board.KeepLoadedConnections;
  if (!keep) {
    // Undoes the lock set below for an EVE display, which may have been the previous controller.
    TPControllerCB->setEnabled(true);
    display->SelectConnections(board.UpdateArchitecture());
    // The limits go first, since setValue would cut the new size down to the old maximum.
    WidthEdit->setMaximum(display->MaxDisplayWidth);
    HeightEdit->setMaximum(display->MaxDisplayHeight);
    WidthEdit->setValue(display->MaxDisplayWidth);
    HeightEdit->setValue(display->MaxDisplayHeight);
  }
  // Taken from the board because SetItems below wipes the selector's own selection.
  const std::string touch = board.TouchController != nullptr ? board.TouchController->Name : std::string();
  if (board.IsEveDisplay()) {
    // With an EVE display the touch controller follows from the display: the list is replaced, the
    // entry is chosen by the model and the selector is locked.
    SetItems(TPControllerCB, board.Controllers().EveTouchList());
    ShowDisplayPages(opTftEve);
    SetInputText(TPControllerCB, board.IsFT80xTouchModel() ? "FT80x" : "FT81x");
    TPControllerCB->setEnabled(false);
    if (!keep) CustomRoutinesBox->setChecked(false);
  } else {
    SetItems(TPControllerCB, board.Controllers().OtherTouchList());
    // A touch controller that is not in this list leaves the selector empty. That happens after an
    // EVE display, and the branches below then pick a default unless the loaded values are kept.
    SetInputText(TPControllerCB, touch);
    if (board.IsTIVA()) {
      if (!keep) {
        SetInputText(TPControllerCB, "TSC2006");
        CustomRoutinesBox->setChecked(false);
      }
      ShowDisplayPages(opTftTiva);
    } else {
      // A generic display starts with the custom routines switched on, while the EVE and TIVA
      // branches switch them off.
      if (!keep) {
        SelectFirst(TPControllerCB);
        CustomRoutinesBox->setChecked(true);
      }
      ShowDisplayPages(opTftGeneric);
    }
  }
  // Follows the box whether it was changed above or left as loaded.
  Pager->setTabVisible(opSetActive, CustomRoutinesBox->isChecked());
  DbcBox->setVisible(board.IsSSD1963());
  // Comes after SelectConnections, because the generic page gets one edit for each connection the
  // controller has at this moment.
  FillDisplayPage(board);
  --FLoading;
}

// Shows the page for the kind of touch controller the board already has and fills it. As with the
// display, the connections are chosen anew for the board's architecture unless the loaded ones are
// to be kept, and this happens before the page is built from them.
void TfrmVistelOptionsTabs::TouchControllerChanged(TBoard& board) {
  TQnTPController* touch = board.TouchController;
  if (touch == nullptr) return;
  ++FLoading;
  if (!board.KeepLoadedConnections) touch->SelectConnections(board.UpdateArchitecture());
  // The default page and its description stand for a controller that none of the tests below
  // recognizes.
  int page = opTouchDefault;
  std::string description = "Resistive touch panel read through two ADC channels";
  if (board.IsSTMPE610()) {
    page = opTouchSTMPE610;
    description = "STMPE610 touch screen controller on I2C";
  } else if (board.IsTSC2006()) {
    page = opTouchTSC2006;
    description = "TSC2006 resistive touch screen controller";
  } else if (board.IsEveTouchController()) {
    page = opTouchEve;
    description =
        board.IsFT80xTouchModel() ? "FT8xx resistive touch engine" : "FT8xx capacitive touch engine";
  } else if (board.IsFT5XTouchController()) {
    page = opTouchFT5X;
    description = "FT5x06 capacitive touch controller on I2C";
  }
  TPDescription->setText(ToQ(description));
  ShowTouchPage(page);
  FillTouchPage(board);
  --FLoading;
}

// Shows the given display page and hides the other two. The indexes are those of TOptionsPage, so
// the pages must be added to Pager in that order.
void TfrmVistelOptionsTabs::ShowDisplayPages(int page) {
  for (int tft : {opTftGeneric, opTftEve, opTftTiva}) Pager->setTabVisible(tft, tft == page);
}

// Relies on the touch pages standing next to each other in TOptionsPage. A new touch page has to
// go between opTouchDefault and opTouchFT5X, or this loop will not hide it.
void TfrmVistelOptionsTabs::ShowTouchPage(int page) {
  for (int touch = opTouchDefault; touch <= opTouchFT5X; ++touch) Pager->setTabVisible(touch, touch == page);
}

// Throws away the group's old labels and edits and makes new, empty ones; the caller fills them
// with FillConnectionGroup. The group must already have a QGridLayout, as the cast is not checked.
void TfrmVistelOptionsTabs::BuildConnectionEdits(QWidget* group, const TStringList& connections) {
  // The inputs leave the registry before their widgets are deleted, so that it is not left with
  // pointers to dead widgets.
  FInputs.RemoveInside(group);
  // Direct children are enough, as deleting a widget deletes what is inside it. A recursive list
  // would also name those inner widgets and delete them twice.
  for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  auto* grid = static_cast<QGridLayout*>(group->layout());
  // Rounds up, so the left half takes the extra one. For 5 connections half is 3: numbers 0 to 2
  // stand in rows 0 to 2 on the left, 3 and 4 in rows 0 and 1 on the right. With no connections
  // half is 0, but the loop with the modulo does not run.
  const int half = (connections.Count() + 1) / 2;
  for (int i = 0; i < connections.Count(); ++i) {
    auto* label = new QLabel(ToQ(connections.Names(i)), group);
    auto* edit = FInputs.Add(new QLineEdit(group), label);
    ConnectEdited(edit);
    const int column = i < half ? 0 : 2;
    grid->addWidget(label, i % half, column);
    grid->addWidget(edit, i % half, column + 1);
  }
  // A grid layout does not give up rows once used, so stretches from an earlier, longer list are
  // cleared first. The row below the last edits then takes the spare height and keeps them at the
  // top.
  for (int row = 0; row < grid->rowCount(); ++row) grid->setRowStretch(row, 0);
  grid->setRowStretch(half, 1);
}

// The page is chosen by the object's actual class and not by its name. The generic case stands
// last because it accepts whatever display is left.
void TfrmVistelOptionsTabs::FillDisplayPage(TBoard& board) {
  TQnDisplayChip* display = board.DisplayController;
  if (auto* eve = dynamic_cast<TQnDisplayChip_FT800*>(display)) {
    // The default is written into the controller itself, not just shown, so merely displaying the
    // page can change the board's data.
    if (eve->BACKLIGHT_INTENSITY.empty()) eve->BACKLIGHT_INTENSITY = "128";
    FillConnectionGroup(FInputs, EveConnections, display->Connections);
    for (const TKeyedInput& input : FEveParameters) SetInputText(input.Control, eve->GetParameter(input.Key));
    BacklightIntensity->setValue(StrToIntDef(eve->BACKLIGHT_INTENSITY, 128));
  } else if (auto* tiva = dynamic_cast<TQnDisplayChip_TIVA*>(display)) {
    FillFields(FTivaParameters, *tiva, TivaFields);
  } else if (display != nullptr) {
    // The edits have to exist before they can be filled, and the names differ between controllers,
    // so they are rebuilt each time. The EVE group is filled without rebuilding.
    BuildConnectionEdits(TftConnections, display->Connections);
    FillConnectionGroup(FInputs, TftConnections, display->Connections);
  }
}

void TfrmVistelOptionsTabs::FillTouchPage(TBoard& board) {
  TQnTPController* touch = board.TouchController;
  if (auto* eve = dynamic_cast<EveTouch*>(touch)) {
    for (const TField<EveTouch>& field : EveTouchFields) {
      QWidget* control = KeyedControl(FEveTouch, field.Key);
      // A copy, so that removing the spaces below affects what is looked up and not the stored
      // value.
      std::string value = eve->*field.Field;
      // A stored "COMPATIBILITY (SINGLE-TOUCH)" becomes "COMPATIBILITY(SINGLE-TOUCH)" and so
      // matches the selector's item.
      if (field.Key == "TOUCH_OPERATION_MODE") value = StringReplaceAll(value, " ", "");
      std::string_view fallback;
      for (const TFallback& f : EveTouchFallbacks)
        if (f.Key == field.Key) fallback = f.Item;
      SetInputText(control, value, fallback);
    }
  } else if (auto* stmpe = dynamic_cast<STMPE*>(touch)) {
    FillFields(FStmpe, *stmpe, StmpeFields);
    // The second button stands for 0x88, and any other stored address shows as the first.
    // ApplyTouch stores the text of the chosen button, so an address that is neither is replaced
    // when the pages are applied.
    I2cAddressGroup->SetItemIndex(SameText(stmpe->TP_I2C_ADDRESS, "0x88") ? 1 : 0);
    // The list must already hold at least 7 rows, as item(i) is used without a check.
    for (int i = 0; i < 7; ++i)
      InterruptTriggers->item(i)->setCheckState(SameText(stmpe->*StmpeTriggers[i], "True") ? Qt::Checked
                                                                                           : Qt::Unchecked);
  } else if (auto* tsc = dynamic_cast<TSC*>(touch)) {
    FillFields(FTsc, *tsc, TscFields);
  } else if (auto* ft5x = dynamic_cast<TQnTPController_FT5X*>(touch)) {
    FT5XI2cNo->setText(QString::number(ft5x->I2C_NO));
    FT5XI2cAddr->setText(ToQ(ft5x->I2C_ADDR));
    SetInputText(RotationCB, RotationToDegrees(ft5x->Rotation));
  } else if (touch != nullptr) {
    // Reached by the plain ADC controller. The classes derived from it have to be tested before
    // this branch, since it accepts every controller that is not null.
    ReadXEdit->setText(QString::number(touch->ReadXChannel));
    ReadYEdit->setText(QString::number(touch->ReadYChannel));
    ThresholdEdit->setText(QString::number(touch->AdcThreshold));
    XMinEdit->setText(QString::number(touch->XMin));
    XMaxEdit->setText(QString::number(touch->XMax));
    YMinEdit->setText(QString::number(touch->YMin));
    YMaxEdit->setText(QString::number(touch->YMax));
    SetMemo(AdcInitMemo, touch->AdcInitCode);
    BuildConnectionEdits(TouchConnections, touch->Connections);
    FillConnectionGroup(FInputs, TouchConnections, touch->Connections);
  }
  // Done for all touch pages and not just the visible one, so that they agree when another
  // controller brings a different page forward. The preset comes from the board, the enabled state
  // from the model.
  for (const TTouchPage& page : FTouchPages) {
    (board.CalibrationPreset ? page.Preset : page.Manual)->setChecked(true);
    EnableCalibration(board.CalibrationPreset ? page.Preset : page.Manual);
    page.Enable->setChecked(FModel.TouchPanelEnabled);
    page.Fields->setEnabled(FModel.TouchPanelEnabled);
  }
}

// Changes the controls and does not write to a board itself. FLoading is not raised, so the
// selector handlers do not dismiss the new selections as the pages' own.
void TfrmVistelOptionsTabs::ResetPagesToTemplates() {
  McuInitMemo->setPlainText(ToQ(RoutineTemplate("Init_MCU()")));
  // The display goes before the touch controller because DisplayControllerChanged refills the
  // touch list.
  SelectFirst(ControllerCB);
  SelectFirst(TPControllerCB);
  AdcInitMemo->setPlainText(ToQ(RoutineTemplate("Init_ADC()")));
  for (QLineEdit* edit : {ReadXEdit, ReadYEdit, ThresholdEdit, XMinEdit, XMaxEdit, YMinEdit, YMaxEdit})
    edit->setText("0");
  DeclMemo->setPlainText("//Place your global declarations here");
  InitMemo->setPlainText(ToQ(RoutineTemplate("Init_Ext_Mem()")));
  // Written out in full because RoutineTemplate makes procedures without a result.
  ReadMemo->setPlainText(
      "function TFT_Get_Data(offset: dword; count: dword; var num: dword): ^byte;\nbegin\n// Place your code "
      "here\n  Result := 0;\nend;");
}

void TfrmVistelOptionsTabs::ApplyPages(TBoard& board, bool newPattern, const std::string& patternName) {
  // Every integer is checked before anything changes, so a bad field leaves the board as it was.
  EditInteger(ClockEdit);
  // Checks the controller named in the selector, which is the one about to be applied and may
  // differ from the board's present one. Fields of other touch pages are not checked, so bad text
  // on a hidden page does not block the user.
  if (TQnTPController* touch =
          board.Controllers().FindTouchController(FromQ(TPControllerCB->currentText()))) {
    // The second test uses typeid because it must match the plain class exactly; a dynamic_cast
    // would also accept the controllers derived from it, whose pages do not use these fields.
    if (dynamic_cast<TQnTPController_FT5X*>(touch) != nullptr) {
      EditInteger(FT5XI2cNo);
    } else if (typeid(*touch) == typeid(TQnTPController)) {
      for (const QLineEdit* edit :
           {ReadXEdit, ReadYEdit, ThresholdEdit, XMinEdit, XMaxEdit, YMinEdit, YMaxEdit})
        EditInteger(edit);
    }
  }
  board.Name = newPattern ? FromQ(PatternNameEdit->text()) : patternName;
  board.DefaultDevice = FromQ(DeviceCB->currentText());
  // Converting to a number and back normalizes the text: " 80 " is stored as "80".
  board.DefaultClock = std::to_string(EditInteger(ClockEdit));
  board.DefaultScheme = FromQ(SchemeCB->currentText());
  // If the name is not known, the board keeps its present controller. For a new pattern the
  // connections for the architecture are selected first, and ApplyDisplay then writes the page's
  // edits into them.
  if (TQnDisplayChip* display =
          board.Controllers().FindDisplayController(FromQ(ControllerCB->currentText()))) {
    board.DisplayController = display;
    if (newPattern) display->SelectConnections(board.UpdateArchitecture());
  }
  if (TQnTPController* touch =
          board.Controllers().FindTouchController(FromQ(TPControllerCB->currentText()))) {
    board.TouchController = touch;
    if (newPattern) touch->SelectConnections(board.UpdateArchitecture());
  }
  // Has to precede ApplyDisplay, which copies the board's width and height into an EVE controller.
  // The form "320x240" is the one LoadPages takes apart.
  board.SetSize(std::to_string(WidthEdit->value()) + "x" + std::to_string(HeightEdit->value()));
  MemoLines(McuInitMemo, board.McuInit);
  board.CustomTftRoutines = CustomRoutinesBox->isChecked();
  board.DBC = DbcBox->isChecked();
  // Both work on the controllers the board holds now, so they must come after the two assignments
  // above.
  ApplyDisplay(board);
  ApplyTouch(board);
  MemoLines(DeclMemo, board.ExtMem.DECL);
  MemoLines(InitMemo, board.ExtMem.INIT);
  MemoLines(ReadMemo, board.ExtMem.READ);
  board.ExtMem.ResourcesInCode = Internally->isChecked();
  board.ExtMem.JpegToBmp = JpegAsBmpBox->isChecked();
  board.ExtMem.FileSystem = FileSystemBox->isChecked();
  board.ExtMem.Name = FromQ(MediaCB->currentText());
  MemoLines(SetIndexMemo, board.SetIndex);
  MemoLines(WriteCommandMemo, board.WriteCommand);
  MemoLines(WriteDataMemo, board.WriteData);
  MemoLines(AdditionalCodeMemo, board.AdditionalCode);
}

// The counterpart of FillDisplayPage, with the same tests in the same order. The two have to
// change together, or values would be shown from one place and stored in another.
void TfrmVistelOptionsTabs::ApplyDisplay(TBoard& board) {
  TQnDisplayChip* display = board.DisplayController;
  if (auto* eve = dynamic_cast<TQnDisplayChip_FT800*>(display)) {
    ApplyConnectionGroup(FInputs, EveConnections, display->Connections);
    for (const TKeyedInput& input : FEveParameters) eve->SetParameter(input.Key, InputText(input.Control));
    // The size has no input of its own on the EVE page; it is derived from the board so that both
    // agree.
    eve->HSIZE = std::to_string(board.Width);
    eve->VSIZE = std::to_string(board.Height);
    eve->BACKLIGHT_INTENSITY = std::to_string(BacklightIntensity->value());
  } else if (auto* tiva = dynamic_cast<TQnDisplayChip_TIVA*>(display)) {
    ApplyFields(FTivaParameters, *tiva, TivaFields);
  } else if (display != nullptr) {
    ApplyConnectionGroup(FInputs, TftConnections, display->Connections);
  }
}

// The counterpart of FillTouchPage. EditInteger can throw here too, but ApplyPages has already
// checked these fields before the first change to the board.
void TfrmVistelOptionsTabs::ApplyTouch(TBoard& board) {
  TQnTPController* touch = board.TouchController;
  // The index is a position in FTouchPages, not a Pager index: 0 is the default page, 1 FT8xx, 2
  // STMPE610 and 3 TSC2006.
  const auto presetOf = [this](int page) {
    return FTouchPages[static_cast<std::size_t>(page)].Preset->isChecked();
  };
  if (auto* eve = dynamic_cast<EveTouch*>(touch)) {
    ApplyFields(FEveTouch, *eve, EveTouchFields);
    board.CalibrationPreset = presetOf(1);
  } else if (auto* stmpe = dynamic_cast<STMPE*>(touch)) {
    ApplyFields(FStmpe, *stmpe, StmpeFields);
    stmpe->TP_I2C_ADDRESS = I2cAddressGroup->ItemText();
    // The controller keeps its triggers as the texts "True" and "False", which FillTouchPage
    // compares without regard to case.
    for (int i = 0; i < 7; ++i)
      stmpe->*StmpeTriggers[i] = InterruptTriggers->item(i)->checkState() == Qt::Checked ? "True" : "False";
    board.CalibrationPreset = presetOf(2);
  } else if (auto* tsc = dynamic_cast<TSC*>(touch)) {
    ApplyFields(FTsc, *tsc, TscFields);
    board.CalibrationPreset = presetOf(3);
  } else if (auto* ft5x = dynamic_cast<TQnTPController_FT5X*>(touch)) {
    ft5x->I2C_ADDR = FromQ(FT5XI2cAddr->text());
    ft5x->I2C_NO = EditInteger(FT5XI2cNo);
    ft5x->Rotation = RotationFromText(FromQ(RotationCB->currentText()));
  } else if (touch != nullptr) {
    touch->ReadXChannel = EditInteger(ReadXEdit);
    touch->ReadYChannel = EditInteger(ReadYEdit);
    touch->AdcThreshold = EditInteger(ThresholdEdit);
    touch->XMin = EditInteger(XMinEdit);
    touch->XMax = EditInteger(XMaxEdit);
    touch->YMin = EditInteger(YMinEdit);
    touch->YMax = EditInteger(YMaxEdit);
    MemoLines(AdcInitMemo, touch->AdcInitCode);
    ApplyConnectionGroup(FInputs, TouchConnections, touch->Connections);
    board.CalibrationPreset = presetOf(0);
  }
}

void TfrmVistelOptionsTabs::SetWizardLayout(bool wizard) {
  // Without tabs, the wizard's user moves by the Back and Next commands, which end up in
  // ShowNextPage.
  Pager->tabBar()->setVisible(!wizard);
  Pager->setTabVisible(opPatternWizzard, wizard);
  if (wizard) {
    CreateGroup->setMinimumHeight(120);
    WizardBoardCB->hide();
    FromScratch->setChecked(true);  // as the user's choice: the name and the source follow
    Pager->setCurrentIndex(opPatternWizzard);
  }
  // An existing pattern's hardware is fixed, so outside the wizard these inputs only show it.
  for (QWidget* input :
       std::initializer_list<QWidget*>{ControllerCB, TPControllerCB, WidthEdit, HeightEdit, DeviceCB,
                                       SchemeCB, ClockEdit, CustomRoutinesBox, DbcBox})
    input->setEnabled(wizard);
  // The exception: DbcBox can be changed in the options window as well.
  if (!wizard) DbcBox->setEnabled(true);
}

std::vector<int> TfrmVistelOptionsTabs::VisiblePages() const {
  std::vector<int> pages;
  for (int i = 0; i < Pager->count(); ++i)
    if (Pager->isTabVisible(i)) pages.push_back(i);
  return pages;
}

// Steps through the visible pages, so hidden ones are passed over. With pages 0, 1, 3, 6 and 11
// visible and 3 current, a step of 1 leads to 6 and a step of -1 to 1. At either end, or when the
// current page is hidden, nothing happens.
void TfrmVistelOptionsTabs::ShowNextPage(int step) {
  const std::vector<int> pages = VisiblePages();
  const auto at = std::find(pages.begin(), pages.end(), Pager->currentIndex());
  if (at == pages.end()) return;
  // The difference of iterators is signed, so stepping back from the first page gives -1 and is
  // caught by the test below.
  const auto index = (at - pages.begin()) + step;
  if (index >= 0 && index < static_cast<std::ptrdiff_t>(pages.size()))
    Pager->setCurrentIndex(pages[static_cast<std::size_t>(index)]);
}

void TfrmVistelOptionsTabs::UpdateLocateButton() {
  // Without a project the file check is not reached and the button is disabled.
  const TProjectVistel* project = FModel.Project;
  LocateButton->setEnabled(project != nullptr &&
                           FileExists(TProjectVistel::ResourceFileName(project->ProjectFileName)));
}

void TfrmVistelOptionsTabs::LocateResourceFile() {
  const TProjectVistel* project = FModel.Project;
  if (project == nullptr) return;
  const std::string file = TProjectVistel::ResourceFileName(project->ProjectFileName);
  // Opens the folder that holds the file; opening the file itself would hand it to whatever
  // program is registered for its type.
  QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(ExtractFilePath(file))));
}

void TfrmVistelOptionsTabs::OnDeviceSelected() {
  // Besides the pages' own changes, a choice is also ignored while the board is to keep its loaded
  // connections.
  if (FLoading > 0 || FModel.Board == nullptr || FModel.Board->KeepLoadedConnections) return;
  const std::string device = FromQ(DeviceCB->currentText());
  FController.SendStringCommand(cmdSendDeviceNameToConfigsForm, device);
  // The former scheme is not carried over to the new device; the selection goes back to the first
  // one.
  SelectFirst(SchemeCB);
  FModel.Board->DefaultDevice = device;
  FController.SendCommand(cmdVistelOptionsHasChanged);
  OptionsModified() = true;
}

void TfrmVistelOptionsTabs::OnDisplayControllerSelected() {
  if (FLoading > 0 || FModel.Board == nullptr) return;
  // Has to happen before the command is sent, since DisplayControllerChanged reads the flag to
  // decide whether to bring in the controller's defaults. When copying an existing pattern the
  // flag is left alone, so the copied connections can survive.
  if (FModel.WizardActive && !FromExisting->isChecked()) FModel.Board->KeepLoadedConnections = false;
  // The command carries the selector here. Refresh acts on the same command name only when it
  // carries a board, so this sending does not itself refill the pages.
  FController.SendObjectCommand(cmdControllerCBHasChanged, TObjParam(static_cast<QObject*>(ControllerCB)));
  FController.SendCommand(cmdVistelOptionsHasChanged);
}

void TfrmVistelOptionsTabs::OnTouchControllerSelected() {
  if (FLoading > 0 || FModel.Board == nullptr) return;
  FController.SendObjectCommand(cmdTPcontrollerCBHasChanged,
                                TObjParam(static_cast<QObject*>(TPControllerCB)));
  FController.SendCommand(cmdVistelOptionsHasChanged);
}

// Keeps the box on all touch pages in step. FLoading marks the changes as the pages' own, so that
// they are not taken for clicks by the user.
void TfrmVistelOptionsTabs::SetTouchEnabled(bool enabled) {
  ++FLoading;
  for (const TTouchPage& page : FTouchPages) {
    page.Enable->setChecked(enabled);
    page.Fields->setEnabled(enabled);
  }
  --FLoading;
}

// The button tells which page is meant: Preset enables that page's calibration group and Manual
// disables it. A page without such a group, or a button of no touch page, changes nothing.
void TfrmVistelOptionsTabs::EnableCalibration(QObject* button) {
  for (const TTouchPage& page : FTouchPages)
    if ((button == page.Preset || button == page.Manual) && page.Calibration != nullptr)
      page.Calibration->setEnabled(button == page.Preset);
}

// The group is found by its object name, so renaming it where it is created would silently stop
// this from working.
void TfrmVistelOptionsTabs::EnableExternalControls() {
  if (QWidget* external = findChild<QWidget*>("ExternalControls"))
    external->setEnabled(Externally->isChecked());
}

// Dispatches on the command's name, and names not listed are ignored. The object a command carries
// is checked for its expected type first, so a command with the same name but another object
// passes without effect.
void TfrmVistelOptionsTabs::Refresh(const TCommand& command) {
  const std::string& name = command.Name();
  const TObjParam& object = command.GetObjParam();
  if (name == cmdBoardCBChanged || name == cmdSendBoardDefObject) {
    if (TBoard* board = object.As<TBoard>()) {
      LoadPages(*board);
      if (FModel.WizardActive) {
        ++FLoading;
        PatternNameEdit->setText(ToQ(board->Name + "_Copy"));
        --FLoading;
      } else {
        Pager->setCurrentIndex(opGeneral);
      }
    }
  } else if (name == cmdGetListOfDisplayControllers || name == cmdGetListOfTPControllers) {
    if (TStringList* list = object.As<TStringList>()) {
      QComboBox* selector = name == cmdGetListOfDisplayControllers ? ControllerCB : TPControllerCB;
      // The selected text is remembered because SetItems clears it. If the new list lacks it, the
      // selector ends up without a selection.
      const QString selected = selector->currentText();
      ++FLoading;
      SetItems(selector, *list);
      SetInputText(selector, FromQ(selected));
      --FLoading;
    }
  } else if (name == cmdSetActiveCBIsClicked) {
    Pager->setTabVisible(opSetActive, SameText(command.GetStrParam(), "True"));
  } else if (name == cmdPresetEnabledClick) {
    EnableCalibration(object.As<QObject>());
  } else if (name == cmdExternalMemoryEnabled || name == cmdInternalMemoryEnabled) {
    EnableExternalControls();
  } else if (name == cmdActionExternalMemoryEnabled) {
    EnableExternalControls();
    Pager->setCurrentIndex(opResources);
    FController.SendCommand(cmdShowConfigsForm);
  } else if (name == cmdTouchPanelEnabledClick) {
    // The text "-1" means enabled, and every other text disables the touch pages.
    SetTouchEnabled(command.GetStrParam() == "-1");
  } else if (name == cmdBoardWizardBackButtonClick) {
    ShowNextPage(-1);
  } else if (name == cmdBoardWizardNextButtonClick) {
    // Cleared before the test for "Finish", so it takes effect on the last page too. Controllers
    // handled afterwards bring their own defaults.
    if (FModel.Board != nullptr) FModel.Board->KeepLoadedConnections = false;
    auto* button = object.As<QObject>();
    const auto* push = qobject_cast<const QPushButton*>(button);
    // The same button serves as Next and Finish, and its caption tells which. On "Finish" there is
    // no page to move to.
    if (push != nullptr && SameText(FromQ(push->text()).c_str(), "Finish")) return;
    // The templates are put in when the first page is left, so going back to it and pressing Next
    // again overwrites what was entered in those fields.
    if (Pager->currentIndex() == opPatternWizzard && FromScratch->isChecked()) ResetPagesToTemplates();
    ShowNextPage(1);
  } else if (name == cmdNewHwPatternFromScratch) {
    ++FLoading;
    PatternNameEdit->setText("new_pattern_name");
    PatternNameEdit->selectAll();
    // One copy of the font serves both buttons: bold for the chosen one, then plain for the other.
    QFont bold = FromScratch->font();
    bold.setBold(true);
    FromScratch->setFont(bold);
    bold.setBold(false);
    FromExisting->setFont(bold);
    --FLoading;
  } else if (name == cmdNewHwPatternFromExistingOne) {
    ++FLoading;
    PatternNameEdit->setText(WizardBoardCB->currentText() + "_Copy");
    PatternNameEdit->selectAll();
    --FLoading;
  } else if (name == cmdControllerCBHasChanged) {
    if (TBoard* board = object.As<TBoard>()) DisplayControllerChanged(*board);
  } else if (name == cmdTPcontrollerCBHasChanged) {
    if (TBoard* board = object.As<TBoard>()) TouchControllerChanged(*board);
  } else if (name == cmdReassignBoardCB) {
    // Copies the items and the selection of another window's selector, so the wizard offers the
    // same boards. FLoading keeps the refill from counting as a choice.
    if (const auto* source = qobject_cast<const QComboBox*>(object.As<QObject>())) {
      ++FLoading;
      WizardBoardCB->clear();
      for (int i = 0; i < source->count(); ++i) WizardBoardCB->addItem(source->itemText(i));
      WizardBoardCB->setCurrentIndex(source->currentIndex());
      --FLoading;
    }
  } else if (name == cmdSpinEditChanged) {
    if (auto* spin = qobject_cast<QSpinBox*>(object.As<QObject>()))
      spin->setToolTip(spin->value() > spin->maximum() || spin->value() < spin->minimum() ? "Can not change "
                                                                                          : QString());
  } else if (name == cmdFT800ProjectChange) {
    ShowEveSwitchRefused();
  } else if (name == cmdLoadFT8xxTFTParametersToTabsForm) {
    if (TBoard* board = object.As<TBoard>()) FillDisplayPage(*board);
  } else if (name.starts_with("load ") && name.find("Tabs") != std::string::npos) {
    if (TBoard* board = object.As<TBoard>()) FillTouchPage(*board);
  } else if (name == cmdSendDevicesToBoard || name == cmdSendSchemesToBoard) {
    if (TStringList* list = object.As<TStringList>()) {
      ++FLoading;
      // Replacing the items loses the old selection, and it is not restored here as it is for the
      // controller lists.
      SetItems(name == cmdSendDevicesToBoard ? DeviceCB : SchemeCB, *list);
      --FLoading;
    }
  }
}

}  // namespace vel::designer
