// What the "Edit Value" dialog does with a watched value: shows it in one of the watch
// representations and reads a typed text back, the device's 32-bit float included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vel::ide {

// A watch's representation (its ShowType), the index of the dialog's radio button.
enum TShowType : int32_t { kShowDec = 0, kShowHex = 1, kShowBin = 2, kShowFloat = 3, kShowChar = 4 };

struct TEditedValue {
  int32_t Size = 1;        // bytes of the variable
  bool Aggregate = false;  // an array, record or union: "{...}", never read back
  int64_t Value = 0;
  bool Signed = false;
  int32_t ShowType = kShowHex;
};

// The text shown for the value in its representation.
std::string EditValueText(const TEditedValue& value);

// The error dialog's main instruction after a text that does not read.
inline constexpr std::string_view kInvalidNumberFormat = "Invalid number format";

struct TEditValueResult {
  int32_t Result = -1;  // the representation, or -1 when the text did not read
  int64_t Value = -1;   // all bits set when the text did not read
  std::string Content;  // the error dialog's texts when it did not
  std::string Details;
};

// Reads the text typed for the value in its representation. An aggregate, and "nan", "inf" and
// "-inf", change only the representation; a float text equal to the one shown keeps the bits.
TEditValueResult ParseEditValue(const TEditedValue& value, std::string_view text);

}  // namespace vel::ide
