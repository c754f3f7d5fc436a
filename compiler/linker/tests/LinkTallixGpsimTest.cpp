// Programs compiled and linked by tallix, run in gpsim; the linker's allocation is checked on
// the same libraries linked again here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/tests/TallixProject.h"
#include "compiler/simulator/tests/GpsimFamilyHarness.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::TTallixProject;

// gpdasm's mnemonics of the program from byte address `from` on, in address order.
std::vector<std::string> Mnemonics(const std::string& hex, const std::string& processor, int64_t from = 0) {
  const std::string out = hex + ".dis";
  EXPECT_EQ(std::system(("gpdasm -p " + processor + " '" + hex + "' >'" + out + "' 2>&1").c_str()), 0);
  const int64_t unit = processor.starts_with("p18") ? 1 : 2;
  std::vector<std::string> mnemonics;
  std::istringstream in(testing::ReadFileText(out));
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    if (std::stoll(line.substr(0, colon), nullptr, 16) * unit < from) continue;
    std::istringstream fields(line.substr(colon + 1));
    std::string word, mnemonic;
    fields >> word >> mnemonic;
    if (!mnemonic.empty()) mnemonics.push_back(mnemonic);
  }
  return mnemonics;
}

// DoA and DoB run at the same depth and share their locals' bytes; DoC, called by DoA, lies above
// both, so DoA's local survives the call.
TEST(LinkTallixGpsim, LocalsOfEqualDepthShareRamAndKeepTheirValues) {
  TTallixProject project("P16F877A", "overlay",
                         "program overlay;\nvar res1, res2, res3: byte;\n"
                         "procedure DoC;\nvar z: byte;\nbegin\n  z := 7;\n  res3 := z;\nend;\n"
                         "procedure DoA;\nvar x: byte;\nbegin\n  x := 1;\n  DoC;\n  res1 := x;\nend;\n"
                         "procedure DoB;\nvar y: byte;\nbegin\n  y := 2;\n  res2 := y;\nend;\n"
                         "begin\n  DoA;\n  DoB;\nend.\n");
  const testing::TTallixRun run = project.Build();
  ASSERT_TRUE(TTallixProject::LinkMessages(run).empty()) << run.Output;
  ASSERT_TRUE(FileExists(project.HexFile())) << run.Output;
  for (const std::string& mnemonic : Mnemonics(project.HexFile(), "p16f877a")) EXPECT_NE(mnemonic, "dw");

  // The same libraries linked again to see where the locals went.
  std::unique_ptr<TMcuInfoPIC> mcu = CreateMcuInfo("P16F877A");
  ASSERT_TRUE(mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/P16F877A.vdev"));
  TProjectInfo settings;
  settings.SetDeviceName("P16F877A");
  settings.SearchPaths.Add(project.Folder());
  settings.HexFileName = project.Folder() + "again.hex";
  TStringList files;
  files.Add(std::string(VEL_BIN_DIR) + "/Defs/P16F877A.vlb");
  files.Add(project.Folder() + "overlay.vlb");
  for (const char* library : {"__Lib_System", "__Lib_Math", "__Lib_MathDouble"})
    files.Add(std::string(VEL_BIN_DIR) + "/Uses/P16/" + library + ".vlb");
  TP16P18Linker linker;
  linker.FProject = &settings;
  linker.FMcu = mcu.get();
  std::vector<std::string> errors;
  linker.FOnMessage = [&](std::unique_ptr<TErrorStructure> r) {
    if (r->Kind == TMessageKind::Error) errors.push_back(r->Text);
  };
  linker.Reset();
  linker.Link(files);
  ASSERT_TRUE(errors.empty()) << errors.front();
  std::map<std::string, const TSymbol*> local;
  for (const TSymbolList& thread : linker.Threads())
    for (const TSymbol* routine : thread)
      for (const TSymbol* l : *routine->FuncPart->Locals) local[l->Name] = l;
  ASSERT_EQ(local.size(), 3u);
  EXPECT_EQ(local["x"]->Address, local["y"]->Address);
  EXPECT_GT(local["z"]->Address, local["x"]->Address);

  const testing::TGpsimFamilyRun gpsim = testing::RunGpsimSteps(project.HexFile(), "p16f877a", 60, 0x200);
  ASSERT_EQ(gpsim.Error, "");
  const std::vector<int>& ram = gpsim.States.back().Ram;
  const auto global = [&](const char* name) {
    return ram[static_cast<std::size_t>(linker.FindGlobal(name)->Address)];
  };
  EXPECT_EQ(global("_res1"), 1);
  EXPECT_EQ(global("_res2"), 2);
  EXPECT_EQ(global("_res3"), 7);
}

// On PIC18 a copy between two byte globals is one MOVFF.
TEST(LinkTallixGpsim, Pic18CopyOfAByteGlobalIsOneMovff) {
  TTallixProject project(
      "P18F4520", "copy",
      "program copy;\nvar va, vb, vc: byte;\nbegin\n  va := 5;\n  vb := va;\n  vc := 9;\nend.\n");
  const testing::TTallixRun run = project.Build();
  ASSERT_TRUE(TTallixProject::LinkMessages(run).empty()) << run.Output;
  ASSERT_TRUE(FileExists(project.HexFile())) << run.Output;
  // Main's code, where the jump at address 0 leads.
  const std::string hex = testing::ReadFileText(project.HexFile());
  ASSERT_EQ(hex.substr(3, 6), "000000");  // a data record at address 0
  const int64_t main = std::stoll(hex.substr(9, 2), nullptr, 16) * 2;
  const std::vector<std::string> mnemonics = Mnemonics(project.HexFile(), "p18f4520", main);
  EXPECT_EQ(std::count(mnemonics.begin(), mnemonics.end(), "movff"), 1);
  EXPECT_EQ(std::count(mnemonics.begin(), mnemonics.end(), "movf"), 0);
  const testing::TGpsimFamilyRun gpsim = testing::RunGpsimSteps(project.HexFile(), "p18f4520", 10, 0x100);
  ASSERT_EQ(gpsim.Error, "");
  const std::vector<int>& ram = gpsim.States.back().Ram;
  EXPECT_EQ(ram[0x10], 5);
  EXPECT_EQ(ram[0x11], 5);
  EXPECT_EQ(ram[0x12], 9);
}

}  // namespace
}  // namespace vel
