/*
 * Builds the project dialog's controls and keeps the selectors, the model and the register text in
 * step. A user's choice goes from the selectors through PullSelectors and ReadSelections into the
 * model, is computed into word values, and comes out as text through RefreshWordList and
 * ShowWordList. Changes made in the model go the other way, through PushSelectors. FSelectors is
 * indexed like the model's words and fields, so BuildSelectors has to follow a device load before
 * selectors are pushed or pulled. Build type and interrupt mode each mirror one special field, and
 * both directions are handled here.
 */
#include "ide/projects/Configs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/projects/ConfigBitsPIC.h"
#include "ide/projects/ProjectSettings.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int FirstSelectorTop = 5;
constexpr int SelectorGap = 8;

// Qt returns a null string when the user cancels, which the click handlers see as an empty name.
// Loading also offers plain .cfg files; saving offers only the scheme type.
std::string DefaultSchemeName(QWidget* parent, const std::string& folder, bool save) {
  const QString title = save ? "Save Scheme" : "Load Scheme";
  if (save) {
    return FromQ(QFileDialog::getSaveFileName(parent, title, ToQ(folder),
                                              "Config scheme files (*.cfgsch);;All Files (*)"));
  }
  return FromQ(QFileDialog::getOpenFileName(
      parent, title, ToQ(folder), "Config scheme files (*.cfgsch);;Config files (*.cfg);;All Files (*)"));
}

}  // namespace

// FDefsFolder is built from the member FExeFolder because the parameter has already been moved
// from. That works only while FExeFolder is declared before FDefsFolder in the class.
TfrmConfigs::TfrmConfigs(std::string exeFolder, std::unique_ptr<TConfigBits> model, QWidget* parent)
    : QDialog(parent),
      FExeFolder(std::move(exeFolder)),
      FDefsFolder(FExeFolder + "Defs/"),
      FModel(std::move(model)) {
  setObjectName("frmConfigs");
  setWindowTitle("Edit Project");
  ForceDirectories(SchemesFolder());
  // The scheme buttons call these two hooks without testing them, so they get a working default
  // here; the owner can replace them after construction.
  Hooks.OpenSchemeName = [](QWidget* p, const std::string& folder) {
    return DefaultSchemeName(p, folder, false);
  };
  Hooks.SaveSchemeName = [](QWidget* p, const std::string& folder) {
    return DefaultSchemeName(p, folder, true);
  };
  CreateControls();
}

TfrmConfigs::~TfrmConfigs() = default;

