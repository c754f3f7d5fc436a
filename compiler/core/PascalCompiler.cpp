// The compiler object: state, set-up, token positions and the compile pipeline.
#include "compiler/core/PascalCompiler.h"

#include <exception>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/InstructionTables.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/source/Preprocessor.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

TPascalCompiler::TPascalCompiler() {
  InitializeState();
}

TPascalCompiler::~TPascalCompiler() {
  // A destructor is noexcept by default, so an exception leaving it would end the program; it is
  // dropped here instead.
  try {
    FinalizeState();
  } catch (const std::exception&) {
  }
}

// Builds the working objects and the built-in types. It runs in the constructor and again in
// Reset, where FinalizeState must come first.
void TPascalCompiler::InitializeState() {
  for (TMyHashedStringList* list :
       {&FTypes, &FRoutines, &FExternalRoutines, &FInterfaceRoutines, &FPendingForwardRoutines, &FGlobals,
        &FExternalGlobals, &FUnitData, &FUnitTypes, &FUnitRoutines})
    list->SetHashed(true);
  FSpecifiers.Clear();
  FChosenPointers.clear();
  // The labels come before the family objects, because CreateFamilyObjects hands their address to
  // the code generator.
  FLabels = std::make_unique<TLabelList>();
  CreateFamilyObjects(FProject ? FProject->DeviceName : std::string());

  FParser = std::make_unique<TPascalParser>();
  // The callbacks hold `this`, so the compiler object must stay at its address while the parser
  // lives.
  FParser->onDirective = [this](const std::string& text, TPosition position) { OnDirective(text, position); };
  FParser->OnIncludedLine = [this](const std::string& text, TPosition position) {
    OnIncludedLine(text, position);
  };
  FPreprocessor = std::make_unique<TPascalPreprocessor>();
  FReader = std::make_unique<TVlbReader>(FUnitSymbolOwner);
  FReader->SetNameLists(&FUnitData, &FUnitTypes, &FUnitRoutines);

  struct TBuiltinType {
    TSymbol** Field;
    std::string_view Name;
    uint8_t StorageType;
    TSignedness Signedness;
  };
  // Storage number and signedness together describe a type: word and integer both have 4 and
  // differ in sign. Byte and boolean agree in both, and two rows are named real, so code that
  // needs one particular type should go by the field and not by these values.
  const TBuiltinType types[] = {
      {&FBitType, "bit", 15, TSignedness::_sgUnsigned},
      {&FByteType, "byte", 2, TSignedness::_sgUnsigned},
      {&FShortType, "short", 3, TSignedness::_sgSigned},
      {&FCharType, "char", 1, TSignedness::_sgUnsigned},
      {&FBooleanType, "boolean", 2, TSignedness::_sgUnsigned},
      {&FWordType, "word", 4, TSignedness::_sgUnsigned},
      {&FIntegerType, "integer", 4, TSignedness::_sgSigned},
      {&FLongintType, "longint", 5, TSignedness::_sgSigned},
      {&FDwordType, "dword", 5, TSignedness::_sgUnsigned},
      {&FInt64Type, "int64", 20, TSignedness::_sgSigned},
      {&FUInt64Type, "uint64", 20, TSignedness::_sgUnsigned},
      {&FRealType, "real", 6, TSignedness::_sgNotSet},
      {&FReal2Type, "real", 21, TSignedness::_sgNotSet},
  };
  for (const TBuiltinType& t : types) {
    TSymbol* symbol = NewOwnedSymbol();
    symbol->Name = t.Name;
    symbol->HintText = t.Name;
    symbol->StorageType = static_cast<TStorageType>(t.StorageType);
    symbol->Signedness = t.Signedness;
    *t.Field = symbol;
  }
  FBitType->BitWidth = 1;
}

