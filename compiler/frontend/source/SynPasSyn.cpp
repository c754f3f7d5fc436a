/*
 * Splits Pascal text into tokens on demand and gives each the display attribute an editor needs.
 * LoadText copies the text and scans the first token; each ScanToken then starts a token at FRun,
 * and a scanning method moves FRun past it. FRange carries what outlives a token, such as an open
 * comment, an asm block or a property declaration, so text can be fed line by line if RangeState
 * is carried across. CurrentTokenKind reads the result through FRange, which turns most kinds
 * inside asm into tkAsm. Keywords are found through a table bucketed at compile time by letter
 * sum.
 */
#include "compiler/frontend/source/SynPasSyn.h"

#include "compiler/frontend/source/CharClasses.h"
#include "compiler/frontend/source/SynPasSynTables.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr int KeywordHashSize = 192;

// 1 to 26 for letters of either case, 31 for "_", 0 otherwise.
constexpr std::array<uint8_t, 256> LetterValues = [] {
  std::array<uint8_t, 256> t{};
  // Lower-case letters lie 32 above the upper-case ones in ASCII; giving both the same value makes
  // the hash ignore case.
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 32] = static_cast<uint8_t>(c - 'A' + 1);
  t['_'] = 31;
  return t;
}();

constexpr bool IsAsciiLetter(unsigned char c) {
  return c != '_' && LetterValues[c] != 0;
}
constexpr bool IsWordChar(unsigned char c) {
  return LetterValues[c] != 0 || IsDigit(c);
}
constexpr bool IsHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// At returns 0 past the text, so testing for 0 here also stops the scanning loops at its end.
constexpr bool IsLineEnd(unsigned char c) {
  return c == 0 || c == '\n' || c == '\r';
}

// Sums the letter values: "end" gives 5 + 14 + 4 = 23. Anagrams collide and are told apart by the
// comparison in WordProc.
constexpr int KeywordHash(std::string_view word) {
  int h = 0;
  for (char c : word) h += LetterValues[static_cast<unsigned char>(c)];
  return h;
}

// WordProc hashes only letters and looks up only sums below 192, so a keyword breaking either rule
// would never be found; the build fails instead.
consteval bool KeywordsFitTheHashTable() {
  for (const TPasKeyword& k : PasKeywords)
    for (char c : k.Word)
      if (!IsAsciiLetter(static_cast<unsigned char>(c)) || KeywordHash(k.Word) >= KeywordHashSize)
        return false;
  return true;
}
static_assert(KeywordsFitTheHashTable(), "keywords are letters only with a hash below 192");

// Keywords grouped by hash, so that a word is compared with a handful of candidates: the keywords
// of hash h are Order[Start[h]] to Order[Start[h + 1] - 1], in table order.
struct TKeywordBuckets {
  std::array<uint8_t, KeywordHashSize + 1> Start{};
  std::array<uint8_t, PasKeywords.size()> Order{};
};

// A counting sort: hash 23 is counted in Start[24], the running sum turns counts into start
// offsets, and next holds the write position of each bucket. Offsets and indices are uint8_t, so
// the table must stay within 255 keywords.
constexpr TKeywordBuckets KeywordBuckets = [] {
  TKeywordBuckets b;
  for (const TPasKeyword& k : PasKeywords) ++b.Start[KeywordHash(k.Word) + 1];
  for (int h = 0; h < KeywordHashSize; ++h) b.Start[h + 1] += b.Start[h];
  std::array<uint8_t, KeywordHashSize> next{};
  for (int h = 0; h < KeywordHashSize; ++h) next[h] = b.Start[h];
  for (size_t i = 0; i < PasKeywords.size(); ++i)
    b.Order[next[KeywordHash(PasKeywords[i].Word)]++] = static_cast<uint8_t>(i);
  return b;
}();

}  // namespace

TSynPasSyn::TSynPasSyn() {
  // The order here fixes the index that Attribute takes, from 0 for AsmAttri to 16 for LabelAttri.
  for (TSynHighlighterAttributes* a :
       {&AsmAttri, &CommentAttri, &HttpAttri, &ImgAttri, &ACAttri, &DirectiveAttri, &IdentifierAttri,
        &KeyAttri, &NumberAttri, &FloatAttri, &HexAttri, &BinaryAttri, &SpaceAttri, &StringAttri, &CharAttri,
        &SymbolAttri, &LabelAttri})
    AddAttribute(*a);
  FileFilter = DefaultFilter();
}

