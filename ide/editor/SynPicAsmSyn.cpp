/*
 * Splits PIC assembly text into tokens and gives each kind its highlighting attribute. LoadText
 * copies the text and scans the first token; each later ScanToken starts where FRun stopped,
 * chooses a branch by the first byte and leaves the token as the bytes from FTokenPos up to FRun,
 * its kind in FTokenKind. Every branch except the one for a zero byte moves FRun forward, so a
 * loop that runs until AtEnd comes to an end.
 */
#include "ide/editor/SynPicAsmSyn.h"

#include <unordered_set>

#include "platform/Text.h"

namespace vel::ide {

namespace {

// The mnemonics, in their stored order, as one text of words.
constexpr std::string_view Mnemonics =
    "addwf, andwf, clrf, clrw, comf, decf, decfsz, incf, incfsz, iorwf, movf, movwf, nop, rlf, rrf, subwf, "
    "swapf, xorwf, bcf, bsf, btfsc, btfss, addlw, andlw, call, clrwdt, goto, iorlw, movlw, retfie, retlw, "
    "return, sleep, sublw, xorlw, addwfc, cpfseq, cpfsgt, cpfslt, dcfsnz, infsnz, movff, mulwf, negf, rlcf, "
    "rlncf, rrncf, rrcf, setf, subfwb, subwfb, movlb, tstfsz, btg, bc, bnc, bnn, bnov, bnz, bov, bra, bz, "
    "daw, pop, push, rcall, reset, lfsr, mullw, tblrd, tblwt, ___end, addfsr, moviw, movwi, tris, option, "
    "movlp, lslf";

constexpr bool IsNameChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Adds the Latin-1 letters to the name characters; the gaps at 215 and 247 are the multiplication
// and division signs. Names are scanned with the narrower IsNameChar.
constexpr bool IsWordChar(unsigned char c) {
  return IsNameChar(c) || (c >= 192 && c <= 214) || (c >= 216 && c <= 246) || c >= 248;
}

constexpr bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

constexpr bool IsHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Zero counts as a line end because At returns 0 past the text, so loops that stop here need no
// length check.
constexpr bool IsLineEnd(unsigned char c) {
  return c == 0 || c == '\n' || c == '\r';
}

// The characters a number goes on over after its first one.
constexpr bool IsNumberChar(unsigned char c) {
  // Hexadecimal digits need no prefix, so 1Fh is scanned whole.
  return c == '.' || IsHexDigit(c) || c == 'H' || c == 'h' || c == 'X' || c == 'x';
}

constexpr std::string_view OneCharacterSymbols = "&()*+-.={}";

// The words of the mnemonic text (maximal runs of word characters), lower case.
const std::unordered_set<std::string>& MnemonicSet() {
  // Built once, on the first call; initialization of a local static is thread-safe.
  static const auto set = [] {
    std::unordered_set<std::string> words;
    std::size_t i = 0;
    while (i < Mnemonics.size()) {
      while (i < Mnemonics.size() && !IsWordChar(static_cast<unsigned char>(Mnemonics[i]))) ++i;
      const std::size_t start = i;
      while (i < Mnemonics.size() && IsWordChar(static_cast<unsigned char>(Mnemonics[i]))) ++i;
      // The test drops the empty run that separators at the end of the text would leave.
      if (i > start) words.insert(std::string(Mnemonics.substr(start, i - start)));
    }
    return words;
  }();
  return set;
}

}  // namespace

TSynPicAsmSyn::TSynPicAsmSyn() {
  for (TSynHighlighterAttributes* a : {&CommentAttri, &SpecialCommentAttri, &IdentifierAttri, &KeyAttri,
                                       &NumberAttri, &SpaceAttri, &StringAttri, &SymbolAttri, &LabelAttri})
    AddAttribute(*a);
  // The virtual call in the constructor is well defined: it runs this class's own DefaultFilter.
  FileFilter = DefaultFilter();
}

bool TSynPicAsmSyn::IsMnemonic(std::string_view word) {
  // The set holds lower-case words, so the argument has to be folded first: MOVLW is looked up as
  // movlw.
  return MnemonicSet().contains(LowerCase(word));
}

std::string TSynPicAsmSyn::DefaultFilter() const {
  return "PIC Assembly Files (*.asm;*.lst)|*.asm;*.lst";
}

std::string TSynPicAsmSyn::LanguageName() const {
  return "PIC Assembly";
}

std::string TSynPicAsmSyn::SampleText() const {
  return "; Sample\r\n"
         "_main:\r\n"
         "\tMOVLW\t0x1F\r\n"
         "\tMOVWF\tPORTB ; 'output'\r\n"
         "\tGOTO\t$\r\n"
         "^ special comment\r\n";
}

std::bitset<256> TSynPicAsmSyn::WordChars() const {
  std::bitset<256> set;
  for (int c = 0; c < 256; ++c) set[c] = IsWordChar(static_cast<unsigned char>(c));
  return set;
}

// The index is a numbering of its own, not a TAsmTokenKind: 3 is the string attribute here but
// tkNull there. An index without a case gives nullptr.
TSynHighlighterAttributes* TSynPicAsmSyn::DefaultAttribute(int index) {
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
    case 8:
      return &SpecialCommentAttri;
    default:
      return nullptr;
  }
}

