/*
 * Expands a source text into one string: as the options allow, it pulls in include files, applies
 * defines and drops the conditional parts not taken. ParseBlock drives the lexer token by token,
 * SkipBranch runs over dropped parts, and ParseInclude swaps in a lexer for another file and
 * starts the same path again. The levels share FState, so a define made in an include file holds
 * in the text after it. Dropped text turns into blanks instead of vanishing.
 */
#include "compiler/frontend/source/PppParser.h"

#include <utility>
#include <vector>

#include "compiler/frontend/source/PppState.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel {

namespace {

bool IsConditional(TPppTokenKind k) {
  return k == TPppTokenKind::ptIfdef || k == TPppTokenKind::ptIfndef;
}

}  // namespace

// Returns as many bytes as it gets and keeps tabs and line ends, so what follows a blanked part
// stays on its line and column. "{$IFDEF A}" becomes ten spaces.
std::string BlankText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c != '\t' && c != '\n' && c != '\r') c = ' ';
  return s;
}

TPppParser::TPppParser(std::string text, TPppState& state)
    : FLexer(std::make_unique<TPppLexer>(std::move(text))), FState(state) {}

std::string TPppParser::ParseAll() {
  FLexer->Reset();
  return ParseBlock();
}

// Conditionals are tracked on an explicit stack so that deep nesting cannot exhaust the call
// stack. They do not cross file boundaries: each text closes its own.
std::string TPppParser::ParseBlock() {
  enum class TPart { Then, Else };
  std::vector<TPart> open;
  std::string out;
  const uint8_t options = FState.GetOptions();
  const bool conditionals = (options & poProcessConditionals) != 0;
  for (;;) {
    TPppLexer& lx = *FLexer;
    const TPppTokenKind kind = lx.TokenKind;
    if (kind == TPppTokenKind::ptEof) {
      if (!open.empty()) throw EPppLexerError(lx.Line, "$ENDIF expected");
      return out;
    }
    if (kind == TPppTokenKind::ptInclude && (options & poProcessIncludes)) {
      // ParseInclude moves the lexer past the directive itself, so the step at the end of the loop
      // must not run.
      out += ParseInclude();
      continue;
    }
    // Tells tokens that are acted on and blanked from those copied as they stand. With
    // conditionals off, defines and endifs also reach the output unchanged.
    const bool consumed = kind == TPppTokenKind::ptComment ? (options & poStripComments) != 0
                          : kind == TPppTokenKind::ptText || kind == TPppTokenKind::ptInclude ? false
                                                                                              : conditionals;
    if (!consumed) {
      out += lx.TokenSource();
      lx.Next();
      continue;
    }
    switch (kind) {
      case TPppTokenKind::ptDefine:
        FState.Define(lx.Token);
        break;
      case TPppTokenKind::ptUndef:
        FState.Undefine(lx.Token);
        break;
      case TPppTokenKind::ptIfdef:
      case TPppTokenKind::ptIfndef:
        // True for an ifdef of a defined name and an ifndef of an undefined one. Then records that
        // a later else part has to be skipped.
        if (FState.IsDefined(lx.Token) == (kind == TPppTokenKind::ptIfdef)) {
          open.push_back(TPart::Then);
          break;
        }
        out += BlankText(SkipBranch(true));
        // SkipBranch leaves its stop token current. An else opens the part to read next; an endif
        // closes the conditional at once, so nothing is pushed.
        if (lx.TokenKind == TPppTokenKind::ptElse)
          open.push_back(TPart::Else);
        else if (lx.TokenKind != TPppTokenKind::ptEndif)
          throw EPppLexerError(lx.Line, "$ENDIF expected");
        break;
      case TPppTokenKind::ptElse:
        if (open.empty()) throw EPppLexerError(lx.Line, "$ELSE without $IFDEF");
        if (open.back() == TPart::Else) throw EPppLexerError(lx.Line, "$ENDIF expected");
        // The first part was taken if control gets here, so the text up to the endif is dropped.
        out += BlankText(SkipBranch(false));
        if (lx.TokenKind != TPppTokenKind::ptEndif) throw EPppLexerError(lx.Line, "$ENDIF expected");
        open.pop_back();
        break;
      case TPppTokenKind::ptEndif:
        if (open.empty()) throw EPppLexerError(lx.Line, "$ENDIF without $IFDEF");
        open.pop_back();
        break;
      default:
        break;
    }
    // After a skip, this blanks the else or endif at which it stopped.
    out += BlankText(lx.TokenSource());
    lx.Next();
  }
}