void TSynPasSyn::SetDialectLevel(int32_t level) {
  if (level == FDialectLevel) return;
  FDialectLevel = level;
  if (FDialectLevel < 2) FPackageSource = false;
  DefHighlightChange();
}

void TSynPasSyn::SetPackageSource(bool value) {
  if (value == FPackageSource) return;
  FPackageSource = value;
  // Turning package source on at level 1 gives level 2; turning it off leaves the level alone. The
  // field is written directly, so listeners hear one change, not two.
  if (FPackageSource && FDialectLevel < 2) FDialectLevel = 2;
  DefHighlightChange();
}

std::string TSynPasSyn::DefaultFilter() const {
  return "Pascal Files (*.vrsc;*.vrpp)|*.vrsc;*.vrpp";
}

std::string TSynPasSyn::LanguageName() const {
  return "Pascal";
}

std::string TSynPasSyn::SampleText() const {
  return "{ Syntax highlighting }\r\n"
         "{$DEFINE DEBUG}\r\n"
         "program Sample;\r\n"
         "// see http://example.org/ and ac:note\r\n"
         "const\r\n"
         "  Limit = 100;\r\n"
         "  Mask = $0F;\r\n"
         "  Bits = %1010;\r\n"
         "  Scale = 2.5e-3;\r\n"
         "  Bell = #7;\r\n"
         "var\r\n"
         "  Count: byte;\r\n"
         "  Name: string[8];\r\n"
         "procedure Blink;\r\n"
         "begin\r\n"
         "  for Count := 1 to Limit do\r\n"
         "    Name := 'Hello';\r\n"
         "  asm\r\n"
         "    movlw 0x55\r\n"
         "  end;\r\n"
         "end;\r\n"
         "begin\r\n"
         "  Blink;\r\n"
         "end.\r\n";
}

// Wider than the test WordProc uses: bytes from 192 up count as well, except 215 and 247, the
// multiplication and division signs of Latin-1. Outside comments and strings the scanner returns
// such bytes singly as tkUnknown.
std::bitset<256> TSynPasSyn::WordChars() const {
  std::bitset<256> set;
  for (int c = 0; c < 256; ++c)
    set[c] = IsWordChar(static_cast<unsigned char>(c)) || (c >= 192 && c <= 214) || (c >= 216 && c <= 246) ||
             c >= 248;
  return set;
}

// Numbers without a case, among them 6, 8 and 10, give null, so a caller has to test the result.
TSynHighlighterAttributes* TSynPasSyn::DefaultAttribute(int index) {
  switch (index) {
    case 0:
      return &CommentAttri;
    case 1:
      return &IdentifierAttri;
    case 2:
      return &KeyAttri;
    case 3:
      return &StringAttri;
    case 4:
      return &SpaceAttri;
    case 5:
      return &SymbolAttri;
    case 7:
      return &LabelAttri;
    case 9:
      return &HttpAttri;
    case 11:
      return &ImgAttri;
    case 12:
      return &ACAttri;
    default:
      return nullptr;
  }
}

TSynHighlighterAttributes* TSynPasSyn::KindAttribute() {
  switch (CurrentTokenKind()) {
    case TTokenKind::tkAsm:
      return &AsmAttri;
    case TTokenKind::tkComment:
      return &CommentAttri;
    case TTokenKind::tkIdentifier:
      return &IdentifierAttri;
    case TTokenKind::tkKey:
      return &KeyAttri;
    case TTokenKind::tkNull:
      return nullptr;
    case TTokenKind::tkNumber:
      return &NumberAttri;
    case TTokenKind::tkSpace:
      return &SpaceAttri;
    case TTokenKind::tkString:
      return &StringAttri;
    case TTokenKind::tkSymbol:
    case TTokenKind::tkUnknown:
      return &SymbolAttri;
    case TTokenKind::tkFloat:
      return &FloatAttri;
    case TTokenKind::tkHex:
      return &HexAttri;
    case TTokenKind::tkBinary:
      return &BinaryAttri;
    case TTokenKind::tkDirective:
      return &DirectiveAttri;
    case TTokenKind::tkChar:
      return &CharAttri;
    case TTokenKind::tkLabel:
      return &LabelAttri;
    case TTokenKind::tkHttp:
      return &HttpAttri;
    case TTokenKind::tkImg:
      return &ImgAttri;
    case TTokenKind::tkAC:
      return &ACAttri;
  }
  return nullptr;
}

