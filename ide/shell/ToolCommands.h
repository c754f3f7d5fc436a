// The command lines of the programs the main window starts: the user's external tools with their
// placeholders filled in, and the programmer application for the active project. A command is a
// program and an argument vector; no shell ever reads it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/projects/ToolsFile.h"

namespace vel::ide {

struct TProgramCommand {
  std::string Program;
  std::vector<std::string> Arguments;
  bool operator==(const TProgramCommand&) const = default;
};

// The parameters text split at blanks into arguments; a stretch between double-quote characters
// belongs to one argument, without its quotes.
std::vector<std::string> SplitArguments(std::string_view text);

// The device name as the programmers know it: its first "P" becomes "PIC" (P18F4520 gives
// PIC18F4520).
std::string ChipName(std::string_view deviceName);

// What a tool's placeholders stand for. Without a project the names are empty and the clock 0.
struct TToolValues {
  std::string ProjectFile, HexFile, AsmFile, ListFile, Device;
  int64_t Clock = 0;  // Hz
  struct TEditorValues {
    std::string FileName;
    int32_t Row = 0, Column = 0;
    std::string Word;
  };
  std::optional<TEditorValues> Editor;  // the active editor's; its placeholders stay without one
};

// The tool's program with its parameters, each argument with its placeholders replaced (exact
// case, in a fixed order), so a value with blanks stays one argument.
TProgramCommand ToolCommand(const TTool& tool, const TToolValues& values);

// The programmer applications found, and the project and options the command is made from.
struct TProgrammerSetup {
  std::string Suite;    // the current suite's program; empty when not installed
  std::string General;  // the older general programmer
  std::string Pic18JK;  // the older programmer of PIC18 J and K devices
  std::string HexFile;  // empty without an active project
  std::string Device;
  bool UseEeprom = false;
  bool IcdBuild = false;
  bool CloseWhenFinished = false;
  bool CanSupplyPower = false;  // the connected programmer can power the target
  bool PowerTarget = false;     // "Power target circuit from Sondrik"
  int Voltage = 3000;           // millivolts, 3000 to 6000
};

// The programmer's command; nothing, with the error dialog's three texts, when the needed
// programmer is not installed.
struct TProgrammerCommand {
  std::optional<TProgramCommand> Command;
  std::string Instruction, Content, Details;
};
TProgrammerCommand ProgrammerCommand(const TProgrammerSetup& setup,
                                     const std::function<bool(std::string_view path)>& exists);

// The product page of "software_links.xml": the text of DOWNLOAD in PIC in VELLORAN under the
// document element; empty when missing or not an http or https address.
std::string ReadSoftwareLink(std::string_view xml);

}  // namespace vel::ide