// Takes the state down in order of dependence: users of a pointer go before the object it points
// to. Settings that are not touched here, such as the source path, the processor and the message
// handlers, survive a Reset.
void TPascalCompiler::FinalizeState() {
  // The code generator holds a plain pointer to the labels and callbacks into this object, so it
  // goes first.
  FCodeGen.reset();
  FMir.reset();
  // This pointed into the MIR machine destroyed on the line before.
  FSourceFiles = nullptr;
  FParser.reset();
  FPreprocessor.reset();
  FReader.reset();
  FLabels.reset();
  for (TStringList* list : std::initializer_list<TStringList*>{
           &FTypes,
           &FRoutines,
           &FExternalRoutines,
           &FInterfaceRoutines,
           &FPendingForwardRoutines,
           &FExternalGlobals,
           &FPendingForwards,
           &FExterns,
           &FRoutineOrigins,
           &FAddressTaken,
           &FUsedUnits,
           &FUnitData,
           &FUnitTypes,
           &FUnitRoutines,
           &FSetFuncCalls,
           &FForLoopVariables,
           &FBreakStack,
           &FContinueStack,
           &FIncludeStack,
       })
    list->Clear();
  FRoutineAsmNames.Clear();
  // The built-in table stays: RegisterBuiltins makes it again and keeps the rows it still holds.
  FGlobals.Clear();
  FModuleUsedSymbols.clear();
  FExpectedTypes.Clear();
  // Symbols are destroyed after the lists that refer to them by plain pointer. Symbol pointers
  // taken earlier are invalid from here on.
  FSymbolOwner.clear();
  FUnitSymbolOwner.clear();
  FModuleRoutine = nullptr;
  FCurrentRoutine = nullptr;
  FUnitMode = false;
  FImplementationReached = false;
  FGlobalLevel = true;
  FInsideRoutine = false;
  FConstSection = false;
  FQuietLookup = false;
  FModuleLevelRecording = true;
  FClockUsed = false;
  FComplexValue = false;
  FTempCount = 0;
  ClearFrameList(FFrames);
  FSavedFrames.clear();
  FPieceCounter = 0;
  FSavedPieceCounters.clear();
  FSizeWarningGiven = false;
  FInsideRelation = false;
  FCallStatement = false;
  FAddressOf = false;
  FCallSeen = false;
  FRelationCount = 0;
  FIntegerLiterals.clear();
  FInTypeSection = false;
  FTypeBeingDeclared.clear();
  FSelfReferences.clear();
  FPointerTargetPending = false;
  FPointerToConst = false;
  FHandlerTableSize = -1;
  FOrgAllAddress = -1;
  // Not every default is zero: the level returns to 4, and FFixedLine returns to -1, which means
  // that positions come from the parser.
  FOptimizationLevel = 4;
  FMemoryModel = 0;
  FIncludeLineOffset = 0;
  FFixedLine = -1;
  FSourceText.clear();
  // The defines go too, so a caller that uses Reset has to add them again before loading a source.
  FDefines.Clear();
  Preprocess = true;
  HintsOff = false;
  ContextSavingOff = false;
  DefinitionUnit = false;
  UnitBuild = false;
  ErrorCount = 0;
  HintCount = 0;
  Clock = 0;
}

// Picks the MIR machine and the code generator as a pair, which must belong to the same family. A
// name starting with P18 selects PIC18; the prefix test respects case. A name that passes neither
// test gets plain PIC16.
void TPascalCompiler::CreateFamilyObjects(std::string_view deviceName) {
  if (deviceName.starts_with("P18")) {
    FMir = std::make_unique<TMIRmachinePIC18>();
    FCodeGen = CreateCodeGen(TPicFamily::PIC18);
  } else if (IsPic16Enhanced(deviceName)) {
    FMir = std::make_unique<TMIRmachinePIC16_Enh>();
    FCodeGen = CreateCodeGen(TPicFamily::PIC16_Enh);
  } else {
    FMir = std::make_unique<TMIRmachinePIC16>();
    FCodeGen = CreateCodeGen(TPicFamily::PIC16);
  }
  FMir->OnSourcePos = [this](std::string& fileName, int32_t& line) { SourcePosition(fileName, line); };
  FMir->ProjectInfo = FProject;
  // Borrowed from FMir and valid as long as this machine exists; replacing FMir means setting it
  // again.
  FSourceFiles = &FMir->SourceFiles;
  FCodeGen->FLabels = FLabels.get();
  FCodeGen->FOnCallRoutine = [this](TSymbol* caller, const std::string& asmName) {
    return CallRoutineByRealName(caller, asmName);
  };
  // The lookups let the code generator resolve names through the compiler's own symbol tables,
  // without owning or copying them.
  FCodeGen->FFindLocal = [this](const std::string& name) { return FindLocalSymbol(name, nullptr); };
  FCodeGen->FFindGlobal = [this](const std::string& name) { return FindGlobalSymbol(name, false); };
  FCodeGen->FOnInternalError = [this](const std::string& text, int32_t /*fileIndex*/, int32_t line) {
    Error(21, line, text);
  };
}

