// The compiler core: one object compiles one source module (program or unit) into one
// compiled library. Parsing levels are virtual so that the PIC layer and the IDE's
// analysis-only compiler can override them; their bodies are spread over the
// PascalCompiler*.cpp files by concern.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/core/AsmNameIndex.h"
#include "compiler/core/CodeFrame.h"
#include "compiler/core/NameIndexedList.h"
#include "compiler/core/Specifiers.h"
#include "compiler/core/SymbolRunTimeStack.h"
#include "compiler/frontend/library/LabelList.h"
#include "compiler/frontend/source/SourcePosition.h"
#include "compiler/frontend/symbols/ErrorStructure.h"
#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/StringList.h"

namespace vel {

class TMIRmachine;
enum class TMirOperator : uint8_t;
class TMcuInfoAbstract;
class TPascalParser;
class TPascalPreprocessor;
class TProcessor;
class TProjectInfo;
class TDependencyAdder;
class TUnitInfo;
class TUnitInfoCache;
class TVirtualCodeGen;
class TVlbReader;
struct TFoldRegion;  // defined by whoever records fold regions; opaque here

// How the source uses a name that it writes: the core looks such names up through
// FindWrittenName, never through the look-ups it makes on its own (registers, results, probes).
enum class TNameUse : uint8_t {
  Value,     // an operand of an expression
  Type,      // the type of a declaration
  AtTarget,  // the variable after "at"
  AtBit,     // the bit constant after "at" variable "."
};

// Looks for name + extension along the search paths, then in the working folder; on success the
// name becomes the file found.
bool FindInSearchPaths(std::string& name, std::string_view extension, const TStringList& searchPaths);

class TPascalCompiler {
 public:
  using TProgressEvent = std::function<void(int32_t percent)>;
  // Handler of one built-in routine: parses its own arguments; returns its result or nullptr.
  using TBuitInProc = TSymbol* (TPascalCompiler::*)();

  TPascalCompiler();
  TPascalCompiler(const TPascalCompiler&) = delete;
  TPascalCompiler& operator=(const TPascalCompiler&) = delete;
  virtual ~TPascalCompiler();

