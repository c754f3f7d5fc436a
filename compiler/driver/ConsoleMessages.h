// The driver's numbered messages and the three console line forms that every producer's records take.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "compiler/frontend/symbols/ErrorStructure.h"

namespace vel {

// Numbers of the driver's own messages.
enum class TDriverMessage : int32_t {
  FileNotFound = 40,
  UnknownOption = 50,
  ExtensionMissing = 51,
  IllegalFileType = 52,
  MainNotDefined = 56,
  NoFiles = 64,
  DeviceMissing = 65,
  InvalidParameters = 67,
  CompilationStarted = 133,
  CompiledSuccessfully = 134,
  AllFilesCompiled = 139,
  Linked = 140,
  ProjectCompleted = 141,
  BadFosc = 142,
  SearchPathMissing = 143,
  IncludePathMissing = 144,
  UnknownMemoryModel = 152,
  LinkFailed = 153,
  AvailableMemory = 155,
  BadHeap = 158,
  BadVectorBase = 159,
};

// The table text of a driver message ("%s" placeholders).
std::string_view DriverMessageText(TDriverMessage number);

// Number TAB Line "/" Column TAB FileName TAB Text 0xFF CR LF; no offset.
std::string FormatInfoRecord(const TErrorStructure& record);
// Number+offset TAB Line TAB FileName TAB Text 0xFF CR LF.
std::string FormatShortRecord(const TErrorStructure& record);
// kind "[" Number+offset "](" FileName ", Line: " Line ", Column: " Column "): " Text CR CR LF.
std::string FormatLongRecord(const TErrorStructure& record);

// Where console bytes go: standard output unless a sink is set (tests).
using TConsoleSink = std::function<void(std::string_view)>;
void SetConsoleSink(TConsoleSink sink);
// Raises std::runtime_error when standard output cannot be written.
void ConsoleWrite(std::string_view bytes);

// Whether a printer wrote a record of an error since the last reset.
bool ErrorRecordPrinted();
void ResetErrorRecordPrinted();

// The printers: each writes one record at once and frees it.
void PrintInfo(std::unique_ptr<TErrorStructure> record);
void PrintShort(std::unique_ptr<TErrorStructure> record);
void PrintLong(std::unique_ptr<TErrorStructure> record);

}  // namespace vel
