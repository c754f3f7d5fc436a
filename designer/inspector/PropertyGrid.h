// TPropertyGrid: a tree of inspector rows, each a caption and a value edited in place by an
// editor of the row's kind; rows bound by a property path read and write the associated object.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTreeWidgetItem;

namespace vel::designer {

class TStreamable;
class TPropertyGrid;

enum class TRowKind : uint8_t { Plain, Text, Spin, CheckBox, Combo, Color, TrackBar, Button, FontStyle };
// Typing allowed, or the list's entries only.
enum class TComboStyle : uint8_t { csEditable, csList };
// dmNameList: entries are name=value lines; the names are shown, the values stored.
enum class TComboDisplay : uint8_t { dmDefault, dmNameList };

class TInspectorRow {
 public:
  TInspectorRow(TPropertyGrid& grid, TInspectorRow* parent, std::string caption, TRowKind kind);
  TInspectorRow(const TInspectorRow&) = delete;
  TInspectorRow& operator=(const TInspectorRow&) = delete;
  ~TInspectorRow();

  TPropertyGrid& Grid() const { return FGrid; }
  TInspectorRow* Parent() const { return FParent; }
  TRowKind Kind() const { return FKind; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string caption);
  const std::vector<std::unique_ptr<TInspectorRow>>& Children() const { return FChildren; }

  // The stored value: the combo's value side in name-list mode, "true" or "false" for a check
  // box, a number for spin and track bar rows.
  const std::string& Value() const { return FValue; }
  // Reads the value the row's property path gives in the associated object.
  void Reload();
  // Writes the value (also into the associated object when the row has a property path); the
  // editor text follows. No change event.
  void SetValue(const std::string& value);
  // The text of the in-place editor, which may differ from the value while the user edits.
  const std::string& EditorText() const { return FEditorText; }
  void SetEditorText(std::string text);
  // The text the grid shows for the value.
  std::string DisplayText() const;

  std::string DefaultValue;
  int Tag = 0;
  std::string PropertyPath;
  // Spin rows.
  double Min = 0;
  double Max = 0;
  bool AllowSigned = false;
  bool AllowFloat = false;
  // Check-box rows: the texts shown for the two states (empty: "True" and "False").
  std::string TrueText, FalseText;
  // Combo rows.
  std::vector<std::string> Items;
  TComboStyle Style = TComboStyle::csEditable;
  TComboDisplay Display = TComboDisplay::dmDefault;
  // Run when a combo's list closes with a choice, or a button row's button is clicked.
  std::function<void(TInspectorRow&)> OnCloseUp;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  // The value is unknown (the selected widgets disagree): the grid shows nothing.
  bool Empty() const { return FEmpty; }
  void SetEmpty(bool empty);
  bool Checked() const;
  // The index of the combo entry the value stands for; -1 when none does.
  int ItemIndex() const;
  // Clamps a spin row's value into its bounds.
  void Clamp();

  TInspectorRow* AddChild(std::string caption, TRowKind kind);
  void RemoveChild(TInspectorRow* child);
  void ClearChildren();
  QTreeWidgetItem* Item() const { return FItem; }

 private:
  void ShowValue();

  TPropertyGrid& FGrid;
  TInspectorRow* FParent;
  std::string FCaption;
  TRowKind FKind;
  std::string FValue;
  std::string FEditorText;
  bool FEnabled = true;
  bool FVisible = true;
  bool FEmpty = false;
  std::vector<std::unique_ptr<TInspectorRow>> FChildren;
  QTreeWidgetItem* FItem;  // owned by the tree, freed with the row
};

class TPropertyGrid final : public QTreeWidget {
 public:
  explicit TPropertyGrid(QWidget* parent = nullptr);
  ~TPropertyGrid() override;

  // The hidden top of the tree: every row descends from it.
  TInspectorRow& Root() { return *FRoot; }
  // Removes every row but the root.
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  // By caption, ignoring case: among the children of the parent, or among all rows without
  // one; nullptr when there is none.
  TInspectorRow* FindRow(std::string_view caption, const TInspectorRow* parent = nullptr) const;
  // Every row in tree order.
  std::vector<TInspectorRow*> Rows() const;

  // Rows with a property path read their value from this object and write into it; nullptr
  // clears the association.
  void Associate(TStreamable* object);
  TStreamable* Associated() const { return FObject; }
  // The value the row's path reads from the associated object; empty when it reads nothing.
  std::string ReadPath(const TInspectorRow& row) const;
  // False when the object refuses the value.
  bool WritePath(const TInspectorRow& row, const std::string& value) const;

  // The user's edit, as the in-place editors report it: typing a text runs OnEditing (the text
  // stays only when accepted); applying a value stores it and runs OnChange.
  void TypeText(TInspectorRow& row, const std::string& text);
  void ApplyValue(TInspectorRow& row, const std::string& value);
  // The user picked a list entry (or clicked a row's button): the value, then the close-up.
  void CloseUp(TInspectorRow& row, const std::string& value);
  void DoubleClickEditor(TInspectorRow& row);

  std::function<void(TInspectorRow&, const std::string&)> OnChange;
  std::function<void(TInspectorRow&, const std::string&, bool&)> OnEditing;
  std::function<void(TInspectorRow&)> OnAfterEdit;
  std::function<void(TInspectorRow&)> OnDoubleClick;
  std::function<void(TInspectorRow&)> OnSelectRow;

  TInspectorRow* RowOf(const QTreeWidgetItem* item) const;
  // The row whose in-place editor is open; an editor whose row is gone reports nothing.
  TInspectorRow* EditedRow() const { return FEditedRow; }
  void SetEditedRow(TInspectorRow* row) { FEditedRow = row; }

 private:
  friend class TInspectorRow;

  void Register(TInspectorRow* row);
  void Unregister(const TInspectorRow* row);

  std::unique_ptr<TInspectorRow> FRoot;
  std::vector<TInspectorRow*> FAll;
  TStreamable* FObject = nullptr;  // not owned
  TInspectorRow* FEditedRow = nullptr;
  int FUpdates = 0;
};

}  // namespace vel::designer
