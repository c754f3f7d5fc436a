/*
 * Builds the tabbed settings pages and reports what the user changes on them. The constructor
 * creates the pages in a fixed order, which is also the order of the tabs, and most inputs are
 * registered in FInputs and connected to a handler as they are made. Ordinary changes end in
 * Edited, which sends the change command and sets the shared modified flag unless FLoading shows
 * that values are being filled in. Settings known by a text key are also stored with their control
 * in a list for their page, so the same key can occur on several pages. Choices that mean more
 * than an edit send a command of their own first.
 */
#include "designer/options/VistelOptionsTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <span>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/SettingTranslations.h"
#include "designer/options/VistelOptionsModel.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/QtText.h"

namespace vel::designer {

using ide::ToQ;

namespace {

constexpr const char* MemoHint = "Double click to enlarge/reduce size";

// Code memos grow to fill their page or group on a double click (the other controls there step
// aside) and return on the next.
class TMemoEnlarger final : public QObject {
 public:
  // The memo is the parent and so deletes the filter. The filter sits on the viewport because that
  // is the widget of a scroll area that receives the mouse events.
  explicit TMemoEnlarger(QPlainTextEdit* memo) : QObject(memo), FMemo(memo) {
    memo->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonDblClick) return QObject::eventFilter(watched, event);
    // An empty FHidden stands for the normal size. A memo with no visible siblings therefore stays
    // in this branch and is just raised again on the next double click.
    if (FHidden.empty()) {
      // Siblings that are already hidden are left out, so that shrinking the memo does not show
      // controls that were hidden for another reason.
      for (QWidget* sibling : FMemo->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling != FMemo && !sibling->isHidden()) FHidden.emplace_back(sibling);
      for (const QPointer<QWidget>& sibling : FHidden) sibling->hide();
      FMemo->raise();
    } else {
      // A sibling may have been deleted while the memo was enlarged; its QPointer is then null and
      // has to be skipped.
      for (const QPointer<QWidget>& sibling : FHidden)
        if (!sibling.isNull()) sibling->show();
      FHidden.clear();
    }
    // The double click is consumed, so the memo does not also select the word under the mouse.
    return true;
  }

 private:
  QPlainTextEdit* FMemo = nullptr;
  // The siblings this filter has hidden; while it holds entries the memo is enlarged.
  std::vector<QPointer<QWidget>> FHidden;
};

QStringList Items(std::initializer_list<const char*> texts) {
  QStringList items;
  for (const char* text : texts) items << text;
  return items;
}

namespace tr = translations;

// The settings whose accepted texts a page offers, by page.
constexpr const TSettingTranslation* TivaOffers[] = {
    &tr::TIVAPallete,        &tr::TIVATimingSync,   &tr::TIVAOEActive,
    &tr::TIVAPxlClockActive, &tr::TIVAHsyncActive,  &tr::TIVAVsyncActive,
    &tr::TIVADMAFifoSize,    &tr::TIVADMABurstSize, &tr::TIVADMAByteOrder};
constexpr const TSettingTranslation* StmpeOffers[] = {
    &tr::STMPE610ADCVoltRef,        &tr::STMPE610ADCResolution, &tr::STMPE610ADCSampleTime,
    &tr::STMPE610AverageSample,     &tr::STMPE610ADCClock,      &tr::STMPE610TouchDetectDelay,
    &tr::STMPE610TPSettlingTime,    &tr::STMPE610TrackingIndex, &tr::STMPE610TPIDrive,
    &tr::STMPE610InterruptPolarity, &tr::STMPE610InterruptType};
constexpr const TSettingTranslation* TscOffers[] = {&tr::TSC2006ResolutionCB1, &tr::TSC2006ConversionClock,
                                                    &tr::TSC2006StabilizationTime, &tr::TSC2006PrechargeTime,
                                                    &tr::TSC2006SenseTime};

// The accepted texts of the key's setting; none when the page offers none for it.
QStringList OfferedItems(std::span<const TSettingTranslation* const> offers, std::string_view key) {
  // Stays empty for a key without a translation among the offers, and AddKeyed then makes a line
  // edit instead of a combo box.
  QStringList items;
  if (const TSettingTranslation* translation = FindSettingTranslation(offers, key))
    for (const std::string& value : OfferedSettingValues(*translation)) items << ide::ToQ(value);
  return items;
}

QLineEdit* NumberEdit() {
  auto* edit = new QLineEdit;
  edit->setMaximumWidth(90);
  return edit;
}

}  // namespace