// A link or marker ending a "//" comment has already restored the asm range: it stays a marker.
TTokenKind TSynPasSyn::CurrentTokenKind() const {
  switch (FTokenKind) {
    case TTokenKind::tkComment:
    case TTokenKind::tkNull:
    case TTokenKind::tkSpace:
    case TTokenKind::tkDirective:
    case TTokenKind::tkHttp:
    case TTokenKind::tkImg:
    case TTokenKind::tkAC:
      return FTokenKind;
    default:
      // FAsmStart exempts the word that opened the block, which has already set rsAsm. The closing
      // "end" needs no exemption, as WordProc has put FRange back to rsNormal by then.
      return FRange == TRangeState::rsAsm && !FAsmStart ? TTokenKind::tkAsm : FTokenKind;
  }
}

// A first token is already waiting after this, so loops test AtEnd before calling ScanToken. The
// new text overwrites the old one, which invalidates views from CurrentTokenView.
void TSynPasSyn::LoadText(std::string_view text, int32_t lineNumber) {
  FText.assign(text);
  FLineNumber = lineNumber;
  FRun = 0;
  ScanToken();
}

void TSynPasSyn::ScanToken() {
  FAsmStart = false;
  FTokenPos = FRun;
  FBlockKind = TBlockKind::bkNone;
  // An open comment takes precedence over the first byte, so a quote or keyword inside it starts
  // no token. Line breaks within brace and "(*" comments still go to ScanByFirstByte, which makes
  // them tkSpace and leaves FRange alone, so the comment goes on in the next line.
  switch (FRange) {
    case TRangeState::rsAnsi:
    case TRangeState::rsAnsiAsm:
      if (IsLineEnd(At(FRun)))
        ScanByFirstByte();
      else
        AnsiCommentProc();
      break;
    case TRangeState::rsBor:
    case TRangeState::rsBorAsm:
    case TRangeState::rsDirective:
    case TRangeState::rsDirectiveAsm:
      if (TTokenKind marker = MarkerAt(FRun); marker != TTokenKind::tkNull)
        MarkerProc(marker);
      else if (IsLineEnd(At(FRun)))
        ScanByFirstByte();
      else
        BraceCommentProc();
      break;
    case TRangeState::rsSlashComment:
      if (TTokenKind marker = MarkerAt(FRun); marker != TTokenKind::tkNull)
        MarkerProc(marker);
      else
        SlashCommentRest();
      break;
    default:
      ScanByFirstByte();
      break;
  }
}

void TSynPasSyn::OneByte(TTokenKind kind, std::size_t length) {
  FTokenKind = kind;
  FRun += length;
}

