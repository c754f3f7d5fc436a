/*
 * Builds a page on which an LCD character is drawn dot by dot, turned into source code, and saved
 * to or loaded from a file. FCharacter holds the drawing, and whatever changes its cells ends in
 * UpdateCharPreview, which carries them to the clickable grid and the small preview. ShowCharRows
 * sets the mode and finishes with that same refresh, so the file and settings loaders call it
 * last. The controls must exist before any of this runs, hence CreateControls comes first in the
 * constructor. The code memos change only when GenerateCode runs, not with each click.
 */
#include "ide/tools/LcdCustomCharForm.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/tools/ToolPageKeys.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Colours as the settings keep them ($BBGGRR).
constexpr int32_t DotOnColour = 0x000000, DotOffColour = 0x76EAFE;
// DotOffBrush is DotOffColour with its bytes taken apart: 0x76EAFE gives blue 0x76 = 118, green
// 0xEA = 234 and red 0xFE = 254. Change both together, or the settings will hold another colour
// than the screen shows.
const QColor DotOffBrush(254, 234, 118), DotOffPen(97, 138, 55);
constexpr const char* LcdFilter = "(*.lcd) LCD custom character|*.lcd";
constexpr int GridHeight5x7 = 249, GridHeight5x10 = 337;

// The settings key of the brush of dot s<number>.
std::string DotBrushKey(int number) {
  // Numbers count from 1, row by row: the first dot of the third row is 2 * 5 + 0 + 1 = 11, which
  // gives "s11_Brush_Color".
  std::string key(1, 's');
  key += std::to_string(number);
  key += "_Brush_Color";
  return key;
}

}  // namespace

// A dot of the grid (clicked) or of the preview (only shown).
class TLcdDot final : public QWidget {
 public:
  TLcdDot(QWidget* parent, bool preview, QSize size) : QWidget(parent), FPreview(preview) {
    setFixedSize(size);
  }
  void SetOn(bool on) {
    FOn = on;
    update();
  }
  // Stays empty on preview dots, so mousePressEvent ignores clicks on them.
  std::function<void()> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setBrush(FOn ? QColor(Qt::black) : DotOffBrush);
    // An unlit preview dot is outlined in its own fill colour, so no border shows at its small
    // size; an unlit grid dot gets a darker border.
    p.setPen(FOn ? QColor(Qt::black) : (FPreview ? DotOffBrush : DotOffPen));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle it is given, so
    // a 40 x 24 dot draws a 39 x 23 rectangle to keep its border inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && OnMouseDown) OnMouseDown();
  }

 private:
  bool FPreview;
  bool FOn = false;
};

TfrmLcdCustomChar::TfrmLcdCustomChar(QWidget* parent) : QWidget(parent) {
  setObjectName("frmLcdCustomChar");
  setAutoFillBackground(true);
  CreateControls();
  HidePageOnEscape(*this);
  // Brings the dots, the mode buttons and the radio buttons into step for the first time; until
  // here no mode is checked and all eleven rows count as visible.
  ShowCharRows(true);
}

// The dots, their controls, and the code beside them.
void TfrmLcdCustomChar::CreateControls() {
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(CreateGrid(), 0, Qt::AlignTop);
  layout->addWidget(CreateSide(), 0, Qt::AlignTop);
  CodePages = new QTabWidget(this);
  CodePages->setObjectName("PageControl1");
  // The index is also the TLcdLanguage value that GenerateCode casts back, so the memo names, the
  // captions and the enum must keep the same order.
  for (std::size_t i = 0; i < FMemos.size(); ++i) {
    auto* memo = new QPlainTextEdit(CodePages);
    memo->setObjectName(std::array{"Memo_C", "Memo_pascal", "Memo_Basic"}[i]);
    memo->setAccessibleName(QString(LcdLanguageCaptions[i]) + " code");
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    CodePages->addTab(memo, LcdLanguageCaptions[i]);
    FMemos[i] = memo;
  }
  layout->addWidget(CodePages, 1);
}