TSynHighlighterAttributes* TSynPicAsmSyn::KindAttribute() {
  switch (FTokenKind) {
    case TAsmTokenKind::tkComment:
      return &CommentAttri;
    case TAsmTokenKind::tkIdentifier:
      return &IdentifierAttri;
    case TAsmTokenKind::tkKey:
      return &KeyAttri;
    case TAsmTokenKind::tkNull:
      return nullptr;
    case TAsmTokenKind::tkNumber:
      return &NumberAttri;
    case TAsmTokenKind::tkSpace:
      return &SpaceAttri;
    case TAsmTokenKind::tkString:
      return &StringAttri;
    case TAsmTokenKind::tkSymbol:
      return &SymbolAttri;
    case TAsmTokenKind::tkLabel:
      return &LabelAttri;
    case TAsmTokenKind::tkSpecialComment:
      return &SpecialCommentAttri;
  }
  return nullptr;
}

// The text is copied, so the caller's view need not outlive the call. The line number is not
// needed, as no state passes from line to line.
void TSynPicAsmSyn::LoadText(std::string_view text, int32_t /*lineNumber*/) {
  FText = text;
  FRun = 0;
  ScanToken();
}

void TSynPicAsmSyn::ScanToken() {
  FTokenPos = FRun;
  const unsigned char c = At(FRun);
  // A zero byte inside the text ends the scan just as the real end does, and FRun stays on it.
  if (c == 0) {
    FTokenKind = TAsmTokenKind::tkNull;
  } else if (c <= 32) {
    SpaceProc();
  } else if (c == ';') {
    RestOfLine(TAsmTokenKind::tkComment);
  } else if (c == '/') {
    if (At(FRun + 1) == '/') {
      RestOfLine(TAsmTokenKind::tkComment);
    } else {
      ++FRun;
      FTokenKind = TAsmTokenKind::tkSymbol;
    }
  } else if (c == '^') {
    RestOfLine(TAsmTokenKind::tkSpecialComment);
  } else if (c == '"' || c == '\'') {
    StringProc();
  } else if (c == '$' || IsDigit(c)) {
    NumberProc();
  } else if (OneCharacterSymbols.find(static_cast<char>(c)) != std::string_view::npos) {
    ++FRun;
    FTokenKind = TAsmTokenKind::tkSymbol;
  } else if (c == '<' || c == '>') {
    const unsigned char next = At(FRun + 1);
    // Two bytes for "<=", ">=" and "<>", otherwise one; "><" therefore becomes two symbols.
    FRun += next == '=' || (c == '<' && next == '>') ? 2 : 1;
    FTokenKind = TAsmTokenKind::tkSymbol;
  } else if (IsNameChar(c)) {
    WordProc();
  } else {
    // One byte is taken whatever it is, so the scan cannot stall; a comma, a lone colon or a byte
    // above 127 arrives here.
    ++FRun;
    FTokenKind = TAsmTokenKind::tkIdentifier;
  }
}

// A line feed alone, a carriage return with the line feed after it, or a run of other blanks.
void TSynPicAsmSyn::SpaceProc() {
  FTokenKind = TAsmTokenKind::tkSpace;
  const unsigned char c = At(FRun);
  if (c == '\n') {
    ++FRun;
  } else if (c == '\r') {
    ++FRun;
    // Taking the line feed too makes CR LF a single token. Blanks before it are a token of their
    // own, so a tab and CR LF give two.
    if (At(FRun) == '\n') ++FRun;
  } else {
    while (At(FRun) != 0 && At(FRun) <= 32 && !IsLineEnd(At(FRun))) ++FRun;
  }
}

// Stops before the line break, which the next scan returns as a space token.
void TSynPicAsmSyn::RestOfLine(TAsmTokenKind kind) {
  FTokenKind = kind;
  while (!IsLineEnd(At(FRun))) ++FRun;
}

// To the closing quote of its kind, or to the line's end, whose line break it then takes.
void TSynPicAsmSyn::StringProc() {
  FTokenKind = TAsmTokenKind::tkString;
  const unsigned char quote = At(FRun);
  ++FRun;
  // Two more quotes right after the opening one are content: '''' is one token of four characters,
  // the last closing it. An empty '' fails this test and closes at once below.
  if (At(FRun) == quote && At(FRun + 1) == quote) FRun += 2;
  while (At(FRun) != quote && !IsLineEnd(At(FRun))) ++FRun;
  if (At(FRun) == quote || At(FRun) == '\n' || At(FRun) == '\r') ++FRun;
}

// An "x" after "0" takes the hexadecimal digits after it and ends the number; any other "x"
// is not part of it.
void TSynPicAsmSyn::NumberProc() {
  FTokenKind = TAsmTokenKind::tkNumber;
  // The first character is taken unchecked, so a "$" alone is a number token.
  ++FRun;
  while (IsNumberChar(At(FRun))) {
    const unsigned char c = At(FRun);
    if (c == 'X' || c == 'x') {
      // Only the character just before counts: 0x1F is one token, while 12x ends after 12 and
      // leaves x to start a word.
      if (At(FRun - 1) != '0') return;
      ++FRun;
      while (IsHexDigit(At(FRun))) ++FRun;
      return;
    }
    ++FRun;
  }
}

// A name, a mnemonic, or a label: a name whose ":" ends the line.
void TSynPicAsmSyn::WordProc() {
  while (IsNameChar(At(FRun))) ++FRun;
  const std::string_view word = std::string_view(FText).substr(FTokenPos, FRun - FTokenPos);
  FTokenKind = IsMnemonic(word) ? TAsmTokenKind::tkKey : TAsmTokenKind::tkIdentifier;
  // The colon becomes part of the label token, and a label wins over a mnemonic: "call:" at the
  // end of a line is a label. In "main: nop" the colon does not end the line, so main stays an
  // identifier.
  if (At(FRun) == ':' && IsLineEnd(At(FRun + 1))) {
    ++FRun;
    FTokenKind = TAsmTokenKind::tkLabel;
  }
}

}  // namespace vel::ide
