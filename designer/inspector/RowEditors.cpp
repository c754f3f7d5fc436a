/*
 * Builds the widgets that edit a row's value in place in the property grid. The delegate finds the
 * row under the clicked index, records it in the grid as the edited row and chooses a builder by
 * the row's kind. Each builder fills its widget from the row before connecting the signals that
 * write back, so filling is not mistaken for an edit. User input then goes to the grid through
 * TypeText, ApplyValue or CloseUp. Every handler first checks that its row is still the grid's
 * edited row, so a late signal, such as one sent on losing focus, cannot write to a row that has
 * been left.
 */
#include "designer/inspector/RowEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <limits>

#include "designer/canvas/DiagramTypes.h"
#include "designer/core/ColorPicker.h"
#include "designer/core/DiagramUtils.h"
#include "designer/core/GlobalUtil.h"
#include "designer/inspector/PropertyGrid.h"

namespace vel::designer {

namespace {

// Reports a double-click anywhere on a row's editor.
class TDoubleClickFilter final : public QObject {
 public:
  TDoubleClickFilter(TPropertyGrid& grid, TInspectorRow& row, QObject* parent)
      : QObject(parent), FGrid(grid), FRow(row) {}
  // Passes the event on to the base filter, which does not consume it, so the widget still gets
  // its own double-click, such as selecting a word.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick && FGrid.EditedRow() == &FRow)
      FGrid.DoubleClickEditor(FRow);
    return QObject::eventFilter(watched, event);
  }

 private:
  TPropertyGrid& FGrid;
  TInspectorRow& FRow;
};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// With a name list, "Red=clRed" gives "Red". A line without '=', or a list of another display
// kind, is returned whole, so name and value are then the same.
std::string NameOf(const std::string& line, bool nameList) {
  const std::size_t eq = line.find('=');
  return nameList && eq != std::string::npos ? line.substr(0, eq) : line;
}

// The first '=' divides the line, so "a=b=c" gives the value "b=c", and "a=" gives an empty one.
std::string ValueOf(const std::string& line, bool nameList) {
  const std::size_t eq = line.find('=');
  return nameList && eq != std::string::npos ? line.substr(eq + 1) : line;
}

QLineEdit* TextEditor(TPropertyGrid& grid, TInspectorRow& row, QWidget* parent) {
  auto* edit = new QLineEdit(Q(row.EditorText()), parent);
  // textEdited fires for the user's typing but not for setText, so the correction below does not
  // call this handler again.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [&grid, &row, edit](const QString& text) {
    if (grid.EditedRow() != &row) return;
    grid.TypeText(row, text.toStdString());
    // The row may hold something other than what was typed once the grid has handled it. The field
    // is rewritten just in that case, because setText moves the cursor to the end.
    if (row.EditorText() != text.toStdString()) edit->setText(Q(row.EditorText()));
  });
  // Sent on Enter and on loss of focus, so leaving the field applies the text as well.
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [&grid, &row, edit] {
    if (grid.EditedRow() != &row) return;
    grid.ApplyValue(row, edit->text().toStdString());
  });
  return edit;
}

QWidget* SpinEditor(TPropertyGrid& grid, TInspectorRow& row, QWidget* parent) {
  auto* spin = new QDoubleSpinBox(parent);
  // Decimals come first because the spin box rounds its range and value to them. The range comes
  // before the value, as the default upper bound of 99.99 would cut a larger one.
  spin->setDecimals(row.AllowFloat ? 2 : 0);
  // Without AllowSigned the lower bound is raised to zero: a Min of -50 becomes 0, while a Min of
  // 5 stays 5.
  spin->setRange(row.AllowSigned ? row.Min : std::max(row.Min, 0.0), row.Max);
  // Text that is not a number reads as 0, which the spin box then moves into its range.
  spin->setValue(QString::fromStdString(row.Value()).toDouble());
  QObject::connect(spin, &QDoubleSpinBox::editingFinished, spin, [&grid, &row, spin] {
    if (grid.EditedRow() != &row) return;
    grid.ApplyValue(row, spin->cleanText().toStdString());
  });
  return spin;
}

