// The compiler's output as the IDE reads it: the byte stream split into records, each record
// parsed into one numbered message whose number band gives its kind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vel::ide {

enum class TMessageKind : uint8_t { Error = 0, Warning = 1, Hint = 2, Diagnostics = 3, None = 7 };

// One message of the messages window.
struct TIdeMessage {
  int32_t Number = 0;  // after the "Warning:" adjustment
  int32_t Line = 0;    // 1-based; 0 when absent
  int32_t Column = 0;  // 0 when absent or not positive
  TMessageKind Kind = TMessageKind::None;
  std::string FileName;
  std::string Text;
};

// The IDE's own numbers: the echoed command line, a failed and a successful closing line.
inline constexpr int32_t CommandLineNumber = 1;
inline constexpr int32_t FinishedWithErrorsNumber = 102;
inline constexpr int32_t FinishedNumber = 103;
// The compiler's "All files Compiled in %s ms".
inline constexpr int32_t AllFilesCompiledNumber = 139;
// "Specified search path does not exist: '%s'" in the warning band.
inline constexpr int32_t SearchPathMissingNumber = 1501;

// The kind of a message number (102 counts as an error line).
TMessageKind MessageKindOf(int32_t number);
// Only the band 300-999 counts as errors of a build.
bool IsCountedError(int32_t number);
// "error: ", "warning: ", "hint: ", "diagnostics: " or nothing.
std::string_view LogPrefix(TMessageKind kind);

// The integer at the start of `text`: leading blanks, one sign, "$" or "0x" for hexadecimal;
// reading stops at the first character that is not part of the number; 0 without digits.
int32_t ReadLeadingInteger(std::string_view text);

// The five fields of a record (number, line[/column], file, text, extra): runs of eight blanks
// become tabs, and runs of tabs separate fields, so a field can never be empty in the middle.
struct TRecordFields {
  std::string Number, Position, FileName, Text, Extra;
};
TRecordFields SplitCompilerLine(std::string_view record);

// Parses one record; false for a record that is empty after trimming.
bool ParseCompilerRecord(std::string_view record, TIdeMessage& message);

// Collects raw output bytes into records. A record ends only at 0xFF; line breaks become
// blanks; a zero byte ends the chunk. Records may span chunks.
class TCompilerOutputSplitter {
 public:
  using TRecordHandler = std::function<void(const std::string& record)>;
  explicit TCompilerOutputSplitter(TRecordHandler handler) : FHandler(std::move(handler)) {}

  void Feed(std::string_view chunk);
  // Hands over what is left as a last record (nothing when empty).
  void Flush();
  void Clear() { FPending.clear(); }
  const std::string& Pending() const { return FPending; }

 private:
  TRecordHandler FHandler;
  std::string FPending;
};

}  // namespace vel::ide