TfrmVistelOptionsTabs::TfrmVistelOptionsTabs(TController& controller, TVistelOptionsModel& model,
                                             QWidget* parent)
    : QWidget(parent), FController(controller), FModel(model) {
  setObjectName("frmVistelOptionsTabs");
  // The contents keep their place when the widget is resized, so Qt repaints just the newly
  // exposed parts.
  setAttribute(Qt::WA_StaticContents);
  Pager = new QTabWidget(this);
  Pager->setObjectName("OptionsPager");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Pager);
  // The calls fix the tab positions: pattern, general, set active, three TFT pages, five touch
  // pages and resources. Moving one shifts the index of the pages after it.
  CreatePatternPage();
  CreateGeneralPage();
  CreateSetActivePage();
  CreateTftPages();
  CreateTouchPages();
  CreateResourcesPage();
  // Connected after the pages exist, because adding the first tab already changes the current
  // index and would send a pager command during construction.
  connect(Pager, &QTabWidget::currentChanged, this, [this] { SendPager(); });
  // The state of the locate button is checked again once a second, with no event needed to trigger
  // it. The timer is a child of this widget and ends with it.
  FLocateTimer = new QTimer(this);
  connect(FLocateTimer, &QTimer::timeout, this, [this] { UpdateLocateButton(); });
  FLocateTimer->start(1000);
  SetWizardLayout(false);
}

TfrmVistelOptionsTabs::~TfrmVistelOptionsTabs() = default;

void TfrmVistelOptionsTabs::setVisible(bool visible) {
  // Taken before the base call changes the state. Pages that come into view just because a parent
  // is shown are not explicitly hidden and send nothing.
  const bool showing = visible && isHidden();
  QWidget::setVisible(visible);
  if (!showing) return;
  FController.SendObjectCommand(cmdVistelOptionsTabsShow, TObjParam(static_cast<QWidget*>(this)));
  // Comes after the command, so whatever its handling marks as modified is dropped and the user
  // starts with a clean flag.
  OptionsModified() = false;
}

// The tab widget takes ownership of the page. Captions are not unique, as several pages are called
// "TFT" or "Touch Panel", so a page cannot be identified by its caption.
QWidget* TfrmVistelOptionsTabs::AddPage(const char* caption) {
  auto* page = new QWidget;
  Pager->addTab(page, caption);
  return page;
}

QPlainTextEdit* TfrmVistelOptionsTabs::AddMemo(QPlainTextEdit* memo) {
  memo->setToolTip(MemoHint);
  memo->setFont(QFont("Monospace"));
  // Not a leak: the enlarger makes itself a child of the memo.
  new TMemoEnlarger(memo);
  FInputs.Add(memo);
  ConnectEdited(memo);
  return memo;
}

// Adds a label and its control in two neighbouring columns, so callers step the column by two.
// Without items the control is a line edit and `editable` has no effect; with items it is a combo
// box, which takes free text if `editable` is true.
QWidget* TfrmVistelOptionsTabs::AddKeyed(QGridLayout* grid, int row, int column, const std::string& key,
                                         const QStringList& items, std::vector<TKeyedInput>& inputs,
                                         bool editable) {
  auto* label = new QLabel(ToQ(key));
  QWidget* control = nullptr;
  if (items.isEmpty()) {
    control = FInputs.Add(new QLineEdit);
  } else {
    auto* combo = new QComboBox;
    combo->addItems(items);
    combo->setEditable(editable);
    control = FInputs.Add(combo);
  }
  grid->addWidget(label, row, column);
  grid->addWidget(control, row, column + 1);
  // Connected after the items are in, because filling a combo box selects its first item and would
  // count as an edit.
  ConnectEdited(control);
  // The key and control pair is how a setting's text is later matched to its input; the caller's
  // list decides which page it belongs to.
  inputs.push_back({.Key = key, .Control = control});
  return control;
}

// Picks the change signal by the type of the control. Other types, such as radio buttons, sliders
// and list widgets, get no connection here, so the pages connect those themselves.
void TfrmVistelOptionsTabs::ConnectEdited(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control))
    connect(edit, &QLineEdit::textChanged, this, [this] { Edited(); });
  else if (auto* combo = qobject_cast<QComboBox*>(control))
    connect(combo, &QComboBox::currentTextChanged, this, [this] { Edited(); });
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
    connect(memo, &QPlainTextEdit::textChanged, this, [this] { Edited(); });
  else if (auto* spin = qobject_cast<QSpinBox*>(control))
    connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
      // Sent even while values are being loaded, because the FLoading check is inside Edited. The
      // receiver hears of programmatic changes of a spin box too.
      FController.SendObjectCommand(cmdSpinEditChanged, TObjParam(static_cast<QObject*>(spin)));
      Edited();
    });
  else if (auto* box = qobject_cast<QCheckBox*>(control))
    connect(box, &QCheckBox::toggled, this, [this] { Edited(); });
}

void TfrmVistelOptionsTabs::Edited() {
  // Values written into the controls by code raise the same signals as typing; this check keeps
  // them from marking the settings as changed.
  if (FLoading > 0) return;
  FController.SendCommand(cmdVistelOptionsHasChanged);
  OptionsModified() = true;
}

// Hands over the pager itself rather than an index, so the receiver can read the current page. It
// is also used when the page has not changed, to have its state looked at again.
void TfrmVistelOptionsTabs::SendPager() {
  FController.SendObjectCommand(cmdOptionsPagerIndexHasChanged, TObjParam(static_cast<QObject*>(Pager)));
}

