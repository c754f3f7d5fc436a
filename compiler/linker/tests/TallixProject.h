// Small projects built by tallix in a scratch folder, with the build's run-time libraries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "tests/support/TallixInProcess.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {

// One record of tallix's short form: number, line, file and text.
struct TTallixRecord {
  std::string Number;
  std::string Line;
  std::string File;
  std::string Text;
};

inline std::vector<TTallixRecord> TallixRecords(const std::string& output) {
  std::vector<TTallixRecord> records;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find("\xFF\r\n", start)) != std::string::npos; start = end + 3) {
    std::vector<std::string> fields;
    std::size_t from = start;
    for (std::size_t tab; (tab = output.find('\t', from)) < end; from = tab + 1)
      fields.push_back(output.substr(from, tab - from));
    fields.push_back(output.substr(from, end - from));
    if (fields.size() == 4) records.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return records;
}

class TTallixProject {
 public:
  // Writes the program and its project file for the device.
  TTallixProject(const std::string& device, const std::string& name, const std::string& source)
      : FName(name) {
    FFolder.Write(name + ".vrsc", source);
    FFolder.Write(name + ".vrprj", ProjectFileText(device, 8000000, {name + ".vrsc"}));
  }

  void Write(const std::string& file, const std::string& text) const { FFolder.Write(file, text); }
  // The options follow the project file, as the IDE passes the heap after the device.
  TTallixRun Build(const std::vector<std::string>& options = {}) const {
    std::vector<std::string> args{"-MSF", "-SP" + FFolder.Path(), "-PF" + ProjectFile()};
    args.insert(args.end(), options.begin(), options.end());
    return RunTallixInProcess(args);
  }
  // The linker's errors and warnings: numbers from 300 that are not the compiler's own, without
  // the memory report, the success summary and the note that no configuration file exists.
  static std::vector<std::string> LinkMessages(const TTallixRun& run) {
    std::vector<std::string> messages;
    for (const TTallixRecord& r : TallixRecords(run.Output))
      if (r.Line.find('/') == std::string::npos && r.Number.size() == 3 && r.Number != "453" &&
          r.Number != "444" && r.Number != "445" &&
          !(r.Number == "340" && r.Text.find(".cfg'") != std::string::npos))
        messages.push_back(r.Number + " " + r.Text);
    return messages;
  }

  std::string Folder() const { return FFolder.Path(); }
  std::string ProjectFile() const { return FFolder.Path() + FName + ".vrprj"; }
  std::string HexFile() const { return FFolder.Path() + FName + ".hex"; }

 private:
  TScratchFolder FFolder;
  std::string FName;
};

}  // namespace vel::testing
