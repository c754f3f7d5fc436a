/*
 * Turns the tokens of a Pascal text into fold regions by matching block kinds against the fold
 * definitions. ScanText frees the last run, resolves the definitions' words and walks the parser;
 * outside bodies it pairs records with their "end", and at a "begin" or "asm" it hands the same
 * parser to ScanBlock, which returns behind the block's closing "end". FRegions owns the regions,
 * FRegionList holds plain pointers to them in the same order, and both have to change together.
 */
#include "ide/editor/FoldRegionRecorder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "compiler/frontend/source/PascalParser.h"

namespace vel::ide {

namespace {

struct TFoldKeyword {
  std::string_view Word;
  TBlockKind Kind;
};

// The fold kind of each keyword, as the tokenizer marks its tokens.
constexpr std::array<TFoldKeyword, 7> FoldKeywords{{
    {.Word = "begin", .Kind = TBlockKind::bkBegin},
    {.Word = "repeat", .Kind = TBlockKind::bkRepeat},
    {.Word = "record", .Kind = TBlockKind::bkRecord},
    {.Word = "case", .Kind = TBlockKind::bkCase},
    {.Word = "asm", .Kind = TBlockKind::bkAsm},
    {.Word = "until", .Kind = TBlockKind::bkUntil},
    {.Word = "end", .Kind = TBlockKind::bkEnd},
}};

// Narrowed to the type of TFoldWord::Kind so the two compare directly; 0 stands for a token
// without a fold kind.
uint8_t KindOf(const TToken& token) {
  return static_cast<uint8_t>(token.BlockKind);
}

bool Is(const TToken& token, TBlockKind kind) {
  return token.BlockKind == kind;
}

// The scan looks at the parser's current token and the one after it.
const TToken& Current(const TPascalParser& parser) {
  return parser.Tokens(1);
}

const TToken& After(const TPascalParser& parser) {
  return parser.Tokens(2);
}

bool AtEnd(const TPascalParser& parser) {
  return Current(parser).Kind == TTokenKind::tkNull;
}

void Consume(TPascalParser& parser, int count = 1) {
  for (int i = 0; i < count; ++i) parser.NextToken(true);
}

}  // namespace

// Compares exactly with the lower-case spellings of the table, so the definition texts have to be
// lower-case. A word not in the table keeps kind 0, and a definition that opens with one is never
// found by FindFoldDefinition.
void TFoldRegionRecorder::ResolveFoldKeywords() {
  auto resolve = [](std::vector<TFoldWord>& words) {
    for (TFoldWord& word : words) {
      if (word.Kind != 0) continue;
      for (const TFoldKeyword& k : FoldKeywords)
        if (k.Word == word.Text) word.Kind = static_cast<uint8_t>(k.Kind);
    }
  };
  for (const std::unique_ptr<TFoldRangeDefinition>& d : FFoldDefinitions) {
    resolve(d->OpenWords);
    resolve(d->CloseWords);
  }
}

const TFoldRangeDefinition* TFoldRegionRecorder::FindFoldDefinition(uint8_t kind) const {
  if (kind == 0) return nullptr;
  for (const std::unique_ptr<TFoldRangeDefinition>& d : FFoldDefinitions)
    if (!d->OpenWords.empty() && d->OpenWords.front().Kind == kind) return d.get();
  return nullptr;
}

TFoldRegion* TFoldRegionRecorder::OpenFoldRegion(uint8_t kind, int32_t line, int32_t column) {
  const TFoldRangeDefinition* definition = FindFoldDefinition(kind);
  if (definition == nullptr) return nullptr;
  auto region = std::make_unique<TFoldRegion>();
  region->Definition = definition;
  region->StartLine = line;
  region->StartColumn = column;
  region->EndLine = 0;
  // The plain pointer stays valid when the vectors grow, because the region itself lives on the
  // heap; it has to be taken before the move empties `region`.
  FRegionList.push_back(region.get());
  FRegions.push_back(std::move(region));
  return FRegionList.back();
}

void TFoldRegionRecorder::CloseFoldRegion(TFoldRegion* region, int32_t line, int32_t column) {
  region->EndLine = line;
  region->EndColumn = column;
  if (region->EndLine == region->StartLine) Remove(region);
}

int TFoldRegionRecorder::TryCloseFoldRegion(TFoldRegion* region, const TToken& token, const TToken& after) {
  const std::vector<TFoldWord>& close = region->Definition->CloseWords;
  if (KindOf(token) == 0 || close.empty() || KindOf(token) != close[0].Kind) return 0;
  if (close.size() > 1 && KindOf(after) != close[1].Kind) return 0;
  // May free the region; `close` belongs to the definition, so reading its size afterwards is
  // still valid.
  CloseFoldRegion(region, token.Line, token.Column);
  return close.size() > 1 ? 2 : 1;
}

void TFoldRegionRecorder::Remove(const TFoldRegion* region) {
  std::erase(FRegionList, region);
  std::erase_if(FRegions, [&](const std::unique_ptr<TFoldRegion>& r) { return r.get() == region; });
}

void TFoldRegionRecorder::Reset() {
  FRegionList.clear();
  while (!FRegions.empty()) FRegions.pop_back();
}

// Outside blocks only records fold; a "begin" or "asm" starts the block of a body.
void TFoldRegionRecorder::ScanText(std::string_view text) {
  Reset();
  ResolveFoldKeywords();
  TPascalParser parser;
  parser.LoadText(text, 1);
  parser.Reset();
  std::vector<TFoldRegion*> records;
  while (!AtEnd(parser)) {
    const TToken& next = Current(parser);
    // The keyword is left unconsumed: ScanBlock has to see it to open its region and to count the
    // first nesting level.
    if (Is(next, TBlockKind::bkBegin) || Is(next, TBlockKind::bkAsm)) {
      ScanBlock(parser);
      continue;
    }
    if (Is(next, TBlockKind::bkRecord)) {
      if (TFoldRegion* region = OpenFoldRegion(KindOf(next), next.Line, next.Column))
        records.push_back(region);
    } else if (Is(next, TBlockKind::bkEnd) && !records.empty()) {
      CloseFoldRegion(records.back(), next.Line, next.Column);
      records.pop_back();
    }
    Consume(parser);
  }
}

// The block of a body, from its "begin" (or "asm") to the "end" that matches it; the regions
// inside close at their own closing keywords, the outermost at the block's end.
void TFoldRegionRecorder::ScanBlock(TPascalParser& parser) {
  std::vector<TFoldRegion*> open;
  int nesting = 0;
  while (!AtEnd(parser)) {
    const TToken& next = Current(parser);
    if (TFoldRegion* region = OpenFoldRegion(KindOf(next), next.Line, next.Column)) open.push_back(region);
    // Counts the blocks that finish with "end"; "repeat" finishes with "until" and stays out. A
    // "case" inside a "begin" runs 1, 2, then 1 at its own "end" and 0 at the last.
    if (Is(next, TBlockKind::bkBegin) || Is(next, TBlockKind::bkAsm) || Is(next, TBlockKind::bkCase))
      ++nesting;
    if (Is(next, TBlockKind::bkEnd)) --nesting;
    const std::string& after = After(parser).Text;
    if (nesting == 0 && Is(next, TBlockKind::bkEnd) && (after == ";" || after == ".")) {
      // Copied before Consume, since `next` refers to the parser's token and the parser is about
      // to move on.
      const int32_t line = next.Line;
      const int32_t column = next.Column;
      Consume(parser);
      if (!open.empty()) CloseFoldRegion(open.front(), line, column);
      return;
    }
    if (!open.empty()) {
      // Tests the innermost open region alone, so an "end" cannot close an outer "begin" past an
      // unfinished "repeat".
      if (const int taken = TryCloseFoldRegion(open.back(), next, After(parser)); taken > 0) {
        open.pop_back();
        Consume(parser, taken);
        continue;
      }
    }
    Consume(parser);
  }
}

}  // namespace vel::ide
