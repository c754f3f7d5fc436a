// TSynPicAsmSyn: the tokenizer of PIC assembly and listing files, line by line for the editor's
// highlighter and over a whole text for the label scan. It keeps no state between lines; a line
// break is a space token of its own unless an unclosed string takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/frontend/source/SynHighlighter.h"

namespace vel::ide {

enum class TAsmTokenKind : uint8_t {
  tkComment = 0,
  tkIdentifier = 1,
  tkKey = 2,   // a mnemonic
  tkNull = 3,  // end of the text
  tkNumber = 4,
  tkSpace = 5,  // blanks, tabs, control characters, line breaks
  tkString = 6,
  tkSymbol = 7,
  tkLabel = 8,  // a name and ":" that end their line
  tkSpecialComment = 9,
};

class TSynPicAsmSyn final : public TSynCustomHighlighter {
 public:
  TSynPicAsmSyn();

  TSynHighlighterAttributes CommentAttri{"Comment", {TFontStyle::fsItalic}};
  TSynHighlighterAttributes SpecialCommentAttri{"Special Comment", {TFontStyle::fsItalic}};
  TSynHighlighterAttributes IdentifierAttri{"Identifier", {}};
  TSynHighlighterAttributes KeyAttri{"Reserved Word", {TFontStyle::fsBold}};
  TSynHighlighterAttributes NumberAttri{"Number", {}};
  TSynHighlighterAttributes SpaceAttri{"Space", {}};
  TSynHighlighterAttributes StringAttri{"String", {}};
  TSynHighlighterAttributes SymbolAttri{"Symbol", {}};
  TSynHighlighterAttributes LabelAttri{"Label", {}};

  // Mnemonics compare without regard to case.
  static bool IsMnemonic(std::string_view word);

  std::string DefaultFilter() const override;
  std::string LanguageName() const override;
  std::string SampleText() const override;
  std::bitset<256> WordChars() const override;
  TSynHighlighterAttributes* DefaultAttribute(int index) override;

  // Starts at the text's first byte and scans the first token.
  void LoadText(std::string_view text, int32_t lineNumber) override;
  void ScanToken() override;
  bool AtEnd() const override { return FTokenKind == TAsmTokenKind::tkNull; }
  std::string CurrentTokenText() const override { return FText.substr(FTokenPos, FRun - FTokenPos); }
  int32_t CurrentTokenStart() const override { return static_cast<int32_t>(FTokenPos); }
  TAsmTokenKind CurrentTokenKind() const { return FTokenKind; }
  TSynHighlighterAttributes* KindAttribute() override;
  // Index of the next unread byte.
  std::size_t ScanPosition() const { return FRun; }

  uint8_t RangeState() const override { return 0; }
  void SetRangeState(uint8_t /*range*/) override {}
  void ResetRangeState() override {}

 private:
  unsigned char At(std::size_t i) const {
    return i < FText.size() ? static_cast<unsigned char>(FText[i]) : 0;
  }
  void SpaceProc();
  void RestOfLine(TAsmTokenKind kind);
  void StringProc();
  void NumberProc();
  void WordProc();

  std::string FText;
  std::size_t FTokenPos = 0;
  std::size_t FRun = 0;
  TAsmTokenKind FTokenKind = TAsmTokenKind::tkNull;
};

}  // namespace vel::ide
