/*
 * Builds the project settings panel with its foldable sections for device, clock, memory model and
 * build type, and the small window shown while a project opens. The device box has one list in two
 * parts: recent devices, the NoDevice entry as separator, then all devices. Methods that change
 * the list find the separator first and restore the selection afterwards. Validators and event
 * filters shape what is typed, while the getters check the text again.
 */
#include "ide/projects/ProjectSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <cmath>
#include <cstdio>

#include "ide/common/QtText.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int DropDownRows = 16;
constexpr int FrequencyDecimals = 6;

// A decimal number with at most six decimals, above 0.00001; 1000 and more can be typed, for the
// main window to refuse with a message.
class TFrequencyValidator final : public QValidator {
 public:
  using QValidator::QValidator;

  // "12.5" is acceptable and a seventh decimal is refused as it is typed. An empty text or a lone
  // "." matches the form but is no number, so it stays intermediate, as do "0" and "1000".
  State validate(QString& input, int&) const override {
    static const QRegularExpression form("^[0-9]*(\\.[0-9]{0,6})?$");
    if (!form.match(input).hasMatch()) return Invalid;
    bool ok = false;
    const double value = input.toDouble(&ok);
    if (!ok || value >= 1000) return Intermediate;
    return value > 0.00001 ? Acceptable : Intermediate;
  }
};

// Device names are typed in upper case.
class TUpperCaseValidator final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int&) const override {
    // Changes the text in place; the edit field takes over what the validator leaves in `input`.
    input = input.toUpper();
    return Acceptable;
  }
};

// Button ids are the positions in `captions`, counted from 0, and also give the grid cell: with
// two columns, id 1 goes to the first row, second column. `captions` must not be empty, since
// button 0 is checked at the end, and `columns` must not be 0.
QButtonGroup* AddChoice(QWidget* box, QGridLayout* layout, int row,
                        std::initializer_list<const char*> captions, int columns) {
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* caption : captions) {
    auto* button = new QRadioButton(caption, box);
    group->addButton(button, id);
    layout->addWidget(button, row + id / columns, id % columns);
    ++id;
  }
  group->button(0)->setChecked(true);
  return group;
}

// Hands the button group back through `group`; the box owns it, so it goes when the box is
// deleted.
QGroupBox* ChoiceBox(const char* title, std::initializer_list<const char*> captions, int columns,
                     QButtonGroup*& group, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QGridLayout(box);
  group = AddChoice(box, layout, 0, captions, columns);
  return box;
}

}  // namespace

TfrmProjectSettings::TfrmProjectSettings(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Project Settings");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  auto* device = new QWidget(this);
  auto* deviceLayout = new QGridLayout(device);
  cbDeviceName = new QComboBox(device);
  cbDeviceName->setMaxVisibleItems(DropDownRows);
  // Comes first, because the completer, the validator and lineEdit() below need the edit field
  // that an editable box has. NoInsert keeps typed names out of the list.
  cbDeviceName->setEditable(true);
  cbDeviceName->setInsertPolicy(QComboBox::NoInsert);
  cbDeviceName->setCompleter(nullptr);
  cbDeviceName->setValidator(new TUpperCaseValidator(cbDeviceName));
  cbDeviceName->lineEdit()->installEventFilter(this);
  deviceLayout->addWidget(new QLabel("Name:", device), 0, 0);
  deviceLayout->addWidget(cbDeviceName, 0, 1);
  deviceLayout->setColumnStretch(1, 1);
  AddSection("Device", QStyle::SP_ComputerIcon, device);

  auto* clock = new QWidget(this);
  auto* clockLayout = new QGridLayout(clock);
  advEdOscillator = new QLineEdit(clock);
  advEdOscillator->setValidator(new TFrequencyValidator(advEdOscillator));
  // Room for five digits, the point and six decimals, the form that SetFrequency writes.
  advEdOscillator->setMaxLength(12);
  advEdOscillator->installEventFilter(new TClockKeyFilter(advEdOscillator));
  advEdOscillator->setAlignment(Qt::AlignRight);
  cbX2 = new QCheckBox("x2", clock);
  cbX2->hide();
  clockLayout->addWidget(new QLabel("Frequency:", clock), 0, 0);
  clockLayout->addWidget(advEdOscillator, 0, 1);
  clockLayout->addWidget(new QLabel("MHz", clock), 0, 2);
  clockLayout->addWidget(cbX2, 0, 3);
  clockLayout->setColumnStretch(1, 1);
  AddSection("MCU Clock", QStyle::SP_BrowserReload, clock);

  AddSection("Memory model", QStyle::SP_DriveHDIcon,
             ChoiceBox("", {"Small", "Compact", "Large"}, 3, rgMemoryModel, this));

  auto* build = new QWidget(this);
  auto* buildLayout = new QVBoxLayout(build);
  buildLayout->setContentsMargins(0, 0, 0, 0);
  buildLayout->addWidget(ChoiceBox("Build Type", {"Release", "ICD Debug"}, 2, HTMLrgBuildType, build));
  buildLayout->addWidget(ChoiceBox("Debugger ", {"Software", "Pindrel"}, 2, HTMLrgDebugger, build));
  AddSection("Build  / Debugger type", QStyle::SP_MediaPlay, build);
  layout->addStretch(1);

  // Puts the separator in first, because EnableControls(false) resets the device and SetDevice
  // falls back to that entry. The button groups must exist by then too.
  SetDevices({});
  EnableControls(false);
}

