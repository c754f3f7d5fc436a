/*
 * Underlines, with a red squiggle indicator, the identifier tokens that the checker does not know.
 * Setting a checker or refreshing marks the whole text; after that each insertion or deletion
 * reported by the control marks again from the changed line down. Both paths end in MarkLines,
 * which tokenizes line by line and works from FLineRanges, the tokenizer state stored for the end
 * of each line. That state lets marking start in the middle of the text and stop early, so the
 * list has to keep one entry per line, in step with the text.
 */
#include "ide/editor/IdentifierMarks.h"

#include <QByteArray>
#include <QColor>
#include <algorithm>
#include <string_view>

#include "compiler/frontend/project/IdentifierChecker.h"
#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/editor/EditorControl.h"

namespace vel::ide {

TIdentifierMarks& TIdentifierMarks::Of(TEditorControl& control) {
  // The marks object is a direct child of its control, so a second call finds the one the first
  // call made, and the control deletes it.
  if (auto* marks = control.findChild<TIdentifierMarks*>(QString(), Qt::FindDirectChildrenOnly))
    return *marks;
  return *new TIdentifierMarks(control);
}

TIdentifierMarks::TIdentifierMarks(TEditorControl& control) : QObject(&control), FControl(control) {
  FControl.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, Indicator, QsciScintillaBase::INDIC_SQUIGGLE);
  FControl.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(Indicator),
                         QColor(Qt::red));
  connect(&FControl, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int, int linesAdded) {
            TextModified(position, type, linesAdded);
          });
}

void TIdentifierMarks::SetChecker(const TIdentifierChecker* checker) {
  FChecker = checker;
  Refresh();
}

void TIdentifierMarks::Refresh() {
  const auto length = FControl.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  FControl.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, Indicator);
  // Clearing comes before the checker test, so setting no checker leaves the text bare.
  FControl.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, length);
  FLineRanges.clear();
  if (FChecker == nullptr) return;
  const long count = FControl.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  FLineRanges.assign(static_cast<std::size_t>(count), 0);
  MarkLines(0, count - 1);
}

void TIdentifierMarks::TextModified(int position, int type, int linesAdded) {
  // The type test also drops the notifications about indicator changes, which marking itself can
  // raise. Without a checker no line states are kept; Refresh builds them when one is set.
  if (FChecker == nullptr ||
      (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) == 0)
    return;
  const long first =
      FControl.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  const auto after = FLineRanges.begin() + std::min<long>(first + 1, static_cast<long>(FLineRanges.size()));
  if (linesAdded > 0) {
    FLineRanges.insert(after, static_cast<std::size_t>(linesAdded), 0);
  } else if (linesAdded < 0) {
    FLineRanges.erase(after, after + std::min<long>(-linesAdded, FLineRanges.end() - after));
  }
  MarkLines(first, first + std::max(linesAdded, 0));
}

void TIdentifierMarks::MarkLines(long first, long last) {
  const long count = FControl.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  FLineRanges.resize(static_cast<std::size_t>(count), 0);
  FControl.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, Indicator);
  TSynPasSyn tokenizer;
  // Picks up the state the line above ended in, so a start inside a multi-line comment is read as
  // comment.
  if (first > 0) tokenizer.SetRangeState(FLineRanges[static_cast<std::size_t>(first - 1)]);
  for (long line = first; line < count; ++line) {
    const long start =
        FControl.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end =
        FControl.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    const QByteArray bytes = FControl.bytes(static_cast<int>(start), static_cast<int>(end));
    // bytes() closes the range with a 0 of its own.
    const std::string_view text(bytes.constData(),
                                static_cast<std::size_t>(std::max<qsizetype>(bytes.size() - 1, 0)));
    // Old marks of the line go first, since filling only adds.
    FControl.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start),
                           static_cast<long>(text.size()));
    for (tokenizer.LoadText(text, static_cast<int32_t>(line + 1)); !tokenizer.AtEnd(); tokenizer.ScanToken())
      if (tokenizer.CurrentTokenKind() == TTokenKind::tkIdentifier && !FChecker->IsKnown(tokenizer.CurrentTokenView()))
        FControl.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE,
                               static_cast<unsigned long>(start + tokenizer.CurrentTokenStart()),
                               static_cast<long>(tokenizer.CurrentTokenView().size()));
    uint8_t& range = FLineRanges[static_cast<std::size_t>(line)];
    // Compared before the new state overwrites the old one. Up to `last` every line is done;
    // beyond it the loop runs on only while the end states differ, as when a comment was just
    // opened above.
    const bool unchanged = range == tokenizer.RangeState();
    range = tokenizer.RangeState();
    if (line >= last && unchanged) break;
  }
}

}  // namespace vel::ide
