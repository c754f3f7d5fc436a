// TNoEmitCompilerDovra: the analysis-only compiler of an editor. It parses a module's headers,
// uses clause and declarations as the compiler does, scans the statements of every block only for
// their extent and fold regions, loads no used unit and writes nothing. Names it cannot know (they
// belong to units it does not load) become placeholders whose assembler names begin with "?fake_".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/pic/PascalCompilerPIC.h"
#include "ide/analysis/FoldRegions.h"

namespace vel::ide {

class TNoEmitCompilerDovra : public TPascalCompilerPIC {
 public:
  static constexpr std::string_view PlaceholderPrefix = "?fake_";
  // The 64-bit value that marks a unit's body routine, which the code explorer hides.
  static constexpr int64_t UnitBodyMark = 666;
  // The value of a placeholder variable or constant.
  static constexpr int64_t PlaceholderValue = 69;

  TNoEmitCompilerDovra();
  ~TNoEmitCompilerDovra() override;

  void SetMcuInfo(TMcuInfoAbstract* mcu) override;
  TFoldRegion* OpenFoldRegion(int32_t kind, int32_t line, int32_t column) override;
  void CloseFoldRegion(TFoldRegion* region, int32_t line, int32_t column) override;
  int32_t ParseMainBlock() override;
  int32_t ParseLabelDeclaration() override;
  bool CheckRedeclaration(TSymbol* symbol, bool report) override;
  void RegisterInterruptHandler(TSymbol* routine) override;
  int32_t ParseConstInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values, int32_t& count) override;
  int64_t ParseAddressValue(int32_t alignment, bool code) override;
  TSymbol* ParseAddressConstant(int32_t alignment) override;
  TSymbol* MakeAddressOf(TSymbol* operand, TSymbol* expectedPointer, bool flag) override;
  TSymbol* FindWrittenName(std::string_view name, TNameUse use) override;
  void CreateMainRoutine(bool isUnit) override;
  // The module kind comes from the text's first word; `isUnit` is not used.
  int32_t Compile(bool isUnit) override;
  void Reset() override;

  // Every word of the definitions that has no fold kind gets the kind of its keyword.
  void ResolveFoldKeywords();
  // The first definition whose first opening word has this kind; nullptr for kind 0.
  const TFoldRangeDefinition* FindFoldDefinition(uint8_t kind) const;
  // Ends the region when the token ahead (with the one after it) closes it, consuming them.
  bool TryCloseFoldRegion(TFoldRegion* region);
  // A pointer symbol whose pointed-to type is a placeholder.
  static bool IsPlaceholderType(const TSymbol* symbol);
  // The symbol, or else its type, points to a placeholder.
  static bool IsPlaceholderPointer(const TSymbol* symbol);
  static bool IsPlaceholder(const TSymbol* symbol);
  static bool PointsToPlaceholder(const TSymbol* pointer);

  // The text control's definitions, given by the editor; none until then.
  TFoldDefinitions* FoldDefinitions = nullptr;  // not owned
  // The regions of the last run in the order they were opened; those never closed end on line 0.
  const TFoldRegions& FoldRegions() const { return FRegionList; }
  std::string ModuleName;     // the name after "program" or "unit"
  int32_t ModuleEndLine = 0;  // the line of the final "."
  TSymbol* CurrentRoutine() const { return FCurrentRoutine; }

 private:
  void LinkCounterpart(TSymbol* routine);
  void ScanBlock(TSymbol* routine, bool moduleBody);
  void ParseBodyOrg(TSymbol* routine);
  void EndBlock(TSymbol* routine, std::vector<TFoldRegion*>& open);
  void RemoveRegion(const TFoldRegion* region);
  void FreeRegions();
  // Initialisers the analysis reads without the checks that need the values of other units.
  bool ReadsLeniently(TSymbol* type);
  bool ParenthesisedPlaceholder(const TSymbol* type) const;
  void SkipParenthesised();
  TSymbol* NewPlaceholder(std::string_view name, bool constant);
  TSymbol* NewPlaceholderType(std::string_view name);
  TSymbol* NewPlaceholderArray(std::string_view name);
  TSymbol* NewPlaceholderPointer();

  std::vector<std::unique_ptr<TFoldRegion>> FRegions;
  TFoldRegions FRegionList;
};

}  // namespace vel::ide