QWidget* CheckEditor(TPropertyGrid& grid, TInspectorRow& row, QWidget* parent) {
  auto* box = new QCheckBox(Q(row.DisplayText()), parent);
  // The editor lies over the painted cell; filling its background keeps the cell's text from
  // showing through.
  box->setAutoFillBackground(true);
  box->setChecked(row.Checked());
  QObject::connect(box, &QCheckBox::toggled, box, [&grid, &row, box](bool on) {
    if (grid.EditedRow() != &row) return;
    grid.ApplyValue(row, on ? "true" : "false");
    // The caption is read back from the row after the change, so it shows what the row now holds
    // rather than what the box assumed.
    box->setText(Q(row.DisplayText()));
  });
  return box;
}

QWidget* ComboEditor(TPropertyGrid& grid, TInspectorRow& row, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  const bool nameList = row.Display == TComboDisplay::dmNameList;
  // The visible text is the name and the item data is the value; the activated handler below hands
  // over the data.
  for (const std::string& line : row.Items)
    combo->addItem(Q(NameOf(line, nameList)), Q(ValueOf(line, nameList)));
  combo->setEditable(row.Style == TComboStyle::csEditable);
  combo->setCurrentIndex(row.ItemIndex());
  if (combo->isEditable()) {
    // Enter hands the typed text over below; an item the combo added itself would carry no value.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Must follow setCurrentIndex, which puts the current item's name in the line edit and would
    // overwrite this text.
    combo->setEditText(Q(row.EditorText()));
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                     [&grid, &row, combo](const QString& text) {
                       if (grid.EditedRow() != &row) return;
                       grid.TypeText(row, text.toStdString());
                       if (row.EditorText() != text.toStdString()) combo->setEditText(Q(row.EditorText()));
                     });
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [&grid, &row, combo] {
      if (grid.EditedRow() != &row) return;
      grid.ApplyValue(row, combo->currentText().toStdString());
    });
  }
  // activated fires on the user's choice, even of the item already current, and not on
  // setCurrentIndex.
  QObject::connect(combo, &QComboBox::activated, combo, [&grid, &row, combo](int index) {
    if (grid.EditedRow() != &row) return;
    grid.CloseUp(row, combo->itemData(index).toString().toStdString());
  });
  return combo;
}

QWidget* ColorEditor(TPropertyGrid& grid, TInspectorRow& row, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  QLineEdit* edit = TextEditor(grid, row, box);
  auto* picker = new TColorPicker(box);
  const TColor color = TGlobalUtil::ColorFromText(row.Value());
  // -1 is treated as no colour, and the picker then starts at 0.
  picker->SetColor(color == -1 ? 0 : color);
  picker->OnChange = [&grid, &row, picker, edit] {
    if (grid.EditedRow() != &row) return;
    const TTextValue value = TColorConv().ToValue(picker->Color());
    // A colour that converts to an identifier is passed by name, any other as a decimal number:
    // 0x010203 without a name would go as "66051".
    const std::string text = value.Kind == TValueKind::Ident ? value.Text : std::to_string(value.Int);
    grid.CloseUp(row, text);
    edit->setText(Q(row.EditorText()));
  };
  layout->addWidget(edit, 1);
  layout->addWidget(picker);
  // Focus given to the container goes on to the text field, so typing can start at once.
  box->setFocusProxy(edit);
  return box;
}

QWidget* TrackEditor(TPropertyGrid& grid, TInspectorRow& row, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setAutoFillBackground(true);
  // Set before the value, since a slider's default maximum is 99 and would turn a stored 100 into
  // 99. Stored values outside 0 to 100 are clamped.
  slider->setRange(0, 100);
  slider->setValue(QString::fromStdString(row.Value()).toInt());
  // Fires while the handle is being dragged, so the row is updated at each new position and not
  // just on release.
  QObject::connect(slider, &QSlider::valueChanged, slider, [&grid, &row](int value) {
    if (grid.EditedRow() != &row) return;
    grid.ApplyValue(row, std::to_string(value));
  });
  return slider;
}

