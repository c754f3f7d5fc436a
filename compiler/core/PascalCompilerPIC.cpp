/*
 * Keeps the settings, defines and source text of one compile and hands its outcome back through a
 * message and an error count. Compile raises the count with or without a handler, and the count
 * grows until Reset clears it.
 */
#include "compiler/core/PascalCompilerPIC.h"

#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel {

void TPascalCompilerPIC::SetFileName(std::string_view path) {
  FFileName = path;
  FCurrentFile = ExtractFileName(path);
}

void TPascalCompilerPIC::SetOnMessage(TMessageHandler handler) {
  OnMessage = handler;
  // The copy above has to come first, because the move leaves the parameter without a usable
  // handler.
  FOptimizerMessage = std::move(handler);
}

void TPascalCompilerPIC::AddDefine(std::string_view name) {
  const std::string trimmed = Trim(name);
  if (!trimmed.empty() && FDefines.IndexOf(trimmed) < 0) FDefines.Add(trimmed);
}

void TPascalCompilerPIC::LoadSource(std::string_view text, bool /*flag*/) {
  FSource = text;
}

int32_t TPascalCompilerPIC::Compile(bool /*isUnit*/) {
  // Parsing and code generation do not exist yet: report that as error 21 and fail.
  ++ErrorCount;
  if (OnMessage) {
    auto record = std::make_unique<TErrorStructure>();
    record->Number = 21 + 300;
    record->FileName = FCurrentFile;
    record->Text = "Internal error: \"the compiler is not built yet\"";
    OnMessage(std::move(record));
  }
  return ErrorCount;
}

void TPascalCompilerPIC::Reset() {
  // The path, the handlers, the MCU and the option settings survive a reset.
  ErrorCount = 0;
  DefinitionUnit = false;
  FDefines.Clear();
  FSource.clear();
}

}  // namespace vel
