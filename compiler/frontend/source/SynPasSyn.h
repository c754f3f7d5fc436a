// Tokenizer of the Pascal dialect; also the highlighter of the source editor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/frontend/source/SynHighlighter.h"

namespace vel {

struct TPasKeyword;

enum class TTokenKind : uint8_t {
  tkAsm = 0,  // inside an asm block: every token but comments, blanks, directives and the end
  tkComment = 1,
  tkIdentifier = 2,
  tkKey = 3,
  tkNull = 4,  // end of text
  tkNumber = 5,
  tkSpace = 6,  // a run of blanks, or one line break
  tkString = 7,
  tkSymbol = 8,
  tkUnknown = 9,
  tkFloat = 10,
  tkHex = 11,
  tkBinary = 12,
  tkDirective = 13,  // "{$...}"
  tkChar = 14,       // "#" form
  tkLabel = 15,      // word and ":" at the end of a line
  tkHttp = 16,       // web link in a comment
  tkImg = 17,        // image link in a comment
  tkAC = 18,         // active-comment marker in a comment
};

enum class TRangeState : uint8_t {
  rsUnknown = 0,
  rsAnsi = 1,     // inside "(*"
  rsAnsiAsm = 2,  // inside "(*" within an asm block
  rsAsm = 3,
  rsBor = 4,  // inside "{"
  rsBorAsm = 5,
  rsProperty = 6,
  rsExports = 7,
  rsDirective = 8,  // inside "{$"
  rsDirectiveAsm = 9,
  rsNormal = 10,
  rsSlashComment = 12,  // inside a "//" comment that a link or marker interrupted
};

// Fold kind of the keyword that starts or ends a block; 0 for every other token.
enum class TBlockKind : uint8_t {
  bkNone = 0,
  bkBegin = 1,
  bkRepeat = 2,
  bkRecord = 3,
  bkCase = 4,
  bkAsm = 5,
  bkUntil = 6,
  bkEnd = 7,
};

class TSynPasSyn : public TSynCustomHighlighter {
 public:
  TSynPasSyn();

  TSynHighlighterAttributes AsmAttri{"Assembler", {}};
  TSynHighlighterAttributes CommentAttri{"Comment", {TFontStyle::fsItalic}};
  TSynHighlighterAttributes HttpAttri{"Web link", {TFontStyle::fsItalic, TFontStyle::fsUnderline}};
  TSynHighlighterAttributes ImgAttri{"Image link", {TFontStyle::fsItalic, TFontStyle::fsUnderline}};
  TSynHighlighterAttributes ACAttri{"Active comment", {TFontStyle::fsItalic, TFontStyle::fsUnderline}};
  TSynHighlighterAttributes DirectiveAttri{"Preprocessor", {TFontStyle::fsItalic}};
  TSynHighlighterAttributes IdentifierAttri{"Identifier", {}};
  TSynHighlighterAttributes KeyAttri{"Reserved Word", {TFontStyle::fsBold}};
  TSynHighlighterAttributes NumberAttri{"Number", {}};
  TSynHighlighterAttributes FloatAttri{"Float", {}};
  TSynHighlighterAttributes HexAttri{"Hexadecimal", {}};
  TSynHighlighterAttributes BinaryAttri{"Binary", {}};
  TSynHighlighterAttributes SpaceAttri{"Space", {}};
  TSynHighlighterAttributes StringAttri{"String", {}};
  TSynHighlighterAttributes CharAttri{"Character", {}};
  TSynHighlighterAttributes SymbolAttri{"Symbol", {}};
  TSynHighlighterAttributes LabelAttri{"Label", {}};

  // Keyword level of the dialect, 0 to 8. Below 2 also clears PackageSource.
  int32_t DialectLevel() const { return FDialectLevel; }
  void SetDialectLevel(int32_t level);
  // "package", "contains", "requires" are keywords. Setting it raises DialectLevel to at least 2.
  bool PackageSource() const { return FPackageSource; }
  void SetPackageSource(bool value);

  std::string DefaultFilter() const override;
  std::string LanguageName() const override;
  std::string SampleText() const override;
  std::bitset<256> WordChars() const override;
  TSynHighlighterAttributes* DefaultAttribute(int index) override;

  // Scans the first token. The range is kept: call ResetRangeState first for an unrelated text.
  void LoadText(std::string_view text, int32_t lineNumber) override;
  void ScanToken() override;
  bool AtEnd() const override { return FTokenKind == TTokenKind::tkNull; }
  std::string CurrentTokenText() const override { return std::string(CurrentTokenView()); }
  std::string_view CurrentTokenView() const {
    return std::string_view(FText).substr(FTokenPos, FRun - FTokenPos);
  }
  int32_t CurrentTokenStart() const override { return static_cast<int32_t>(FTokenPos); }
  // The kind as reported: 0 for most tokens inside an asm block.
  TTokenKind CurrentTokenKind() const;
  TBlockKind CurrentBlockKind() const { return FBlockKind; }
  TSynHighlighterAttributes* KindAttribute() override;
  // Index of the next unread byte.
  std::size_t ScanPosition() const { return FRun; }
  int32_t LineNumber() const { return FLineNumber; }

  uint8_t RangeState() const override { return static_cast<uint8_t>(FRange); }
  void SetRangeState(uint8_t range) override { FRange = static_cast<TRangeState>(range); }
  void ResetRangeState() override { FRange = TRangeState::rsNormal; }

 private:
  unsigned char At(std::size_t i) const {
    return i < FText.size() ? static_cast<unsigned char>(FText[i]) : 0;
  }
  bool InAsm() const { return FRange == TRangeState::rsAsm; }
  TTokenKind MarkerAt(std::size_t i) const;
  void ScanByFirstByte();
  void SpaceProc();
  void StringProc();
  void NumberProc();
  void WordProc();
  void BraceCommentProc();
  void AnsiCommentProc();
  void SlashCommentProc();
  void SlashCommentRest();
  void MarkerProc(TTokenKind marker);
  void OneByte(TTokenKind kind, std::size_t length = 1);
  bool KeywordHolds(const TPasKeyword& keyword) const;

  bool FAsmStart = false;  // the current token is the "Asm" keyword
  TRangeState FRange = TRangeState::rsNormal;
  TRangeState FSavedRange = TRangeState::rsNormal;  // in force before a "//" comment
  std::string FText;
  int32_t FLineNumber = 0;
  std::size_t FTokenPos = 0;
  TTokenKind FTokenKind = TTokenKind::tkNull;
  TBlockKind FBlockKind = TBlockKind::bkNone;
  int32_t FDialectLevel = 8;
  bool FPackageSource = true;
  std::size_t FRun = 0;
};

}  // namespace vel
