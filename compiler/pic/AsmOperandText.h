// Text forms of inline-assembly operands: byte and bit selectors, constant offsets and the
// indirect forms of the enhanced PIC16 MOVIW and MOVWI.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/EnumSet.h"

namespace vel {

enum class TAsmSelector : uint8_t {
  None = 0,
  BitPos = 1,
  BitMask = 2,
  LoAddr = 3,
  HiAddr = 4,
  HigherAddr = 5
};
using TAsmSelectors = TEnumSet<TAsmSelector>;

// The selector word as written in the language ("bitPos", "lo_addr", ...); empty for None.
std::string_view SelectorName(TAsmSelector selector);

// An operand "W(inner)" with W one of bitPos, bitMask, lo_addr, hi_addr, higher_addr (tried in
// this order, compared without regard to case) becomes its inner text, trimmed; whatever follows
// the first ")" is dropped. Returns the selector, None when the text is not of that form.
TAsmSelector StripSelector(std::string& text);

// The code-label form: lo_addr, hi_addr, higher_addr, bitPos and bitMask are each tried once, in
// this order, as a wrapper to strip. Returns the selectors stripped.
TAsmSelectors StripCodeSelectors(std::string& text);

// Splits trailing "+n" and "-n" integer literals off the text ("buf+2-1" leaves "buf", offset 1;
// "-3" leaves "0", offset -3). False when the text after a sign is no integer literal or the
// offset leaves 32 bits.
bool SplitOffset(std::string& text, int32_t& offset);

// One operand of MOVIW or MOVWI: "++FSRn", "FSRn--" and so on (post/pre increment or decrement),
// or "k[FSRn]" and "FSRn" (indexed).
struct TFsrAccessText {
  bool Valid = true;     // false for a "[" without its "]" or text after the "]"
  bool Indexed = false;  // no "++" or "--": the indexed instruction form
  int32_t Mode = 0;      // 0 ++FSRn, 1 --FSRn, 2 FSRn++, 3 FSRn--
  bool HasOffset = false;
  std::string Offset;  // text before "[" (indexed form)
  std::string Fsr;     // the text naming the FSR
};

TFsrAccessText ParseFsrAccess(std::string_view text);

// 0 for "INDF0" or "FSR0", 1 for "INDF1" or "FSR1" (without regard to case), -1 otherwise.
int32_t FsrNumberFromName(std::string_view text);

}  // namespace vel