// Moves `body` into a new section below a header whose button folds it. The caption doubles as the
// object name by which Section() finds it. The panel's own layout must be set before the first
// call.
QWidget* TfrmProjectSettings::AddSection(const char* caption, int icon, QWidget* body) {
  auto* section = new QWidget(this);
  section->setObjectName(caption);
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* header = new QWidget(section);
  header->setAutoFillBackground(true);
  header->setBackgroundRole(QPalette::Mid);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(4, 2, 2, 2);
  auto* picture = new QLabel(header);
  picture->setPixmap(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)).pixmap(16, 16));
  auto* title = new QLabel(caption, header);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* minimise = new QToolButton(header);
  minimise->setObjectName("minimise");
  minimise->setCheckable(true);
  minimise->setAutoRaise(true);
  minimise->setArrowType(Qt::UpArrow);
  headerLayout->addWidget(picture);
  headerLayout->addWidget(title, 1);
  headerLayout->addWidget(minimise);
  layout->addWidget(header);
  body->setParent(section);
  layout->addWidget(body);
  connect(minimise, &QToolButton::toggled, body, [body, minimise](bool folded) {
    body->setVisible(!folded);
    minimise->setArrowType(folded ? Qt::DownArrow : Qt::UpArrow);
  });
  // `this->` is needed, as the local `layout` hides the method.
  this->layout()->addWidget(section);
  FSections.push_back(section);
  return section;
}

// The caption must match to the letter, including the two blanks in "Build  / Debugger type";
// otherwise the result is nullptr.
QWidget* TfrmProjectSettings::Section(std::string_view caption) const {
  for (QWidget* section : FSections)
    if (FromQ(section->objectName()) == caption) return section;
  return nullptr;
}

// Works through the fold button, so its toggled handler hides the body and turns the arrow as for
// a click. An unknown caption does nothing.
void TfrmProjectSettings::SetSectionMinimised(std::string_view caption, bool minimised) {
  if (QWidget* section = Section(caption))
    if (auto* button = section->findChild<QToolButton*>("minimise")) button->setChecked(minimised);
}

// Replaces the entries below the separator and keeps the recent ones above it. With one recent
// device the separator is at 1, so entry 2 is removed until two are left. A box without separator
// is emptied and given one.
void TfrmProjectSettings::SetDevices(const std::vector<std::string>& names) {
  // Read before the list changes, as removing entries can change the current text. If the device
  // is missing from the new list, SetDevice shows the separator.
  const std::string selected = Device();
  int separator = SeparatorIndex();
  if (separator < 0) {
    cbDeviceName->clear();
    cbDeviceName->addItem(ToQ(NoDevice));
    separator = 0;
  }
  while (cbDeviceName->count() > separator + 1) cbDeviceName->removeItem(separator + 1);
  for (const std::string& name : names) cbDeviceName->addItem(ToQ(UpperCase(name)));
  SetDevice(selected);
}

// The entries above the separator go; a box without separator gets none.
void TfrmProjectSettings::SetRecentDevices(const std::vector<std::string>& names) {
  const std::string selected = Device();
  const int separator = SeparatorIndex();
  if (separator < 0) return;
  // Each removal moves the rest up, so removing entry 0 `separator` times clears just the part
  // above it.
  for (int i = 0; i < separator; ++i) cbDeviceName->removeItem(0);
  // Inserting at 0 from last to first keeps the given order: for A, B first B goes in, then A
  // above it.
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    cbDeviceName->insertItem(0, ToQ(UpperCase(*name)));
  SetDevice(selected);
}

int TfrmProjectSettings::SeparatorIndex() const {
  return cbDeviceName->findText(ToQ(NoDevice), Qt::MatchExactly);
}

bool TfrmProjectSettings::IsValidDeviceEntry(std::string_view name) const {
  return !name.empty() && cbDeviceName->findText(ToQ(name), Qt::MatchFixedString) >= 0 &&
         FromQ(cbDeviceName->currentText()) != NoDevice;
}

// An empty or unknown name selects the separator. A device listed in both parts is found in the
// upper one, because the search takes the first match.
void TfrmProjectSettings::SetDevice(std::string_view name) {
  const int index = name.empty() ? -1 : cbDeviceName->findText(ToQ(UpperCase(name)), Qt::MatchFixedString);
  const int shown = index >= 0 ? index : SeparatorIndex();
  cbDeviceName->setCurrentIndex(shown);
  cbDeviceName->setEditText(cbDeviceName->itemText(shown));  // also over a name typed meanwhile
}

