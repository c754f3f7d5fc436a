// Numbered errors, hints and warnings of the compiler core, and the expectation of a token.
#include <exception>
#include <memory>
#include <span>

#include "compiler/core/CompilerMessages.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/source/PascalParser.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr int32_t PreprocessorError = 32;
constexpr std::size_t MaxEchoedLength = 60;

// A message echoes the start of a long token or argument only, ended by "..."; a file path (no
// token holds a "/") is named whole, as the user must find the file.
std::string Clipped(std::string_view text) {
  if (text.size() <= MaxEchoedLength || text.find('/') != std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, MaxEchoedLength)) + "...";
}

// Messages whose text is the argument alone ("%s", "Hint: %s") carry a sentence, not a token.
std::string FormatMessage(std::string_view text, std::string_view text1, std::string_view text2) {
  if (text == "%s" || text.ends_with(": %s")) return Format(text, {text1, text2});
  return Format(text, {Clipped(text1), Clipped(text2)});
}

void Unpack(TPosition position, int32_t& line, int32_t& column) {
  line = PositionLine(position);
  column = PositionColumn(position);
}

// The text of message `n` in `texts`, or a bare "%s" outside the table.
std::string_view NumberedText(std::span<const std::string_view> texts, int32_t n) {
  return n >= 1 && n < static_cast<int32_t>(texts.size()) ? texts[static_cast<std::size_t>(n)]
                                                          : std::string_view("%s");
}

// A hint record (warnings too: their text begins with "Warning: ").
std::unique_ptr<TErrorStructure> HintRecord(int32_t n, const std::string& fileName, int32_t line,
                                            int32_t column, std::string_view text1, std::string_view text2) {
  auto record = std::make_unique<TErrorStructure>();
  record->Number = n + CompilerHintOffset;
  record->Kind = TMessageKind::Hint;
  record->FileName = fileName;
  record->Line = line;
  record->Column = column;
  record->Text = FormatMessage(NumberedText(CompilerHintTexts, n), text1, text2);
  return record;
}

// The preprocessor's text begins "(Line: %d): ": the line is read from its 7th character on.
int32_t PreprocessorLine(std::string_view text) {
  const std::size_t close = Pos(")", text);
  if (close == 0) return 1;
  int32_t line = 0;
  if (!TryStrToInt(Trim(Copy(text, 7, static_cast<std::ptrdiff_t>(close) - 7)), line)) return 1;
  return line;
}

}  // namespace

int32_t TPascalCompiler::Error(int32_t n, TPosition position, std::string_view text1, std::string_view text2,
                               std::string_view fileName) {
  if (++ErrorCount > MaxReportedErrors) return 0;
  if (!OnMessage) return n;
  try {
    auto record = std::make_unique<TErrorStructure>();
    record->Number = n + CompilerErrorOffset;
    record->Kind = TMessageKind::Error;
    if (n == PreprocessorError) {
      record->Line = PreprocessorLine(text1);
      record->Column = 1;
    } else {
      Unpack(position, record->Line, record->Column);
    }
    record->FileName = fileName.empty() ? FCurrentFileName : ExtractFileName(fileName);
    record->Text = FormatMessage(NumberedText(CompilerErrorTexts, n), text1, text2);
    OnMessage(std::move(record));
    return n;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::Hint(int32_t n, TPosition position, std::string_view text1, std::string_view text2) {
  ++HintCount;
  if (!OnHint || !OnMessage) return 0;
  try {
    int32_t line = 0;
    int32_t column = 0;
    Unpack(position, line, column);
    OnMessage(HintRecord(n, FCurrentFileName, line, column, text1, text2));
    return 0;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::HintIfEnabled(int32_t n, TPosition position, std::string_view text1,
                                       std::string_view text2) {
  if (HintsOff) return 0;
  return Hint(n, position, text1, text2);
}

int32_t TPascalCompiler::HintAtLine(int32_t n, std::string_view text1, std::string_view text2, int32_t line) {
  if (HintsOff || !OnHint || !OnMessage) return 0;
  try {
    OnMessage(HintRecord(n, FCurrentFileName, line, 0, text1, text2));
    return 0;
  } catch (const std::exception&) {
    return 1;
  }
}

bool TPascalCompiler::Expect(std::string_view word) {
  try {
    const TToken& current = FParser->Tokens(1);
    if (SameText(current.Text, word)) return false;
    Error(4, CurrentPosition(), word, current.Text);
    return true;
  } catch (const std::exception&) {
    return true;
  }
}

int32_t TPascalCompiler::GetErrorCount() const {
  return ErrorCount;
}

void TPascalCompiler::NotBuiltYet(std::string_view operation) {
  Error(21, CurrentPosition(), std::string(operation) + " is not built yet");
}

}  // namespace vel