// ---- Set-up ----

void TPascalCompiler::SetMcuInfo(TMcuInfoAbstract* mcu) {
  FMcu = mcu;
}

TFoldRegion* TPascalCompiler::OpenFoldRegion(int32_t /*kind*/, int32_t /*line*/, int32_t /*column*/) {
  return nullptr;
}

void TPascalCompiler::CloseFoldRegion(TFoldRegion* /*region*/, int32_t /*line*/, int32_t /*column*/) {}

void TPascalCompiler::NoteAtPlacement(uint8_t /*placement*/) {}

void TPascalCompiler::NoteRoutineHeading(TSymbol* /*routine*/) {}

void TPascalCompiler::NoteRoutineDeclared(TSymbol* /*routine*/) {}

TSymbol* TPascalCompiler::CompileReturn() {
  return nullptr;
}

void TPascalCompiler::SetMcuName(std::string_view name) {
  FMcuName = name;
}

// Derives the names used later from one path. For a file Blink with an extension, FFileNameNoExt
// is Blink, while FPathNoExt keeps the folder. Call it before LoadSource, which takes the base
// folder for includes from the path, and before Compile, which compares used units with both
// names.
void TPascalCompiler::SetFileName(std::string_view path) {
  FSourcePath = path;
  FCurrentFileName = ExtractFileName(path);
  FPathNoExt = ChangeFileExt(path, "");
  FFileNameNoExt = ChangeFileExt(FCurrentFileName, "");
}

void TPascalCompiler::SetOnMessage(TMessageHandler handler) {
  // The copy has to come before the move, which may leave `handler` empty.
  OnMessage = handler;
  FOptimizerMessage = std::move(handler);
}

void TPascalCompiler::SetOptimizationLevel(int32_t level) {
  // Levels above 6 are stored as 6, so 9 becomes 6.
  FOptimizationLevel = level < 6 ? level : 6;
}

void TPascalCompiler::SetProcessor(TProcessor* processor) {
  FProcessor = processor;
  if (processor) RegisterBuiltins();
}

// Blank names and names already in the list are ignored.
void TPascalCompiler::AddDefine(std::string_view name) {
  const std::string trimmed = Trim(name);
  if (!trimmed.empty() && FDefines.IndexOf(trimmed) < 0) FDefines.Add(trimmed);
}

// Built-ins are registered last, as FinalizeState has emptied the tables and InitializeState has
// just made the basic types.
void TPascalCompiler::Reset() {
  FinalizeState();
  InitializeState();
  RegisterBuiltins();
}

// Preprocesses the text if asked, gives it to the parser and keeps the result in FSourceText, from
// which Compile loads it again.
void TPascalCompiler::LoadSource(std::string_view text, bool flag) {
  std::string source(text);
  FPreprocessFailed = false;
  if (Preprocess) {
    // The settings are copied at each load, so defines and paths changed since the previous one
    // take effect.
    FPreprocessor->Defines = FDefines;
    FPreprocessor->IncludePaths = SearchPaths;
    FPreprocessor->LastIncludeFolder = IncludeTrailingPathDelimiter(LastIncludeFolder);
    FPreprocessor->BaseFolder = ExtractFilePath(FSourcePath);
    try {
      FPreprocessor->Process(text);
    } catch (const std::exception& e) {
      Error(32, CurrentPosition(), e.what());
      // ResetState will set ErrorCount back to 0, so the failure is kept in this flag, and Compile
      // can still return 1.
      FPreprocessFailed = true;
    }
    source = FPreprocessor->ResultText;
  }
  FParser->LoadText(source, flag ? 1 : 0);
  FSourceText = std::move(source);
}