QWidget* TfrmLcdCustomChar::CreateGrid() {
  pozadi = new QFrame(this);
  pozadi->setObjectName("pozadi");
  // Each of the five columns takes 40 for the dot and 4 for spacing, and the two margins of 6 add
  // 12, which makes 232.
  pozadi->setFixedWidth(5 * 44 + 12);
  auto* grid = new QGridLayout(pozadi);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setSpacing(4);
  for (int r = 0; r < TLcdCharacter::AllRows; ++r)
    for (int c = 0; c < TLcdCharacter::Columns; ++c) {
      // Cells are flattened row by row, the same index that UpdateCharPreview uses; object names
      // are one higher, so row 1, column 2 (from 0) is index 7 and dot "s8".
      const auto n = static_cast<std::size_t>(r * TLcdCharacter::Columns + c);
      auto* dot = new TLcdDot(pozadi, false, QSize(40, 24));
      dot->setObjectName("s" + QString::number(n + 1));
      dot->setAccessibleName(QString("Row %1 dot %2").arg(r + 1).arg(c + 1));
      dot->OnMouseDown = [this, r, c] { CellMouseDown(r, c); };
      grid->addWidget(dot, r, c);
      FCells[n] = dot;
    }
  // The empty row below the dots takes up the spare height. Eight rows need 8 * 24 + 7 * 4 + 12 =
  // 232 of the 249 set by ShowCharRows, and without the stretch the rest would spread the dots
  // apart.
  grid->setRowStretch(TLcdCharacter::AllRows, 1);
  return pozadi;
}

QWidget* TfrmLcdCustomChar::CreateSide() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  auto* preview = new QFrame(side);
  preview->setObjectName("PreviewPanel");
  auto* dots = new QGridLayout(preview);
  dots->setSpacing(1);
  // Lets the preview frame shrink and grow by itself when ShowCharRows hides or shows its lower
  // rows.
  dots->setSizeConstraint(QLayout::SetFixedSize);
  for (int r = 0; r < TLcdCharacter::AllRows; ++r)
    for (int c = 0; c < TLcdCharacter::Columns; ++c) {
      const auto n = static_cast<std::size_t>(r * TLcdCharacter::Columns + c);
      auto* dot = new TLcdDot(preview, true, QSize(6, 6));
      dot->setObjectName("ss" + QString::number(n + 1));
      dots->addWidget(dot, r, c);
      FPreview[n] = dot;
    }
  auto* tools = new QHBoxLayout;
  tools->addWidget(preview);
  But5x7 = new QToolButton(side);
  But5x7->setObjectName("But5x7");
  But5x7->setText("5 x 7");
  But5x10 = new QToolButton(side);
  But5x10->setObjectName("But5x10");
  But5x10->setText("5 x 10");
  for (QToolButton* button : {But5x7, But5x10}) {
    button->setCheckable(true);
    tools->addWidget(button);
  }
  // A click on the button that is already checked would uncheck it; ShowCharRows sets both check
  // marks again, so one of the two stays down.
  connect(But5x7, &QToolButton::clicked, this, [this] { ShowCharRows(true); });
  connect(But5x10, &QToolButton::clicked, this, [this] { ShowCharRows(false); });
  column->addLayout(tools);

  auto* size = new QGroupBox("Font size", side);
  auto* sizeLayout = new QVBoxLayout(size);
  vyber = new QButtonGroup(size);
  vyber->setObjectName("vyber");
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton(i == 0 ? "5x7 + cursor line" : "5x10 + cursor line", size);
    vyber->addButton(item, i);
    sizeLayout->addWidget(item);
  }
  // The signal idClicked comes from the user's clicks only, so the setChecked call in ShowCharRows
  // does not lead back here.
  connect(vyber, &QButtonGroup::idClicked, this, [this](int id) { ShowCharRows(id == 0); });
  auto* choices = new QHBoxLayout;
  choices->addWidget(size);

  auto* address = new QGroupBox("CGRAM address", side);
  auto* addressLayout = new QGridLayout(address);
  chr = new QSpinBox(address);
  chr->setObjectName("chr");
  chrdr = new QSpinBox(address);
  chrdr->setObjectName("chrdr");
  int row = 0;
  for (auto [caption, spin] : {std::pair{"Char:", chr}, std::pair{"Char data row:", chrdr}}) {
    spin->setRange(0, 7);
    addressLayout->addWidget(new QLabel(caption, address), row, 0);
    // The caption has already used this row; the increment comes with the spin box, so both share
    // a line and the next pair starts below.
    addressLayout->addWidget(spin, row++, 1);
  }
  // Both spin boxes write straight into FCharacter, also when a loader sets them by setValue. The
  // dots do not depend on these values, so no refresh follows.
  connect(chr, &QSpinBox::valueChanged, this, [this](int v) { FCharacter.Char = v; });
  connect(chrdr, &QSpinBox::valueChanged, this, [this](int v) { FCharacter.DataRow = v; });
  choices->addWidget(address);
  column->addLayout(choices);

  auto* buttons = new QGridLayout;
  int placed = 0;
  const auto place = [&](QPushButton* button) {
    // Fills two columns from left to right: button 0 goes to row 0, column 0, button 1 to row 0,
    // column 1, and button 6, the last, to row 3, column 0. The order of the calls below is
    // therefore the order on screen.
    buttons->addWidget(button, placed / 2, placed % 2);
    ++placed;
  };
  const auto addButton = [&](const char* name, const char* caption, void (TfrmLcdCustomChar::*handler)()) {
    auto* button = new QPushButton(caption, side);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, handler);
    place(button);
  };
  addButton("Buloz", "Save...", &TfrmLcdCustomChar::SaveLcdFile);
  addButton("Bnacti", "Load...", &TfrmLcdCustomChar::LoadLcdFile);
  auto* vypln = new QPushButton("Fill all", side);
  vypln->setObjectName("vypln");
  connect(vypln, &QPushButton::clicked, this, [this] { SetAll(1); });
  auto* vymaz = new QPushButton("Clear all", side);
  vymaz->setObjectName("vymaz");
  connect(vymaz, &QPushButton::clicked, this, [this] { SetAll(0); });
  auto* invertuj = new QPushButton("Invert", side);
  invertuj->setObjectName("Invertuj");
  connect(invertuj, &QPushButton::clicked, this, [this] { SetAll(-1); });
  for (QPushButton* button : {vypln, vymaz, invertuj}) place(button);
  addButton("Button1", "Generate Code", &TfrmLcdCustomChar::GenerateCode);
  addButton("AdvGlowButton2", "Copy Code To Clipboard", &TfrmLcdCustomChar::CopyCode);
  column->addLayout(buttons);
  column->addStretch(1);
  return side;
}

