// A PIC compiler over in-memory text for tests of the declaration and expression levels: it
// parses a program's declarations, then compiles the text after them as one expression.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel::test {

class TExprCompiler final : public TPascalCompilerPIC {
 public:
  TExprCompiler() {
    SetFileName("t.vrsc");
    OnMessage = [this](std::unique_ptr<TErrorStructure> message) {
      Messages.push_back(std::to_string(message->Number) + " " + std::to_string(message->Line) + ":" +
                         std::to_string(message->Column) + " " + message->Text);
    };
    OnHint = [](std::unique_ptr<TErrorStructure>) {};
    Preprocess = false;
  }

  // The program's body is compiled by the tests themselves.
  int32_t ParseMainBlock() override {
    return FCurrentRoutine == FModuleRoutine ? 0 : TPascalCompilerPIC::ParseMainBlock();
  }
  // Built-in routines are not part of these tests.
  bool IsBuiltinRoutine(std::string_view /*name*/) override { return false; }

  // Line 1 is the program heading, the declarations start on line 2.
  void Declare(std::string_view declarations, std::string_view rest = {}) {
    LoadSource("program t;\n" + std::string(declarations) + "\n" + std::string(rest), true);
    FParser->LoadText(FSourceText, 1);
    FParser->Reset();
    CreateMainRoutine(false);
    ParseProgramHeader();
    ParseDeclarations();
  }

  // Declarations and "begin", then `expression` (on the line after them) compiled for the
  // variable named `dest` (none when empty).
  TSymbol* Run(std::string_view declarations, std::string_view expression, std::string_view dest = {}) {
    Declare(std::string(declarations) + " begin", std::string(expression) + ";");
    NextToken();
    TSymbol* destination = dest.empty() ? nullptr : FindLocalSymbol(dest);
    return ParseExpression(destination);
  }

  std::vector<std::string> Mir() const {
    std::vector<std::string> lines;
    for (const auto& instr : FMir->Items) lines.push_back(InstToMIRText(*instr));
    return lines;
  }

  TSymbol* Find(std::string_view name) { return FindLocalSymbol(name); }
  TSymbol* Type(std::string_view name) { return FindTypeByName(name); }
  TSymbol* Char() const { return FCharType; }
  const TToken& Next() const { return FParser->Tokens(2); }

  using TPascalCompiler::CompareArrayElements;
  using TPascalCompiler::CompareRecordShapes;
  using TPascalCompiler::GetScalarCount;
  using TPascalCompiler::NewIntegerConstant;
  using TPascalCompiler::NewTempSymbol;
  using TPascalCompiler::OperatorCode;
  using TPascalCompiler::ResolveSymbolType;
  using TPascalCompiler::SameType;

  std::vector<std::string> Messages;  // "number line:column text"
};

}  // namespace vel::test