void TfrmConfigs::CreateControls() {
  Pages = new QTabWidget;
  auto* general = new QWidget;
  Pages->addTab(general, "General project settings");
  DesignerPage = new QWidget;
  DesignerPage->setObjectName("DesignerPage");
  Pages->addTab(DesignerPage, "Vistel settings");
  // Index 1 is the designer page added just above; PrepareShow shows it when the project has a
  // design.
  Pages->setTabVisible(1, false);

  auto* mcu = new QGroupBox("MCU and Oscillator");
  auto* mcuLayout = new QGridLayout(mcu);
  DeviceBox = new QComboBox;
  DeviceBox->setObjectName("cbDeviceName");
  ClockEdit = new QLineEdit;
  ClockEdit->setObjectName("edClock");
  mcuLayout->addWidget(new QLabel("MCU Name"), 0, 0);
  mcuLayout->addWidget(DeviceBox, 1, 0);
  mcuLayout->addWidget(new QLabel("MCU Clock Frequency [MHz]"), 2, 0);
  mcuLayout->addWidget(ClockEdit, 3, 0);
  // currentIndexChanged also fires when code moves the index, so code that must not start a device
  // change puts a QSignalBlocker on the box first.
  connect(DeviceBox, &QComboBox::currentIndexChanged, this, [this](int index) { DeviceBoxChanged(index); });
  ClockEdit->installEventFilter(new TClockKeyFilter(ClockEdit));
  // textEdited fires for typing only, so SetClockText and SetDefaults do not mark a change through
  // it.
  connect(ClockEdit, &QLineEdit::textEdited, this, [this] { FChanged = true; });

  auto* outputSettings = new QPushButton("General Output Settings ...");
  connect(outputSettings, &QPushButton::clicked, this, [this] {
    if (Hooks.GeneralOutputSettings) Hooks.GeneralOutputSettings();
  });

  BuildTypeGroup = new QGroupBox("Build Type");
  auto* buildLayout = new QVBoxLayout(BuildTypeGroup);
  BuildType = new QButtonGroup(this);
  const char* buildTypes[] = {"Release", "ICD Debug"};
  // The loop index becomes the button id, so checkedId() is 0 for Release and 1 for ICD Debug; the
  // rest of the dialog compares against 1.
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(buildTypes[i]);
    BuildType->addButton(button, i);
    buildLayout->addWidget(button);
  }
  BuildType->button(0)->setChecked(true);
  connect(BuildType, &QButtonGroup::idClicked, this, [this] {
    // The build type goes into the model and the selectors first; UpdateMemo then reads the
    // selectors back, recomputes the words and marks the change. The button group is no QComboBox,
    // so UpdateMemo skips its special cases.
    RadioGroupBuildTypeClick();
    UpdateMemo(BuildType);
  });

  HeapBox = new QCheckBox("Heap");
  HeapSizeEdit = new QLineEdit;
  HeapSizeEdit->setObjectName("edHeapSize");
  // Unlike clicked, toggled also fires when setChecked changes the state, which is why PrepareShow
  // and SetDefaults block the box and set the edit's enabled state themselves.
  connect(HeapBox, &QCheckBox::toggled, this, [this](bool on) {
    HeapSizeEdit->setEnabled(on);
    FChanged = true;
  });
  connect(HeapSizeEdit, &QLineEdit::textEdited, this, [this] { FChanged = true; });

  InterruptGroup = new QGroupBox("Interrupt Control:");
  auto* interruptLayout = new QGridLayout(InterruptGroup);
  InterruptMode = new QComboBox;
  InterruptMode->addItems({"Legacy Mode", "IVT Enabled"});
  // Hexadecimal digits grouped for reading; Button_OKClick removes the space before it parses
  // them.
  VectorBaseEdit = new QLineEdit("0000 0008");
  VectorBaseEdit->setReadOnly(true);
  interruptLayout->addWidget(new QLabel("Interrupt mode"), 0, 0);
  interruptLayout->addWidget(InterruptMode, 0, 1);
  interruptLayout->addWidget(new QLabel("IVT     0x"), 1, 0);
  interruptLayout->addWidget(VectorBaseEdit, 1, 1);
  connect(InterruptMode, &QComboBox::activated, this, [this] { InterruptModeChange(); });
  InterruptGroup->setVisible(false);

  RegistersMemo = new QPlainTextEdit;
  RegistersMemo->setObjectName("memoConfigRegisters");
  RegistersMemo->setReadOnly(true);
  RegistersMemo->setFont(QFont("Monospace"));

  FScroll = new QScrollArea;
  SelectorBox = new QWidget;
  FScroll->setWidget(SelectorBox);
  FScroll->setMinimumWidth(380);

  auto* defaults = new QPushButton("&Default");
  auto* saveScheme = new QPushButton("&Save Scheme");
  auto* loadScheme = new QPushButton("&Load Scheme");
  connect(defaults, &QPushButton::clicked, this, [this] {
    SetDefaults();
    RadioGroupBuildTypeClick();
    ShowWordList();
  });
  connect(saveScheme, &QPushButton::clicked, this, [this] { SaveSchemeClick(); });
  connect(loadScheme, &QPushButton::clicked, this, [this] { LoadSchemeClick(); });

  auto* right = new QVBoxLayout;
  right->addWidget(mcu);
  right->addWidget(outputSettings);
  right->addWidget(BuildTypeGroup);
  auto* heap = new QHBoxLayout;
  heap->addWidget(HeapBox);
  heap->addWidget(HeapSizeEdit);
  right->addLayout(heap);
  right->addWidget(InterruptGroup);
  right->addWidget(new QLabel("Configuration Registers"));
  right->addWidget(RegistersMemo);
  auto* schemeButtons = new QHBoxLayout;
  schemeButtons->addWidget(defaults);
  schemeButtons->addWidget(saveScheme);
  schemeButtons->addWidget(loadScheme);
  auto* left = new QVBoxLayout;
  left->addWidget(FScroll);
  left->addLayout(schemeButtons);
  auto* generalLayout = new QHBoxLayout(general);
  generalLayout->addLayout(left, 1);
  generalLayout->addLayout(right);

  auto* ok = new QPushButton("&OK");
  ok->setObjectName("Button_OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel");
  cancel->setObjectName("Button_Cancel");
  connect(ok, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  // reject() ends in the overridden done(), as do Escape and the window's close button, so each
  // way of cancelling restores the shown state.
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  ButtonPanel = new QWidget;
  auto* buttons = new QHBoxLayout(ButtonPanel);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  layout->addWidget(ButtonPanel);
  resize(815, 560);
}

