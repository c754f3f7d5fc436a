/*
 * Finds and replaces text in a Scintilla editor control, working on a byte copy of its text and
 * selecting what it finds. SearchEditor and ReplaceInEditor take that copy, let ScopeOf derive the
 * range and the starting offset from the selection and the options, and ask FindTextMatch for the
 * next hit. Plain and regular-expression searches share one QRegularExpression path, the plain
 * text being escaped first. Offsets are byte positions, so the copy has to be read again once the
 * control's text has changed.
 */
#include "ide/search/EditorSearch.h"

#include <QRegularExpression>
#include <cctype>

#include "ide/editor/EditorControl.h"
#include "ide/search/SearchText.h"

namespace vel::ide {

namespace {

// Looks at the bytes on both sides of the match in the whole text, not just in the search scope;
// an edge of the text counts as a boundary. In "cat cats" the match at 0 passes, while the one at
// 4 fails on the "s" at 7.
bool IsWholeWord(const std::string& text, int start, int length) {
  const auto at = static_cast<std::size_t>(start);
  const auto end = static_cast<std::size_t>(start + length);
  return (at == 0 || !IsWordChar(text[at - 1])) && (end >= text.size() || !IsWordChar(text[end]));
}

QRegularExpression Pattern(const TSearchRequest& request) {
  // Latin-1 turns each byte into one QChar, so offsets in the QString are also byte offsets in the
  // std::string. A UTF-8 conversion would shift them after the first multi-byte character.
  const QString pattern =
      QString::fromLatin1(request.Text.data(), static_cast<qsizetype>(request.Text.size()));
  QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption;
  if ((request.Options & ssoMatchCase) == 0) options |= QRegularExpression::CaseInsensitiveOption;
  return QRegularExpression(request.RegularExpression ? pattern : QRegularExpression::escape(pattern),
                            options);
}

struct TSelection {
  int Start = 0;
  int End = 0;
};

TSelection Selection(TEditorControl& control) {
  return {static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)),
          static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND))};
}

void Select(TEditorControl& control, int anchor, int caret) {
  control.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor),
                        static_cast<long>(caret));
}

struct TScope {
  int Start = 0;
  int End = 0;
  int From = 0;
};

TScope ScopeOf(TEditorControl& control, const std::string& text, uint8_t options) {
  const TSelection selection = Selection(control);
  TScope scope{0, static_cast<int>(text.size()), 0};
  // With an empty selection the scope stays the whole text, even under ssoSelectedOnly.
  if ((options & ssoSelectedOnly) != 0 && selection.Start != selection.End)
    scope = {selection.Start, selection.End, 0};
  const bool backwards = (options & ssoBackwards) != 0;
  // Without ssoEntireScope the search starts at the selection's end, or backwards at its start.
  // SelectMatch leaves the last match selected, so repeating the search moves past it instead of
  // finding it again.
  if ((options & ssoEntireScope) != 0)
    scope.From = backwards ? scope.End : scope.Start;
  else
    scope.From = std::clamp(backwards ? selection.Start : selection.End, scope.Start, scope.End);
  return scope;
}

void SelectMatch(TEditorControl& control, const TTextMatch& match, bool backwards) {
  const int end = match.Start + match.Length;
  if (backwards)
    Select(control, end, match.Start);
  else
    Select(control, match.Start, end);
  control.ensureCursorVisible();
}

}  // namespace

std::optional<TTextMatch> FindTextMatch(const std::string& text, const TSearchRequest& request, int from,
                                        int scopeStart, int scopeEnd) {
  if (request.Text.empty()) return std::nullopt;
  const QRegularExpression pattern = Pattern(request);
  if (!pattern.isValid()) return std::nullopt;
  const bool backwards = (request.Options & ssoBackwards) != 0;
  const bool wholeWords = (request.Options & ssoWholeWord) != 0;
  // Cutting the subject at scopeEnd keeps a match from running over the scope's end. The front is
  // not cut, so match offsets need no correction.
  const QString subject = QString::fromLatin1(text.data(), scopeEnd);
  std::optional<TTextMatch> found;
  QRegularExpressionMatchIterator it = pattern.globalMatch(subject, backwards ? scopeStart : from);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const TTextMatch match{static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength())};
    // Empty matches, such as those of "x*", are passed over; they would leave the replace loop
    // standing at one offset.
    if (match.Length == 0 || (wholeWords && !IsWholeWord(text, match.Start, match.Length))) continue;
    if (!backwards) return match;
    // Matches come in ascending order, so the last one kept before this break is the nearest. In
    // "ab ab ab" with `from` 5, the match at 3 ends at 5 and is kept; the one at 6 ends at 8 and
    // stops the loop.
    if (match.Start + match.Length > from) break;
    found = match;
  }
  return found;
}