void TfrmVistelOptionsTabs::CreatePatternPage() {
  QWidget* page = AddPage("PatternWizzard");
  auto* group = new QGroupBox("Create new hardware pattern:");
  CreateGroup = group;
  FromScratch = FInputs.Add(new QRadioButton("From scratch"));
  FromExisting = FInputs.Add(new QRadioButton("From existing one"));
  WizardBoardCB = FInputs.Add(new QComboBox);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(FromScratch);
  groupLayout->addWidget(FromExisting);
  groupLayout->addWidget(WizardBoardCB);
  // The initial text is set before the signal is connected, so it is not reported as a new name.
  PatternNameEdit = FInputs.Add(new QLineEdit("new_pattern_name"));
  PatternNameEdit->setObjectName("PatternNameEdit");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addWidget(new QLabel("Hardware pattern name:"));
  layout->addWidget(PatternNameEdit);
  layout->addStretch(1);
  // Connects one of the two source buttons. The inner lambda copies the button and the command
  // view, since it outlives this call; the text behind the view must therefore last as long as the
  // button, as a command name constant does.
  const auto source = [this](QRadioButton* button, std::string_view command) {
    connect(button, &QRadioButton::toggled, this, [this, button, command](bool on) {
      // Choosing one button switches the other off and both signal it. Reacting just to the one
      // that goes on gives a single command for a choice.
      if (!on || FLoading > 0) return;
      // Cleared before the command goes out, so its handler already sees the new value.
      if (FModel.Board != nullptr) FModel.Board->KeepLoadedConnections = false;
      FController.SendObjectCommand(command, TObjParam(static_cast<QObject*>(button)));
      // Sent directly instead of through Edited, so choosing a source does not set the modified
      // flag here.
      FController.SendCommand(cmdVistelOptionsHasChanged);
    });
  };
  source(FromScratch, cmdNewHwPatternFromScratch);
  source(FromExisting, cmdNewHwPatternFromExistingOne);
  connect(PatternNameEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (FLoading > 0) return;
    // The new name goes out before the general change command, so receivers of the latter can
    // already work with it.
    FController.SendStringCommand(cmdNewBoardNameEditBox, ide::FromQ(text));
    Edited();
  });
}

void TfrmVistelOptionsTabs::CreateGeneralPage() {
  QWidget* page = AddPage("General");
  auto* device = new QGroupBox("Device Settings ");
  auto* deviceGrid = new QGridLayout(device);
  DeviceCB = FInputs.Add(new QComboBox);
  DeviceCB->setObjectName("DeviceCB");
  ClockEdit = FInputs.Add(new QLineEdit);
  SchemeCB = FInputs.Add(new QComboBox);
  deviceGrid->addWidget(new QLabel("Device name:"), 0, 0);
  deviceGrid->addWidget(DeviceCB, 0, 1);
  deviceGrid->addWidget(new QLabel("Device clock (Hz):"), 1, 0);
  deviceGrid->addWidget(ClockEdit, 1, 1);
  deviceGrid->addWidget(new QLabel("Device scheme:"), 2, 0);
  deviceGrid->addWidget(SchemeCB, 2, 1);
  deviceGrid->addWidget(new QLabel("MCU init code:"), 3, 0, 1, 2);
  McuInitMemo = AddMemo(new QPlainTextEdit);
  deviceGrid->addWidget(McuInitMemo, 4, 0, 1, 2);
  // The device and the two controller selectors have handlers of their own instead of
  // ConnectEdited, as picking one involves more than marking an edit.
  connect(DeviceCB, &QComboBox::currentTextChanged, this, [this] { OnDeviceSelected(); });
  ConnectEdited(ClockEdit);
  ConnectEdited(SchemeCB);

  auto* display = new QGroupBox("Display Settings");
  auto* displayGrid = new QGridLayout(display);
  ControllerCB = FInputs.Add(new QComboBox);
  ControllerCB->setObjectName("ControllerCB");
  WidthEdit = FInputs.Add(new QSpinBox);
  HeightEdit = FInputs.Add(new QSpinBox);
  DbcBox = FInputs.Add(new QCheckBox("Use dynamic backlight control"));
  CustomRoutinesBox = FInputs.Add(new QCheckBox("Custom TFT communication routines"));
  displayGrid->addWidget(new QLabel("Display controller:"), 0, 0);
  displayGrid->addWidget(ControllerCB, 0, 1);
  displayGrid->addWidget(new QLabel("Display width:"), 1, 0);
  displayGrid->addWidget(WidthEdit, 1, 1);
  displayGrid->addWidget(new QLabel("Display height:"), 2, 0);
  displayGrid->addWidget(HeightEdit, 2, 1);
  displayGrid->addWidget(DbcBox, 3, 0, 1, 2);
  displayGrid->addWidget(CustomRoutinesBox, 4, 0, 1, 2);
  displayGrid->setRowStretch(5, 1);
  connect(ControllerCB, &QComboBox::currentTextChanged, this, [this] { OnDisplayControllerSelected(); });
  ConnectEdited(WidthEdit);
  ConnectEdited(HeightEdit);
  ConnectEdited(DbcBox);
  // This box is not passed to ConnectEdited, because a click has several effects in a fixed order:
  // the new state goes out as text, the pager is reported again although the tab is the same, the
  // design is marked as modified, and the edit is reported last.
  connect(CustomRoutinesBox, &QCheckBox::toggled, this, [this](bool on) {
    if (FLoading > 0) return;
    FController.SendStringCommand(cmdSetActiveCBIsClicked, on ? "True" : "False");
    SendPager();
    // The pages can exist without a project, so the pointer is checked before use.
    if (FModel.Project != nullptr) FModel.Project->SetDesignModified(true);
    Edited();
  });

  auto* touch = new QGroupBox("Touch Panel Settings");
  auto* touchGrid = new QGridLayout(touch);
  TPControllerCB = FInputs.Add(new QComboBox);
  TPControllerCB->setObjectName("TPControllerCB");
  TPDescription = new QLabel;
  touchGrid->addWidget(new QLabel("Touch panel controller:"), 0, 0);
  touchGrid->addWidget(TPControllerCB, 0, 1);
  touchGrid->addWidget(TPDescription, 1, 0, 1, 2);
  touchGrid->setRowStretch(2, 1);
  connect(TPControllerCB, &QComboBox::currentTextChanged, this, [this] { OnTouchControllerSelected(); });

  auto* layout = new QGridLayout(page);
  layout->addWidget(device, 0, 0, 2, 1);
  layout->addWidget(display, 0, 1);
  layout->addWidget(touch, 1, 1);
}