// From the current directive up to, not including, the endif of its own level, or its else
// when `toElse` (the skipped part of an ifdef or ifndef; an else part skips to the endif).
std::string TPppParser::SkipBranch(bool toElse) {
  TPppLexer& lx = *FLexer;
  std::string skipped;
  // With A undefined, "{$IFDEF A}x{$IFDEF B}y{$ENDIF}{$ELSE}z{$ENDIF}" takes depth from 1 to 2 and
  // back to 1, and the skip stops at the else.
  for (int depth = 1;;) {
    skipped += lx.TokenSource();
    // Skipped text is still tokenized, so an unterminated string in it throws, while its defines
    // and includes have no effect.
    lx.Next();
    const TPppTokenKind k = lx.TokenKind;
    if (k == TPppTokenKind::ptEof) break;
    if (IsConditional(k)) {
      ++depth;
    } else if (k == TPppTokenKind::ptElse && toElse && depth == 1) {
      break;
    } else if (k == TPppTokenKind::ptEndif) {
      if (depth == 1) break;
      --depth;
    }
  }
  return skipped;
}

// Tries the include paths, the last include folder, the name as given and then the base folder.
// The last include folder and the base folder are joined without a separator, so they must end
// with one. An empty result means not found.
std::string TPppParser::ResolveInclude(std::string_view name) const {
  const std::string fileName = StringReplaceAll(name, "\\", "/");
  std::string found = FindInFolders(IncludePaths, fileName);
  if (found.empty() && !LastIncludeFolder.empty()) found = ExistingFile(LastIncludeFolder + fileName);
  if (!found.empty()) return found;
  if (FileExists(fileName)) return ResolvePathCase(fileName);
  if (FileExists(BaseFolder + fileName)) return ResolvePathCase(BaseFolder + fileName);
  return {};
}

std::string TPppParser::ParseInclude() {
  TPppLexer& outer = *FLexer;
  const std::string name = outer.Token;
  if (name.starts_with('+') || name.starts_with('-')) {  // the I/O checking switch
    // Copied unblanked, so the switch remains in the output for later stages.
    std::string directive(outer.TokenSource());
    outer.Next();
    return directive;
  }
  if (name.empty()) throw EPppLexerError(outer.Line, "Include file name missing");
  // Ends the recursion when a file includes itself, directly or through others.
  if (FIncludeDepth >= MaxIncludeDepth)
    throw EPppLexerError(outer.Line,
                         Format("Include files nested more than %d deep: %s", {MaxIncludeDepth, name}));
  const std::string path = ResolveInclude(name);
  if (path.empty()) throw EPppLexerError(outer.Line, "File: " + name + " not found");
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) throw EPppLexerError(outer.Line, "Cannot read file: " + name);

  const int32_t directiveLine = outer.Line;
  std::unique_ptr<TPppLexer> including = std::exchange(FLexer, std::make_unique<TPppLexer>(std::move(bytes)));
  ++FIncludeDepth;
  // Puts back the outer lexer and the depth even when ParseAll throws.
  struct TRestore {
    TPppParser& P;
    std::unique_ptr<TPppLexer>& Including;
    ~TRestore() {
      P.FLexer = std::move(Including);
      --P.FIncludeDepth;
    }
  };
  std::string text;
  int32_t includedLines = 0;
  {
    TRestore restore{*this, including};
    text = ParseAll();
    // Must be read inside this block, while FLexer is still the included file's. Three line feeds
    // leave Line at 4 and give 3; nested files count in their own lexers.
    includedLines = FLexer->Line - 1;
  }
  if (OnIncludeFile) OnIncludeFile(directiveLine, includedLines);
  // The outer lexer still stands on the include directive; without this step ParseBlock would open
  // the same file again.
  FLexer->Next();
  // TPascalParser looks for the ":ps:" and ":pe:" marks. The two line breaks keep the text apart
  // from them, so an expansion with 3 line feeds comes out with 5.
  return "//:ps:" + name + "\r\n" + text + "\r\n//:pe:" + name;
}

}  // namespace vel