void TfrmConfigs::SetDeviceList(const std::vector<std::string>& devices, int selected) {
  // Clearing and refilling move the current index; unblocked, that would run a device change in
  // the middle of filling the list.
  const QSignalBlocker blocking(DeviceBox);
  DeviceBox->clear();
  for (const std::string& device : devices) DeviceBox->addItem(ToQ(device));
  // An index past the end selects nothing: 5 in a list of 3 devices becomes -1.
  DeviceBox->setCurrentIndex(selected < DeviceBox->count() ? selected : -1);
  FPreviousDevice = DeviceBox->currentIndex();
}

void TfrmConfigs::SetClockText(const std::string& mhz) {
  ClockEdit->setText(ToQ(mhz));
}

void TfrmConfigs::SetBuildType(int index) {
  // An id without a button leaves the choice as it is. setChecked does not emit idClicked, so the
  // model has to be updated by the explicit call below.
  if (QAbstractButton* button = BuildType->button(index)) button->setChecked(true);
  RadioGroupBuildTypeClick();
}

// A missing definition was reported by whoever looked it up; the dialog keeps its device.
void TfrmConfigs::SetDeviceAndConfig(const std::string& configFile, const std::string& definition) {
  if (!FileExists(definition)) return;
  // The box must have its entries before findText below can select the device.
  if (DeviceBox->count() == 0 && Hooks.MainDeviceList) SetDeviceList(Hooks.MainDeviceList(), -1);
  // The device name is the definition's file name without folder or extension, so "Defs/ABC.vdev"
  // gives "ABC".
  const std::string device = ChangeFileExt(ExtractFileName(definition), "");
  bool changed = false;
  if (device != FModel->DeviceName) {
    {
      // Blocked because the definition is loaded below; the signal would start a second load
      // through DeviceBoxChanged. A device that is not in the list leaves the box without a
      // selection.
      const QSignalBlocker blocking(DeviceBox);
      DeviceBox->setCurrentIndex(DeviceBox->findText(ToQ(device), Qt::MatchFixedString));
      FPreviousDevice = DeviceBox->currentIndex();
    }
    if (Hooks.SelectMainDevice) Hooks.SelectMainDevice(device);
    FModel->LoadDevice(definition);
    BuildSelectors();
    changed = true;
  }
  const int32_t time = FileAge(configFile);
  // The file is read again when its path or time differs from the last load. A missing file passes
  // this test on every call. Button_OKClick sets FConfigTime to -1 so that the file it has just
  // saved counts as different.
  if (!SameText(configFile, FConfigFile) || !FileExists(configFile) || time != FConfigTime) {
    FConfigFile = configFile;
    FConfigTime = time;
    changed = true;
  }
  if (changed) {
    FModel->LoadConfigFile(configFile);
    PushSelectors();
    ShowWordList();
  }
  ApplyProjectInterruptMode();
}