void TfrmVistelOptionsTabs::CreateSetActivePage() {
  QWidget* page = AddPage("Set Active");
  auto* layout = new QGridLayout(page);
  // Pairs each caption with the address of the member that receives the memo, so the loop can both
  // create the memos and fill in the fields.
  const std::pair<const char*, QPlainTextEdit**> memos[] = {
      {"Set Index:", &SetIndexMemo},
      {"Write Command:", &WriteCommandMemo},
      {"Write Data:", &WriteDataMemo},
      {"Additional code:", &AdditionalCodeMemo},
  };
  for (int i = 0; i < 4; ++i) {
    // Two columns of label and memo pairs. For i = 3 the label lands in row 2, column 1 and its
    // memo in row 3 below it. All of them are direct children of the page, so an enlarged memo
    // hides the other three and the labels.
    layout->addWidget(new QLabel(memos[i].first), (i / 2) * 2, i % 2);
    *memos[i].second = AddMemo(new QPlainTextEdit);
    layout->addWidget(*memos[i].second, (i / 2) * 2 + 1, i % 2);
  }
}

// Makes three alternative pages with the same caption: generic module connections, FT8xx settings
// and the TIVA parameters. Their controls are separate, so a key such as CLOCK_FREQUENCY exists on
// two of them without clashing.
void TfrmVistelOptionsTabs::CreateTftPages() {
  QWidget* generic = AddPage("TFT");
  auto* genericScroll = new QScrollArea;
  genericScroll->setWidgetResizable(true);
  auto* connectionsBox = new QGroupBox("TFT module connections");
  TftConnections = connectionsBox;
  // Installs an empty grid on the box, which owns it; the rows are not created here, and code that
  // adds them reaches the grid through the box's layout().
  new QGridLayout(connectionsBox);
  genericScroll->setWidget(connectionsBox);
  (new QVBoxLayout(generic))->addWidget(genericScroll);

  QWidget* eve = AddPage("TFT");
  auto* eveConnections = new QGroupBox("FT8xx connections");
  EveConnections = eveConnections;
  auto* connectionGrid = new QGridLayout(eveConnections);
  const char* connections[] = {"CS", "RST", "RST_Direction", "CS_Direction", "SPI_No"};
  int row = 0;
  for (const char* name : connections) {
    auto* label = new QLabel(name);
    // The label is registered together with the edit, because the edit itself carries neither a
    // name nor a key.
    auto* edit = FInputs.Add(new QLineEdit, label);
    ConnectEdited(edit);
    connectionGrid->addWidget(label, row, 0);
    connectionGrid->addWidget(edit, row++, 1);
  }
  auto* shared = FInputs.Add(new QCheckBox("Shared"));
  ConnectEdited(shared);
  connectionGrid->addWidget(shared, row++, 0, 1, 2);
  auto* oscillatorLabel = new QLabel("OSCILLATOR");
  auto* oscillator = new QComboBox;
  oscillator->addItems(Items({"INTERNAL", "EXTERNAL"}));
  FInputs.Add(oscillator, oscillatorLabel);
  ConnectEdited(oscillator);
  connectionGrid->addWidget(oscillatorLabel, row, 0);
  connectionGrid->addWidget(oscillator, row, 1);
  // Five connections fill rows 0 to 4, the check box takes row 5 and the oscillator row 6. Row 7
  // is empty and takes the spare height, which keeps the others together at the top.
  connectionGrid->setRowStretch(row + 1, 1);

  auto* parameters = new QGroupBox("Display parameters");
  auto* grid = new QGridLayout(parameters);
  const QStringList bits = Items({"0", "1", "2", "3", "4", "5", "6"});
  // The order of the entries sets their place in the grid. An empty list of items stands for a
  // free value and yields a line edit.
  const std::pair<const char*, QStringList> keys[] = {
      {"RENDER", Items({"NORMAL", "SINGLE_LINE"})},
      {"ROTATE", Items({"0", "180"})},
      {"CLOCK_SPREAD", Items({"DISABLED", "ENABLED"})},
      {"CLOCK_POLARITY", Items({"RISE", "FALL"})},
      {"CLOCK_FREQUENCY", {}},
      {"CLOCK_PRESCALER", {}},
      {"OUT_BITS_RED", bits},
      {"OUT_BITS_GREEN", bits},
      {"OUT_BITS_BLUE", bits},
      {"RGB_ORDER", Items({"RGB", "BGR", "GBR", "GRB", "BRG", "RBG"})},
      {"BIT_ORDER", Items({"NORMAL", "REVERSE"})},
      {"HCYCLE", {}},
      {"HOFFSET", {}},
      {"HSYNCH0", {}},
      {"HSYNCH1", {}},
      {"VCYCLE", {}},
      {"VOFFSET", {}},
      {"VSYNCH0", {}},
      {"VSYNCH1", {}},
      {"SCANLINE", {}},
      {"BACKLIGHT_FREQUENCY", {}},
  };
  int index = 0;
  for (const auto& [key, items] : keys) {
    // Eleven rows to a column pair. HSYNCH0 has index 13, so it goes to row 2 with its label in
    // column 2 and its control in column 3. The 21 keys use rows 0 to 10, which leaves row 11 free
    // for the backlight slider.
    AddKeyed(grid, index % 11, (index / 11) * 2, key, items, FEveParameters);
    ++index;
  }
  BacklightIntensity = new QSlider(Qt::Horizontal);
  BacklightIntensity->setRange(0, 128);
  // Connected by hand because ConnectEdited does not handle sliders. The slider is not in
  // FEveParameters or FInputs either, so code that walks those lists has to treat it separately.
  connect(BacklightIntensity, &QSlider::valueChanged, this, [this] { Edited(); });
  grid->addWidget(new QLabel("BACKLIGHT_INTENSITY"), 11, 0);
  grid->addWidget(BacklightIntensity, 11, 1, 1, 3);
  auto* eveLayout = new QHBoxLayout(eve);
  eveLayout->addWidget(eveConnections);
  eveLayout->addWidget(parameters, 1);

  QWidget* tiva = AddPage("TFT");
  auto* tivaGrid = new QGridLayout(tiva);
  const char* tivaKeys[] = {"CLOCK_FREQUENCY",
                            "PALLETE",
                            "DATA_LOADING",
                            "TIMING_SYNC",
                            "OE_ACTIVE",
                            "PXL_CLOCK_ACTIVE",
                            "HSYNC_ACTIVE",
                            "VSYNC_ACTIVE",
                            "HORIZONTAL_FRONT_PORCH",
                            "HORIZONTAL_SYNC_WIDTH",
                            "HORIZONTAL_BACK_PORCH",
                            "VERTICAL_FRONT_PORCH",
                            "VERTICAL_SYNC_WIDTH",
                            "VERTICAL_BACK_PORCH",
                            "DMA_BYTE_ORDER",
                            "DMA_BURST_SIZE",
                            "DMA_FIFO_SIZE",
                            "DMA_PRIORITY",
                            "MAPPED_MEMORY_SPACE",
                            "MEMORY_SPACE_OFFSET",
                            "TFT_RESTART_UNDERFLOW",
                            "DMA_PING_PONG_TRANSFER"};
  index = 0;
  for (const char* key : tivaKeys) {
    // The 22 keys exactly fill two column pairs of 11 rows; the last, index 21, goes to row 10,
    // column 2. The combo boxes are editable, so a value outside the offered texts can still be
    // entered.
    AddKeyed(tivaGrid, index % 11, (index / 11) * 2, key, OfferedItems(TivaOffers, key), FTivaParameters,
             true);
    ++index;
  }
}

