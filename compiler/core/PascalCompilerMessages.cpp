// Numbered errors, hints and warnings of the compiler core, and the expectation of a token.
#include <exception>
#include <memory>

#include "compiler/core/CompilerMessages.h"
#include "compiler/core/PascalCompiler.h"
#include "compiler/frontend/PascalParser.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr int32_t PreprocessorError = 32;

std::string FormatMessage(std::string_view text, std::string_view text1, std::string_view text2) {
  return Format(text, {text1, text2});
}

void Unpack(int32_t position, int32_t& line, int32_t& column) {
  const auto packed = static_cast<uint32_t>(position);
  line = static_cast<int32_t>(packed & 0xFFFF);
  column = static_cast<int32_t>(packed >> 16);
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

int32_t TPascalCompiler::Error(int32_t n, int32_t position, std::string_view text1, std::string_view text2,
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
    const std::string_view text = n >= 1 && n < static_cast<int32_t>(CompilerErrorTexts.size())
                                      ? CompilerErrorTexts[static_cast<std::size_t>(n)]
                                      : std::string_view("%s");
    record->Text = FormatMessage(text, text1, text2);
    OnMessage(std::move(record));
    return n;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::Hint(int32_t n, int32_t position, std::string_view text1, std::string_view text2) {
  ++HintCount;
  if (!OnHint || !OnMessage) return 0;
  try {
    auto record = std::make_unique<TErrorStructure>();
    record->Number = n + CompilerHintOffset;
    record->Kind = TMessageKind::Hint;  // warnings too: their text begins with "Warning: "
    record->FileName = FCurrentFileName;
    Unpack(position, record->Line, record->Column);
    const std::string_view text = n >= 1 && n < static_cast<int32_t>(CompilerHintTexts.size())
                                      ? CompilerHintTexts[static_cast<std::size_t>(n)]
                                      : std::string_view("%s");
    record->Text = FormatMessage(text, text1, text2);
    OnMessage(std::move(record));
    return 0;
  } catch (const std::exception&) {
    return 1;
  }
}

int32_t TPascalCompiler::HintIfEnabled(int32_t n, int32_t position, std::string_view text1,
                                       std::string_view text2) {
  if (HintsOff) return 0;
  return Hint(n, position, text1, text2);
}

int32_t TPascalCompiler::HintAtLine(int32_t n, std::string_view text1, std::string_view text2, int32_t line) {
  if (HintsOff || !OnHint || !OnMessage) return 0;
  try {
    auto record = std::make_unique<TErrorStructure>();
    record->Number = n + CompilerHintOffset;
    record->Kind = TMessageKind::Hint;
    record->FileName = FCurrentFileName;
    record->Line = line;
    record->Column = 0;
    const std::string_view text = n >= 1 && n < static_cast<int32_t>(CompilerHintTexts.size())
                                      ? CompilerHintTexts[static_cast<std::size_t>(n)]
                                      : std::string_view("%s");
    record->Text = FormatMessage(text, text1, text2);
    OnMessage(std::move(record));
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
