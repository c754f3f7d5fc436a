// The options window's pages of editor settings, output options and IDE style.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ide/projects/Options.h"

namespace vel::ide {

namespace {

// The box is created without a parent; adding it to a layout that already sits on a widget hands
// it to that widget, which then deletes it.
QCheckBox* AddCheck(QLayout* layout, const char* caption, bool checked) {
  auto* box = new QCheckBox(caption);
  box->setChecked(checked);
  layout->addWidget(box);
  return box;
}

// A group box of radio buttons, ids from 0.
QButtonGroup* AddChoices(QLayout* layout, const char* caption, std::initializer_list<const char*> items,
                         int checked, QObject* owner) {
  // Radio buttons live in the box and go with it, while the button group is a plain QObject that
  // no layout adopts, so it needs the owner to free it.
  auto* box = new QGroupBox(caption);
  auto* column = new QVBoxLayout(box);
  auto* group = new QButtonGroup(owner);
  int id = 0;
  for (const char* item : items) {
    auto* button = new QRadioButton(item, box);
    column->addWidget(button);
    group->addButton(button, id);
    // Ids follow the order of the list, so reordering items changes what a given number means. A
    // checked value outside the list, such as 2 for two items, leaves no button selected.
    button->setChecked(id == checked);
    ++id;
  }
  layout->addWidget(box);
  return group;
}

// Hands back the new group's layout through inner, replacing what was there, so later AddCheck
// calls with inner land in the group added last.
QGroupBox* AddGroup(QLayout* layout, const char* caption, QLayout*& inner) {
  auto* box = new QGroupBox(caption);
  inner = new QVBoxLayout(box);
  layout->addWidget(box);
  return box;
}

QWidget* Page(const char* header, QVBoxLayout*& left, QVBoxLayout*& right) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // The header is placed inside rich text unescaped, so it must not hold characters that read as
  // markup.
  auto* title = new QLabel(QString("<b>%1</b>").arg(header));
  layout->addWidget(title);
  auto* columns = new QHBoxLayout;
  left = new QVBoxLayout;
  right = new QVBoxLayout;
  // Equal stretch factors share the spare width evenly between the columns, and the stretch on the
  // row below gives them the spare height, keeping the title at the top.
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  layout->addLayout(columns, 1);
  return page;
}

}  // namespace

// Builds the widgets and stores them in members for later use. The page is returned without a
// parent, so the caller has to place it; a second call would point the members at new widgets.
QWidget* TfrmOptions::CreateSettingsPage() {
  QVBoxLayout *left = nullptr, *right = nullptr;
  QWidget* page = Page("Editor Settings", left, right);
  AdvOfficeRadioGroup1 = AddChoices(left, "Comment &style", {"{..}", "// (single line)"}, 0, this);
  btnEditorOptions = new QPushButton("Open options dialog");
  connect(btnEditorOptions, &QPushButton::clicked, this, &TfrmOptions::OpenEditorOptions);
  auto* optionsRow = new QHBoxLayout;
  optionsRow->addWidget(btnEditorOptions);
  optionsRow->addStretch();
  left->addLayout(optionsRow);
  QLayout* inner = nullptr;
  AddGroup(left, "Code Folding", inner);
  JvXPCheckbox2 = AddCheck(inner, "Enable code folding", true);
  JvXPCheckbox3 = AddCheck(inner, "Show Indent Guides", false);
  // Turning folding off also clears the indent guides, and turning it on again only enables that
  // box, so the earlier tick is not restored. The starting states already agree, as toggled does
  // not fire for values set before the connection.
  connect(JvXPCheckbox2, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) JvXPCheckbox3->setChecked(false);
    JvXPCheckbox3->setEnabled(on);
  });
  AddGroup(left, "Code Completition", inner);
  chkbWildcardCharAllowed = AddCheck(inner, " Allow &wildcard character \"*\"  ", true);
  chkbWildcardCharAllowed->setToolTip("Allows use * as wildcard in CTRL+SPACE search string");
  chbEnableCodeComepletition = AddCheck(inner, "Enable Code Completition", true);
  AddGroup(left, "&Auto Save", inner);
  CheckBox11 = AddCheck(inner, "&Enable Auto Save", true);
  auto* interval = new QHBoxLayout;
  auto* intervalLabel = new QLabel("&Timeout Interval:");
  interval->addWidget(intervalLabel);
  JvSpinEdit1 = new QSpinBox;
  // The buddy link lets the label's mnemonic, Alt+T, move the focus to the spin box.
  intervalLabel->setBuddy(JvSpinEdit1);
  // TOptionsSettingsFile::Read clamps the stored interval to the same 1 to 60, so change both
  // places together.
  JvSpinEdit1->setRange(1, 60);
  JvSpinEdit1->setValue(3);
  interval->addWidget(JvSpinEdit1);
  interval->addWidget(new QLabel("minutes"));
  // QLayout has no addLayout, hence the cast; it holds because AddGroup always creates a
  // QVBoxLayout.
  static_cast<QVBoxLayout*>(inner)->addLayout(interval);
  connect(CheckBox11, &QCheckBox::toggled, JvSpinEdit1, &QSpinBox::setEnabled);
  // The stretch has to come last in the column: it takes up the free height and keeps the groups
  // together at the top.
  left->addStretch();

  AddGroup(right, "Editors", inner);
  CheckBox3 = AddCheck(inner, "Restore &All Opened Files", false);
  CheckBox4 = AddCheck(inner, "Save &Breakpoints", true);
  CheckBox16 = AddCheck(inner, "Save Book&marks", true);
  AddGroup(right, "&Highlighter", inner);
  CheckBox12 = AddCheck(inner, "Highlight &begin..end pairs", true);
  CheckBox14 = AddCheck(inner, "Highlight b&rackets", true);
  AddGroup(right, "Spelling", inner);
  JvXPCheckbox4 = AddCheck(inner, "Check Spelling", true);
  JvXPCheckbox5 = AddCheck(inner, "Case Sensitive", false);
  // Unlike the indent guides, this box keeps its tick while disabled, so switching spelling off
  // and on brings the earlier choice back.
  connect(JvXPCheckbox4, &QCheckBox::toggled, JvXPCheckbox5, &QCheckBox::setEnabled);
  // Id 1 preselects reloading without a prompt. In the project group below, which has no reload
  // item, the same id 1 means ignoring the change, so the two numbers are not interchangeable.
  RadioGroup1 = AddChoices(
      right, "If Opened Source File Is Externally Modified",
      {"&Prompt for action", "&Reload file, but do not prompt", "&Ignore externally made changes"}, 1, this);
  RadioGroupProject = AddChoices(right, "If Opened Project File Is Externally Modified",
                                 {"&Prompt for action", "&Ignore externally made changes"}, 1, this);
  right->addStretch();
  return page;
}