// Finishes a touch page: the enable box on top, the page's own fields in the middle and the
// calibration box below. It installs the page's layout, so call it once for a page that has none
// yet. `calibration` may be null and is then left out of the box.
TfrmVistelOptionsTabs::TTouchPage TfrmVistelOptionsTabs::AddTouchCommon(QWidget* page, QWidget* fields,
                                                                        QWidget* calibration) {
  TTouchPage touch;
  touch.Fields = fields;
  touch.Calibration = calibration;
  auto* calibrationBox = new QGroupBox("Calibration");
  auto* calibrationLayout = new QVBoxLayout(calibrationBox);
  // Both buttons end up in the same calibration box, which makes them exclude each other without
  // affecting the pairs on the other touch pages.
  touch.Preset = FInputs.Add(new QRadioButton("Preset"));
  touch.Manual = FInputs.Add(new QRadioButton("Manual"));
  calibrationLayout->addWidget(touch.Preset);
  calibrationLayout->addWidget(touch.Manual);
  if (calibration != nullptr) calibrationLayout->addWidget(calibration);
  for (QRadioButton* button : {touch.Preset, touch.Manual})
    connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
      if (!on) return;
      // Runs before the FLoading check on purpose of order: the calibration fields must follow the
      // choice also when it is loaded, while the command and the edit belong to the user's clicks.
      EnableCalibration(button);
      if (FLoading > 0) return;
      FController.SendObjectCommand(cmdPresetEnabledClick, TObjParam(static_cast<QObject*>(button)));
      Edited();
    });
  // Each touch page has its own enable box, but all of them write the same flag of the model.
  touch.Enable = FInputs.Add(new QCheckBox("Enable Touch Panel"));
  connect(touch.Enable, &QCheckBox::toggled, this, [this](bool on) {
    if (FLoading > 0) return;
    // The model is updated before the command is sent, so a handler that reads the flag finds the
    // new state.
    FModel.TouchPanelEnabled = on;
    // The state travels as the text "-1" or "0" here, not as the "True" or "False" that the custom
    // routines box sends; receivers have to tell the two forms apart.
    FController.SendStringCommand(cmdTouchPanelEnabledClick, on ? "-1" : "0");
    Edited();
  });
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(touch.Enable);
  layout->addWidget(fields, 1);
  layout->addWidget(calibrationBox);
  // The list gets its own copy of the struct. A caller that changes a pointer in the returned
  // value does not change the list, though both refer to the same widgets.
  FTouchPages.push_back(touch);
  return touch;
}

