// The EEPROM row editor: one grid row as text, control characters by name between "<" and ">",
// shown as 16 symbols and the 16 byte values they stand for. The EEPROM editor opens it on a
// double-click on a row's text and uses its parser for the row texts edited in place.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLineEdit;

namespace vel::ide {

class TfrmCharCellEditor final : public QDialog {
 public:
  static constexpr int SymbolCount = 16;
  enum TParseState { psExact = 0, psMore = 1, psLess = 2 };

  explicit TfrmCharCellEditor(QWidget* parent = nullptr);
  ~TfrmCharCellEditor() override;
  TfrmCharCellEditor(const TfrmCharCellEditor&) = delete;
  TfrmCharCellEditor& operator=(const TfrmCharCellEditor&) = delete;

  // Input: the row's text.
  QString RowText;
  // Output: two hexadecimal digits per non-empty symbol, symbol 0 first; empty after Cancel.
  QString RowHex;
  int ParseState = psExact;

  // Splits the text into symbols, fills the symbol boxes and the preview.
  void ParseRowText(const QString& text);
  // RowText parsed and shown; the dialog run; true with a result in RowHex.
  bool Execute();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void UpdateCellPreview();
  void BuildRowText();
  void SymbolChanged(int index);
  void SymbolLeft(int index);

  QLineEdit* StringInputEditBox = nullptr;
  std::array<QLineEdit*, SymbolCount> FCells{};
  std::array<QLineEdit*, SymbolCount> FSymbolBoxes{};
  std::array<QString, SymbolCount> FSymbols;
  bool FSymbolEvents = true;
  bool FStringEvents = true;
};

}  // namespace vel::ide
