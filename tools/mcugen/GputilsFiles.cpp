// Parsing gputils' processor headers and generic linker scripts.
#include "tools/mcugen/GputilsFiles.h"

#include <vector>

#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Lines of a text, without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into `text`, so the caller must keep that string alive while it uses them.
  // Blank lines are kept, since the option blocks depend on them, but a final line end adds no
  // empty line: "a\n\nb\n" gives "a", "" and "b".
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Words() parts at blanks and tabs only, so a '\r' left here would stick to the last word and
    // spoil a number such as H'1F'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

// Assembler numbers: H'1F', 0x1F or decimal.
bool ParseNumber(std::string_view text, int64_t& value) {
  // The size test demands at least one character between the quotes. H'1F' has five characters, so
  // the two from index 2 are taken and passed on as $1F.
  if (text.size() > 3 && (text[0] == 'H' || text[0] == 'h') && text[1] == '\'' && text.back() == '\'') {
    return TryStrToInt64(Joined("$", text.substr(2, text.size() - 3)), value);
  }
  return TryStrToInt64(text, value);
}

// "H'0F85'-H'0F88'" or a single "H'0FAA'".
bool ParseRange(std::string_view text, TAddressRange& range) {
  // A single address becomes a range that starts and ends on it, because End is inclusive. On
  // failure `range` may be half filled, so a caller must discard it.
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    if (!ParseNumber(text, range.Start)) return false;
    range.End = range.Start;
    return true;
  }
  return ParseNumber(text.substr(0, dash), range.Start) && ParseNumber(text.substr(dash + 1), range.End);
}

// ";----- STATUS Bits ----" with kind "Bits", ";----- CONFIG1H Options ---" with kind "Options":
// the register name, or empty for any other line.
std::string SectionRegister(std::string_view line, std::string_view kind) {
  // The prefix is seven characters long, so the words start at the register name. "Register Files"
  // matches neither kind, since its second word is "Files".
  if (!line.starts_with(";----- ")) return {};
  const std::vector<std::string> words = Words(line.substr(7));
  if (words.size() >= 2 && words[1] == kind) return words[0];
  return {};
}

// An option line: "_FOSC_HS EQU H'3FFE' ; HS oscillator".
bool ParseConfigOption(std::string_view line, TConfigOption& option) {
  const std::size_t comment = line.find(';');
  const std::vector<std::string> words = Words(line.substr(0, comment));
  // Exactly three words are required, which turns away directives such as LIST that stand among
  // the options.
  if (words.size() != 3 || UpperCase(words[1]) != "EQU" || !ParseNumber(words[2], option.Value)) return false;
  option.Name = words[0];
  option.Comment = comment == std::string_view::npos ? std::string() : Trim(line.substr(comment + 1));
  return true;
}

// The settings list of PIC18 headers: a description ending in a colon, then its settings.
//   ;   Oscillator Selection bits:
//   ;     OSC = LP             LP oscillator
// `pending` holds the description while its settings follow.
void ReadFieldText(std::string_view line, std::string& pending, TFieldTexts& texts) {
  // The line must start with ';': substr(1) would throw on an empty one.
  const std::string text = Trim(line.substr(1));
  // The indent tells the two levels apart: exactly three blanks after the ';' for a description,
  // at least five for a setting.
  if (line.starts_with(";   ") && line.size() > 4 && line[4] != ' ' && text.size() > 1 &&
      text.back() == ':') {
    pending = Trim(std::string_view(text).substr(0, text.size() - 1));
    return;
  }
  const std::vector<std::string> words = Words(line.substr(1));
  if (!pending.empty() && line.starts_with(";     ") && words.size() >= 3 && words[1] == "=") {
    // emplace keeps the first description of a key, so the further settings of the same field
    // change nothing.
    texts.emplace(words[0], pending);
    return;
  }
  // Any other comment line ends the list, so a stale description cannot attach to a later line
  // that looks like a setting.
  pending.clear();
}

}  // namespace