// Builds the five touch pages, one in each block, and AddTouchCommon appends them to FTouchPages
// in that order. Reordering the blocks changes both the tabs and the positions in that list.
void TfrmVistelOptionsTabs::CreateTouchPages() {
  {
    QWidget* page = AddPage("Touch Panel");
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    ReadXEdit = FInputs.Add(NumberEdit());
    ReadYEdit = FInputs.Add(NumberEdit());
    ThresholdEdit = FInputs.Add(NumberEdit());
    grid->addWidget(new QLabel("READ-X ADC channel:"), 0, 0);
    grid->addWidget(ReadXEdit, 0, 1);
    grid->addWidget(new QLabel("READ-Y ADC channel:"), 1, 0);
    grid->addWidget(ReadYEdit, 1, 1);
    grid->addWidget(new QLabel("ADC threshold:"), 2, 0);
    grid->addWidget(ThresholdEdit, 2, 1);
    grid->addWidget(new QLabel("ADC init code:"), 3, 0);
    AdcInitMemo = AddMemo(new QPlainTextEdit);
    grid->addWidget(AdcInitMemo, 4, 0, 1, 2);
    auto* connections = new QGroupBox("Touch panel connections");
    TouchConnections = connections;
    // Left empty like the grid of the TFT connections; the box owns it and gives access to it
    // through layout().
    new QGridLayout(connections);
    grid->addWidget(connections, 0, 2, 5, 1);
    for (QLineEdit* edit : {ReadXEdit, ReadYEdit, ThresholdEdit}) ConnectEdited(edit);
    auto* calibration = new QWidget;
    auto* calibrationGrid = new QGridLayout(calibration);
    const std::pair<const char*, QLineEdit**> limits[] = {
        {"XMin", &XMinEdit}, {"XMax", &XMaxEdit}, {"YMin", &YMinEdit}, {"YMax", &YMaxEdit}};
    for (int i = 0; i < 4; ++i) {
      *limits[i].second = FInputs.Add(NumberEdit());
      ConnectEdited(*limits[i].second);
      // The four limits share one row, each taking two columns: YMax, with i = 3, has its label in
      // column 6 and its edit in column 7.
      calibrationGrid->addWidget(new QLabel(limits[i].first), 0, i * 2);
      calibrationGrid->addWidget(*limits[i].second, 0, i * 2 + 1);
    }
    AddTouchCommon(page, fields, calibration);
  }
  {
    QWidget* page = AddPage("Touch Panel");
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    auto* resistive = new QGroupBox("Resistive");
    auto* resistiveGrid = new QGridLayout(resistive);
    // The resistive, capacitive and transform settings sit in three different grids but go into
    // the one list FEveTouch, so they are handled together by key.
    AddKeyed(resistiveGrid, 0, 0, "TOUCH_ADC_MODE", Items({"SINGLEENDED", "DIFFERENTIAL"}), FEveTouch);
    AddKeyed(resistiveGrid, 1, 0, "TOUCH_MODE", Items({"OFF", "ONESHOT", "FRAME", "CONTINUOUS"}), FEveTouch);
    int row = 2;
    for (const char* key : {"TOUCH_THRESHOLD", "TOUCH_OVERSAMPLE", "TOUCH_SETTLE", "TOUCH_CHARGE"})
      AddKeyed(resistiveGrid, row++, 0, key, {}, FEveTouch);
    auto* capacitive = new QGroupBox("Capacitive");
    auto* capacitiveGrid = new QGridLayout(capacitive);
    AddKeyed(capacitiveGrid, 0, 0, "TOUCH_OPERATION_MODE",
             Items({"EXTENDED(MULTI-TOUCH)", "COMPATIBILITY(SINGLE-TOUCH)"}), FEveTouch);
    AddKeyed(capacitiveGrid, 1, 0, "CAPACITIVE_TOUCH_MODE", Items({"OFF", "ONESHOT", "CONTINUOUS"}),
             FEveTouch);
    grid->addWidget(resistive, 0, 0);
    grid->addWidget(capacitive, 0, 1);
    auto* calibration = new QWidget;
    auto* calibrationGrid = new QGridLayout(calibration);
    int index = 0;
    for (const char* key :
         {"TRANSFORM_A", "TRANSFORM_B", "TRANSFORM_C", "TRANSFORM_D", "TRANSFORM_E", "TRANSFORM_F"}) {
      // Three rows to a column pair, filled downwards: TRANSFORM_E has index 4 and lands in row 1,
      // column 2.
      AddKeyed(calibrationGrid, index % 3, (index / 3) * 2, key, {}, FEveTouch);
      ++index;
    }
    AddTouchCommon(page, fields, calibration);
  }
  {
    QWidget* page = AddPage("Touch Panel");
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    const char* keys[] = {
        "ADC_VOLT_REF",       "ADC_RESOLUTION",    "ADC_SAMPLE_TIME",    "AVERAGE_SAMPLE_CTRL", "ADC_CLOCK",
        "TOUCH_DETECT_DELAY", "TP_SETTLING_TIME",  "TRACKING_INDEX",     "FIFO_THRESHOLD_SIZE", "TP_IDRIVE",
        "TP_THRESHOLD",       "ENABLE_INTERRUPTS", "INTERRUPT_POLARITY", "INTERRUPT_TYPE",      "ROTATION"};
    int index = 0;
    for (const char* key : keys) {
      // Eight rows to a column pair, so FIFO_THRESHOLD_SIZE with index 8 starts the second pair at
      // row 0, column 2. The 15 keys take columns 0 to 3, and the address and trigger inputs use
      // column 4.
      AddKeyed(grid, index % 8, (index / 8) * 2, key, OfferedItems(StmpeOffers, key), FStmpe, true);
      ++index;
    }
    I2cAddressGroup = FInputs.Add(new TRadioGroup("TP_I2C_ADDRESS", Items({"0x82", "0x88"})));
    // The address group is not a keyed input and needs its own connection. Changing the address
    // toggles two buttons, one off and one on, so Edited runs for both.
    connect(I2cAddressGroup->Group(), &QButtonGroup::idToggled, this, [this] { Edited(); });
    InterruptTriggers = new QListWidget;
    for (int i = 0; i < 7; ++i) {
      auto* item = new QListWidgetItem(QString("INTERRUPT_TRIGGERS%1").arg(i), InterruptTriggers);
      // An item shows a check box once it has a check state, so the state is set explicitly even
      // though it is unchecked.
      item->setCheckState(Qt::Unchecked);
    }
    // Connected after the loop, since setting the check states also raises itemChanged.
    connect(InterruptTriggers, &QListWidget::itemChanged, this, [this] { Edited(); });
    grid->addWidget(I2cAddressGroup, 0, 4, 3, 1);
    grid->addWidget(InterruptTriggers, 3, 4, 5, 1);
    auto* calibration = new QWidget;
    auto* calibrationGrid = new QGridLayout(calibration);
    // The counter is reused for the calibration row, where the post-increment puts the labels in
    // columns 0, 2, 4 and 6.
    index = 0;
    for (const char* key : {"XMIN", "XMAX", "YMIN", "YMAX"})
      AddKeyed(calibrationGrid, 0, 2 * index++, key, {}, FStmpe);
    AddTouchCommon(page, fields, calibration);
  }
  {
    QWidget* page = AddPage("Touch Panel");
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    const char* keys[] = {
        "TSC2006_CS",     "TSC2006_CS_DIRECTION", "TSC2006_RST",        "TSC2006_RST_DIRECTION",
        "ADC_RESOLUTION", "ADC_CONVERSION_CLOCK", "STABILIZATION_TIME", "PRECHARGE_TIME",
        "SENSE_TIME",     "LONGER_SAMPLING_MODE", "TOUCH_TRESHOLD"};
    int index = 0;
    for (const char* key : keys) {
      // Six rows to a column pair: STABILIZATION_TIME has index 6 and begins the second pair at
      // row 0, column 2.
      AddKeyed(grid, index % 6, (index / 6) * 2, key, OfferedItems(TscOffers, key), FTsc, true);
      ++index;
    }
    auto* calibration = new QWidget;
    auto* calibrationGrid = new QGridLayout(calibration);
    index = 0;
    // The limits are spelled with an underscore on this page and without one on the page before.
    // The text is the lookup key as well as the label, so changing the spelling would change the
    // key.
    for (const char* key : {"X_MIN", "X_MAX", "Y_MIN", "Y_MAX"})
      AddKeyed(calibrationGrid, 0, 2 * index++, key, {}, FTsc);
    AddTouchCommon(page, fields, calibration);
  }
  {
    QWidget* page = AddPage("TouchPanel");
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    FT5XI2cNo = FInputs.Add(NumberEdit());
    FT5XI2cAddr = FInputs.Add(NumberEdit());
    RotationCB = FInputs.Add(new QComboBox);
    RotationCB->addItems(Items({"0", "90", "180", "270"}));
    // The list type is spelled out because the pointers have different types, from which the
    // compiler could not deduce a common one.
    for (QWidget* control : std::initializer_list<QWidget*>{FT5XI2cNo, FT5XI2cAddr, RotationCB})
      ConnectEdited(control);
    grid->addWidget(new QLabel("I2C number:"), 0, 0);
    grid->addWidget(FT5XI2cNo, 0, 1);
    grid->addWidget(new QLabel("I2C address:"), 1, 0);
    grid->addWidget(FT5XI2cAddr, 1, 1);
    grid->addWidget(new QLabel("Rotation:"), 2, 0);
    grid->addWidget(RotationCB, 2, 1);
    grid->setRowStretch(3, 1);
    // This page has no calibration fields, so its entry in FTouchPages has a null Calibration.
    // Code that goes through the list must allow for that.
    TTouchPage touch = AddTouchCommon(page, fields, nullptr);
    // Hides the whole calibration box, which is the parent of the button. The two buttons still
    // exist, so Preset and Manual are valid pointers on this page too.
    touch.Preset->parentWidget()->hide();
  }
}