  // ---- Virtual operations, in the order of the original's slots ----
  virtual void SetMcuInfo(TMcuInfoAbstract* mcu);
  // Called where a foldable construct begins (kind 3 at the "record" of a type) and at its "end";
  // the region the first returns goes to the second. Here no region is recorded.
  virtual TFoldRegion* OpenFoldRegion(int32_t kind, int32_t line, int32_t column);
  virtual void CloseFoldRegion(TFoldRegion* region, int32_t line, int32_t column);
  virtual void SetupResultLocation(TSymbol* result) = 0;
  virtual void SetProjectInfo(TProjectInfo* project) = 0;
  virtual void SetMcuName(std::string_view name);
  virtual void SetFileName(std::string_view path);
  // True (failure) when the current token is not `word`; reports error 4.
  virtual bool Expect(std::string_view word);
  virtual int32_t Error(int32_t n, TPosition position, std::string_view text1 = {}, std::string_view text2 = {},
                        std::string_view fileName = {});
  virtual int32_t Hint(int32_t n, TPosition position, std::string_view text1 = {}, std::string_view text2 = {});
  virtual int32_t HintIfEnabled(int32_t n, TPosition position, std::string_view text1 = {},
                                std::string_view text2 = {});
  virtual int32_t HintAtLine(int32_t n, std::string_view text1, std::string_view text2, int32_t line);
  virtual TSymbol* NewTempSymbol();
  virtual TSymbol* NewPointerTarget(TSymbol* pointer);
  virtual int32_t GetErrorCount() const;
  virtual int32_t LoadUsedUnits();
  virtual void ApplyMemoryModel(TSymbol* routine) = 0;
  virtual void MergeMemorySpace(TMemorySpace space, TQualifierRecord& specifiers, bool force) = 0;
  // Called with the placement byte of an "at" target. No-op here.
  virtual void NoteAtPlacement(uint8_t placement);
  virtual int32_t ParseProgramHeader();
  virtual int32_t ParseUnitHeader();
  virtual int32_t ParseDeclarations();
  virtual int32_t ParseLabelSections();
  virtual int32_t ParseConstSections();
  virtual int32_t ParseTypeSections();
  virtual int32_t ParseVarSections();
  virtual int32_t ParseRoutineSections();
  virtual int32_t ParseMainBlock();
  virtual int32_t ParseImplementationKeyword();
  virtual int32_t ParseLabelDeclaration();
  virtual int32_t ParseVariableList(bool isParameter, bool byReference);
  virtual bool CheckRedeclaration(TSymbol* symbol, bool report);
  virtual TSymbol* DeclareSymbol(std::string_view name, bool isParameter, bool isConstant);
  virtual int32_t ParseRoutineDeclaration();
  virtual void RegisterInterruptHandler(TSymbol* routine);
  virtual TSymbol* ParseAtClause(bool withBit);
  // Reads one type into the symbol in `slot` (created when empty); nullptr after an error.
  virtual TSymbol* ParseTypeDefinition(TSymbol*& slot, TSymbol* outer);
  // Result: the error count.
  virtual int32_t ParseConstInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values, int32_t& count);
  // Called with each routine after its heading. No-ops here.
  virtual void NoteRoutineHeading(TSymbol* routine);
  virtual void NoteRoutineDeclared(TSymbol* routine);
  virtual int32_t ParseStatement(int32_t label1, int32_t label2);
  virtual TSymbol* ParseExpression(TSymbol* expected);
  // The label slots are the true and false labels of a condition; the levels pass them on.
  virtual TSymbol* ParseRelation(TSymbol* expected, int32_t* trueLabel = nullptr,
                                 int32_t* falseLabel = nullptr);
  virtual int32_t ParseCaseStatement(TSymbol* selector);
  virtual int32_t ExpectForDirection();
  virtual int32_t ParseAssignmentOrCall();
  virtual TSymbol* NewZeroConstant();
  virtual TSymbol* NewConstantFromText(std::string_view text);
  virtual TSymbol* NewIntegerConstant(int64_t value);
  virtual double GetRealConstantValue(TSymbol* constant) = 0;
  virtual TSymbol* NewRealConstant(long double value) = 0;
  virtual int32_t SizeOfSymbol(TSymbol* symbol, TSymbolTypeKind kind) = 0;
  virtual TSymbol* ParseIdentifier(TSymbol* expected, bool flag = false);
  virtual TSymbol* ParseSelectors(TSymbol* symbol, bool callStatement = false);
  virtual TSymbol* ParseArrayIndex(TSymbol* array);
  virtual TSymbol* ParseSimpleExpression(TSymbol* expected, int32_t* trueLabel = nullptr,
                                         int32_t* falseLabel = nullptr);
  virtual TSymbol* ParseTerm(TSymbol* expected, int32_t* trueLabel = nullptr, int32_t* falseLabel = nullptr);
  virtual TSymbol* ParseSignedFactor(TSymbol* expected, int32_t* trueLabel = nullptr,
                                     int32_t* falseLabel = nullptr);
  virtual TSymbol* ParseFactor(TSymbol* expected, int32_t* trueLabel = nullptr,
                               int32_t* falseLabel = nullptr);
  virtual TSymbol* ParseIndirectCall(TSymbol* routineVariable) = 0;
  // Result: the number of arguments read.
  virtual int32_t EmitArgumentPassing(const TSymbolList& params) = 0;
  // 0, or 1 when errors were counted while reading the directives.
  virtual int32_t ParseRoutineDirectives(TSymbol* routine) = 0;
  virtual TSymbol* ParseCall(TSymbol* routine, bool& failed, bool argumentsOpen, bool consumeName,
                             bool noCallEdge);
  virtual int32_t ParseIfStatement();
  virtual int32_t ParseWhileStatement();
  virtual int32_t ParseRepeatStatement();
  virtual int32_t ParseWithStatement(int32_t label1, int32_t label2);
  virtual int32_t ParseForStatement();
  // `label` is NoLabel when no loop is open.
  virtual int32_t ParseBreak(int32_t label);
  virtual int32_t ParseContinue(int32_t label);
  virtual int32_t ParseAsmBlock();
  // Reads specifier words into the record; `stopWord` receives the lower-case text of the
  // token it stopped at. Mode 0 reads from the current token on, mode 1 from the next.
  virtual int32_t ParseMemorySpecifier(TSpecifiers& specifiers, uint16_t allowed, std::string& stopWord,
                                       int32_t mode) = 0;
  // Result: the error count.
  virtual int32_t EmitAsmInstruction(std::string_view text, int32_t recordKind, int32_t line, bool keep) = 0;
  virtual bool IsBuiltinRoutine(std::string_view name);
  // A built-in that no routine of the program or its units hides.
  bool CallsBuiltin(std::string_view name);
  virtual TSymbol* CallBuiltinRoutine(TSymbol* expected);
  virtual TSymbol* CompileDelayMs();
  virtual TSymbol* CompileDelayUs();
  virtual TSymbol* CompileNop();
  virtual TSymbol* CompileReturn();
  virtual int32_t ParseGotoStatement() = 0;
  virtual TSymbol* ParseGosubStatement() = 0;
  virtual TSymbol* CompileSleep() = 0;
  virtual void MakeBitVariable(TSymbol*& slot);
  // A fresh compiler of the same class, for a used-unit build.
  virtual std::unique_ptr<TPascalCompiler> CreateCompiler() = 0;
  // The address value of an absolute variable (data) or an org (code), -1 after an error.
  virtual int64_t ParseAddressValue(int32_t alignment, bool code);
  virtual TSymbol* ParseAddressConstant(int32_t alignment);
  virtual void WriteLibraryHeader();
  virtual int32_t FinishUnit();
  virtual void RegisterBuiltins() = 0;
  virtual void AssignBlock(TSymbol* dest, TSymbol* source) = 0;
  virtual void AssignConstArray(TSymbol* dest, TSymbol* literal) = 0;
  virtual void AssignConstArrayIndirect(TSymbol* dest, TSymbol* literal) = 0;
  virtual TSymbol* MakeAddressOf(TSymbol* operand, TSymbol* expectedPointer, bool flag) = 0;
  virtual void EmitStringJoin(TSymbol* dest, TSymbol* first, int32_t piece, TSymbol* second) = 0;
  virtual int32_t ComparePointerSpaces(TSymbol* first, TSymbol* second) = 0;
  virtual void CompileDelay(long double microseconds);
  virtual void GetDelayLoopTimings(std::array<int64_t, 12>& timings) = 0;
  virtual void EmitDelayLoop(int32_t levels, int64_t c1, int64_t c2, int64_t c3, int64_t c4) = 0;
  virtual void EmitNops(int64_t count) = 0;
  virtual void ResolveExtraCallEdges() = 0;
  virtual TSymbol* FindBuiltinType(std::string_view name);
  virtual TSymbol* FindLocalSymbol(std::string_view name, TSymbol* excluded = nullptr);
  // A name as the source writes it: a type through FindBuiltinType, anything else through
  // FindLocalSymbol; nullptr when unknown.
  virtual TSymbol* FindWrittenName(std::string_view name, TNameUse use);
  virtual TSymbol* FindSymbolByRealName(std::string_view asmName);
  virtual void LoadSource(std::string_view text, bool flag);
  virtual void CreateMainRoutine(bool isUnit);
  // The number of problems (0 = success).
  virtual int32_t Compile(bool isUnit);
  virtual void Reset();
  virtual void SetMemoryModel(uint8_t model) = 0;

