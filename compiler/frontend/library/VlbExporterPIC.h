// Writes a compiled library as assembly text (".asm" beside the library).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/frontend/library/VlbDataNames.h"
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "platform/StringList.h"
#include "platform/TextLines.h"

namespace vel {

class TVlbExporterPIC {
 public:
  TVlbExporterPIC();
  TVlbExporterPIC(const TVlbExporterPIC&) = delete;
  TVlbExporterPIC& operator=(const TVlbExporterPIC&) = delete;

  // Register names: the device's data symbols; not owned.
  TVlbDataNames* DataSymbols = nullptr;
  // Finds a unit's source file by its name; empty when there is none.
  std::function<std::string(std::string_view)> FindSource;

  // Chooses the family from the MCU name and writes the library's assembly text. The lines it
  // could format are written even when the library does not load; false when the text cannot
  // be saved.
  bool Export(const std::string& libraryPath, bool withSource, const std::string& mcuName);

 private:
  struct TSource {
    bool Read = false;  // the file was found and read
    TTextLines Lines;
  };

  // The texts of the assembly lines, appended to `out`.
  void AppendLine(std::string& out, std::size_t index);
  void AppendInstructionLine(std::string& out, std::size_t index);
  void AppendSourceLine(std::string& out, const TCodeStruct& code) const;
  void AppendFirstOperand(std::string& out, const TCodeStruct& code) const;
  void AppendSecondOperand(std::string& out, const TCodeStruct& code, std::string& first) const;
  void AppendThirdOperand(std::string& out, const TCodeStruct& code) const;
  void AppendAddressOperand(std::string& out, TOperandKind kind, int32_t v, int32_t offset) const;
  void AppendSymbol(std::string& out, int32_t index) const;
  void AppendSymbolPlusOffset(std::string& out, int32_t index, int32_t offset) const;
  void AppendLabel(std::string& out, int32_t index) const;
  void AppendNumberOrRegister(std::string& out, int32_t value, bool registerOperand) const;
  void LoadSources();

  TSymbolOwnerList FOwned;
  TVlbReader FReader{FOwned};
  TSymbolList FSymbols;
  TSymbolList FExterns;
  TStringList FTypeNames;
  TStringList FLabels;
  bool FWithSource = false;
  std::vector<TSource> FSources;  // per unit name of the library
  TPicFamily FFamily = TPicFamily::PIC16;
  std::unordered_map<int32_t, int> FRegisterNames;  // entry of DataSymbols by address
  std::array<std::string, 3> FOperandTexts;         // reused for each instruction
};

}  // namespace vel