void TSynPasSyn::ScanByFirstByte() {
  const unsigned char c = At(FRun);
  const unsigned char next = At(FRun + 1);
  switch (c) {
    // FRun stays put, so further calls keep returning tkNull. A zero byte inside the text ends the
    // scan as well.
    case 0:
      FTokenKind = TTokenKind::tkNull;
      break;
    case '\n':
      OneByte(TTokenKind::tkSpace);
      break;
    case '\r':
      OneByte(TTokenKind::tkSpace, next == '\n' ? 2 : 1);
      break;
    case '#':
      FTokenKind = TTokenKind::tkChar;
      for (++FRun; At(FRun) == '$' || IsHexDigit(At(FRun));) ++FRun;
      break;
    case '$':
      FTokenKind = TTokenKind::tkHex;
      for (++FRun; IsHexDigit(At(FRun));) ++FRun;
      break;
    case '%':
      FTokenKind = TTokenKind::tkBinary;
      for (++FRun; At(FRun) == '0' || At(FRun) == '1';) ++FRun;
      break;
    case '\'':
      StringProc();
      break;
    case '(':
      if (next == '*') {
        // Set before the call because AnsiCommentProc reads it to choose the range after the
        // comment. Skipping both opening bytes keeps the star of "(*)" from closing the comment.
        FRange = InAsm() ? TRangeState::rsAnsiAsm : TRangeState::rsAnsi;
        FTokenKind = TTokenKind::tkComment;
        FRun += 2;
        AnsiCommentProc();
      } else {
        OneByte(TTokenKind::tkSymbol, next == '.' ? 2 : 1);
      }
      break;
    case '.':
      OneByte(TTokenKind::tkSymbol, next == ')' || next == '.' ? 2 : 1);
      break;
    case '/':
      if (next == '/' && FDialectLevel > 0)
        SlashCommentProc();
      else
        OneByte(TTokenKind::tkSymbol);
      break;
    case ':':
    case '>':
      OneByte(TTokenKind::tkSymbol, next == '=' ? 2 : 1);
      break;
    case ';':
      OneByte(TTokenKind::tkSymbol);
      // Words that are keywords only within a property or exports clause turn back into
      // identifiers after this semicolon.
      if (FRange == TRangeState::rsProperty || FRange == TRangeState::rsExports)
        FRange = TRangeState::rsNormal;
      break;
    case '<':
      OneByte(TTokenKind::tkSymbol, next == '=' || next == '>' ? 2 : 1);
      break;
    case '@':
      OneByte(TTokenKind::tkSymbol, next == '@' ? 2 : 1);
      break;
    case '{':
      // BraceCommentProc starts on the brace itself and takes from FRange whether this is a
      // directive and whether to return to asm.
      if (next == '$')
        FRange = InAsm() ? TRangeState::rsDirectiveAsm : TRangeState::rsDirective;
      else
        FRange = InAsm() ? TRangeState::rsBorAsm : TRangeState::rsBor;
      BraceCommentProc();
      break;
    case '|':
      OneByte(TTokenKind::tkUnknown);
      break;
    default:
      if (c <= 32)
        SpaceProc();
      else if (IsDigit(c))
        NumberProc();
      else if (LetterValues[c] != 0)
        WordProc();
      else if (c >= 127)
        OneByte(TTokenKind::tkUnknown);
      else
        OneByte(TTokenKind::tkSymbol);
      break;
  }
}

void TSynPasSyn::SpaceProc() {
  FTokenKind = TTokenKind::tkSpace;
  for (unsigned char c = At(FRun); c != 0 && c <= 32 && c != '\n' && c != '\r'; c = At(FRun)) ++FRun;
}

// Ends at the closing quote, or unclosed before a line end.
void TSynPasSyn::StringProc() {
  FTokenKind = TTokenKind::tkString;
  // For 'it''s' the first inner quote sees a second one, both are stepped over, and the token ends
  // after the last quote.
  for (++FRun; !IsLineEnd(At(FRun)); ++FRun) {
    if (At(FRun) != '\'') continue;
    if (At(FRun + 1) != '\'') {
      ++FRun;
      return;
    }
    ++FRun;  // a doubled quote stays inside
  }
}

void TSynPasSyn::NumberProc() {
  FTokenKind = TTokenKind::tkNumber;
  // "2.5e-3" becomes tkFloat at the dot and keeps its minus because an e stands right before it;
  // "5-3" stops at the minus as tkNumber. "0x55" turns into tkHex at the x.
  for (++FRun;; ++FRun) {
    const unsigned char c = At(FRun);
    const unsigned char prev = At(FRun - 1);
    if (IsDigit(c)) continue;
    if (c == 'e' || c == 'E') {
      FTokenKind = TTokenKind::tkFloat;
    } else if (c == '+' || c == '-') {
      if (FTokenKind != TTokenKind::tkFloat || (prev != 'e' && prev != 'E')) return;
    } else if (c == '.') {
      if (At(FRun + 1) == '.') return;  // a range "1..5"
      FTokenKind = TTokenKind::tkFloat;
    } else if ((c == 'x' || c == 'X') && prev == '0') {
      FTokenKind = TTokenKind::tkHex;
      for (++FRun; IsHexDigit(At(FRun));) ++FRun;
      return;
    } else {
      return;
    }
  }
}