QWidget* TfrmOptions::CreateOutputPage() {
  QVBoxLayout *left = nullptr, *right = nullptr;
  QWidget* page = Page("Output Settings", left, right);
  AdvOfficeCheckBox2 = AddCheck(left, "Generate ASM file", true);
  AdvOfficeCheckBox3 = AddCheck(left, "Include HEX opcodes", true);
  AdvOfficeCheckBox4 = AddCheck(left, "Include ROM constants", true);
  AdvOfficeCheckBox5 = AddCheck(left, "Include ROM Addresses", true);
  AdvOfficeCheckBox6 = AddCheck(left, "Include debug info", true);
  AdvOfficeCheckBox7 = AddCheck(left, "Generate list file", true);
  AdvOfficeCheckBox8 = AddCheck(left, "Include source lines in output files", false);
  AdvOfficeCheckBox9 = AddCheck(left, "Generate COFF file", false);
  AdvOfficeCheckBox10 = AddCheck(left, "Long HEX format", false);
  AdvOfficeCheckBox11 = AddCheck(left, "Enable SSA optimization", false);
  advCBBinaryImage = AddCheck(left, "Generate BIN image file", false);
  // The three boxes follow the ASM box in both directions but stay enabled. If the user clears the
  // HEX opcodes alone, then switches ASM off and on, all three end up ticked and that choice is
  // lost.
  connect(AdvOfficeCheckBox2, &QCheckBox::toggled, this, [this](bool on) {
    for (QCheckBox* box : {AdvOfficeCheckBox3, AdvOfficeCheckBox4, AdvOfficeCheckBox5}) box->setChecked(on);
  });
  auto* level = new QHBoxLayout;
  level->addWidget(new QLabel("Optimization level:"));
  ComboBox3 = new QComboBox;
  ComboBox3->addItems({"Zero", "One", "Two", "Three", "Four", "Five"});
  // The list starts at "Zero", so the index equals the level, and 4 selects "Four". An item
  // inserted in front would break that match.
  ComboBox3->setCurrentIndex(4);
  level->addWidget(ComboBox3);
  left->addLayout(level);
  left->addStretch();

  QLayout* inner = nullptr;
  AddGroup(right, "Compiler", inner);
  AdvOfficeCheckBox12 = AddCheck(inner, "Case sensitive", true);
  // Shown ticked but greyed out, so the user can see the setting and not change it.
  AdvOfficeCheckBox12->setEnabled(false);
  AdvOfficeCheckBox13 = AddCheck(inner, "Dynamic link for string literals", true);
  AdvOfficeCheckBox14 = AddCheck(inner, "Build all files as library", true);
  AdvOfficeCheckBox17 = AddCheck(inner, "Always build all files in project", false);
  cbAPB = AddCheck(inner, "ANSI Pack BitFields", false);
  right->addStretch();
  return page;
}

QWidget* TfrmOptions::CreateStylePage() {
  QVBoxLayout *left = nullptr, *right = nullptr;
  QWidget* page = Page("IDE Settings", left, right);
  QLayout* inner = nullptr;
  AddGroup(left, "IDE Style", inner);
  ColumnComboBox1 = new QComboBox;
  inner->addWidget(ColumnComboBox1);
  // Build messages start on id 1, the layout setup, whereas the debug layout below starts on id 0,
  // its own "Debug Layout".
  rgBuildMessages = AddChoices(left, "Build Messages", {"Always show on build", "Use layout setup"}, 1, this);
  rgDebugLayout = AddChoices(left, "Debug Layout", {"Use \"Debug Layout\"", "Use current layout"}, 0, this);
  left->addStretch();
  AddGroup(right, "Automatic Updates", inner);
  cb_auto_updates = AddCheck(inner, "Enable automatic updates", true);
  AddGroup(right, "Start Page", inner);
  chbStartPage = AddCheck(inner, "Show Page On Startup", true);
  AddGroup(right, "Last project", inner);
  chbLastProject = AddCheck(inner, "Load Last Project On Startup", true);
  AddGroup(right, "Programmer", inner);
  cbCloseWhenFinished = AddCheck(inner, "Close when finished", false);
  right->addStretch();
  return page;
}

}  // namespace vel::ide