QWidget* ButtonEditor(TPropertyGrid& grid, TInspectorRow& row, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* edit = new QLineEdit(Q(row.Value()), box);
  edit->setReadOnly(true);
  auto* button = new QPushButton("...", box);
  button->setFixedWidth(24);
  QObject::connect(button, &QPushButton::clicked, button, [&grid, &row] {
    if (grid.EditedRow() != &row) return;
    // The button brings no new value: it hands the grid the row's own value as it stands at the
    // moment of the click.
    grid.CloseUp(row, row.Value());
  });
  layout->addWidget(edit, 1);
  layout->addWidget(button);
  return box;
}

// Bold, italic, underline and strike-out, each a check box whose caption shows the style.
QWidget* FontStyleEditor(TPropertyGrid& grid, TInspectorRow& row, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(2, 0, 0, 0);
  const TFontStyles styles = FontStyleFromText(row.Value());
  std::vector<QCheckBox*> boxes;
  const struct {
    const char* Caption;
    TFontStyle Style;
  } kinds[] = {{"B", TFontStyle::fsBold},
               {"I", TFontStyle::fsItalic},
               {"U", TFontStyle::fsUnderline},
               {"S", TFontStyle::fsStrikeOut}};
  for (const auto& kind : kinds) {
    auto* check = new QCheckBox(kind.Caption, box);
    QFont font = check->font();
    font.setBold(kind.Style == TFontStyle::fsBold);
    font.setItalic(kind.Style == TFontStyle::fsItalic);
    font.setUnderline(kind.Style == TFontStyle::fsUnderline);
    font.setStrikeOut(kind.Style == TFontStyle::fsStrikeOut);
    check->setFont(font);
    check->setChecked(styles.Contains(kind.Style));
    layout->addWidget(check);
    boxes.push_back(check);
  }
  layout->addStretch();
  // Connected after the loop above because each handler copies the vector; connecting while it was
  // being filled would leave the earlier handlers without the later boxes.
  for (QCheckBox* check : boxes)
    QObject::connect(check, &QCheckBox::toggled, box, [&grid, &row, boxes] {
      if (grid.EditedRow() != &row) return;
      TFontStyles chosen;
      // Must list the styles in the same order as kinds, since the index of a box selects its
      // style. Boxes 0 and 2 checked give bold and underline.
      const TFontStyle order[] = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                                  TFontStyle::fsStrikeOut};
      for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked()) chosen.Include(order[i]);
      grid.ApplyValue(row, FontStyleToText(chosen));
    });
  return box;
}

}  // namespace

TRowEditorDelegate::TRowEditorDelegate(TPropertyGrid& grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

// Returns null, meaning no editor, outside column 1 and for missing, disabled or Plain rows.
QWidget* TRowEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
  if (index.column() != 1) return nullptr;
  TInspectorRow* row = FGrid.RowOf(FGrid.itemFromIndex(index));
  if (row == nullptr || !row->Enabled()) return nullptr;
  FGrid.SetEditedRow(row);
  QWidget* editor = nullptr;
  // A row kind added later needs a case that either sets editor or returns, because the code after
  // the switch uses the pointer.
  switch (row->Kind()) {
    case TRowKind::Plain:
      return nullptr;
    case TRowKind::Text:
      editor = TextEditor(FGrid, *row, parent);
      break;
    case TRowKind::Spin:
      editor = SpinEditor(FGrid, *row, parent);
      break;
    case TRowKind::CheckBox:
      editor = CheckEditor(FGrid, *row, parent);
      break;
    case TRowKind::Combo:
      editor = ComboEditor(FGrid, *row, parent);
      break;
    case TRowKind::Color:
      editor = ColorEditor(FGrid, *row, parent);
      break;
    case TRowKind::TrackBar:
      editor = TrackEditor(FGrid, *row, parent);
      break;
    case TRowKind::Button:
      editor = ButtonEditor(FGrid, *row, parent);
      break;
    case TRowKind::FontStyle:
      editor = FontStyleEditor(FGrid, *row, parent);
      break;
  }
  // Inner widgets such as line edits and buttons receive the mouse events themselves, so each gets
  // its own filter besides the editor's. The filters are children of the editor and are deleted
  // with it.
  for (QWidget* w : editor->findChildren<QWidget*>())
    w->installEventFilter(new TDoubleClickFilter(FGrid, *row, editor));
  editor->installEventFilter(new TDoubleClickFilter(FGrid, *row, editor));
  return editor;
}

}  // namespace vel::designer