// The level names are exclusive bounds: kcLevel1 needs level 2 or more. FRange is read as it was
// before this word, since WordProc applies the keyword's effect later.
bool TSynPasSyn::KeywordHolds(const TPasKeyword& keyword) const {
  const bool property = FRange == TRangeState::rsProperty;
  switch (keyword.Cond) {
    case TKeywordCond::kcAlways:
      return true;
    case TKeywordCond::kcLevel0:
      return FDialectLevel > 0;
    case TKeywordCond::kcLevel1:
      return FDialectLevel > 1;
    case TKeywordCond::kcLevel2:
      return FDialectLevel > 2;
    case TKeywordCond::kcLevel4:
      return FDialectLevel > 4;
    case TKeywordCond::kcLevel6:
      return FDialectLevel > 6;
    case TKeywordCond::kcPackage:
      return FPackageSource;
    case TKeywordCond::kcProperty:
      return property;
    case TKeywordCond::kcPropertyLevel1:
      return property && FDialectLevel > 1;
    case TKeywordCond::kcPropertyLevel2:
      return property && FDialectLevel > 2;
    case TKeywordCond::kcPropertyOrExports:
      return property || FRange == TRangeState::rsExports;
    case TKeywordCond::kcExports:
      return FRange == TRangeState::rsExports;
  }
  return false;
}

// The hash covers the leading letters; the compared length takes one more byte when a digit or
// "_" follows them, so a word holding a digit or "_" is never a keyword.
void TSynPasSyn::WordProc() {
  int hash = 0;
  std::size_t p = FRun;
  for (; IsAsciiLetter(At(p)); ++p) hash += LetterValues[At(p)];
  std::size_t hashLength = p - FRun;
  if (IsDigit(At(p)) || At(p) == '_') ++hashLength;

  const TPasKeyword* keyword = nullptr;
  if (hash < KeywordHashSize) {
    const std::string_view word = std::string_view(FText).substr(FRun, hashLength);
    for (int i = KeywordBuckets.Start[hash]; i < KeywordBuckets.Start[hash + 1]; ++i) {
      const TPasKeyword& k = PasKeywords[KeywordBuckets.Order[i]];
      // The loop does not stop at a match, so if two entries spell the same word and both
      // conditions hold, the later one in the table wins.
      if (k.Word.size() == word.size() && SameText(k.Word, word) && KeywordHolds(k)) keyword = &k;
    }
  }
  while (IsWordChar(At(FRun))) ++FRun;
  FTokenKind = keyword ? TTokenKind::tkKey : TTokenKind::tkIdentifier;

  if (keyword) {
    switch (keyword->Effect) {
      case TKeywordEffect::keNone:
        break;
      case TKeywordEffect::keBegin:
        FBlockKind = TBlockKind::bkBegin;
        break;
      case TKeywordEffect::keRepeat:
        FBlockKind = TBlockKind::bkRepeat;
        break;
      case TKeywordEffect::keRecord:
        FBlockKind = TBlockKind::bkRecord;
        break;
      case TKeywordEffect::keCase:
        FBlockKind = TBlockKind::bkCase;
        break;
      case TKeywordEffect::keUntil:
        FBlockKind = TBlockKind::bkUntil;
        break;
      case TKeywordEffect::keAsm:
        FBlockKind = TBlockKind::bkAsm;
        FRange = TRangeState::rsAsm;
        FAsmStart = true;
        break;
      case TKeywordEffect::keEnd:
        FBlockKind = TBlockKind::bkEnd;
        FRange = TRangeState::rsNormal;
        break;
      case TKeywordEffect::keProperty:
        FRange = TRangeState::rsProperty;
        break;
      case TKeywordEffect::keExports:
        FRange = TRangeState::rsExports;
        break;
    }
  }
  // Replaces even a keyword kind, while the block kind and range set above stay. "Loop:" before a
  // line break is a label, the name in "Count: byte" is not.
  if (At(FRun) == ':' && IsLineEnd(At(FRun + 1))) {
    ++FRun;
    FTokenKind = TTokenKind::tkLabel;
  }
}

