// A compiler over in-memory sources, for tests of the compiler core. The parsing levels that the
// declaration tests lean on but do not test are stood in for by small readers: a type is a
// built-in name or "array [lo..hi] of" one, a value is an unsigned number.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/core/UnitInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/ErrorStructure.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

namespace vel::test {

// Runs the PIC compiler on source text inside a test and keeps what it reports. The fixture hands
// one compiler its project, processor and unit cache, and each compile writes the text to the
// temporary folder, resets and configures the compiler again, then runs it. Errors and hints
// arrive through one handler in a shared list, which the query helpers search afterwards. The
// compiler class opens inherited members to the tests and overrides type and expression parsing;
// clearing its switch sends both back to the inherited parsers.
class TTestCompiler : public TPascalCompilerPIC {
 public:
  using TPascalCompiler::AddRoutine;
  using TPascalCompiler::FCodeGen;
  using TPascalCompiler::FCurrentRoutine;
  using TPascalCompiler::FExterns;
  using TPascalCompiler::FExternalGlobals;
  using TPascalCompiler::FGlobals;
  using TPascalCompiler::FMir;
  using TPascalCompiler::FModuleRoutine;
  using TPascalCompiler::FModuleUsedSymbols;
  using TPascalCompiler::FQuietLookup;
  using TPascalCompiler::FUnitData;
  using TPascalCompiler::FUsedUnits;

  // Loads a text and puts its first token in the current slot, without compiling.
  void StartTokens(std::string_view text) {
    LoadSource(text, true);
    FParser->Reset();
  }

  // Stand-ins for the levels under test elsewhere.
  bool StandIns = true;

  // Copies the switch, so a compiler created from this one reads types and values the same way as
  // its creator.
  std::unique_ptr<TPascalCompiler> CreateCompiler() override {
    auto compiler = std::make_unique<TTestCompiler>();
    compiler->StandIns = StandIns;
    return compiler;
  }

  TSymbol* ParseTypeDefinition(TSymbol*& slot, TSymbol* outer) override {
    if (!StandIns) return TPascalCompilerPIC::ParseTypeDefinition(slot, outer);
    NextToken();
    if (CurrentTokenText() != "array") return SimpleType(slot);
    std::vector<int32_t> bounds;
    // Collects the integers before "of" and skips the other tokens, so "array [0..9] of byte"
    // gives the bounds 0 and 9. The tkNull test ends the loop when the source stops before "of".
    while (NextToken() != "of" && FParser->Tokens(1).Kind != TTokenKind::tkNull)
      if (FParser->Tokens(1).IsIntegerNumber()) bounds.push_back(StrToIntDef(FParser->Tokens(1).Text, 0));
    if (bounds.size() != 2) return nullptr;
    const int32_t low = bounds[0];
    const int32_t high = bounds[1];
    // Steps from "of" to the element type, because SimpleType reads the current token and does not
    // advance.
    NextToken();
    TSymbol* element = NewOwnedSymbol();
    if (!SimpleType(element)) return nullptr;
    slot->ArrayPart = std::make_unique<TArrayContent>();
    slot->ArrayPart->SetLow(low);
    slot->ArrayPart->SetHigh(high);
    slot->TypeLink = element;
    slot->SetTypeKind(TSymbolTypeKind::_tkArray);
    // Comes after the bounds, element link and array kind are set, since the size is computed from
    // the slot itself.
    slot->Size = SizeOfSymbol(slot, TSymbolTypeKind::_tkArray);
    return element;
  }

  TSymbol* ParseExpression(TSymbol* expected) override {
    if (!StandIns) return TPascalCompilerPIC::ParseExpression(expected);
    NextToken();
    const TToken& token = FParser->Tokens(1);
    // Returns nullptr without reporting an error; the token has already been made current by then.
    if (!token.IsIntegerNumber()) return nullptr;
    TSymbol* value = NewOwnedSymbol();
    value->Name = token.Text;
    value->SetKind(TSymbolKind::_skLiteralConstant);
    value->Value = StrToInt64Def(token.Text, 0);
    // The value alone picks the kind: 255 becomes a byte, 256 a word.
    value->SetTypeKind(value->Value < 256 ? TSymbolTypeKind::_tkByte : TSymbolTypeKind::_tkWord);
    return value;
  }

