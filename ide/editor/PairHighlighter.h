// The pair highlighter: with the caret on a bracket or on a block keyword, that bracket or
// keyword and its partner are shown in the comment colours inverted, and the pair is published
// for "Goto Delimiter" and "Select To Delimiter". One manager per editor window; one plug-in per
// attached editor control, owned by that control.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vel::ide {

class TEditorControl;

// One end of a pair: text line and column from 1, and the text drawn there.
struct TPairElement {
  int32_t Line = 0;
  int32_t Column = 0;
  std::string Text;
};

struct TFoundPair {
  TPairElement First, Second;  // First is the element at the caret for a bracket
  std::string CaretText, PartnerText;
};

class TPairHighlighterPlugin final : public QObject {
  Q_OBJECT

 public:
  // Becomes a child of the control and follows its caret, text and folds.
  TPairHighlighterPlugin(TEditorControl& editor, bool highlightKeywords, bool highlightBrackets);

  void SetHighlightKeywords(bool on);
  void SetHighlightBrackets(bool on);
  // The pair at the caret, as the control shows it now; none without one.
  std::optional<TFoundPair> FindPair() const;
  // Finds the pair and, when it differs from the stored one, redraws and reports it.
  void Update();

  // The stored pair in screen rows and columns; all 0 when none is stored.
  int32_t FirstRow = 0, FirstColumn = 0, SecondRow = 0, SecondColumn = 0;
  std::function<void(int32_t firstRow, int32_t firstColumn, const std::string& partnerText,
                     const std::string& caretText, int32_t secondColumn, int32_t secondRow)>
      OnPairFound;

 private:
  std::optional<TFoundPair> BracketPair(int32_t line, int32_t column, char bracket) const;
  long BraceMatch(long position) const;
  std::optional<TFoundPair> KeywordPair(int32_t line, int32_t column, const std::string& lineText) const;
  void Draw(const std::optional<TFoundPair>& pair);

  TEditorControl& FEditor;
  bool FHighlightKeywords = true;
  bool FHighlightBrackets = true;
};

class TPairHighlighter {
 public:
  TPairHighlighter() = default;
  ~TPairHighlighter();
  TPairHighlighter(const TPairHighlighter&) = delete;
  TPairHighlighter& operator=(const TPairHighlighter&) = delete;

  // -1 for nullptr; the index of an attached control; else attaches it.
  int AddEditor(TEditorControl* editor);
  void SetEditor(TEditorControl* editor);
  void SetHighlightKeywords(bool on);
  void SetHighlightBrackets(bool on);

  bool HighlightKeywords = true;
  bool HighlightBrackets = true;
  // The pair last reported: screen rows, columns from 1; -1 at creation, 0 when no pair.
  int32_t FirstRow = -1, FirstColumn = -1, SecondRow = -1, SecondColumn = -1;
  std::string CaretText, PartnerText;
  bool HasPair() const { return FirstRow > 0; }

 private:
  std::vector<QPointer<TEditorControl>> FEditors;
  std::vector<QPointer<TPairHighlighterPlugin>> FPlugins;  // owned by their controls
  TEditorControl* FActive = nullptr;
};

}  // namespace vel::ide
