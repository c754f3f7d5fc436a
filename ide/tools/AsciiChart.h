// The ASCII chart: the 256 codes of the tools' 8-bit character table as a 16 x 16 grid, each
// cell with its character (or control name) and decimal code; the pointer shows a code's four
// notations and the context menu copies one of them.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QMenu;
class QTableWidget;

namespace vel::ide {

class TfrmAscii final : public QWidget {
 public:
  static constexpr int CellWidth = 30;
  static constexpr int CellHeight = 35;

  explicit TfrmAscii(QWidget* parent = nullptr);
  ~TfrmAscii() override;
  TfrmAscii(const TfrmAscii&) = delete;
  TfrmAscii& operator=(const TfrmAscii&) = delete;

  // The character of the code or its name ("NUL", "SPC", "DEL"); blank for a code the table
  // leaves unassigned.
  static QString CodeText(int code);
  // "CHR: A" CR LF "DEC: 65" CR LF "HEX: 0x41" CR LF "BIN: 0100 0001".
  static QString HintText(int code);
  static QString HexText(int code);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void JvStringGrid1MouseMove(const QPoint& position, const QPoint& global);
  void Copy(int what);

  QTableWidget* JvStringGrid1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QPoint FLastHint{-1, -1};
};

}  // namespace vel::ide
