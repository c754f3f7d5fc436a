#include "ide/projects/ProjectSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

// A decimal number with at most six decimals, above 0.00001 and below 1000.
class TFrequencyValidator final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int&) const override {
    static const QRegularExpression form("^[0-9]*(\\.[0-9]{0,6})?$");
    if (!form.match(input).hasMatch()) return Invalid;
    bool ok = false;
    const double value = input.toDouble(&ok);
    if (!ok) return Intermediate;
    if (value >= 1000) return Invalid;
    return value > 0.00001 ? Acceptable : Intermediate;
  }
};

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
  deviceLayout->addWidget(new QLabel("Name:", device), 0, 0);
  deviceLayout->addWidget(cbDeviceName, 0, 1);
  deviceLayout->setColumnStretch(1, 1);
  AddSection("Device", QStyle::SP_ComputerIcon, device);

  auto* clock = new QWidget(this);
  auto* clockLayout = new QGridLayout(clock);
  advEdOscillator = new QLineEdit(clock);
  advEdOscillator->setValidator(new TFrequencyValidator(advEdOscillator));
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

  SetDevices({});
  EnableControls(false);
}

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
  this->layout()->addWidget(section);
  FSections.push_back(section);
  return section;
}

QWidget* TfrmProjectSettings::Section(std::string_view caption) const {
  for (QWidget* section : FSections)
    if (FromQ(section->objectName()) == caption) return section;
  return nullptr;
}

void TfrmProjectSettings::SetSectionMinimised(std::string_view caption, bool minimised) {
  if (QWidget* section = Section(caption))
    if (auto* button = section->findChild<QToolButton*>("minimise")) button->setChecked(minimised);
}

void TfrmProjectSettings::SetDevices(const std::vector<std::string>& names) {
  const std::string selected = Device();
  cbDeviceName->clear();
  cbDeviceName->addItem(ToQ(NoDevice));
  for (const std::string& name : names) cbDeviceName->addItem(ToQ(UpperCase(name)));
  SetDevice(selected);
}

void TfrmProjectSettings::SetDevice(std::string_view name) {
  const int index = name.empty() ? -1 : cbDeviceName->findText(ToQ(UpperCase(name)), Qt::MatchFixedString);
  cbDeviceName->setCurrentIndex(index > 0 ? index : 0);
}

std::string TfrmProjectSettings::Device() const {
  return cbDeviceName->currentIndex() > 0 ? FromQ(cbDeviceName->currentText()) : std::string();
}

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

void TfrmProjectSettings::EnableControls(bool enabled) {
  cbDeviceName->setEnabled(enabled);
  advEdOscillator->setEnabled(enabled);
  for (QButtonGroup* group : {HTMLrgBuildType, HTMLrgDebugger})
    for (QAbstractButton* button : group->buttons()) button->setEnabled(enabled);
  if (enabled) return;
  cbDeviceName->setCurrentIndex(0);
  SetFrequency(0);
}

void TfrmProjectSettings::showEvent(QShowEvent* event) {
  if (QWidget* memory = Section("Memory model")) memory->hide();
  QWidget::showEvent(event);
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

void TfrmProgress::Cancel() {
  FCancelled = true;
  close();
}

void TfrmProgress::Notify(std::string_view command) {
  if (command == "show import progress bar") show();
}

void TfrmProgress::showEvent(QShowEvent* event) {
  FCancelled = false;
  adjustSize();
  if (const QWidget* owner = parentWidget()) {
    const QPoint centre = owner->mapToGlobal(owner->rect().center());
    move(centre - rect().center());
  }
  QWidget::showEvent(event);
}

void TfrmProgress::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vel::ide
