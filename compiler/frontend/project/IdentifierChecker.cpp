/*
 * Keeps two sets of known words and finds the identifiers of a text that are in neither. Each word
 * is stored as written and in lower case, so CaseSensitive can be switched without loading again.
 * UnknownIdentifiers lets the tokenizer pick out the identifiers and asks IsKnown about each.
 */
#include "compiler/frontend/project/IdentifierChecker.h"

#include "compiler/frontend/source/SynPasSyn.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel {

void TIdentifierChecker::Clear() {
  // Empties the dictionary alone; the words from SetWordList stay.
  FDictionary = {};
}

void TIdentifierChecker::AddWord(TWordSet& set, std::string_view word) {
  const std::string trimmed = Trim(word);
  if (trimmed.empty()) return;
  set.Folded.insert(LowerCase(trimmed));
  set.Words.insert(trimmed);
}

bool TIdentifierChecker::LoadFromFile(const std::string& path) {
  TStringList lines;
  if (!lines.LoadFromFile(path)) return false;
  AddWords(lines);
  return true;
}

void TIdentifierChecker::AddWords(const TStringList& words) {
  for (int i = 0; i < words.Count(); ++i) AddWord(FDictionary, words[i]);
}

void TIdentifierChecker::SetWordList(const TStringList& words) {
  FWordList = {};
  for (int i = 0; i < words.Count(); ++i) AddWord(FWordList, words[i]);
}

bool TIdentifierChecker::Holds(const TWordSet& set, std::string_view word) const {
  return CaseSensitive ? set.Words.contains(std::string(word)) : set.Folded.contains(LowerCase(word));
}

bool TIdentifierChecker::IsKnown(std::string_view word) const {
  return Holds(FDictionary, word) || Holds(FWordList, word);
}

std::vector<TTextSpan> TIdentifierChecker::UnknownIdentifiers(std::string_view text) const {
  std::vector<TTextSpan> unknown;
  TSynPasSyn tokenizer;
  tokenizer.ResetRangeState();
  for (tokenizer.LoadText(text, 1); !tokenizer.AtEnd(); tokenizer.ScanToken()) {
    if (tokenizer.CurrentTokenKind() != TTokenKind::tkIdentifier) continue;
    const std::string token = tokenizer.CurrentTokenText();
    // An unknown identifier is reported at each place it occurs, so repeated ones give several
    // spans.
    if (!IsKnown(token))
      unknown.push_back({tokenizer.CurrentTokenStart(), static_cast<int32_t>(token.size())});
  }
  return unknown;
}

}  // namespace vel