// Every field's label and selector, one under the other; hidden fields take no room.
void TfrmConfigs::BuildSelectors() {
  for (QLabel* label : FLabels) delete label;
  for (const auto& word : FSelectors) {
    for (QComboBox* box : word) delete box;
  }
  // The widgets are gone, so their pointers must go too: PushSelectors and PullSelectors walk
  // FSelectors and would touch deleted boxes.
  FLabels.clear();
  FSelectors.clear();
  int top = FirstSelectorTop;
  int width = 0;
  QFont bold = font();
  bold.setBold(true);
  const TConfigBits& model = *FModel;
  for (std::size_t w = 0; w < model.Words.size(); ++w) {
    const TCfgWord& word = model.Words[w];
    // Each word gets an entry, even one without fields, so that the index w means the same word
    // here and in the model.
    FSelectors.emplace_back();
    for (std::size_t f = 0; f < word.Fields.size(); ++f) {
      const TCfgField& field = word.Fields[f];
      const std::string name = word.Key + "_" + field.Key;
      // Field and word packed in one number: field 3 of word 2 gives 3 + 256 * 2 = 515. Tags stay
      // distinct as long as no word has more than 256 fields.
      const int tag = static_cast<int>(f + 256 * w);
      auto* label = new QLabel(ToQ(field.Description), SelectorBox);
      label->setObjectName(ToQ("Label_" + name));
      label->setProperty("Tag", tag);
      label->setFont(bold);
      auto* box = new QComboBox(SelectorBox);
      box->setObjectName(ToQ("ComboBox_" + name));
      box->setProperty("Tag", tag);
      for (const TCfgSetting& setting : field.Settings) box->addItem(ToQ(setting.Description));
      box->setCurrentIndex(field.Selected);
      label->adjustSize();
      box->adjustSize();
      label->move(5, top);
      box->move(5, top + label->height() + 3);
      label->setVisible(field.Shown);
      box->setVisible(field.Shown);
      if (field.Shown) {
        // With a label 16 high and a box 24 high, the first label is at 5, its box at 5 + 16 + 3 =
        // 24, and the next label at 5 + 16 + 24 + 8 = 53. The 3 between label and box comes out of
        // SelectorGap, leaving 5 below the box. Hidden fields do not advance top.
        top += label->height() + box->height() + SelectorGap;
        width = std::max({width, label->width(), box->width()});
      }
      // activated fires for the user's choice only, so PushSelectors can set indexes without
      // coming back into UpdateMemo. Qt drops the connection when the box is deleted.
      connect(box, &QComboBox::activated, this, [this, box] { UpdateMemo(box); });
      FLabels.push_back(label);
      FSelectors.back().push_back(box);
    }
  }
  // The scroll area does not resize its widget by default, so the size is set here, with the left
  // margin of 5 repeated on the right.
  SelectorBox->resize(width + 10, top + SelectorGap);
}

QComboBox* TfrmConfigs::Selector(std::size_t word, std::size_t field) const {
  // at() throws std::out_of_range for a word or field that has no selector.
  return FSelectors.at(word).at(field);
}

void TfrmConfigs::PushSelectors() {
  // Stops at the shorter of the two word lists, while a field missing from the model makes at()
  // throw.
  for (std::size_t w = 0; w < FSelectors.size() && w < FModel->Words.size(); ++w) {
    for (std::size_t f = 0; f < FSelectors[w].size(); ++f)
      FSelectors[w][f]->setCurrentIndex(FModel->Words[w].Fields.at(f).SelectorIndex);
  }
}

void TfrmConfigs::PullSelectors() {
  // Writes only SelectorIndex; ReadSelections has to follow before the model computes word values
  // from the choices.
  for (std::size_t w = 0; w < FSelectors.size() && w < FModel->Words.size(); ++w) {
    for (std::size_t f = 0; f < FSelectors[w].size(); ++f)
      FModel->Words[w].Fields.at(f).SelectorIndex = FSelectors[w][f]->currentIndex();
  }
}

void TfrmConfigs::ShowWordList() {
  QStringList lines;
  for (const std::string& line : FModel->RegisterLines) lines << ToQ(line);
  RegistersMemo->setPlainText(lines.join('\n'));
}

