// Programs built by tallix at an optimisation level, read back from their listing: the
// instructions of each routine and the program words used.
#pragma once

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/linker/tests/TallixProject.h"

namespace vel::testing {

struct TProgramListing {
  std::string Error;  // tallix's output when the build failed
  int Words = -1;     // program words, as the memory report gives them
  // Each routine's instructions by its label ("" for the code before the first routine), as
  // "MNEMONIC operands" with single spaces.
  std::map<std::string, std::vector<std::string>> Routines;

  const std::vector<std::string>& Main() { return Routines["_main"]; }
};

inline std::string ListedInstruction(const std::string& line) {
  std::string text = line.substr(line.rfind('\t') + 1);
  text = std::regex_replace(text, std::regex(" +"), " ");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The instructions one a line, for a failure message.
inline std::string Listed(const std::vector<std::string>& code) {
  std::string text;
  for (const std::string& line : code) text += line + "\n";
  return text;
}

// `source` built for the device at -O`level` with its listing.
inline TProgramListing BuildListing(const std::string& device, const std::string& source, int level) {
  TTallixProject project(device, "prog", source);
  const std::string levelOption = "-O1011111" + std::to_string(level);
  const TTallixRun run =
      RunTallixInProcess({"-MSF", "-DBG", levelOption, "-SP" + project.Folder(), "-PF" + project.ProjectFile()});
  TProgramListing listing;
  std::smatch m;
  if (run.ExitCode != 0) {
    listing.Error = run.Output;
  } else if (std::regex_search(run.Output, m, std::regex(R"(Used ROM \(program words\): (\d+))"))) {
    listing.Words = std::stoi(m[1]);
  } else if (std::regex_search(run.Output, m, std::regex(R"(Used ROM \(bytes\): (\d+))"))) {
    listing.Words = std::stoi(m[1]) / 2;
  }
  std::string routine;
  bool inRoutine = false;
  std::istringstream in(ReadFileText(project.Folder() + "prog.lst"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("; end of ", 0) == 0) {
      inRoutine = false;
      routine.clear();
    } else if (!inRoutine && !line.empty() && line.back() == ':' && line[0] != ';') {
      routine = line.substr(0, line.size() - 1);
      inRoutine = true;
    } else if (line.rfind("0x", 0) == 0) {
      listing.Routines[routine].push_back(ListedInstruction(line));
    }
  }
  return listing;
}

}  // namespace vel::testing