// ---- Tokens and positions ----

int32_t TPascalCompiler::RelativeLine(int32_t line) const {
  if (FIncludeStack.Count() > 0)
    return line - static_cast<int32_t>(ObjectToInt(FIncludeStack.Objects(FIncludeStack.Count() - 1)));
  return line - FIncludeLineOffset;
}

int32_t TPascalCompiler::CurrentLine() const {
  // Tokens(1) is the current token and Tokens(2) the one after it, which the parsing methods use
  // to look ahead without consuming.
  return RelativeLine(FParser->Tokens(1).Line);
}

int32_t TPascalCompiler::NextLine() const {
  return RelativeLine(FParser->Tokens(2).Line);
}

int32_t TPascalCompiler::CurrentColumn() const {
  return FParser->Tokens(1).Column;
}

int32_t TPascalCompiler::NextColumn() const {
  return FParser->Tokens(2).Column;
}

TPosition TPascalCompiler::CurrentPosition() const {
  return PackPosition(CurrentLine(), CurrentColumn());
}

TPosition TPascalCompiler::NextPosition() const {
  return PackPosition(NextLine(), NextColumn());
}

// Advances by one token and returns a reference to the parser's text; take a copy with
// CurrentTokenText if it must outlast the next advance.
const std::string& TPascalCompiler::NextToken() {
  FParser->NextToken(true);
  return FParser->Tokens(1).LowerText;
}

std::string TPascalCompiler::CurrentTokenText() const {
  return FParser->Tokens(1).LowerText;
}

void TPascalCompiler::OnDirective(const std::string& text, TPosition position) {
  // The position counts lines of the merged text, so it is unpacked, its line converted and packed
  // again.
  Error(73, PackPosition(RelativeLine(PositionLine(position)), PositionColumn(position)),
        "Unsupported directive: " + text);
}

void TPascalCompiler::OnIncludedLine(const std::string& text, TPosition position) {
  const int32_t line = PositionLine(position);
  const std::size_t start = Pos("//:ps:", text);
  if (start > 0) {
    // The including file is saved with the marker's line before its name is overwritten;
    // RelativeLine subtracts that line.
    FIncludeStack.AddObject(FCurrentFileName, IntToObject(line));
    // Pos counts from 1 and the marker has six characters: when it starts at 1, the file name is
    // copied from 7 on.
    FCurrentFileName =
        Trim(Copy(text, static_cast<std::ptrdiff_t>(start) + 6, static_cast<std::ptrdiff_t>(text.size())));
    return;
  }
  // An end marker with nothing on the stack is ignored.
  if (Pos("//:pe:", text) > 0 && FIncludeStack.Count() > 0) {
    const int top = FIncludeStack.Count() - 1;
    FCurrentFileName = FIncludeStack[top];
    // Adds the lines the include took up, so that lines after it count as if it were one line. The
    // entry is read before it is deleted.
    FIncludeLineOffset += line - static_cast<int32_t>(ObjectToInt(FIncludeStack.Objects(top)));
    FIncludeStack.Delete(top);
  }
}

void TPascalCompiler::SourcePosition(std::string& fileName, int32_t& line) {
  fileName = FCurrentFileName;
  // A fixed line of 0 or more replaces the parser's position.
  line = FFixedLine >= 0 ? FFixedLine : CurrentLine();
}