  // ---- Set-up ----
  // Sets the handler of the compiler and of its optimiser.
  void SetOnMessage(TMessageHandler handler);
  void SetOutputOptions(uint32_t bits) { FOutputOptions = bits; }
  void SetOptimizationLevel(int32_t level);
  void SetProcessor(TProcessor* processor);
  // Adds a preprocessor symbol: trimmed, ignored when empty or already defined.
  void AddDefine(std::string_view name);
  const TStringList& Defines() const { return FDefines; }

  // ---- Tokens and positions ----
  int32_t CurrentLine() const;
  int32_t NextLine() const;
  int32_t CurrentColumn() const;
  int32_t NextColumn() const;
  // column * 65536 + line: the form every message operation takes.
  TPosition CurrentPosition() const;
  TPosition NextPosition() const;
  // Advances one token; returns the new current token's lower-case text (kept by the window).
  const std::string& NextToken();
  std::string CurrentTokenText() const;

  // ---- Symbols ----
  TSymbol* NewRoutineSymbol(std::string_view name, std::string_view asmName);
  // Hands a symbol to the symbol owner list.
  TSymbol* Own(std::unique_ptr<TSymbol> symbol);
  TSymbol* NewOwnedSymbol() { return Own(std::make_unique<TSymbol>()); }
  // The unit prefix: the file name without extension with " -+()" written as "_32" and so on.
  static std::string EncodeUnitName(std::string_view name);

  // ---- Declarations ----
  int32_t ParseConstSection();
  int32_t ParseConstList(bool isParameter);
  int32_t ParseVarSection();
  void ApplySpecifiers(TSymbol* symbol, const TQualifierRecord& record);
  void ApplyQualifier(int32_t code, TQualifierRecord& record);
  // Pieces of the constant and variable lists.
  int32_t ParseTypedConstant(TSymbol* symbol, bool isParameter, bool& initialised);
  void ParseAbsoluteClause(TSymbol* symbol);
  void MatchForward(TSymbol* symbol, bool isParameter, std::string_view what);
  void JoinScope(TSymbol* symbol, bool isParameter);
  bool EndOfDeclaration(bool isParameter);

  // ---- Lookup ----
  TSymbol* FindTypeByName(std::string_view name);
  TSymbol* FindGlobalSymbol(std::string_view name, bool skipForward);
  TSymbol* TryFindGlobalSymbol(std::string_view name);
  bool IsDeclaredRoutine(std::string_view name) const;
  TSymbol* FindRoutineByRealName(std::string_view asmName);
  TSymbol* FindRoutineByAsmName(std::string_view asmName);
  TSymbol* FindInterfaceRoutine(std::string_view name);
  TSymbol* FindLibraryVariable(std::string_view name);
  TSymbol* LookupAnyName(std::string_view name);
  void RegisterReference(TSymbol* symbol);
  void RegisterExternal(TSymbol* symbol);