void TfrmLcdCustomChar::CellMouseDown(int row, int column) {
  bool& cell = FCharacter.Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  cell = !cell;
  UpdateCharPreview();
}

void TfrmLcdCustomChar::SetAll(int how) {
  // A negative value flips each dot, 1 lights it and 0 clears it. The loop covers all eleven rows,
  // also those hidden in the 5 x 7 mode, so they show the result once the mode changes.
  for (auto& row : FCharacter.Cells)
    for (bool& cell : row) cell = how < 0 ? !cell : how == 1;
  UpdateCharPreview();
}

void TfrmLcdCustomChar::ShowCharRows(bool fiveBySeven) {
  FCharacter.FiveBySeven = fiveBySeven;
  // The first eight rows, seven plus the cursor line, are visible in both modes. Index 8 * 5 = 40
  // is the first dot of the ninth row, so dots 40 to 54 are switched. Only their visibility
  // changes; their cells keep their state for a return to 5 x 10.
  for (std::size_t n = 8 * TLcdCharacter::Columns; n < FCells.size(); ++n) {
    FCells[n]->setVisible(!fiveBySeven);
    FPreview[n]->setVisible(!fiveBySeven);
  }
  pozadi->setFixedHeight(fiveBySeven ? GridHeight5x7 : GridHeight5x10);
  // The two tool buttons are in no exclusive group, so each must be set here. Setting them by code
  // emits no clicked signal, and this method is not entered again.
  But5x7->setChecked(fiveBySeven);
  But5x10->setChecked(!fiveBySeven);
  vyber->button(fiveBySeven ? 0 : 1)->setChecked(true);
  UpdateCharPreview();
}

void TfrmLcdCustomChar::UpdateCharPreview() {
  for (int r = 0; r < TLcdCharacter::AllRows; ++r)
    for (int c = 0; c < TLcdCharacter::Columns; ++c) {
      const auto n = static_cast<std::size_t>(r * TLcdCharacter::Columns + c);
      const bool on = FCharacter.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      FCells[n]->SetOn(on);
      FPreview[n]->SetOn(on);
    }
}

void TfrmLcdCustomChar::GenerateCode() {
  for (std::size_t i = 0; i < FMemos.size(); ++i) {
    std::string text;
    for (const std::string& line : LcdCharacterCode(FCharacter, static_cast<TLcdLanguage>(i))) {
      // The separator goes in front of each further line, so the text does not end in a line
      // break.
      if (!text.empty()) text += '\n';
      text += line;
    }
    FMemos[i]->setPlainText(ToQ(text));
  }
}