// The img and ac forms must match byte for byte. The min keeps substr from throwing when i lies
// past the end.
TTokenKind TSynPasSyn::MarkerAt(std::size_t i) const {
  const std::string_view rest = std::string_view(FText).substr(std::min(i, FText.size()));
  if (StartsText("http://", rest) || StartsText("https://", rest)) return TTokenKind::tkHttp;
  if (rest.starts_with("img://")) return TTokenKind::tkImg;
  if (rest.starts_with("ac:")) return TTokenKind::tkAC;
  return TTokenKind::tkNull;
}

// Runs to a blank, line end, quote or the end of text; in a brace comment also to its "}".
void TSynPasSyn::MarkerProc(TTokenKind marker) {
  FTokenKind = marker;
  // In a brace comment the closing brace is left for the next token, where BraceCommentProc ends
  // the comment; in a "//" comment a brace is plain text and part of the link.
  const bool brace = FRange != TRangeState::rsSlashComment;
  for (unsigned char c = At(FRun);
       c != 0 && c != ' ' && c != '\r' && c != '\n' && c != '\'' && c != '"' && !(brace && c == '}');
       c = At(FRun))
    ++FRun;
  // At a line break an image or active-comment marker restores the range itself. After a web link
  // rsSlashComment stays, and the next ScanToken returns an empty comment that restores it.
  if (!brace && marker != TTokenKind::tkHttp && (At(FRun) == '\r' || At(FRun) == '\n')) FRange = FSavedRange;
}

// One line of a brace comment or directive: to its "}", a marker or the line end.
void TSynPasSyn::BraceCommentProc() {
  const bool directive = FRange == TRangeState::rsDirective || FRange == TRangeState::rsDirectiveAsm;
  FTokenKind = directive ? TTokenKind::tkDirective : TTokenKind::tkComment;
  for (unsigned char c = At(FRun); !IsLineEnd(c); c = At(FRun)) {
    if (c == '}') {
      ++FRun;
      // Only the asm variants return to rsAsm, so a comment inside an asm block does not end the
      // block.
      FRange = FRange == TRangeState::rsBorAsm || FRange == TRangeState::rsDirectiveAsm
                   ? TRangeState::rsAsm
                   : TRangeState::rsNormal;
      return;
    }
    // Stops before a marker so that ScanToken can return it as its own token; the first test rules
    // out an empty token.
    if (FRun > FTokenPos && MarkerAt(FRun) != TTokenKind::tkNull) return;
    ++FRun;
  }
}

// One line of a "(*" comment: to its "*)" or the line end; no markers here.
void TSynPasSyn::AnsiCommentProc() {
  FTokenKind = TTokenKind::tkComment;
  for (unsigned char c = At(FRun); !IsLineEnd(c); c = At(FRun)) {
    if (c == '*' && At(FRun + 1) == ')') {
      FRun += 2;
      FRange = FRange == TRangeState::rsAnsiAsm ? TRangeState::rsAsm : TRangeState::rsNormal;
      return;
    }
    ++FRun;
  }
}

// The range stays rsSlashComment even when the comment runs to the line end: the next ScanToken
// returns an empty comment there and restores FSavedRange. Callers must accept zero-length tokens
// and scan up to AtEnd before carrying RangeState to another line.
void TSynPasSyn::SlashCommentProc() {
  FSavedRange = FRange;
  FRange = TRangeState::rsSlashComment;
  FTokenKind = TTokenKind::tkComment;
  for (FRun += 2; !IsLineEnd(At(FRun)) && MarkerAt(FRun) == TTokenKind::tkNull;) ++FRun;
}

// The rest of a "//" comment after a marker: possibly empty at the line end, where the range
// before the comment returns.
void TSynPasSyn::SlashCommentRest() {
  FTokenKind = TTokenKind::tkComment;
  while (!IsLineEnd(At(FRun)) && MarkerAt(FRun) == TTokenKind::tkNull) ++FRun;
  // Stopping at a marker keeps the range, since the comment goes on after it.
  if (IsLineEnd(At(FRun))) FRange = FSavedRange;
}

}  // namespace vel
