/*
 * Keeps a tree of rows in step with the tree widget's items and, for rows that have a property
 * path, with one associated object. User edits enter through TypeText, ApplyValue or CloseUp,
 * reach the row, and from there go through WritePath into the object; Reload brings the value back
 * through ReadPath as text. Parent rows own their children, while the grid keeps a flat list of
 * live rows that each row joins on construction and leaves on destruction. Searches and the
 * mapping from items to rows rely on that list, so destruction order matters.
 */
#include "designer/inspector/PropertyGrid.h"

#include <QHeaderView>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "designer/canvas/DiagramTypes.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextWriter.h"
#include "designer/core/ColorPicker.h"
#include "designer/core/GlobalUtil.h"
#include "designer/inspector/RowEditors.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

std::string NameListName(const std::string& line) {
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? line : line.substr(0, eq);
}

// Splits at the first '=', so "a=b=c" gives "b=c". A line without '=' serves as both its own name
// and value.
std::string NameListValue(const std::string& line) {
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? line : line.substr(eq + 1);
}

std::string FormatNumber(double value, bool asFloat) {
  if (!asFloat) return std::to_string(static_cast<int64_t>(std::llround(value)));
  // The four fixed decimals guarantee a point, so stripping zeros cannot eat into the whole part:
  // 100.0000 becomes "100." and then "100", while 2.5000 becomes "2.5".
  QString text = QString::number(value, 'f', 4);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  return text.toStdString();
}

std::optional<double> ParseNumber(const std::string& text) {
  bool ok = false;
  const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

// The text of a value the component text holds.
std::string TextOfValue(const TTextValue& value) {
  switch (value.Kind) {
    case TValueKind::String:
    case TValueKind::Ident:
      return value.Text;
    case TValueKind::Integer:
      return std::to_string(value.Int);
    case TValueKind::Real:
      return FormatNumber(value.Real, true);
    default:
      return WriteComponentValue(value);
  }
}

// The value a property of that type takes from the text; throws TPropertyError.
TTextValue ValueOfText(const TPropInfo& info, const std::string& text) {
  switch (info.ValueType) {
    case TValueType::vtInteger: {
      int64_t n = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
      // Parsing may stop early without an error, as "12px" does after 12, so the end is compared
      // too and the whole text must be a number.
      if (error != std::errc() || end != text.data() + text.size())
        throw TPropertyError("Integer value expected");
      return TTextValue::Integer(n);
    }
    case TValueType::vtReal: {
      const std::optional<double> n = ParseNumber(text);
      if (!n) throw TPropertyError("Number expected");
      return TTextValue::Float(*n);
    }
    case TValueType::vtBoolean:
      // No text is refused here: whatever is not "true", ignoring case, counts as False.
      return TTextValue::Ident(SameText(text, "true") ? "True" : "False");
    case TValueType::vtEnum:
      return TTextValue::Ident(text);
    case TValueType::vtColor: {
      const TColor color = TGlobalUtil::ColorFromText(text);
      // -1 marks a text that gives no colour, so it can never be stored as one.
      if (color == -1) throw TPropertyError("Colour expected");
      return TColorConv().ToValue(color);
    }
    default:
      return TTextValue::String(text);
  }
}

}  // namespace

TInspectorRow::TInspectorRow(TPropertyGrid& grid, TInspectorRow* parent, std::string caption, TRowKind kind)
    : FGrid(grid), FParent(parent), FCaption(std::move(caption)), FKind(kind) {
  // The root row borrows the widget's invisible root item; other rows create their own item
  // beneath the parent's.
  FItem = parent == nullptr ? grid.invisibleRootItem() : new QTreeWidgetItem(parent->FItem);
  if (parent != nullptr) {
    FItem->setText(0, QString::fromStdString(FCaption));
    FItem->setFlags(FItem->flags() | Qt::ItemIsEditable);
  }
  grid.Register(this);
}

TInspectorRow::~TInspectorRow() {
  // Children go first because deleting a QTreeWidgetItem also deletes the items below it; child
  // rows destroyed later would free theirs a second time.
  FChildren.clear();
  // Leaving the list before the item is deleted means that a selection change set off by the
  // deletion can no longer find this row through RowOf.
  FGrid.Unregister(this);
  if (FParent != nullptr) delete FItem;
}

void TInspectorRow::SetCaption(std::string caption) {
  FCaption = std::move(caption);
  FItem->setText(0, QString::fromStdString(FCaption));
}