// Finds the routine by asm name for a call made by the code generator. An unknown name is reported
// as error 3 and gives null; a call is recorded on the caller just when the caller has a function
// part.
TSymbol* TPascalCompiler::CallRoutineByRealName(TSymbol* caller, const std::string& asmName) {
  TSymbol* routine = FindRoutineByRealName(asmName);
  if (!routine) {
    Error(3, CurrentPosition(), asmName);
    return nullptr;
  }
  if (caller && caller->FuncPart) caller->AddReferencedItem(routine);
  return routine;
}

// ---- Symbols ----

TSymbol* TPascalCompiler::Own(std::unique_ptr<TSymbol> symbol) {
  // The container holds pointers, so the symbol keeps its address when the container grows.
  FSymbolOwner.push_back(std::move(symbol));
  return FSymbolOwner.back().get();
}

// Replaces five characters with an underscore and their decimal ASCII code, as '-' is 45. The name
// `my-unit (2)` becomes `my_45unit_32_402_41`; other characters pass unchanged.
std::string TPascalCompiler::EncodeUnitName(std::string_view name) {
  std::string out;
  for (char c : name) {
    switch (c) {
      case ' ':
        out += "_32";
        break;
      case '-':
        out += "_45";
        break;
      case '+':
        out += "_43";
        break;
      case '(':
        out += "_40";
        break;
      case ')':
        out += "_41";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Makes a function symbol with a void result, linked before its type is resolved. It does not
// enter the routine list; that is left to AddRoutine.
TSymbol* TPascalCompiler::NewRoutineSymbol(std::string_view name, std::string_view asmName) {
  TSymbol* routine = NewOwnedSymbol();
  routine->Name = name;
  routine->AsmName = asmName;
  routine->DeclFile = FCurrentFileName;
  routine->SetKind(TSymbolKind::_skFunction);
  routine->FuncPart = std::make_unique<TFuncContent>();
  ApplyMemoryModel(routine);
  TSymbol* result = NewOwnedSymbol();
  result->SetTypeKind(TSymbolTypeKind::_tkVoid);
  routine->TypeLink = result;
  ResolveSymbolType(routine);
  return routine;
}

void TPascalCompiler::AddRoutine(TSymbol* routine) {
  FRoutines.AddObject(routine->Name, routine);
}

void TPascalCompiler::CreateMainRoutine(bool isUnit) {
  TSymbol* routine = nullptr;
  if (isUnit) {
    // The question mark cannot occur in a Pascal identifier, so the name cannot clash with a
    // declared routine. Unit uart gets `uart_?main`, with the asm name `_uart_?main`.
    const std::string name = EncodeUnitName(FFileNameNoExt) + "_?main";
    routine = NewRoutineSymbol(name, "_" + name);
    routine->IsPublic = false;
  } else {
    routine = NewRoutineSymbol("main", "_main");
    routine->IsPublic = true;
  }
  AddRoutine(routine);
  FModuleRoutine = routine;
  FCurrentRoutine = routine;
  FLabels->Prefix = routine->AsmName;
}

// ---- Pipeline ----

int32_t TPascalCompiler::ParseProgramHeader() {
  return ParseHeader("program");
}

int32_t TPascalCompiler::ParseUnitHeader() {
  return ParseHeader("unit");
}

int32_t TPascalCompiler::ParseHeader(std::string_view keyword) {
  // A wrong keyword ends the header at once. A bad name is reported but parsing goes on, so a
  // missing semicolon is reported in the same run.
  if (Expect(keyword)) return 1;
  NextToken();
  int32_t result = 0;
  if (!FParser->Tokens(1).IsIdentifier()) {
    Error(1, CurrentPosition(), FParser->Tokens(1).Text);
    result = 1;
  }
  NextToken();
  if (Expect(";")) result = 1;
  return result;
}

int32_t TPascalCompiler::ParseImplementationKeyword() {
  if (FParser->Tokens(2).LowerText == "implementation") {
    NextToken();
    FImplementationReached = true;
  }
  return 0;
}

// Looks ahead for the keyword, so without a clause nothing is consumed and 0 is returned. An
// invalid name sets the result to 1 but does not stop the loop, which lets later names be checked
// too.
int32_t TPascalCompiler::ParseUsesClause() {
  if (FParser->Tokens(2).LowerText != "uses") return 0;
  FUsedUnits.Clear();
  NextToken();
  int32_t result = 0;
  for (;;) {
    NextToken();
    const TToken name = FParser->Tokens(1);
    if (name.Kind == TTokenKind::tkNull) break;
    if (name.Text == ";") break;
    if (!name.IsIdentifier()) {
      Error(1, CurrentPosition(), name.Text);
      result = 1;
    } else if (SameText(name.Text, FPathNoExt)) {
      Error(22, CurrentPosition());
      return 1;
    } else {
      if (SameText(name.Text, FFileNameNoExt)) {
        Error(22, CurrentPosition());
        result = 1;
      }
      TSymbol* unit = NewOwnedSymbol();
      unit->Name = name.Text;
      unit->SetKind(TSymbolKind::_skUnit);
      unit->DeclLine = CurrentLine();
      unit->DeclColumn = CurrentColumn();
      unit->DeclFile = FCurrentFileName;
      FUsedUnits.AddObject(name.Text, unit);
    }
    const TToken after = FParser->Tokens(2);
    if (after.Kind == TTokenKind::tkNull) break;
    // Separators are consumed here, so the next round starts on a name.
    if (after.Text == ",") {
      NextToken();
    } else if (after.Text == ";") {
      NextToken();
      break;
    }
  }
  return result;
}

// Restarts the counters and positions of one run. Unlike Reset it keeps the defines and the loaded
// text, which Compile needs next.
void TPascalCompiler::ResetState() {
  FForLoopVariables.Clear();
  FMir->Reset();
  ErrorCount = 0;
  HintCount = 0;
  FGlobalLevel = true;
  for (int i = 0; i < ImplicitUnits.Count(); ++i)
    if (FUsedUnits.IndexOf(ImplicitUnits[i]) < 0) FUsedUnits.Add(ImplicitUnits[i]);
  FIncludeStack.Clear();
  FIncludeLineOffset = 0;
}

// Runs the stages in order and returns 0 just when no stage failed and no error was counted. The
// opening hint precedes ResetState, so it is not part of HintCount.
int32_t TPascalCompiler::Compile(bool isUnit) {
  Hint(15, CurrentPosition(), FSourcePath);
  ResetState();
  // The preprocessor's error is the text's only one: what it left is not parsed.
  if (FPreprocessFailed) return ErrorCount = 1;
  FParser->LoadText(FSourceText, 1);
  FParser->Reset();

  int32_t result = 0;
  try {
    if (isUnit) {
      FUnitMode = true;
      result = ParseUnitHeader();
    } else {
      FUnitMode = false;
      result = ParseProgramHeader();
    }
    result += ParseUsesClause();
    // The header and the uses clause are both read even if the first fails, but units are loaded,
    // and declarations parsed, after a run free of errors so far.
    if (result == 0 && ErrorCount == 0) result = LoadUsedUnits();
    if (result == 0 && ErrorCount == 0) {
      const int32_t declarations = ParseDeclarations();
      if (FParser->Tokens(2).LowerText == "implementation") NextToken();
      // A unit closes with `end` and a full stop; for a program just the full stop is left to
      // check.
      if (isUnit) {
        NextToken();
        Expect("end");
      }
      NextToken();
      Expect(".");
      // Errors that the declaration parser reported without returning a failure count as well: 0
      // returned and 2 errors give 2, and FinishUnit is not run.
      result = declarations + ErrorCount;
      if (result == 0) result = FinishUnit();
    }
  } catch (const std::exception& e) {
    // An exception from a stage becomes internal error 21 and a failed result, so the caller sees
    // a return value.
    Error(21, CurrentPosition(), e.what());
    result = 1;
  }
  if (result == 0 && ErrorCount == 0) Hint(10, CurrentPosition(), FCurrentFileName);
  return result != 0 ? result : ErrorCount;
}

}  // namespace vel
