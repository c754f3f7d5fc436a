// Compiles Pascal sources in memory with the PIC compiler and hands back its messages, its MIR
// listing and the lines its inline-assembly requests carried.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/codegen/RuntimeRoutines.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/mir/Mir.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel::testing {

// The name between the first two double quotes of a message text.
inline std::string QuotedName(const std::string& text) {
  const size_t open = text.find('"');
  const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
  return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

struct TAsmRequest {
  std::string Text;
  int32_t RecordKind = 0;
  int32_t Line = 0;
};

// Records the lines handed to the inline assembler instead of assembling them.
class TRecordingCompiler : public TPascalCompilerPIC {
 public:
  int32_t EmitAsmInstruction(std::string_view text, int32_t recordKind, int32_t line,
                             bool /*keep*/) override {
    AsmRequests.push_back({.Text = std::string(text), .RecordKind = recordKind, .Line = line});
    return ErrorCount;
  }
  // The front end's tests read the MIR as the compiler emits it; optimiser tests clear this.
  int32_t FinishUnit() override {
    if (RawMir) FMir->Optimizer.reset();
    return TPascalCompilerPIC::FinishUnit();
  }
  TMIRmachine& Mir() { return *FMir; }
  // Loads a text with its first token current, without compiling.
  void StartTokensForTest(std::string_view text) {
    LoadSource(text, true);
    FParser->Reset();
  }
  int64_t OrgAllAddress() const { return FOrgAllAddress; }
  int64_t HandlerTableSize() const { return FHandlerTableSize; }
  TSymbol* ModuleRoutine() const { return FModuleRoutine; }
  void DelayMicroseconds(long double microseconds) { CompileDelay(microseconds); }
  static void Split(std::string_view line, std::string& mnemonic, std::vector<std::string>& operands,
                    int32_t n) {
    SplitAsmLine(line, mnemonic, operands, n);
  }

  std::vector<TAsmRequest> AsmRequests;
  bool RawMir = true;
};

// Records the delay loops and NOPs that CompileDelay asks for.
class TDelayRecorder : public TRecordingCompiler {
 public:
  struct TLoop {
    int32_t Levels = 0;
    int64_t Counts[4] = {0, 0, 0, 0};  // R13, R12, R11, R10
  };
  void EmitDelayLoop(int32_t levels, int64_t c1, int64_t c2, int64_t c3, int64_t c4) override {
    Loops.push_back({.Levels = levels, .Counts = {c1, c2, c3, c4}});
  }
  void EmitNops(int64_t count) override { Nops.push_back(count); }

  std::vector<TLoop> Loops;
  std::vector<int64_t> Nops;
};

// Stands in for the expression and designator levels: an expression is one integer literal or
// one declared name, and selectors and built-ins are absent.
class TStatementCompiler : public TRecordingCompiler {
 public:
  bool IsBuiltinRoutine(std::string_view /*name*/) override { return false; }
  TSymbol* ParseSelectors(TSymbol* symbol, bool /*callStatement*/) override { return symbol; }
  TSymbol* ParseExpression(TSymbol* expected) override { return ParseRelation(expected, nullptr, nullptr); }
  TSymbol* ParseRelation(TSymbol* /*expected*/, int32_t* /*trueLabel*/, int32_t* /*falseLabel*/) override {
    const std::string text = NextToken();
    if (text.empty() || (text[0] < '0' || text[0] > '9')) {
      TSymbol* found = FindLocalSymbol(text);
      if (!found) Error(3, CurrentPosition(), text);
      return found;
    }
    TSymbol* literal = NewOwnedSymbol();
    literal->Name = literal->AsmName = text;
    literal->SetKind(TSymbolKind::_skLiteralConstant);
    literal->SetTypeKind(TSymbolTypeKind::_tkByte);
    literal->Size = 1;
    literal->Value = std::stoll(text);
    return literal;
  }
};

struct TMessage {
  int32_t Number = 0;
  int32_t Line = 0;
  int32_t Column = 0;
  std::string Text;
};

// The device's description from the generated definitions.
inline std::shared_ptr<TMcuInfoPIC> LoadDeviceDefinition(const std::string& device) {
  std::shared_ptr<TMcuInfoPIC> mcu = CreateFamilyMcuInfo(device);
  mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
  return mcu;
}

// A scratch folder, removed with what it holds.
class TCompileFolder {
 public:
  TCompileFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stmt-test-XXXXXX").string();
    FPath = mkdtemp(pattern.data());
  }
  ~TCompileFolder() { std::filesystem::remove_all(FPath); }
  TCompileFolder(const TCompileFolder&) = delete;
  TCompileFolder& operator=(const TCompileFolder&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// One compile of one source in a scratch folder, for a device of the generated definitions.
template <class TCompiler = TRecordingCompiler>
class TCompileRun {
 public:
  explicit TCompileRun(const std::string& device = "P16F877A", double clock = 8)
      : TCompileRun(LoadDeviceDefinition(device), std::make_shared<TCompileFolder>(), device, clock) {}
  // With a description loaded before, which the compile only reads, and a folder whose source
  // the compile overwrites: compiles one after the other may share both.
  TCompileRun(std::shared_ptr<TMcuInfoPIC> mcu, std::shared_ptr<const TCompileFolder> folder,
              const std::string& device, double clock = 8)
      : Mcu(std::move(mcu)), FFolder(std::move(folder)) {
    Project.SetDeviceName(device);
    Project.SearchPaths.Add(Folder() + "/");
    Project.Clock = clock;
    Compiler.Reset();
    Compiler.SetMcuInfo(Mcu.get());
    Compiler.SetProjectInfo(&Project);
    Compiler.SetMcuName(device);
    Compiler.OnMessage = [this](std::unique_ptr<TErrorStructure> e) {
      Messages.push_back({.Number = e->Number, .Line = e->Line, .Column = e->Column, .Text = e->Text});
    };
    Compiler.OnHint = [](std::unique_ptr<TErrorStructure>) {};
  }
  TCompileRun(const TCompileRun&) = delete;
  TCompileRun& operator=(const TCompileRun&) = delete;

  // Compiles the program; the definition unit mode keeps used units out.
  int32_t Compile(const std::string& source, const std::string& name = "prog.vrsc") {
    SourcePath = Folder() + "/" + name;
    std::ofstream(SourcePath, std::ios::binary) << source;
    Compiler.DefinitionUnit = true;
    Compiler.SetFileName(SourcePath);
    Compiler.LoadSource(source, true);
    Compiler.Clock = Project.Clock;
    Compiler.Compile(source.rfind("unit", 0) == 0);
    return Compiler.GetErrorCount();
  }

  std::vector<std::string> Listing() {
    std::vector<std::string> lines;
    for (const auto& i : Compiler.Mir().Items) lines.push_back(InstToMIRText(*i));
    return lines;
  }
  std::vector<int32_t> Numbers() const {
    std::vector<int32_t> numbers;
    for (const auto& m : Messages) numbers.push_back(m.Number);
    return numbers;
  }
  // The errors of the compiler itself, without those of code generator handlers still missing
  // and of run-time routines, which the definition-unit mode leaves out.
  std::string CompileErrors() const {
    std::string text;
    for (const auto& m : Messages)
      if (m.Number >= 300 && m.Number < 1000 && m.Text.rfind("Internal error: \"no ", 0) != 0 &&
          !(m.Number == 303 && IsRuntimeRoutineName(QuotedName(m.Text))))
        text += std::to_string(m.Number) + " " + std::to_string(m.Line) + "/" + std::to_string(m.Column) +
                " " + m.Text + "\n";
    return text;
  }
  const TMessage* Find(int32_t number) const {
    for (const auto& m : Messages)
      if (m.Number == number) return &m;
    return nullptr;
  }
  std::string Report() const {
    std::string text;
    for (const auto& m : Messages)
      text += std::to_string(m.Number) + " " + std::to_string(m.Line) + "/" + std::to_string(m.Column) + " " +
              m.Text + "\n";
    return text;
  }
  // The MIR listing with source lines, as the MIR machine saves it.
  std::string Dump() {
    const std::string path = Folder() + "/dump.mir";
    Compiler.Mir().SaveDump(path);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool LibraryWritten() const {
    return std::filesystem::exists(std::filesystem::path(SourcePath).replace_extension(".vlb"));
  }

  TProjectInfo Project;
  std::shared_ptr<TMcuInfoPIC> Mcu;
  TCompiler Compiler;
  std::vector<TMessage> Messages;
  std::string SourcePath;

 private:
  const std::string& Folder() const { return FFolder->Path(); }

  std::shared_ptr<const TCompileFolder> FFolder;
};

}  // namespace vel::testing