  // ---- Operands, designators and constants ----
  // Operator codes: the index of the operator's name (OperatorName).
  static constexpr int32_t OpMul = 0, OpDiv = 1, OpMod = 2, OpAdd = 3, OpSub = 4, OpXor = 5, OpOr = 6,
                           OpAnd = 7, OpShl = 8, OpShr = 9, OpLess = 10, OpGreater = 11, OpGreaterEqual = 12,
                           OpLessEqual = 13, OpEqual = 14, OpNotEqual = 15, OpDivide = 16;
  // Checks and converts the operands of operator `code`, creates the destination temporary;
  // the MIR type index, or -1 when the operands were rejected.
  int32_t PrepareBinaryOperands(int32_t code, TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  // True when the operands are rejected.
  bool CheckOperands(int32_t code, TSymbol*& left, TSymbol*& right);
  void CheckPointerOperand(TSymbol* pointer, int32_t code, TSymbol* other);
  int32_t ShiftResultType(int32_t code, TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  // 0 when errors have been reported.
  int32_t ArithmeticResultType(int32_t code, TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompareResultType(int32_t code, TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  TSymbol* CopyToCharTemp(TSymbol* operand);
  TSymbolTypeKind PromoteBitOperand(TSymbol*& operand);
  void ConstantToBit(TSymbol*& operand);
  void WidenType(TSymbol* symbol);
  // Narrows the current context's operations to their destinations' widths.
  void ApplyResultNarrowing();
  // The folded constant, or nullptr when the operation does not fold.
  TSymbol* FoldConstants(std::string_view op, TSymbol* left, TSymbol* right);
  TSymbol* ConstantElement(TSymbol* element);
  TSymbol* NewStringConstant(const std::string& text);
  TSymbol* NewJoinedStringConstant(const std::string& text, TSymbol* left, TSymbol* right);
  void BindExternalOwner(TSymbol* symbol);
  void AddNameOffset(TSymbol* symbol, int32_t delta);
  TSymbol* RootOwner(TSymbol* symbol);
  TSymbolList* MemberList(TSymbol* symbol);
  // `byReference`: the array is reached through a parameter passed by reference (the array type
  // itself does not say so).
  TSymbol* IndexTypeFor(TSymbol* array, bool byReference = false);
  // Derived symbols naming part of a directly addressed variable.
  TSymbol* NewElementSymbol(TSymbol* array, int32_t index);
  TSymbol* NewFieldSymbol(TSymbol* record, TSymbol* member, int32_t offset);
  TSymbol* NewBitSymbol(TSymbol* variable, int32_t n);
  TSymbol* ParseSelectorChain(TSymbol*& slot, TSymbol* symbol);
  TSymbol* ParseIndexSelector(TSymbol*& slot, TSymbol* symbol);
  TSymbol* ParseFieldSelector(TSymbol*& slot, TSymbol* symbol);
  TSymbol* ParseDerefSelector(TSymbol*& slot, TSymbol* symbol);
  TSymbol* SelectField(TSymbol*& slot, TSymbol* record, std::string_view name);
  TSymbol* CompileBitTest(TSymbol* variable, TSymbol* number);
  TSymbol* FindWithField(std::string_view name, bool resolve);
  // The cast's result, or nullptr when the next tokens are not a type cast.
  TSymbol* ParseTypeCast();
  TSymbol* TypeCastTo(TSymbol* target, TSymbol* source);
  // True when casting the source to the target needs code.
  bool PrepareCast(TSymbol* target, TSymbol* source);
  TSymbol* ArrayAddress(TSymbol* array);

  // ---- Used units ----
  int32_t BuildUnit(const std::string& sourcePath);
  int32_t ScanUnit(const std::string& file, const TStringList& searchPaths, TStringList* dependencies,
                   TDependencyAdder* indexes);
  int32_t CheckUsedUnits(const TStringList& names, TStringList* dependencies);
  void DecideRebuild(TUnitInfo& unit);
  void PreprocessUnitText(TStringList& text);
  // The used names of a source's uses clause, each with its position as the object.
  void ScanSourceUses(const std::string& file, TStringList& uses);
  int32_t ScanUsedNames(const std::string& file, const TStringList& uses, const TStringList& searchPaths,
                        TStringList* dependencies, TUnitInfo& unit);
  bool BuiltInThisRun(const std::string& key) const;
  int32_t RebuildUnits(const TStringList& dependencies);
  // Loads the public symbols of the named units' libraries; 0 on success.
  int32_t LoadUnitLibraries(const TStringList& names);
  // Loads a used unit's public symbols into the used-unit lists; 0 on success.
  int32_t LoadUnitSymbols(const std::string& library);

  // ---- Routines, types, statements and expressions used across Parts ----
  int32_t ParseRoutineGroup();
  int32_t ParseTypeSection();
  TSymbolTypeKind ResolveSymbolType(TSymbol* symbol);
  bool SameType(TSymbol* a, TSymbol* b);
  // True when the source may be stored into the destination; reports why not.
  bool CheckTypeCompatibility(TSymbol* source, TSymbol* dest);
  TSymbol* ConvertConstant(TSymbol* value, TSymbol* dest);
  int32_t GetScalarCount(TSymbol* symbol);

  // ---- Type definitions and constant initialisers ----
  TSymbol* NewTypeSymbol(std::string_view name);
  // Consumes a field name and appends a new member; nullptr after an error.
  TSymbol* NewRecordField(TSymbol* record, TSymbolList& members);
  void ApplyAtTarget(TSymbol* symbol, const TSpecifiers& specifiers);
  // 0 when the element types match.
  int32_t CompareArrayElements(TSymbol* a, TSymbol* b);
  // 0 when alike, 1 when not.
  int32_t CompareRecordShapes(TSymbol* a, TSymbol* b);

  // ---- Expressions ----
  // Operator text (lower case) to its code (the index of OperatorName), -1 for any other text.
  static int32_t OperatorCode(std::string_view text);
  void PushExpressionContext(TSymbol* expected);
  // Pops the expected type (returned), narrows the context's operations and restores the enclosing frames.
  TSymbol* PopExpressionContext();
  // Binary operations: the destination slot receives the result temporary; the operand slots may
  // be replaced by converted operands. 1 when div, mod or "/" had their operands rejected, else 0.
  struct TBinaryOp;  // one member of the family below
  int32_t CompileAdd(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileSub(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileMul(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileIntDiv(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileRealDiv(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileMod(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileAnd(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileOr(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileXor(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileShl(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileShr(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileLess(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileGreater(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileGreaterEqual(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileLessEqual(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileEqual(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileNotEqual(TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  int32_t CompileNot(TSymbol*& dest, TSymbol* operand);
  // The operand, or a temporary holding the value read through its pointer base.
  TSymbol* LoadThroughPointer(TSymbol* operand);
  TSymbol* ParseNumberLiteral();
  TSymbol* ParseStringLiteral(TSymbol* expected);
  // Stands in for an operand whose check failed.
  TSymbol* NewFakeSymbol();

  // ---- Routine declarations ----
  // Reads a heading and returns the routine symbol; adds its errors to `errors`.
  TSymbol* ParseRoutineHeading(int32_t& errors);
  int32_t ParseParameterList(TSymbol* routine);
  int32_t ParseRoutineBody();
  int32_t CheckForwardPrototype(TSymbol* routine);
  bool SamePrototype(TSymbol* a, TSymbol* b);
  // -1 for a procedure, else the result's type index; each parameter's type index (+100 rx,
  // +50 by reference); last the parameter memory space.
  std::vector<int32_t> PrototypeSignature(TSymbol* routine);

  // ---- Built-in routines of the base compiler (handlers of the built-in table) ----
  TSymbol* BuiltinLo();
  TSymbol* BuiltinHi();
  TSymbol* BuiltinHigher();
  TSymbol* BuiltinHighest();
  TSymbol* BuiltinLoWord();
  TSymbol* BuiltinHiWord();
  TSymbol* BuiltinChr();
  TSymbol* BuiltinOrd();
  TSymbol* BuiltinSizeOf();
  TSymbol* BuiltinGetVersion();
  TSymbol* BuiltinGetDateTime();
  TSymbol* BuiltinClockKHz();
  TSymbol* BuiltinClockMHz();
  TSymbol* BuiltinTestBit();
  TSymbol* BuiltinSetBit();
  TSymbol* BuiltinClearBit();
  TSymbol* BuiltinInc();
  TSymbol* BuiltinDec();
  TSymbol* BuiltinExit();
  TSymbol* BuiltinNew();
  TSymbol* BuiltinDispose();
  TSymbol* BuiltinSetOrg();
  TSymbol* BuiltinOrgAll();
  TSymbol* BuiltinSetHandlerTableSize();
  TSymbol* BuiltinSetFuncCall();
  // Part `index` (of `size` bytes) of a value reached through its address.
  TSymbol* SelectIndirectPart(TSymbol* value, int32_t size, int32_t index);
  // The low byte of a variable, as lo gives it.
  TSymbol* LowByteOf(TSymbol* value);

  // ---- Statements ----
  int32_t ParseStatementList(int32_t label1, int32_t label2);
  // "exit": the jump to the routine's exit label; 1 after error 42 in the main block.
  int32_t CompileExit();
  // Stores a value into a variable, or an actual parameter into its formal one while
  // parameters are passed; 1 after error 27 for a constant passed by reference.
  int32_t AssignValue(TSymbol* dest, TSymbol* source);
  void ClearVariableBit(TSymbol* variable, TSymbol* bit);
  void SetVariableBit(TSymbol* variable, TSymbol* bit);
  TSymbol* NewReturnValue(TSymbol* routine);
  bool IsProcedure(TSymbol* routine);
  // A char array for a literal that needs storage, global or carved from the routine's area.
  TSymbol* NewLocalText(int32_t size);
  int32_t ParseCaseSelector();

  // ---- Routine bodies and assembly blocks ----
  void SetupComplexResult(TSymbol* routine);
  void CheckRoutineLabels();
  // Hands the lines to EmitAsmInstruction, each with its own line number unless kept.
  void CompileAsmLines(const TStringList& lines, int32_t recordKind, bool keepLineNumber, int32_t& line);
  // The names the lines define as code labels ("name:"), so that a jump ahead finds them.
  void CollectAsmLabels(const TStringList& lines);
  // The mnemonic, then at most n + 1 operands with blanks and tabs removed.
  static void SplitAsmLine(std::string_view line, std::string& mnemonic, std::vector<std::string>& operands,
                           int32_t n);

  // Built-in pieces.
  struct TByteSelector;
  TSymbol* SelectPart(const TByteSelector& selector);
  TSymbol* SelectConstantPart(const TByteSelector& selector, TSymbol* value);
  TSymbol* SelectVariablePart(const TByteSelector& selector, TSymbol* value);
  TSymbol* SelectPointerConstantPart(const TByteSelector& selector, TSymbol* value);
  // "(" value ")" of a built-in with one argument; nullptr after an error.
  TSymbol* ParseBuiltinArgument();
  // An optional empty pair of parentheses; false after an error.
  bool SkipEmptyArguments();
  // "(" designator "," bit number ")" of the bit built-ins; false after an error.
  bool ParseBitArguments(TSymbol*& variable, TSymbol*& number, bool callStatement);
  TSymbol* ParseVariableArgument();
  TSymbol* StepVariable(bool increment);
  TSymbol* CallMemoryRoutine(std::string_view name);
  TSymbol* StoreAddressSetting(int64_t& setting);

  // Reports error 21 (internal error) "<operation> is not built yet" at the current position.
  void NotBuiltYet(std::string_view operation);

  // ---- Settings and results the driver and unit builds read and write ----
  TMessageHandler OnMessage;             // the compiler's own messages
  TMessageHandler OnHint;                // hint gate: hints are produced only while it is assigned
  TProgressEvent OnProgress;             // stored and passed on to unit compilers
  TUnitInfoCache* UnitInfoCache = nullptr;  // not owned
  TStringList* BuiltUnits = nullptr;     // units built in this run, path without extension; not owned
  bool DefinitionUnit = false;           // compiling the MCU's definition unit: no used units
  bool UnitBuild = false;                // building a used unit: no processor scan, no rebuilds
  bool IcdBuild = false;                 // in-circuit-debugger build
  bool SeparateLiterals = true;          // every string literal gets a global of its own
  bool OptimizerFlag = false;            // passed to the optimiser
  bool ContextSavingOff = false;         // built-in DisableContextSaving
  bool Preprocess = true;                // LoadSource runs the preprocessor
  bool HintsOff = false;                 // HintIfEnabled and HintAtLine report nothing
  TStringList SearchPaths;               // folders searched for used units, each ending with "/"
  std::string LastIncludeFolder;         // the preprocessor's include folders
  TStringList ImplicitUnits;             // merged into the used units at every compile
  int32_t ErrorCount = 0;
  int32_t HintCount = 0;
  double Clock = 0;  // MHz

  // ---- What a run leaves: valid until the next Reset ----
  const TStringList& UsedUnits() const { return FUsedUnits; }  // name -> unit symbol, in uses order
  const TMyHashedStringList& ExternalGlobals() const { return FExternalGlobals; }
  const TMyHashedStringList& ExternalRoutines() const { return FExternalRoutines; }
  const TStringList& PendingForwards() const { return FPendingForwards; }  // constants and variables
  // A resolved forward routine keeps its entry without a symbol.
  const TMyHashedStringList& PendingForwardRoutines() const { return FPendingForwardRoutines; }
  const TMyHashedStringList& Types() const { return FTypes; }
  const TMyHashedStringList& Globals() const { return FGlobals; }
  const TMyHashedStringList& Routines() const { return FRoutines; }  // routines with bodies, module body too
  TSymbol* ModuleRoutine() const { return FModuleRoutine; }

  static constexpr int32_t NoLabel = -1;
  static constexpr int32_t MaxReportedErrors = 99;

 protected:
  // "program" or "unit", a name and ";".
  int32_t ParseHeader(std::string_view keyword);
  // The per-compilation state a run starts with: counts, loop variables, include stack, MIR.
  void ResetState();
  // Statement pieces.
  int32_t AssignTypeCast(TSymbol* symbol);
  // ":=" and a value for the target, when they follow.
  int32_t AssignStatementValue(TSymbol* target);
  int32_t PlaceLabel();
  bool IsActiveLoopVariable(const TSymbol* symbol) const;
  // The sbit view of one bit of a variable (of its referenced type when by reference).
  TSymbol* MakeBitSymbol(TSymbol* variable, int64_t bit);
  static int32_t BitCapacity(const TSymbol* variable);
  TSymbol* NewLiteralOne(const TSymbol* like);
  void AssignVariableBit(TSymbol* variable, TSymbol* bit, TSymbol* value);
  void StoreVariableBit(TSymbol* variable, TSymbol* bit, bool set);
  TSymbol* ConvertForStore(TSymbol* dest, TSymbol* source);
  void StoreAssignment(TSymbol* dest, TSymbol* source);
  void StoreParameter(TSymbol* dest, TSymbol* source);
  void PointerParameterHints(TSymbol* dest, TSymbol* source);
  std::string SignatureText(TSymbol* routine);
  TSymbol* NewComplexValueHolder(TSymbol* routine, TSymbol* resultType);
  TSymbol* NewCharArray(const std::string& name, int32_t size);
  // Conditions and loops.
  TSymbol* ParseCondition(int32_t* label1, int32_t* label2);
  bool CheckConditionType(TSymbol* value);
  void PushLoopLabels(int32_t exitLabel, int32_t continueLabel);
  void PopLoopLabels();
  void ReplaceLastJump(TSymbol* value, TMirOperator op, int32_t label);
  TSymbol* LoopVariableView(TSymbol* variable);
  bool CheckForBound(TSymbol* bound, TSymbol* variable);
  int32_t CompileForLoop(TSymbol* variable, const std::function<void()>& release);
  int32_t CompileForPasses(TSymbol* variable, TSymbol* one, int32_t testLabel, int32_t bodyLabel,
                           int32_t continueLabel, int32_t exitLabel, const std::function<void()>& release);
  // Routine declarations and bodies.
  void LeaveRoutine();
  TSymbol* NewResultVariable(TSymbol* routine);
  int32_t ParseResultType(TSymbol* routine);
  void DeclareForward(TSymbol* routine);
  void ResolveForward(TSymbol* routine);
  TSymbol* FindResultVariable(TSymbol* routine);
  bool ParseDelayArgument(int64_t& value);
  // Folding.
  TSymbol* FoldAddition(TSymbol* left, TSymbol* right);
  TSymbol* FoldArithmetic(std::string_view op, TSymbol* left, TSymbol* right);
  TSymbol* FoldIntegral(std::string_view op, TSymbol* left, TSymbol* right);
  TSymbol* NewStringLiteral(const std::string& text);
  TSymbol* NewCharValue(int64_t code);
  void FinishStringConstant(TSymbol* constant, const std::string& text);
  TSymbol* NewBitfieldValue(TSymbol* element, TSymbol* value, int32_t bitNumber);
  TSymbol* NewElementLiteral(TSymbol* element, TSymbol* value);
  void BindConstantReference(TSymbol* pointer);
  void RegisterExternName(TSymbol* symbol, const std::string& key);
  TSymbol* FakeOfType(TSymbol* element);
  // Compatibility.
  TSymbol* ComparedType(TSymbol* symbol);
  bool CheckPointerCompatibility(TSymbol* source, TSymbol* dest, TSymbol* st, TSymbol* dt);
  bool CheckArrayCompatibility(TSymbol* source, TSymbol* dest, TSymbol* st, TSymbol* dt);
  void CheckArrayLengths(TSymbol* dest, bool charSource, int32_t sourceLength, int32_t destLength);
  void CheckStringLengths(TSymbol* source, TSymbol* dest, int32_t sourceLength, int32_t destLength);
  bool CheckScalarCompatibility(TSymbol* source, TSymbol* dest, TSymbol* st, TSymbol* dt);
  // Operands.
  TSymbol* NewKindSymbol(TSymbolTypeKind kind, int32_t size);
  TSymbol* ToDouble(TSymbol* operand);
  bool CheckStringOperands(TSymbol* left, TSymbol* right, TSymbol* expected, bool& checkPointers);
  void CheckPointerOperands(int32_t code, TSymbol* left, TSymbol* right);
  void ReportPointerKinds(TSymbol* left, TSymbol* right);
  void ReportPointerSpaces(TSymbol* left, TSymbol* right);
  void ScalePointerIndex(TSymbol*& operand, TSymbol* pointer);
  TSymbol* ArithmeticType(int32_t code, TSymbol*& left, TSymbol*& right, TSymbol* expected);
  int32_t ConcatResultType(TSymbol*& dest, TSymbol* left, TSymbol* right, TSymbol* expected);
  void WarnConcatLength(int32_t length, int32_t limit);
  void CheckConcatSize(int32_t limit, TSymbol* piece, TSymbol* other = nullptr);
  void CutConcatTemporary(TSymbol* temp, TSymbol* param);
  void GrowConcatTemporary(TSymbol* temp, TSymbol* piece);
  TSymbol* NewConcatTemporary(TSymbol* left, TSymbol* right, TSymbol* expected);
  void ResizeCharArray(TSymbol* array, int32_t length);
  // Designators and casts.
  TSymbol* ParseBitSelector(TSymbol* symbol);
  TSymbol* CopyToTemporary(TSymbol* symbol);
  TSymbol* ElementAddress(TSymbol* array, TSymbol* index);
  TSymbol* CheckArrayIndex(TSymbol* array, TSymbol* arrayType, TSymbol* index);
  static int32_t MemberOffsetOf(const TSymbolList& members, const TSymbol* member);
  TSymbol* FieldThroughPointer(TSymbol* record, TSymbol* member, int32_t offset);
  TSymbol* ConstantPointerTarget(TSymbol* base, TSymbol* fallback);
  TSymbol* BitTest(TSymbol* variable, TSymbol* number);
  TSymbol* FindBuiltinTypeQuietly(std::string_view name);
  void MakeCastConstant(TSymbol* target, TSymbol* source);
  TSymbol* CastAddressTarget(TSymbol* addressed, TSymbol* type);
  // Type sections and type definitions.
  void ParseNamedType(TSymbol* type);
  void ParseRecordType(TSymbol* type);
  void JoinTypeList(TSymbol* type);
  // Copies the symbol's qualifier bytes into the cleared specifiers, reads the specifier words
  // that follow the declaration and copies the bytes back.
  void ReadTrailingSpecifiers(TSymbol* symbol, uint16_t allowed);
  void CopyRoutinePositions(TSymbol* symbol) const;
  TSymbol* ParseDimension(std::string_view what, bool integral);
  TSymbol* ParseStringType(TSymbol*& slot, TSymbol* outer);
  TSymbol* ParseArrayType(TSymbol*& slot, TSymbol* outer);
  TSymbol* ParsePointerType(TSymbol*& slot, TSymbol* outer);
  TSymbol* ParseSbitType(TSymbol*& slot);
  TSymbol* ParseNamedTypeReference(TSymbol*& slot, TSymbol* outer);
  TSymbol* ParseAtTarget(bool withBit);
  // Merges the memory space, qualifier and placement of an "at" target or named type.
  void MergeAtTarget(TSymbol* target, TQualifierRecord& record, bool force);
  static TSymbolTypeKind StorageTypeKind(TStorageType storage, bool isUnsigned);
  static const TSymbolList* MemberListOf(TSymbol* symbol);
  // Initialisers.
  TSymbol* NewPadding(int32_t bytes);
  void ParseStringInitializer(TSymbol* type, TSymbolList& values, int32_t& count);
  // The value read for a char array: a char or a compile-time string that fits.
  void StoreStringInitializer(TSymbol* type, TSymbol* value, TSymbolList& values, int32_t& count);
  void ParseArrayInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values, int32_t& count);
  void ParseScalarInitializer(TSymbol* type, TSymbolList& values, int32_t& count);
  // The value read for a scalar: it must suit the type.
  void StoreScalarInitializer(TSymbol* type, TSymbol* value, TSymbolList& values, int32_t& count);
  void ParseRecordInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values, int32_t& count);
  void ParseLinkedRecordInitializer(TSymbol* type, TSymbol* outer, TSymbolList& values, int32_t& count);
  // Expression pieces.
  int32_t CompileBinary(const TBinaryOp& op, TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  void CompileComparison(int32_t code, TSymbol*& dest, TSymbol*& left, TSymbol*& right);
  TSymbol* LoadLevelResult(TSymbol* result);
  // The multiplicative operator ahead (lower case), or an empty text.
  std::string NextMultiplicativeOperator() const;
  // Reports the token ahead, which starts no factor (nor statement); null.
  TSymbol* ReportMissingFactor();
  TSymbol* Negate(TSymbol* operand);
  TSymbol* CompileNotOperand(TSymbol* operand);
  TSymbol* FoldNot(TSymbol* operand);
  static bool IsProcedureSymbol(TSymbol* routine);
  TSymbol* ParseCharLiteral();
  TSymbol* ParseNilLiteral(TSymbol* expected);
  TSymbol* NewCharConstant(int32_t code);

  // Creates the state in the order the compiler relies on; FinalizeState frees it.
  void InitializeState();
  void FinalizeState();
  // Creates the MIR machine and code generator of the device's family and gives them the
  // compiler's callbacks: "P18..." is PIC18, an enhanced PIC16 name the enhanced family, else PIC16.
  void CreateFamilyObjects(std::string_view deviceName);
  // The routine list entries the core searches (name -> symbol).
  void AddRoutine(TSymbol* routine);

  // Pipeline steps.
  int32_t ParseUsesClause();
  void OnDirective(const std::string& text, TPosition position);
  void OnIncludedLine(const std::string& text, TPosition position);
  int32_t RelativeLine(int32_t line) const;
  void SourcePosition(std::string& fileName, int32_t& line);
  TSymbol* CallRoutineByRealName(TSymbol* caller, const std::string& asmName);
  void CheckRoutineSymbols();
  int32_t WriteLibrary();

  // Settings.
  TProcessor* FProcessor = nullptr;  // not owned
  TProjectInfo* FProject = nullptr;  // not owned
  TMcuInfoAbstract* FMcu = nullptr;  // not owned
  int64_t FHandlerTableSize = -1;
  int64_t FOrgAllAddress = -1;
  int32_t FOptimizationLevel = 4;
  uint8_t FMemoryModel = 0;
  uint32_t FOutputOptions = 0;
  std::string FMcuName;
  std::string FSourcePath;
  std::string FPathNoExt;
  std::string FFileNameNoExt;
  std::string FCurrentFileName;  // without folder; switches inside included files
  TMessageHandler FOptimizerMessage;
  TStringList FDefines;

  // Source.
  std::string FSourceText;
  bool FPreprocessFailed = false;  // the loaded text's preprocessing ended in an error
  TStringList FIncludeStack;       // including file name -> line at which the inclusion began
  int32_t FIncludeLineOffset = 0;
  int32_t FFixedLine = -1;  // when 0 or more, the line every MIR instruction gets

  // Owned objects.
  std::unique_ptr<TPascalParser> FParser;
  std::unique_ptr<TPascalPreprocessor> FPreprocessor;
  std::unique_ptr<TMIRmachine> FMir;
  std::unique_ptr<TVirtualCodeGen> FCodeGen;
  std::unique_ptr<TLabelList> FLabels;
  TStringList* FSourceFiles = nullptr;                 // the MIR machine's source file names
  std::vector<std::unique_ptr<TSymbol>> FSymbolOwner;  // owns every symbol the compiler creates
  // Symbols the library reader creates for used units.
  std::vector<std::unique_ptr<TSymbol>> FUnitSymbolOwner;
  std::unique_ptr<TVlbReader> FReader;  // reads used units into the used-unit lists

  // Module state.
  TSymbol* FModuleRoutine = nullptr;
  TSymbol* FCurrentRoutine = nullptr;
  bool FUnitMode = false;
  bool FImplementationReached = false;
  bool FGlobalLevel = true;
  bool FInsideRoutine = false;
  bool FConstSection = false;
  bool FOpenString = false;  // a by-reference parameter group's type is being read
  bool FQuietLookup = false;
  bool FModuleLevelRecording = true;
  bool FClockUsed = false;
  bool FComplexValue = false;
  TSpecifiers FSpecifiers;
  TSymbolRunTimeStack FExpectedTypes;
  int32_t FTempCount = 0;

  // Expression contexts: the operator frames of the current one and of the enclosing ones.
  TOptimiztionLst FFrames;
  std::vector<TOptimiztionLst> FSavedFrames;
  TOptimiztionLst FSpareFrames;  // always empty: a buffer for the next context
  int32_t FPieceCounter = 0;  // pieces of the string concatenation being compiled
  std::vector<int32_t> FSavedPieceCounters;
  bool FSizeWarningGiven = false;  // hint 19 given in the current simple expression
  bool FInsideRelation = false;
  bool FCallStatement = false;  // a procedure-call statement is being parsed
  bool FAddressOf = false;      // the operand of "@" is being parsed
  bool FCallSeen = false;       // a factor called a routine or a function pointer
  int32_t FRelationCount = 0;
  std::unordered_map<int64_t, TSymbol*> FIntegerLiterals;  // pooled integer literals by value

  // Type sections.
  bool FInTypeSection = false;
  std::string FTypeBeingDeclared;
  TSymbolList FSelfReferences;         // references to the record being declared, sized once it is complete
  bool FPointerTargetPending = false;  // the next type word takes memory specifiers for a pointer's target
  bool FPointerToConst = false;        // the target of a pointer constant becomes const

  // Symbol tables (name -> symbol; the entries are never owned). The hashed ones find the latest
  // declaration of a name at once; a resolved pending forward routine keeps its entry without a symbol.
  TMyHashedStringList FTypes;
  TMyHashedStringList FRoutines;
  TAsmNameIndex FRoutineAsmNames;  // FRoutines by asm name
  TMyHashedStringList FExternalRoutines;
  TMyHashedStringList FInterfaceRoutines;
  TMyHashedStringList FPendingForwardRoutines;
  TMyHashedStringList FGlobals;
  TMyHashedStringList FExternalGlobals;
  TStringList FPendingForwards;  // constants and variables
  TSymbolList FModuleUsedSymbols;
  TNameIndexedList FExterns;
  TStringList FRoutineOrigins;
  TStringList FAddressTaken;
  TStringList FUsedUnits;
  TNameIndexedList FInProgress;  // units being scanned, to detect cycles
  TMyHashedStringList FUnitData;
  TMyHashedStringList FUnitTypes;
  TMyHashedStringList FUnitRoutines;
  TStringList FSetFuncCalls{true};  // "caller=callee" entries of SetFuncCall
  TStringList FForLoopVariables;    // assembler name -> control variable of each open for statement
  TStringList FBreakStack;          // exit label of each open loop, as decimal text
  TStringList FContinueStack;       // continue label of each open loop, as decimal text
  TStringList FWithStack;           // record name -> record of each open with statement, innermost last
  bool FBitSelection = true;        // a "." after a variable selects a bit
  int32_t FParamDepth = 0;          // above 0 while actual parameters are stored
  bool FExplicitCast = false;       // a type cast's value is being converted: no conversion hints
  // The values of the "@" operator and of type casts: pointers the program chose, which go into a
  // pointer to another type without the suspicious-conversion hint.
  std::unordered_set<const TSymbol*> FChosenPointers;
  int32_t FCallSiteNumber = 0;
  bool FForInitialisation = false;  // the initial value of a for statement is being assigned
  int32_t FLocalTextCounter = 0;
  int32_t FLocalTextOffset = 0;      // reset by every statement
  int32_t FBodyStartLabelCount = 0;  // the label list's count when the routine's body began
  bool FAsmBlock = false;            // an asm block is being compiled
  TStringList FAsmBlockLabels;       // the labels the assembly lines being compiled define

  // Nesting of expressions, statements and type definitions: a source nested deeper than the
  // limit is an error rather than an exhausted stack.
  static constexpr int32_t MaxNestingDepth = 256;
  int32_t FExpressionDepth = 0;
  int32_t FStatementDepth = 0;
  int32_t FTypeDepth = 0;
  class TNesting {
   public:
    explicit TNesting(int32_t& depth) : FDepth(depth) { ++FDepth; }
    ~TNesting() { --FDepth; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;
    bool TooDeep() const { return FDepth > MaxNestingDepth; }

   private:
    int32_t& FDepth;
  };

  // Operands and designators.
  int32_t FConcatCounter = 0;  // concatenation temporaries made so far
  int32_t FConcatOffset = 0;   // where the next one starts in the routine's area; reset per statement

  // Built-in routines: entry i of the names belongs to entry i of the handlers.
  TNameIndexedList FBuiltinNames;
  std::vector<TBuitInProc> FBuiltinHandlers;
  // The compiler's own built-ins lead the table: a routine the program declares hides them. The
  // peripheral set-ups after them call the routine of their name once they are done.
  size_t FOwnBuiltinCount = 0;

  // Built-in types.
  TSymbol* FBitType = nullptr;
  TSymbol* FByteType = nullptr;
  TSymbol* FShortType = nullptr;
  TSymbol* FCharType = nullptr;
  TSymbol* FBooleanType = nullptr;
  TSymbol* FWordType = nullptr;
  TSymbol* FIntegerType = nullptr;
  TSymbol* FLongintType = nullptr;
  TSymbol* FDwordType = nullptr;
  TSymbol* FInt64Type = nullptr;
  TSymbol* FUInt64Type = nullptr;
  TSymbol* FRealType = nullptr;
  TSymbol* FReal2Type = nullptr;
};

}  // namespace vel