void TfrmConfigs::UpdateMemo(QObject* sender) {
  const auto* box = qobject_cast<QComboBox*>(sender);
  if (box != nullptr && box->objectName().startsWith("ComboBox_")) {
    const std::string name = FromQ(box->objectName());
    const TConfigBits& model = *FModel;
    // Object names are "ComboBox_", word key, "_", field key, so the ending identifies the field
    // whatever word holds it: "ComboBox_X_DEBUG" matches "_DEBUG".
    if ((EndsText("_DEBUG", name) || EndsText("_BACKBUG", name) || EndsText("_BKBUG", name)) &&
        !BuildTypeGroup->isHidden()) {
      // The radio button follows the selector: the enabled setting means ICD Debug. setChecked
      // does not emit idClicked, hence the direct call.
      BuildType->button(box->currentIndex() == model.BuildTypeField.EnabledIndex ? 1 : 0)->setChecked(true);
      RadioGroupBuildTypeClick();
    }
    if (EndsText("_MVECEN", name) && !InterruptGroup->isHidden()) {
      InterruptMode->setCurrentIndex(box->currentIndex() == model.VectorModeField.EnabledIndex ? 1 : 0);
      InterruptModeChange();
    }
  }
  // Runs after the special cases, which may have pushed new indexes into the selectors. Each step
  // needs the one before: indexes, selections, word values, list, text.
  PullSelectors();
  FModel->ReadSelections();
  FModel->ComputeWordValues(FModel->CurrentValues);
  FModel->RefreshWordList();
  ShowWordList();
  FChanged = true;
}

void TfrmConfigs::RadioGroupBuildTypeClick() {
  if (!FModel->BuildTypeField.Exists()) return;
  // The selectors are read before the build type is applied; otherwise PushSelectors at the end
  // would overwrite choices the model has not taken yet. FChanged is left alone, so SetBuildType
  // does not count as an edit.
  PullSelectors();
  FModel->ReadSelections();
  FModel->IcdDebug = BuildType->checkedId() == 1;
  FModel->ApplyBuildType();
  PushSelectors();
  ShowWordList();
}

void TfrmConfigs::InterruptModeChange() {
  if (!FModel->VectorModeField.Exists()) return;
  SelectVectorMode(InterruptMode->currentIndex() == 1);
  FChanged = true;
}

// Needs an existing VectorModeField, since its Word and Field are used as indexes unchecked.
// InterruptModeChange tests this itself; ApplyProjectInterruptMode relies on the group being shown
// only when the field exists.
void TfrmConfigs::SelectVectorMode(bool enabled) {
  const TSpecialField& special = FModel->VectorModeField;
  PullSelectors();
  FModel->ReadSelections();
  TCfgField& field =
      FModel->Words[static_cast<std::size_t>(special.Word)].Fields[static_cast<std::size_t>(special.Field)];
  const int32_t index = enabled ? special.EnabledIndex : special.DisabledIndex;
  // A negative index leaves the field as it is. Otherwise index and value are set together, so
  // that both describe the same setting.
  if (index >= 0) {
    field.Selected = index;
    field.CurrentValue = field.Settings[static_cast<std::size_t>(index)].Value;
  }
  FModel->ComputeWordValues(FModel->CurrentValues);
  // Only Selected was written above, while PushSelectors copies SelectorIndex, so ShowSelections
  // has to run between them.
  FModel->ShowSelections();
  FModel->RefreshWordList();
  PushSelectors();
  ShowWordList();
}

void TfrmConfigs::ApplyProjectInterruptMode() {
  UpdateInterruptGroup();
  // isHidden() reports the group's own state; isVisible() would also be false whenever the dialog
  // is closed, and this runs then too.
  if (!InterruptGroup->isHidden()) SelectVectorMode(InterruptMode->currentIndex() == 1);
}

bool TfrmConfigs::DeviceListsVectors() const {
  const TProject* project = Hooks.ActiveProject ? Hooks.ActiveProject() : nullptr;
  // A missing hook, project or MCU, or one that is not a PIC18, ends as a null pointer and so
  // answers false.
  const auto* mcu = project != nullptr ? dynamic_cast<const TMcuInfoPIC18*>(project->McuInfo()) : nullptr;
  return mcu != nullptr && !mcu->GetVectorList().empty();
}

void TfrmConfigs::UpdateInterruptGroup() {
  const bool shown = FModel->VectorModeField.Exists() && DeviceListsVectors();
  InterruptGroup->setVisible(shown);
  if (!shown) return;
  // No null tests are needed: DeviceListsVectors has just confirmed the hook, the project and the
  // PIC18 type.
  const TProject* project = Hooks.ActiveProject();
  const auto* mcu = dynamic_cast<const TMcuInfoPIC18*>(project->McuInfo());
  InterruptMode->setCurrentIndex(mcu->GetVectorMode() != 0 ? 1 : 0);
}

}  // namespace vel::ide