// A bound row never keeps the given text directly: it writes, then reads back, so a refused value
// is replaced by what the object still holds. An unbound row, or a grid without an object, just
// stores the text.
void TInspectorRow::SetValue(const std::string& value) {
  if (!PropertyPath.empty() && FGrid.Associated() != nullptr) {
    FGrid.WritePath(*this, value);
    Reload();
    return;
  }
  FValue = value;
  FEditorText = DisplayText();
  ShowValue();
}

void TInspectorRow::Reload() {
  FValue = FGrid.ReadPath(*this);
  if (FKind == TRowKind::CheckBox) FValue = LowerCase(FValue);
  FEditorText = DisplayText();
  ShowValue();
}

void TInspectorRow::SetEditorText(std::string text) {
  FEditorText = std::move(text);
}

std::string TInspectorRow::DisplayText() const {
  if (FEmpty) return {};
  switch (FKind) {
    case TRowKind::Combo:
      if (Display == TComboDisplay::dmNameList) {
        // With the entry "Left=0" and the value "0" the row shows "Left". A value that no entry
        // carries shows as blank.
        for (const std::string& line : Items)
          if (NameListValue(line) == FValue) return NameListName(line);
        return {};
      }
      return FValue;
    case TRowKind::CheckBox: {
      const std::string& text = Checked() ? TrueText : FalseText;
      return text.empty() ? (Checked() ? "True" : "False") : text;
    }
    case TRowKind::TrackBar:
      return FValue + " %";
    case TRowKind::Spin: {
      const std::optional<double> n = ParseNumber(FValue);
      return n ? FormatNumber(*n, AllowFloat) : FValue;
    }
    default:
      return FValue;
  }
}

void TInspectorRow::SetEnabled(bool enabled) {
  FEnabled = enabled;
  FItem->setDisabled(!enabled);
}

void TInspectorRow::SetVisible(bool visible) {
  FVisible = visible;
  FItem->setHidden(!visible);
}

// Only the display goes blank; the stored value stays and shows again once the flag is cleared.
void TInspectorRow::SetEmpty(bool empty) {
  FEmpty = empty;
  ShowValue();
}

bool TInspectorRow::Checked() const {
  return SameText(FValue, "true");
}

int TInspectorRow::ItemIndex() const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if ((Display == TComboDisplay::dmNameList ? NameListValue(Items[i]) : Items[i]) == FValue)
      return static_cast<int>(i);
  return -1;
}

// Needs Min no greater than Max, as std::clamp requires. With bounds 0 and 10 a value of 25 is set
// to "10"; text that is not a number, or an empty row, is left alone. Both bounds start at 0, so
// they must be set before this runs.
void TInspectorRow::Clamp() {
  const std::optional<double> n = ParseNumber(FValue);
  if (!n || FEmpty) return;
  const double clamped = std::clamp(*n, Min, Max);
  if (clamped != *n) SetValue(FormatNumber(clamped, AllowFloat));
}

TInspectorRow* TInspectorRow::AddChild(std::string caption, TRowKind kind) {
  FChildren.push_back(std::make_unique<TInspectorRow>(FGrid, this, std::move(caption), kind));
  // A nested row opens only on its first child, so one collapsed afterwards stays collapsed as
  // more are added.
  if (FParent == nullptr || FChildren.size() == 1) FItem->setExpanded(true);
  return FChildren.back().get();
}

// Destroys the row with its whole subtree, so pointers to any of them become invalid. A row that
// is not a direct child is ignored.
void TInspectorRow::RemoveChild(TInspectorRow* child) {
  std::erase_if(FChildren, [child](const std::unique_ptr<TInspectorRow>& c) { return c.get() == child; });
}

void TInspectorRow::ClearChildren() {
  FChildren.clear();
}

void TInspectorRow::ShowValue() {
  if (FParent == nullptr) return;
  const QString text = QString::fromStdString(DisplayText());
  FItem->setText(1, text);
  if (FKind == TRowKind::Color && !FEmpty) {
    const TColor color = TGlobalUtil::ColorFromText(FValue);
    FItem->setData(1, Qt::DecorationRole, color == -1 ? QVariant() : QVariant(ToQColor(color)));
  }
}

TPropertyGrid::TPropertyGrid(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setHeaderHidden(true);
  setAlternatingRowColors(true);
  setRootIsDecorated(true);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setItemDelegate(new TRowEditorDelegate(*this));
  FRoot = std::make_unique<TInspectorRow>(*this, nullptr, std::string(), TRowKind::Plain);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    if (TInspectorRow* row = RowOf(item); row != nullptr && OnSelectRow) OnSelectRow(*row);
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    if (TInspectorRow* row = RowOf(item)) DoubleClickEditor(*row);
  });
}