 private:
  TSymbol* SimpleType(TSymbol* slot) {
    struct TKindSize {
      std::string_view Name;
      TSymbolTypeKind Kind;
      int32_t Size;
    };
    static constexpr TKindSize kinds[] = {
        {"byte", TSymbolTypeKind::_tkByte, 1},       {"char", TSymbolTypeKind::_tkChar, 1},
        {"word", TSymbolTypeKind::_tkWord, 2},       {"integer", TSymbolTypeKind::_tkInteger, 2},
        {"longint", TSymbolTypeKind::_tkLongint, 4}, {"bit", TSymbolTypeKind::_tkBit, 0},
    };
    TSymbol* type = FindBuiltinType(FParser->Tokens(1).Text);
    if (!type) {
      // The slot is still untouched when an unknown name is reported.
      Error(37, CurrentPosition(), FParser->Tokens(1).Text);
      return nullptr;
    }
    // A built-in type outside this table still gets its link below, but the slot keeps the kind
    // and size it had.
    for (const TKindSize& k : kinds)
      if (k.Name == CurrentTokenText()) {
        slot->SetTypeKind(k.Kind);
        slot->Size = k.Size;
      }
    slot->TypeLink = type;
    return type;
  }
};

// One compile of in-memory sources written to a temporary folder.
class TCompilerFixture : public ::testing::Test {
 protected:
  TCompilerFixture() {
    Project.DeviceName = "P16F877A";
    Project.Clock = 8;
    Compiler.SetProjectInfo(&Project);
    Compiler.UnitInfoCache = &UnitInfoCache;
  }

  // A unit that a compiled source uses can be written here first, as Compile puts the folder on
  // the search path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = Folder / name;
    TStringList lines;
    lines.SetText(text);
    lines.SaveToFile(path);
    return path;
  }

  // Compiles `text` as the file `name`; the messages are collected in Messages.
  int32_t Compile(const std::string& name, const std::string& text, bool isUnit) {
    const std::string path = Write(name, text);
    Compiler.Reset();
    Compiler.SetProjectInfo(&Project);
    // Messages is not cleared here, so a second compile in the same test appends to the first
    // one's messages.
    Compiler.SetOnMessage([this](std::unique_ptr<TErrorStructure> record) { Messages.push_back(*record); });
    Compiler.OnHint = Compiler.OnMessage;
    Compiler.SearchPaths.Clear();
    Compiler.SearchPaths.Add(Folder.Path() + "/");
    Compiler.SetFileName(path);
    Compiler.SetMcuName(Project.DeviceName);
    Compiler.SetProcessor(&Processor);
    Compiler.LoadSource(text, true);
    Compiler.Clock = Project.Clock;
    Compiler.Compile(isUnit);
    return Compiler.GetErrorCount();
  }

  std::vector<int32_t> Numbers() const {
    std::vector<int32_t> numbers;
    for (const TErrorStructure& m : Messages) numbers.push_back(m.Number);
    return numbers;
  }

  // Gives the first match in order of arrival, or nullptr. The pointer leads into Messages, so a
  // later compile that adds messages can invalidate it.
  const TErrorStructure* Find(int32_t number) const {
    for (const TErrorStructure& m : Messages)
      if (m.Number == number) return &m;
    return nullptr;
  }

  TTempFolder Folder;
  TProjectInfo Project;
  TProcessor Processor;
  TUnitInfoCache UnitInfoCache;
  // Declared after the project, processor and cache it points to, so it is destroyed before them.
  TTestCompiler Compiler;
  std::vector<TErrorStructure> Messages;
};

}  // namespace vel::test
