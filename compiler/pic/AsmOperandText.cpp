// Text forms of inline-assembly operands.
#include "compiler/pic/AsmOperandText.h"

#include <array>
#include <utility>

#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Indexed by the value of TAsmSelector, so both must keep the same order.
constexpr std::array<std::string_view, 6> SelectorNames{"",        "bitPos",  "bitMask",
                                                        "lo_addr", "hi_addr", "higher_addr"};

// None is left out on purpose: its empty name would make a bare "(" count as a wrapper.
constexpr TAsmSelector OrdinaryOrder[] = {TAsmSelector::BitPos, TAsmSelector::BitMask, TAsmSelector::LoAddr,
                                          TAsmSelector::HiAddr, TAsmSelector::HigherAddr};
constexpr TAsmSelector CodeLabelOrder[] = {TAsmSelector::LoAddr, TAsmSelector::HiAddr,
                                           TAsmSelector::HigherAddr, TAsmSelector::BitPos,
                                           TAsmSelector::BitMask};

// Replaces "word(inner)..." by the trimmed inner text; false when the text is not of that form.
bool StripWrapper(std::string& text, std::string_view word) {
  // The text is changed only on success, so a caller can go on to the next word after a failure.
  // In "lo_addr(buf)+1" the first closing parenthesis ends the inner text, which leaves "buf".
  const std::string opening = std::string(word) + "(";
  if (!StartsText(opening, text)) return false;
  const std::size_t close = text.find(')', opening.size());
  if (close == std::string::npos) return false;
  text = Trim(std::string_view(text).substr(opening.size(), close - opening.size()));
  return true;
}

}  // namespace

std::string_view SelectorName(TAsmSelector selector) {
  return SelectorNames[static_cast<std::size_t>(selector)];
}

TAsmSelector StripSelector(std::string& text) {
  for (TAsmSelector s : OrdinaryOrder)
    if (StripWrapper(text, SelectorName(s))) return s;
  return TAsmSelector::None;
}

TAsmSelectors StripCodeSelectors(std::string& text) {
  TAsmSelectors found;
  // For "hi_addr(main)" the try with lo_addr fails, hi_addr leaves "main", and the remaining words
  // no longer match, so the set holds HiAddr alone.
  for (TAsmSelector s : CodeLabelOrder)
    if (StripWrapper(text, SelectorName(s))) found.Include(s);
  return found;
}

// Works from the right end: "buf+2-1" first gives up -1, then +2, and stops when no sign is left.
// On failure offset is not written, but text may already be shorter: "a+b+2" loses "+2" before "b"
// is refused.
bool SplitOffset(std::string& text, int32_t& offset) {
  int64_t total = 0;
  while (text.size() > 1) {
    if (text.back() == ')') text.pop_back();
    if (text.size() < 2) break;
    // The last character is left out of the search, so a sign with nothing behind it is not taken
    // for an offset.
    const std::size_t sign = text.find_last_of("+-", text.size() - 2);
    if (sign == std::string::npos) break;
    int32_t value = 0;
    if (!TryStrToIntLiteral(std::string_view(text).substr(sign + 1), value)) return false;
    // The value is widened before it is negated, because the negative of the smallest 32-bit
    // number doesn't fit 32 bits.
    total += text[sign] == '-' ? -int64_t{value} : int64_t{value};
    if (total < INT32_MIN || total > INT32_MAX) return false;
    text.erase(sign);
  }
  if (text.empty()) text.assign(1, '0');
  offset = static_cast<int32_t>(total);
  return true;
}

TFsrAccessText ParseFsrAccess(std::string_view text) {
  TFsrAccessText form;
  std::string t = Trim(text);
  const std::size_t plus = t.find("++");
  const std::size_t pair = plus != std::string::npos ? plus : t.find("--");
  if (pair != std::string::npos) {
    const bool increment = plus != std::string::npos;
    // The position counts in the trimmed text: "++FSR0" has the pair at 0 and gives 0 + 0 = 0,
    // "FSR1--" has it at 4 and gives 1 + 2 = 3.
    form.Mode = (increment ? 0 : 1) + (pair == 0 ? 0 : 2);
    t.erase(pair, 2);
    form.Fsr = Trim(t);
    return form;
  }
  form.Indexed = true;
  const std::size_t open = t.find('[');
  if (open == std::string::npos) {
    form.Fsr = t;
    return form;
  }
  const std::size_t close = t.find(']', open);
  if (close == std::string::npos || !Trim(std::string_view(t).substr(close + 1)).empty()) {
    form.Valid = false;
    return form;
  }
  // Set for "[FSR0]" as well, with an empty Offset, so this form can be told from a plain "FSR0".
  form.HasOffset = true;
  form.Offset = Trim(std::string_view(t).substr(0, open));
  form.Fsr = Trim(std::string_view(t).substr(open + 1, close - open - 1));
  return form;
}

int32_t FsrNumberFromName(std::string_view text) {
  if (SameText(text, "INDF0") || SameText(text, "FSR0")) return 0;
  if (SameText(text, "INDF1") || SameText(text, "FSR1")) return 1;
  return -1;
}

}  // namespace vel