TPropertyGrid::~TPropertyGrid() {
  // Rows leaving with the grid select no other row: whoever listens may be gone already.
  blockSignals(true);
  // Members are destroyed in reverse order of declaration, so FAll would go before FRoot, yet row
  // destructors still erase themselves from FAll. Resetting here keeps the list alive for them.
  FRoot.reset();
}

void TPropertyGrid::Clear() {
  FRoot->ClearChildren();
}

void TPropertyGrid::BeginUpdate() {
  // Calls nest: only the outermost pair switches painting off and on, and a surplus EndUpdate has
  // no effect.
  if (FUpdates++ == 0) setUpdatesEnabled(false);
}

void TPropertyGrid::EndUpdate() {
  if (FUpdates > 0 && --FUpdates == 0) setUpdatesEnabled(true);
}

TInspectorRow* TPropertyGrid::FindRow(std::string_view caption, const TInspectorRow* parent) const {
  if (parent != nullptr) {
    for (const std::unique_ptr<TInspectorRow>& child : parent->Children())
      if (SameText(child->Caption(), caption)) return child.get();
    return nullptr;
  }
  // This list is in creation order, not tree order, so among equal captions the row created first
  // wins.
  for (TInspectorRow* row : FAll)
    if (row != FRoot.get() && SameText(row->Caption(), caption)) return row;
  return nullptr;
}

std::vector<TInspectorRow*> TPropertyGrid::Rows() const {
  std::vector<TInspectorRow*> rows;
  // Depth first, each row before its children; the lambda is held in a std::function so that it
  // can call itself.
  std::function<void(const TInspectorRow&)> walk = [&](const TInspectorRow& row) {
    for (const std::unique_ptr<TInspectorRow>& child : row.Children()) {
      rows.push_back(child.get());
      walk(*child);
    }
  };
  walk(*FRoot);
  return rows;
}

void TPropertyGrid::Associate(TStreamable* object) {
  // Only the pointer changes: rows go on showing their old values until Reload runs on them.
  FObject = object;
}

std::string TPropertyGrid::ReadPath(const TInspectorRow& row) const {
  if (FObject == nullptr || row.PropertyPath.empty()) return {};
  // The path is resolved afresh on each access, so no reference into the object is kept between
  // calls.
  const std::optional<TPropertyRef> ref = ResolvePropertyPath(*FObject, row.PropertyPath);
  if (!ref || !ref->Info->Get) return {};
  return TextOfValue(ref->Info->Get(*ref->Owner));
}

bool TPropertyGrid::WritePath(const TInspectorRow& row, const std::string& value) const {
  if (FObject == nullptr || row.PropertyPath.empty()) return false;
  const std::optional<TPropertyRef> ref = ResolvePropertyPath(*FObject, row.PropertyPath);
  if (!ref || !ref->Info->Set) return false;
  try {
    ref->Info->Set(*ref->Owner, ValueOfText(*ref->Info, value));
    return true;
  } catch (const std::exception&) {
    return false;  // the object keeps its value, which the row then reads back
  }
}

void TPropertyGrid::TypeText(TInspectorRow& row, const std::string& text) {
  bool accept = true;
  if (OnEditing) OnEditing(row, text, accept);
  if (accept) row.SetEditorText(text);
}

void TPropertyGrid::ApplyValue(TInspectorRow& row, const std::string& value) {
  if (!row.Enabled() || value == row.Value()) return;
  // The flag must be cleared first, since an empty row displays nothing and Clamp skips it.
  row.SetEmpty(false);
  row.SetValue(value);
  row.SetEditorText(value);
  if (row.Kind() == TRowKind::Spin) row.Clamp();
  if (OnChange) OnChange(row, value);
  if (OnAfterEdit) OnAfterEdit(row);
}

void TPropertyGrid::CloseUp(TInspectorRow& row, const std::string& value) {
  ApplyValue(row, value);
  // Runs even when ApplyValue returned early, so picking the current entry again is still
  // reported.
  if (row.OnCloseUp) row.OnCloseUp(row);
}

void TPropertyGrid::DoubleClickEditor(TInspectorRow& row) {
  if (OnDoubleClick) OnDoubleClick(row);
}

TInspectorRow* TPropertyGrid::RowOf(const QTreeWidgetItem* item) const {
  for (TInspectorRow* row : FAll)
    if (row->Item() == item && row != FRoot.get()) return row;
  return nullptr;
}

void TPropertyGrid::Register(TInspectorRow* row) {
  FAll.push_back(row);
}

void TPropertyGrid::Unregister(const TInspectorRow* row) {
  // Forgets a row destroyed while its editor is open, so EditedRow never points to a dead row.
  if (FEditedRow == row) FEditedRow = nullptr;
  std::erase(FAll, row);
}

}  // namespace vel::designer
