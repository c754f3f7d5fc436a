/*
 * Builds program and argument lists for external tools and for the programmer, and reads the
 * product link from XML. ToolCommand splits the parameters text first and fills in placeholders
 * afterwards; ProgrammerCommand picks one of the installed programmers and then adds the switches
 * that program gets. Nothing is started here: the caller receives the command, or error texts when
 * no suitable programmer exists.
 */
#include "ide/shell/ToolCommands.h"

#include <pugixml.hpp>

#include "platform/Text.h"

namespace vel::ide {

// The text -o "my file" gives the two arguments -o and my file. Quotes may also open inside an
// argument, and one left open runs to the end of the text.
std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // Lets an empty pair of quotes count as an argument, which an empty `current` alone would
      // not show.
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) arguments.push_back(std::move(current));
      // A moved-from string has no specified content, so it is emptied before the next argument.
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

std::string ChipName(std::string_view deviceName) {
  std::string name(deviceName);
  if (const std::size_t p = name.find('P'); p != std::string::npos) name.replace(p, 1, "PIC");
  return name;
}

namespace {

void ReplaceAll(std::string& text, std::string_view what, std::string_view by) {
  // The search resumes behind the inserted text, so a value that contains the placeholder itself
  // cannot make the loop endless.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
}

}  // namespace

TProgramCommand ToolCommand(const TTool& tool, const TToolValues& values) {
  TProgramCommand command{.Program = tool.FileName, .Arguments = SplitArguments(tool.Parameters)};
  for (std::string& argument : command.Arguments) {
    ReplaceAll(argument, "%HEX_FILE_NAME", values.HexFile);
    ReplaceAll(argument, "%ASM_FILE_NAME", values.AsmFile);
    ReplaceAll(argument, "%LIST_FILE_NAME", values.ListFile);
    ReplaceAll(argument, "%PROJECT_FILE_NAME", values.ProjectFile);
    ReplaceAll(argument, "%CHIP_NAME", ChipName(values.Device));
    ReplaceAll(argument, "%CLOCK", std::to_string(values.Clock));
    // The remaining placeholders need an editor and are left as written without one.
    if (!values.Editor) continue;
    ReplaceAll(argument, "%UNIT_FILE_NAME", values.Editor->FileName);
    ReplaceAll(argument, "%ROW", std::to_string(values.Editor->Row));
    ReplaceAll(argument, "%COLUMN", std::to_string(values.Editor->Column));
    ReplaceAll(argument, "%WORD_AT_CURSOR", values.Editor->Word);
  }
  return command;
}

TProgrammerCommand ProgrammerCommand(const TProgrammerSetup& setup,
                                     const std::function<bool(std::string_view path)>& exists) {
  TProgrammerCommand result;
  const bool suite = !setup.Suite.empty() && exists(setup.Suite);
  const bool general = !setup.General.empty() && exists(setup.General);
  const bool jk = !setup.Pic18JK.empty() && exists(setup.Pic18JK);
  // The suite wins whenever it is found; the older programmers are considered only without it.
  std::string program = setup.Suite;
  if (!suite) {
    if (!general && !jk) {
      result.Instruction = "Registry entry not found";
      result.Content = "Registry entry for Sondrik Suite programmer was not found";
      result.Details = "Check if  Sondrik Suite programmer is installed properly.";
      return result;
    }
    const std::string device = UpperCase(setup.Device);
    // Looks for the letters anywhere in the upper-cased name: P18F45K22 needs the J/K programmer,
    // P18F4520 the general one.
    const bool needsJK = device.find('J') != std::string::npos || device.find('K') != std::string::npos;
    // One older programmer is installed at this point, but perhaps not the one this device needs;
    // the other is not used in its place.
    if (needsJK ? !jk : !general) {
      const std::string name = needsJK ? "Sondrik PIC18 J/K programmer" : "Sondrik programmer";
      result.Instruction = "Registry entry not found";
      result.Content = "Registry entry for " + name + " was not found";
      result.Details = "Check if " + name + " is installed properly.";
      return result;
    }
    program = needsJK ? setup.Pic18JK : setup.General;
  }
  TProgramCommand command{.Program = program, .Arguments = {"-w"}};
  std::vector<std::string>& args = command.Arguments;
  if (suite) {
    if (!setup.HexFile.empty()) args.push_back((setup.UseEeprom ? "-f" : "-fC") + setup.HexFile);
    // The switch carries the voltage in hundredths of a volt: 3300 mV gives -VO330, and -VO0 is
    // sent when the target is not to be powered.
    if (setup.CanSupplyPower)
      args.push_back("-VO" + std::to_string(setup.PowerTarget ? setup.Voltage / 10 : 0));
  } else {
    args.push_back("-f" + setup.HexFile);
    if (program == setup.General && !setup.UseEeprom) args.push_back("-fC" + setup.HexFile);
  }
  if (setup.CloseWhenFinished) args.push_back("-Q");
  if (setup.IcdBuild) args.push_back("-DON");
  args.push_back("-p" + ChipName(setup.Device));
  result.Command = std::move(command);
  return result;
}

std::string ReadSoftwareLink(std::string_view xml) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return {};
  // A missing element yields an empty pugixml node whose children and text are empty too, so the
  // chain needs no checks between steps.
  const std::string link =
      Trim(document.document_element().child("VELLORAN").child("PIC").child("DOWNLOAD").child_value());
  return StartsText("https://", link) || StartsText("http://", link) ? link : std::string();
}

}  // namespace vel::ide
