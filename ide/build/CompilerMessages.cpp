/*
 * Turns the compiler's raw output into typed messages in two steps that the caller joins. The
 * splitter gathers bytes in its pending buffer and hands each finished record to its handler; the
 * record parser then cuts a record into five fields, reads the numbers and derives the kind from
 * the number band. Only the pending buffer survives between calls, so Flush has to follow the last
 * chunk or an unended record stays there.
 */
#include "ide/build/CompilerMessages.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vel::ide {

namespace {

struct TBand {
  int32_t Low, High;
  TMessageKind Kind;
};

constexpr std::array<TBand, 4> Bands{{
    {.Low = 100, .High = 299, .Kind = TMessageKind::Diagnostics},
    {.Low = 300, .High = 999, .Kind = TMessageKind::Error},
    {.Low = 1000, .High = 1499, .Kind = TMessageKind::Hint},
    {.Low = 1500, .High = 1999, .Kind = TMessageKind::Warning},
}};

// Equals the width of the hint band, so a hint number lands at the same place in the warning band:
// 1001 becomes 1501.
constexpr int32_t WarningShift = 500;
constexpr std::string_view WarningText = "Warning:";
constexpr std::string_view EightBlanks = "        ";

// The cast keeps bytes from 0x80 up: as a signed char, 0xE9 would be negative and be trimmed as a
// control character.
bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

int DigitValue(char c, int base) {
  int value = base;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Takes the next field: skips tabs, then everything up to the next tab.
std::string NextField(std::string_view& rest) {
  while (!rest.empty() && rest.front() == '\t') rest.remove_prefix(1);
  const std::size_t tab = std::min(rest.find('\t'), rest.size());
  std::string field(rest.substr(0, tab));
  rest.remove_prefix(tab);
  return field;
}

}  // namespace

TMessageKind MessageKindOf(int32_t number) {
  // 102 lies inside the 100-299 diagnostics band, so this test must come before the table.
  if (number == FinishedWithErrorsNumber) return TMessageKind::Error;
  for (const TBand& band : Bands)
    if (number >= band.Low && number <= band.High) return band.Kind;
  return TMessageKind::None;
}

bool IsCountedError(int32_t number) {
  return number >= 300 && number <= 999;
}

std::string_view LogPrefix(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Error:
      return "error: ";
    case TMessageKind::Warning:
      return "warning: ";
    case TMessageKind::Hint:
      return "hint: ";
    case TMessageKind::Diagnostics:
      return "diagnostics: ";
    case TMessageKind::None:
      break;
  }
  return "";
}

int32_t ReadLeadingInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with('$')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
             DigitValue(text[2], 16) >= 0) {
    base = 16;
    text.remove_prefix(2);
  }
  int64_t value = 0;
  constexpr int64_t Limit = std::numeric_limits<int32_t>::max();
  for (char c : text) {
    const int digit = DigitValue(c, base);
    if (digit < 0) break;
    // Capping at each digit keeps a long digit string from overflowing 64 bits. The cap is one
    // above the maximum so that -2147483648 can still be reached after negation.
    value = std::min(value * base + digit, Limit + 1);
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, -Limit - 1, Limit));
}

TRecordFields SplitCompilerLine(std::string_view record) {
  std::string tabbed;
  tabbed.reserve(record.size());
  for (std::size_t i = 0; i < record.size();) {
    // Near the end the piece is shorter than eight characters and cannot match. Ten blanks give
    // one tab and two blanks.
    if (record.substr(i, EightBlanks.size()) == EightBlanks) {
      tabbed += '\t';
      i += EightBlanks.size();
    } else {
      tabbed += record[i++];
    }
  }
  std::string_view rest = TrimControls(tabbed);
  TRecordFields fields;
  const std::size_t tab = std::min(rest.find('\t'), rest.size());
  fields.Number = std::string(rest.substr(0, tab));
  rest.remove_prefix(tab);
  fields.Position = NextField(rest);
  fields.FileName = NextField(rest);
  fields.Text = NextField(rest);
  fields.Extra = NextField(rest);
  return fields;
}

bool ParseCompilerRecord(std::string_view record, TIdeMessage& message) {
  record = TrimControls(record);
  if (record.empty()) return false;
  const TRecordFields fields = SplitCompilerLine(record);
  const std::size_t slash = fields.Position.find('/');
  const std::string_view position = fields.Position;
  message = TIdeMessage{};
  message.Number = ReadLeadingInteger(fields.Number);
  message.Line = ReadLeadingInteger(position.substr(0, slash));
  if (slash != std::string::npos)
    message.Column = std::max(ReadLeadingInteger(position.substr(slash + 1)), 0);
  message.FileName = fields.FileName;
  // A record with an empty file field, such as "1040", tab, "1", two tabs and a text, has its text
  // read as the file name, because tab runs count as one separator. The text is then taken from
  // there.
  message.Text = fields.Text.empty() ? fields.FileName : fields.Text;
  if (message.Text.starts_with(WarningText)) message.Number += WarningShift;
  message.Kind = MessageKindOf(message.Number);
  return true;
}

void TCompilerOutputSplitter::Feed(std::string_view chunk) {
  for (char c : chunk) {
    // Drops the rest of this chunk only; the bytes already pending wait for the next one.
    if (c == '\0') return;
    if (c == '\xFF') {
      // The buffer is emptied before the handler runs, so a handler that calls back into the
      // splitter doesn't meet the same record again.
      const std::string record = std::move(FPending);
      FPending.clear();
      FHandler(record);
    } else {
      FPending += c == '\r' || c == '\n' ? ' ' : c;
    }
  }
}

void TCompilerOutputSplitter::Flush() {
  if (FPending.empty()) return;
  const std::string record = std::move(FPending);
  FPending.clear();
  FHandler(record);
}

}  // namespace vel::ide