std::string ReplacementText(const std::string& text, const TSearchRequest& request, const TTextMatch& match,
                            const std::string& replacement) {
  if (!request.RegularExpression) return replacement;
  // TTextMatch holds no groups, so the pattern is run again at the known start. Anchoring it there
  // keeps a later match from supplying the groups.
  const QRegularExpressionMatch m = Pattern(request).match(
      QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), match.Start,
      QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
  std::string result;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    // One digit is taken after the "$": "$12" is group 1 followed by a "2". A group that does not
    // exist gives nothing, and a "$" without a digit is copied as it is.
    if (replacement[i] == '$' && i + 1 < replacement.size() &&
        std::isdigit(static_cast<unsigned char>(replacement[i + 1]))) {
      result += m.captured(replacement[++i] - '0').toLatin1().toStdString();
      continue;
    }
    result += replacement[i];
  }
  return result;
}

bool SearchEditor(TEditorControl& control, const TSearchRequest& request) {
  const std::string text = control.TextBytes();
  const TScope scope = ScopeOf(control, text, request.Options);
  const std::optional<TTextMatch> match = FindTextMatch(text, request, scope.From, scope.Start, scope.End);
  if (!match) return false;
  SelectMatch(control, *match, (request.Options & ssoBackwards) != 0);
  return true;
}

TReplaceCounts ReplaceInEditor(TEditorControl& control, const TSearchRequest& request,
                               const std::string& replacement, const TReplacePrompt& prompt) {
  const bool backwards = (request.Options & ssoBackwards) != 0;
  bool asking = (request.Options & ssoPrompt) != 0 && prompt;
  const bool all = (request.Options & ssoReplaceAll) != 0;
  std::string text = control.TextBytes();
  TScope scope = ScopeOf(control, text, request.Options);
  TReplaceCounts counts;
  // Every way out of the loop is a break, so the undo action opened here is closed below, also
  // after a cancel.
  control.beginUndoAction();
  int from = scope.From;
  while (const std::optional<TTextMatch> match = FindTextMatch(text, request, from, scope.Start, scope.End)) {
    // Counted before the prompt, so Found includes skipped and cancelled matches.
    ++counts.Found;
    SelectMatch(control, *match, backwards);
    TReplaceAction action = TReplaceAction::raReplaceAll;
    if (asking) {
      int line = 0;
      int index = 0;
      control.lineIndexFromPosition(match->Start, &line, &index);
      action =
          prompt(text.substr(static_cast<std::size_t>(match->Start), static_cast<std::size_t>(match->Length)),
                 line + 1, index + 1);
    }
    if (action == TReplaceAction::raCancel) break;
    if (action == TReplaceAction::raSkip) {
      from = backwards ? match->Start : match->Start + match->Length;
      continue;
    }
    if (action == TReplaceAction::raReplaceAll) asking = false;
    const std::string with = ReplacementText(text, request, *match, replacement);
    Select(control, match->Start, match->Start + match->Length);
    control.ReplaceSelectionBytes(with);
    ++counts.Replaced;
    text = control.TextBytes();
    // The scope's end moves with the text: replacing 3 bytes by 5 turns an end of 20 into 22.
    // Forwards, the search resumes behind the inserted text, so replacing "a" by "aa" does not
    // find its own output.
    scope.End += static_cast<int>(with.size()) - match->Length;
    from = backwards ? match->Start : match->Start + static_cast<int>(with.size());
    if (!all) break;
  }
  control.endUndoAction();
  return counts;
}

// Keeps the same edge that ScopeOf starts from, so a following search in that direction begins
// where it would have begun before.
void CollapseSelection(TEditorControl& control, bool backwards) {
  const TSelection selection = Selection(control);
  const int at = backwards ? selection.Start : selection.End;
  Select(control, at, at);
}

}  // namespace vel::ide