void TfrmVistelOptionsTabs::CreateResourcesPage() {
  QWidget* page = AddPage("Resources");
  auto* storage = new QGroupBox("Resources stored");
  auto* storageLayout = new QHBoxLayout(storage);
  Internally = FInputs.Add(new QRadioButton("Internally"));
  Externally = FInputs.Add(new QRadioButton("Externally"));
  storageLayout->addWidget(Internally);
  storageLayout->addWidget(Externally);
  // Works like the source choice on the pattern page: the button going on sends its command, which
  // must be a lasting string, and the one going off is ignored. Here the choice also counts as an
  // edit and sets the modified flag.
  const auto storageChoice = [this](QRadioButton* button, std::string_view command) {
    connect(button, &QRadioButton::toggled, this, [this, button, command](bool on) {
      if (!on || FLoading > 0) return;
      FController.SendObjectCommand(command, TObjParam(static_cast<QObject*>(button)));
      Edited();
    });
  };
  storageChoice(Internally, cmdInternalMemoryEnabled);
  storageChoice(Externally, cmdExternalMemoryEnabled);
  MediaCB = FInputs.Add(new QComboBox);
  MediaCB->addItems(Items({"MMC", "SPI_FLASH"}));
  JpegAsBmpBox = FInputs.Add(new QCheckBox("JPEG as BMP"));
  FileSystemBox = FInputs.Add(new QCheckBox("File system"));
  for (QWidget* control : std::initializer_list<QWidget*>{MediaCB, JpegAsBmpBox, FileSystemBox})
    ConnectEdited(control);
  LocateButton = new QPushButton("Locate Resource File");
  // Disabled from the start; UpdateLocateButton, run by the timer, takes care of its state from
  // then on.
  LocateButton->setEnabled(false);
  // Locating the file is an action and not a setting, so it does not go through Edited.
  connect(LocateButton, &QPushButton::clicked, this, [this] {
    FController.SendObjectCommand(cmdLocateExtMemoryResources,
                                  TObjParam(static_cast<QObject*>(LocateButton)));
  });
  // Gathers the media controls and code memos in one named widget, so that they can be found and
  // switched as a group, apart from the storage choice above them.
  auto* external = new QWidget;
  external->setObjectName("ExternalControls");
  auto* grid = new QGridLayout(external);
  grid->addWidget(new QLabel("Media:"), 0, 0);
  grid->addWidget(MediaCB, 0, 1);
  grid->addWidget(JpegAsBmpBox, 0, 2);
  grid->addWidget(FileSystemBox, 0, 3);
  grid->addWidget(new QLabel("Global declarations:"), 1, 0, 1, 2);
  grid->addWidget(new QLabel("Init code:"), 1, 2, 1, 2);
  // These memos are children of the inner widget and not of the page. Enlarging one therefore
  // hides the other media controls but leaves the storage choice and the locate button in view.
  DeclMemo = AddMemo(new QPlainTextEdit);
  InitMemo = AddMemo(new QPlainTextEdit);
  grid->addWidget(DeclMemo, 2, 0, 1, 2);
  grid->addWidget(InitMemo, 2, 2, 1, 2);
  grid->addWidget(new QLabel("Get data code:"), 3, 0, 1, 4);
  ReadMemo = AddMemo(new QPlainTextEdit);
  grid->addWidget(ReadMemo, 4, 0, 1, 4);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(storage);
  layout->addWidget(external, 1);
  layout->addWidget(LocateButton, 0, Qt::AlignLeft);
}

}  // namespace vel::designer