// Gives the empty string for text that is not a listed device; DeviceText gives the text as typed.
std::string TfrmProjectSettings::Device() const {
  const std::string text = DeviceText();
  return IsValidDeviceEntry(text) ? UpperCase(text) : std::string();
}

std::string TfrmProjectSettings::DeviceText() const {
  return FromQ(cbDeviceName->currentText());
}

std::vector<std::string> TfrmProjectSettings::DeviceEntries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < cbDeviceName->count(); ++i) entries.push_back(FromQ(cbDeviceName->itemText(i)));
  return entries;
}

// Only watches: the event goes on to the edit field in any case. Enter followed by leaving the
// field calls OnDeviceExit twice, so the handler must cope with an unchanged name.
bool TfrmProjectSettings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbDeviceName->lineEdit() && OnDeviceExit) {
    const bool enter =
        event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                              static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (enter || event->type() == QEvent::FocusOut) OnDeviceExit();
  }
  return QWidget::eventFilter(watched, event);
}

// Writes all six decimals, so 8 shows as "8.000000".
void TfrmProjectSettings::SetFrequency(double megahertz) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", FrequencyDecimals, megahertz);
  advEdOscillator->setText(text);
}

double TfrmProjectSettings::Frequency() const {
  bool ok = false;
  const double value = advEdOscillator->text().toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0;
}

// Disabling also resets the device and sets the frequency to 0; enabling leaves the values alone,
// so they have to be set afterwards. The memory model buttons are not touched.
void TfrmProjectSettings::EnableControls(bool enabled) {
  cbDeviceName->setEnabled(enabled);
  advEdOscillator->setEnabled(enabled);
  for (QButtonGroup* group : {HTMLrgBuildType, HTMLrgDebugger})
    for (QAbstractButton* button : group->buttons()) button->setEnabled(enabled);
  if (enabled) return;
  SetDevice("");
  SetFrequency(0);
}

void TfrmProjectSettings::showEvent(QShowEvent* event) {
  // Repeated at each show, before the panel appears. The section still exists, so its button group
  // stays usable.
  if (QWidget* memory = Section("Memory model")) memory->hide();
  QWidget::showEvent(event);
}

// Turns a comma into the decimal point unless there is one already: after "4" it gives '.', after
// "4.5" nothing. Other characters come back unchanged.
std::optional<QChar> ClockKeyPress(const QString& text, QChar typed) {
  if (typed != QLatin1Char(',')) return typed;
  if (text.contains(QLatin1Char('.'))) return std::nullopt;
  return QLatin1Char('.');
}

bool TClockKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* edit = qobject_cast<QLineEdit*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (edit == nullptr || key->text().size() != 1 || key->text()[0] != QLatin1Char(',')) return false;
  QString text = edit->text();
  // Typing replaces the selection, so a point inside it does not count: with ".5" selected in
  // "4.5" the comma is still accepted.
  if (edit->hasSelectedText()) text.remove(edit->selectionStart(), edit->selectedText().size());
  if (const std::optional<QChar> replaced = ClockKeyPress(text, key->text()[0])) {
    // This event passes through the same filter again, but its text is no comma, so it reaches the
    // edit field.
    QKeyEvent period(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), QString(*replaced));
    QCoreApplication::sendEvent(edit, &period);
  }
  // Swallows the comma itself, whether it was replaced or dropped.
  return true;
}

TfrmProgress::TfrmProgress(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle("Opening project...");
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  auto* heading = new QLabel("Opening project...", this);
  QFont bold = heading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  heading->setFont(bold);
  auto* text = new QLabel("Please wait...", this);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);
  layout->addWidget(text);
  setMinimumWidth(260);
}

// The flag stays set after closing, until the next showEvent clears it, so the result can still be
// read and the window used again.
void TfrmProgress::Cancel() {
  FCancelled = true;
  close();
}

// Reacts to this one command text and ignores others.
void TfrmProgress::Notify(std::string_view command) {
  if (command == "show import progress bar") show();
}

void TfrmProgress::showEvent(QShowEvent* event) {
  FCancelled = false;
  // The final size is needed before centring, as the position is worked out from rect(). A tool
  // window is placed in screen coordinates, hence mapToGlobal; without an owner the position is
  // left alone.
  adjustSize();
  if (const QWidget* owner = parentWidget()) {
    const QPoint centre = owner->mapToGlobal(owner->rect().center());
    move(centre - rect().center());
  }
  QWidget::showEvent(event);
}

void TfrmProgress::keyPressEvent(QKeyEvent* event) {
  // Escape is handled here and not passed on; other keys keep their usual handling.
  if (event->key() == Qt::Key_Escape) {
    Cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vel::ide