// Walks the lines once as a state machine: headings switch `section`, and the section decides
// where an equate goes. Results are appended to `header` without clearing it, so pass a fresh one.
bool ParseProcessorHeader(std::string_view text, TProcessorHeader& header) {
  enum class TSection { Family, Registers, Bits, Options, Other };
  TSection section = TSection::Family;
  bool sawRegisters = false;
  std::string fieldText;
  for (std::string_view line : Lines(text)) {
    if (line.starts_with(';') && section != TSection::Options)
      ReadFieldText(line, fieldText, header.FieldTexts);
    if (line.starts_with(";----- Register Files")) {
      section = TSection::Registers;
      sawRegisters = true;
      continue;
    }
    if (std::string reg = SectionRegister(line, "Options"); !reg.empty()) {
      section = TSection::Options;
      // Starts with one empty block, because the code below calls blocks.back() without a check.
      header.ConfigOptions.push_back({.Register = reg, .Blocks = {{}}});
      continue;
    }
    if (section == TSection::Options) {
      // Blank lines part the blocks; other comment lines ("Added in gputils") do not.
      std::vector<std::vector<TConfigOption>>& blocks = header.ConfigOptions.back().Blocks;
      TConfigOption option;
      // A ruled line ends the options but is not consumed: it falls through to the tests below, so
      // that a "Bits" heading right after the options still opens its group.
      if (line.starts_with(";-----") || line.starts_with(";=====")) {
        section = TSection::Other;
      } else if (Trim(line).empty()) {
        // Several blank lines in a row open just one new block. A blank line at the end of the
        // section leaves an empty last block, which readers of Blocks must accept.
        if (!blocks.back().empty()) blocks.emplace_back();
      } else if (ParseConfigOption(line, option)) {
        blocks.back().push_back(option);
      }
      if (section == TSection::Options) continue;
    }
    if (std::string reg = SectionRegister(line, "Bits"); !reg.empty()) {
      section = TSection::Bits;
      header.BitGroups.push_back({.Register = reg, .Bits = {}});
      continue;
    }
    // A rule before the register list changes nothing, so equates below it still count as family
    // constants.
    if (line.starts_with(";=====") && section != TSection::Family) {
      section = TSection::Other;
      continue;
    }
    const std::size_t comment = line.find(';');
    const std::vector<std::string> words = Words(line.substr(0, comment));
    if (words.size() >= 2 && words[0] == "__MAXRAM") {
      ParseNumber(words[1], header.MaxRam);
      continue;
    }
    if (words.size() >= 2 && words[0] == "__BADRAM") {
      for (std::size_t i = 1; i < words.size(); ++i) {
        // Blanks and commas both separate entries: "H'07'-H'09',H'88'" gives 7 to 9 and the single
        // address H'88'. `parts` has to be a named variable, as Lines() returns views into it.
        const std::string parts = StringReplaceAll(words[i], ",", "\n");
        for (std::string_view part : Lines(parts)) {
          TAddressRange range;
          if (!part.empty() && ParseRange(part, range)) header.BadRam.push_back(range);
        }
      }
      continue;
    }
    if (words.size() != 3 || UpperCase(words[1]) != "EQU") continue;
    TEquate equate{.Name = words[0], .Value = 0};
    if (!ParseNumber(words[2], equate.Value)) continue;
    // "_CONFIG1H EQU H'300001'", after the registers and their bits.
    if ((section == TSection::Bits || section == TSection::Other) && equate.Name.starts_with("_CONFIG")) {
      header.ConfigRegisters.push_back({.Name = equate.Name.substr(1), .Value = equate.Value});
      continue;
    }
    switch (section) {
      case TSection::Family:
        header.FamilyEquates.push_back(equate);
        break;
      case TSection::Registers:
        header.Registers.push_back(equate);
        break;
      case TSection::Bits:
        // Only 0 to 7 can be a bit number in an 8-bit register; other values under a "Bits"
        // heading are dropped.
        if (equate.Value >= 0 && equate.Value <= 7) header.BitGroups.back().Bits.push_back(equate);
        break;
      case TSection::Options:
      case TSection::Other:
        break;
    }
  }
  return sawRegisters;
}

void ParseLinkerScript(std::string_view text, TLinkerScript& script) {
  // No symbol is defined for the script's #IFDEF blocks: only #ELSE branches are taken.
  std::vector<bool> active;
  // Each entry of `active` stands for one open conditional, outermost first. A line counts only if
  // all of them are true, so an #ELSE inside a skipped block cannot switch its content on.
  const auto taking = [&]() {
    for (bool a : active) {
      if (!a) return false;
    }
    return true;
  };
  for (std::string_view line : Lines(text)) {
    const std::vector<std::string> words = Words(line.substr(0, line.find("//")));
    if (words.empty()) continue;
    const std::string first = UpperCase(words[0]);
    if (first == "#IFDEF" || first == "#IFNDEF") {
      active.push_back(first == "#IFNDEF");
      continue;
    }
    if (first == "#ELSE") {
      if (!active.empty()) active.back() = !active.back();
      continue;
    }
    if (first == "#FI") {
      if (!active.empty()) active.pop_back();
      continue;
    }
    // Conditionals are handled before this test, so those nested in a skipped branch still push
    // and pop and the stack stays balanced.
    if (!taking()) continue;
    TLkrRange range;
    if (first == "CODEPAGE")
      range.Kind = TLkrKind::CodePage;
    else if (first == "DATABANK")
      range.Kind = TLkrKind::DataBank;
    else if (first == "SHAREBANK")
      range.Kind = TLkrKind::ShareBank;
    else if (first == "ACCESSBANK")
      range.Kind = TLkrKind::AccessBank;
    else if (first == "LINEARMEM")
      range.Kind = TLkrKind::LinearMem;
    else
      continue;
    bool hasStart = false;
    bool hasEnd = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
      // Keywords are compared in upper case, but the values are cut from the original word, so a
      // range name keeps its spelling.
      const std::string word = UpperCase(words[i]);
      if (word == "PROTECTED")
        range.Protected = true;
      else if (word.starts_with("NAME="))
        range.Name = words[i].substr(5);
      else if (word.starts_with("START="))
        hasStart = ParseNumber(words[i].substr(6), range.Start);
      else if (word.starts_with("END="))
        hasEnd = ParseNumber(words[i].substr(4), range.End);
    }
    // A directive without a readable START and END is dropped, so the default of 0 never passes
    // for a real bound.
    if (hasStart && hasEnd) script.Ranges.push_back(range);
  }
}

}  // namespace vel