void TfrmLcdCustomChar::CopyCode() {
  // With no current page the index is -1, which is raised to 0, the first memo.
  auto* memo = FMemos[static_cast<std::size_t>(std::max(CodePages->currentIndex(), 0))];
  memo->setFocus();
  // The copy takes only what is selected, so the whole text is selected first.
  memo->selectAll();
  memo->copy();
}

void TfrmLcdCustomChar::SaveLcdFile() {
  TFileDialogSetup setup;
  setup.Filter = LcdFilter;
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptSaveFile(setup);
  // A cancelled dialog ends here without a message.
  if (!chosen || chosen->FileNames.empty()) return;
  const std::string file = LcdFileName(chosen->FileNames.front());
  if (!WriteDocumentBytes(file, LcdFileBytes(FCharacter)))
    Dialogs().ShowError("File not saved.", "Could not write " + file, "");
}

void TfrmLcdCustomChar::LoadLcdFile() {
  TFileDialogSetup setup;
  setup.Filter = LcdFilter;
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
  if (!chosen || chosen->FileNames.empty()) return;
  const std::string& file = chosen->FileNames.front();
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) {
    Dialogs().ShowError("File not loaded.", "Could not read " + file, "");
    return;
  }
  // The result goes into a separate value, so a file that is refused leaves the current drawing as
  // it was.
  const std::optional<TLcdCharacter> read = ReadLcdFileBytes(bytes, FCharacter);
  if (!read) {
    Dialogs().ShowError("File not loaded.", ExtractFileName(file) + " is no LCD custom character file.",
                        "A custom character file holds 58 bytes; this one holds " +
                            std::to_string(bytes.size()) + ".");
    return;
  }
  FCharacter = *read;
  // The character is assigned before the spin boxes, whose signals write into FCharacter; the
  // other way round the assignment would overwrite what they wrote. ShowCharRows then redraws the
  // dots.
  chr->setValue(FCharacter.Char);
  chrdr->setValue(FCharacter.DataRow);
  ShowCharRows(FCharacter.FiveBySeven);
}

void TfrmLcdCustomChar::LoadSettings(const TIniFile& settings) {
  const std::string_view s = SettingsSection;
  for (int r = 0; r < TLcdCharacter::AllRows; ++r)
    for (int c = 0; c < TLcdCharacter::Columns; ++c) {
      const std::string key = DotBrushKey(r * TLcdCharacter::Columns + c + 1);
      // Only the exact "on" colour lights a dot; any other stored colour counts as off, as does
      // the default passed for a key without a value.
      FCharacter.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
          settings.ReadInteger(s, key, DotOffColour) == DotOnColour;
    }
  // The clamp keeps a hand-edited value within the range of the spin box: 12 becomes 7 and -3
  // becomes 0.
  chr->setValue(std::clamp(settings.ReadInteger(s, "chr_Value", chr->value()), 0, 7));
  chrdr->setValue(std::clamp(settings.ReadInteger(s, "chrdr_Value", chrdr->value()), 0, 7));
  const int page = settings.ReadInteger(s, "PageControl1_ActivePage", CodePages->currentIndex());
  // A page number outside the tabs is ignored and the current page stays.
  if (page >= 0 && page < CodePages->count()) CodePages->setCurrentIndex(page);
  // Any value but 1 selects 5 x 7. The call comes after the cells are read, because it also
  // redraws them.
  ShowCharRows(settings.ReadInteger(s, "vyber_ItemIndex", 0) != 1);
}

void TfrmLcdCustomChar::SaveSettings(TIniFile& settings) const {
  const std::string_view s = SettingsSection;
  for (int r = 0; r < TLcdCharacter::AllRows; ++r)
    for (int c = 0; c < TLcdCharacter::Columns; ++c)
      settings.WriteInteger(s, DotBrushKey(r * TLcdCharacter::Columns + c + 1),
                            FCharacter.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]
                                ? DotOnColour
                                : DotOffColour);
  // These are the button ids in the "Font size" group, which LoadSettings reads back the same way.
  settings.WriteInteger(s, "vyber_ItemIndex", FCharacter.FiveBySeven ? 0 : 1);
  settings.WriteInteger(s, "chr_Value", chr->value());
  settings.WriteInteger(s, "chrdr_Value", chrdr->value());
  settings.WriteInteger(s, "PageControl1_ActivePage", CodePages->currentIndex());
}

}  // namespace vel::ide
