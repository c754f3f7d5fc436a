// TIdentifierMarks: underlines the identifiers of a Pascal editor's text that the dictionary of
// the editor's project lacks, and follows every change of the text.
#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

namespace vel {
class TIdentifierChecker;
}

namespace vel::ide {

class TEditorControl;

class TIdentifierMarks final : public QObject {
  Q_OBJECT

 public:
  static constexpr int Indicator = 9;  // the control's own text-colour indicator is 8

  // The marks of the control, made on first use; they live as long as the control.
  static TIdentifierMarks& Of(TEditorControl& control);

  // The dictionary of the project the editor is attached to (not owned: set none before the
  // project goes). None removes every mark.
  void SetChecker(const TIdentifierChecker* checker);
  const TIdentifierChecker* Checker() const { return FChecker; }
  // Marks the whole text again, as after the dictionary was reloaded.
  void Refresh();

 private:
  explicit TIdentifierMarks(TEditorControl& control);
  // A change marks its own lines again, and the lines after them while the tokenizer's state at
  // their ends differs from the one before the change (an opened or closed comment).
  void TextModified(int position, int type, int linesAdded);
  void MarkLines(long first, long last);

  TEditorControl& FControl;
  const TIdentifierChecker* FChecker = nullptr;
  std::vector<uint8_t> FLineRanges;  // the tokenizer's state at the end of each line
};

}  // namespace vel::ide
