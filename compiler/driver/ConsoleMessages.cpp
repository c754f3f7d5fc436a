/*
 * Turns message records into console lines in one of three forms and writes them out. A printer
 * takes ownership of a record, notes whether it is an error, formats it and passes the whole line
 * to ConsoleWrite, which uses the sink if one is set and standard output otherwise. Two pieces of
 * state are shared by the whole process: the error flag, which is atomic, and the sink, which has
 * no lock and so must be set while nothing is printing.
 */
#include "compiler/driver/ConsoleMessages.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "platform/Numbers.h"

namespace vel {

namespace {

struct TDriverText {
  TDriverMessage Number;
  std::string_view Text;
};

// Entries are found by Number, so their order is free. A new message needs an entry here and a
// larger array size; without the entry its text comes out empty.
constexpr std::array<TDriverText, 21> DriverTexts{{
    {.Number = TDriverMessage::FileNotFound, .Text = "File '%s' not found"},
    {.Number = TDriverMessage::UnknownOption, .Text = "Unknown commmand line Option: '%s'"},
    {.Number = TDriverMessage::ExtensionMissing, .Text = "File exstension missing: '%s'"},
    {.Number = TDriverMessage::IllegalFileType, .Text = "Illegal file type: '%s'"},
    {.Number = TDriverMessage::MainNotDefined, .Text = "main function is not defined"},
    {.Number = TDriverMessage::NoFiles, .Text = "no files specifed"},
    {.Number = TDriverMessage::DeviceMissing, .Text = "device parameter missing (for example -PAT82...)"},
    {.Number = TDriverMessage::InvalidParameters, .Text = "invalid parameter string"},
    {.Number = TDriverMessage::CompilationStarted, .Text = "Compilation Started"},
    {.Number = TDriverMessage::CompiledSuccessfully, .Text = "Compiled Successfully"},
    {.Number = TDriverMessage::AllFilesCompiled, .Text = "All files Compiled in %s ms"},
    {.Number = TDriverMessage::Linked, .Text = "Linked in %s ms"},
    {.Number = TDriverMessage::ProjectCompleted, .Text = "Project '%s' completed: %s ms"},
    {.Number = TDriverMessage::BadFosc, .Text = "Bad or missing fosc parameter. Default value 8MHz used"},
    {.Number = TDriverMessage::SearchPathMissing, .Text = "Specified search path does not exist: '%s'"},
    {.Number = TDriverMessage::IncludePathMissing, .Text = "Specified include path does not exist: '%s'"},
    {.Number = TDriverMessage::UnknownMemoryModel,
     .Text = "unknown memmory model '%s' small memory model used instead"},
    {.Number = TDriverMessage::LinkFailed, .Text = "Unsuccessful linking '%s'"},
    {.Number = TDriverMessage::AvailableMemory,
     .Text = "Available RAM: %s [bytes], Available ROM: %s [bytes]"},
    {.Number = TDriverMessage::BadHeap, .Text = "Bad HEAP argument: '%s'"},
    {.Number = TDriverMessage::BadVectorBase, .Text = "Bad interrupt vector base argument: '%s'"},
}};

std::atomic<bool> GErrorPrinted{false};

// Created on first use, so a print made while other static objects are being initialised still
// finds it ready.
TConsoleSink& Sink() {
  static TConsoleSink sink;
  return sink;
}

struct TKindForm {
  int32_t Offset;
  std::string_view Word;
};

// The offsets keep the kinds apart in the printed number: message 40 as an error becomes 340,
// message 143 as a warning 1501. Information falls to the default, so the long form would call it
// "error"; such records belong in the information form.
TKindForm KindForm(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Error:
      return {.Offset = 300, .Word = "error"};
    case TMessageKind::Hint:
      return {.Offset = 1000, .Word = "hint"};
    case TMessageKind::Warning:
      return {.Offset = 1358, .Word = "warning"};
    default:
      return {.Offset = 0, .Word = "error"};
  }
}

void NoteKind(const TErrorStructure& record) {
  switch (record.Kind) {
    case TMessageKind::Hint:
    case TMessageKind::Warning:
    case TMessageKind::Information:
      return;
    // A kind not listed above counts as an error.
    default:
      GErrorPrinted = true;
  }
}

// A null record is ignored. The flag is set before formatting and writing, so it stays set even if
// the write throws.
void Print(std::unique_ptr<TErrorStructure> record, std::string (*format)(const TErrorStructure&)) {
  if (!record) return;
  NoteKind(*record);
  ConsoleWrite(format(*record));
}

}  // namespace

std::string_view DriverMessageText(TDriverMessage number) {
  for (const TDriverText& t : DriverTexts)
    if (t.Number == number) return t.Text;
  return {};
}

std::string FormatInfoRecord(const TErrorStructure& r) {
  return IntToStr(r.Number) + '\t' + IntToStr(r.Line) + '/' + IntToStr(r.Column) + '\t' + r.FileName + '\t' +
         r.Text + "\xFF\r\n";
}

std::string FormatShortRecord(const TErrorStructure& r) {
  return IntToStr(r.Number + KindForm(r.Kind).Offset) + '\t' + IntToStr(r.Line) + '\t' + r.FileName + '\t' +
         r.Text + "\xFF\r\n";
}

std::string FormatLongRecord(const TErrorStructure& r) {
  const TKindForm form = KindForm(r.Kind);
  return std::string(form.Word) + '[' + IntToStr(r.Number + form.Offset) + "](" + r.FileName +
         ", Line: " + IntToStr(r.Line) + ", Column: " + IntToStr(r.Column) + "): " + r.Text + "\r\r\n";
}

// An empty function brings standard output back.
void SetConsoleSink(TConsoleSink sink) {
  Sink() = std::move(sink);
}

void ConsoleWrite(std::string_view bytes) {
  if (Sink()) {
    Sink()(bytes);
    return;
  }
  // Each record goes out at once: the reading process splits the stream as it arrives.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
    throw std::runtime_error("cannot write to standard output");
}

bool ErrorRecordPrinted() {
  return GErrorPrinted;
}
void ResetErrorRecordPrinted() {
  GErrorPrinted = false;
}

void PrintInfo(std::unique_ptr<TErrorStructure> record) {
  Print(std::move(record), FormatInfoRecord);
}
void PrintShort(std::unique_ptr<TErrorStructure> record) {
  Print(std::move(record), FormatShortRecord);
}
void PrintLong(std::unique_ptr<TErrorStructure> record) {
  Print(std::move(record), FormatLongRecord);
}

}  // namespace vel
