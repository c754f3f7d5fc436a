// The inline assembler of the three PIC families.
#include "compiler/pic/PicInlineAssembler.h"

#include <algorithm>
#include <charconv>

#include "compiler/codegen/VirtualCodeGen.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/mir/MirMachine.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "compiler/pic/PicAsmRules.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

namespace {

// The registers whose use the linker's interrupt saving must know, by name: a library compiled
// without allocation (-ANL) has no addresses for them yet.
struct TNamedRegister {
  TPicFamily Family;
  std::string_view Name;
  int32_t Address;
};
// The family is part of the key because the same name has different addresses: FSR0L is 4 on the
// enhanced PIC16 and 0xFE9 on PIC18. The PIC18 values fit 12 bits, as MarkRegisterVariable masks
// an address to that width before comparing.
constexpr TNamedRegister NamedRegisters[] = {
    {TPicFamily::PIC16, "FSR", 4},         {TPicFamily::PIC16_Enh, "FSR0L", 4},
    {TPicFamily::PIC16_Enh, "FSR0H", 5},   {TPicFamily::PIC16_Enh, "FSR1L", 6},
    {TPicFamily::PIC16_Enh, "FSR1H", 7},   {TPicFamily::PIC18, "FSR0L", 0xFE9},
    {TPicFamily::PIC18, "FSR0H", 0xFEA},   {TPicFamily::PIC18, "FSR1L", 0xFE1},
    {TPicFamily::PIC18, "FSR1H", 0xFE2},   {TPicFamily::PIC18, "FSR2L", 0xFD9},
    {TPicFamily::PIC18, "FSR2H", 0xFDA},   {TPicFamily::PIC18, "PRODL", 0xFF3},
    {TPicFamily::PIC18, "PRODH", 0xFF4},   {TPicFamily::PIC18, "TBLPTRL", 0xFF6},
    {TPicFamily::PIC18, "TBLPTRH", 0xFF7}, {TPicFamily::PIC18, "TBLPTRU", 0xFF8},
};

// The name is compared without regard to case; -1 means that the family has no such register in
// the table.
int32_t NamedRegisterAddress(TPicFamily family, std::string_view name) {
  for (const TNamedRegister& r : NamedRegisters)
    if (r.Family == family && SameText(r.Name, name)) return r.Address;
  return -1;
}

// Operand kinds of inline-assembly MIR.
enum TAsmKind : int32_t {
  // These values go into TAsmOpnd::Form. ParseGotoStatement writes 1 and 4 as plain numbers, so
  // renumbering AsmSymbol or AsmAddress must include it.
  AsmSymbol = 1,
  AsmExternal = 2,
  AsmHereHigher = 3,
  AsmAddress = 4,
  AsmSymbolHigh = 6,
  AsmSymbolHigher = 7,
  // For the three label kinds Value is the label's index in FLabels; for the three "here" kinds it
  // is the offset from the current place.
  AsmLabel = 8,
  AsmLabelHigh = 9,
  AsmLiteral = 10,
  AsmHere = 11,
  AsmBitPos = 12,
  AsmBitMask = 13,
  AsmLabelHigher = 14,
  AsmHereHigh = 15,
};

// Only for these two forms is Value a number that can be checked against an instruction field; in
// the label and "here" forms it is an index or an offset.
bool IsNumber(const TAsmOpnd& op) {
  return op.Form == AsmAddress || op.Form == AsmLiteral;
}

bool IsBitKind(const TSymbol* symbol) {
  return symbol->TypeKind == TSymbolTypeKind::_tkBit || symbol->TypeKind == TSymbolTypeKind::_tkSbit;
}

// Picks one byte of an address: 0x12345 gives 0x45 for LoAddr, 0x23 for HiAddr and 0x01 for
// HigherAddr. Any other selector returns the value whole.
int64_t SelectBits(int64_t value, TAsmSelector selector) {
  switch (selector) {
    case TAsmSelector::LoAddr:
      return value & 0xFF;
    case TAsmSelector::HiAddr:
      return (value >> 8) & 0xFF;
    case TAsmSelector::HigherAddr:
      return (value >> 16) & 0xFF;
    default:
      return value;
  }
}

}  // namespace

// The cast requires Family() to number the families as TPicFamily does. The compiler is held by
// reference and must outlive the assembler.
TPicInlineAssembler::TPicInlineAssembler(TPascalCompilerPIC& compiler, int32_t recordKind, int32_t line)
    : FCompiler(compiler),
      FFamily(static_cast<TPicFamily>(compiler.Family())),
      FRecordKind(recordKind),
      FLine(line) {}

// Operands that the instruction does not use keep this form, a number.
TAsmOpnd TPicInlineAssembler::FreshOperand() {
  TAsmOpnd op;
  op.Form = AsmAddress;
  return op;
}

void TPicInlineAssembler::Report(int32_t number, std::string_view text1, std::string_view text2) {
  FCompiler.Error(number, PackPosition(FLine, 0), text1, text2);
}

// Assembles one line: the text from ';' on is dropped, a label is handled by DefineLabel, and an
// instruction is looked up, parsed, recorded in the routine's usage data and emitted. The result
// is the compiler's total error count, not that of this line, so a caller that wants the latter
// must compare it with the count before. Most operand errors do not stop the emission.
int32_t TPicInlineAssembler::CompileLine(std::string_view text, bool keep) {
  std::string line = Trim(text.substr(0, text.find(';')));
  if (line.empty()) return FCompiler.ErrorCount;
  FText = line;
  std::string mnemonic;
  std::vector<std::string> texts;
  TPascalCompiler::SplitAsmLine(line, mnemonic, texts, 2);
  if (mnemonic.ends_with(':')) {
    DefineLabel(line, mnemonic, keep);
    return FCompiler.ErrorCount;
  }
  int32_t index = FindMnemonic(FFamily, UpperCase(mnemonic));
  if (index < 0) {
    Report(13, FText);
    return FCompiler.ErrorCount;
  }
  // Three commas mean a fourth operand, more than any form takes.
  if (std::count(line.begin() + static_cast<std::ptrdiff_t>(mnemonic.size()), line.end(), ',') >= 3)
    Report(13, FText);
  TOperands ops{FreshOperand(), FreshOperand(), FreshOperand()};
  // May change index, since an indexed MOVIW or MOVWI switches to its own table row. The steps
  // below must use the index as it is after this call.
  ParseOperands(index, texts, ops);
  MarkOperands(index, ops);
  AddCallEdge(index, ops[0]);
  const int32_t before = FCompiler.FMir->Count();
  const auto count = OperandRoles(InstructionTable(FFamily)[static_cast<std::size_t>(index)].Form).size();
  if (count == 3) {
    TinstMIR* first = FCompiler.FMir->EmitAsmEx(index, ops[0], ops[1], ops[2], FRecordKind);
    first->Line = FLine;
  } else {
    FCompiler.FMir->EmitAsm(index, ops[0], ops[1], FRecordKind);
  }
  // Without keep only the instructions of this line are taken back; reported errors, label marks,
  // register masks and call edges remain.
  if (!keep) FCompiler.FMir->Items.resize(static_cast<std::size_t>(before));
  return FCompiler.ErrorCount;
}

// "name:" places a label of the routine; the rest of the line is a further line.
void TPicInlineAssembler::DefineLabel(std::string_view line, const std::string& mnemonic, bool keep) {
  const std::string name = Trim(std::string_view(mnemonic).substr(0, mnemonic.size() - 1));
  if (name.empty()) {
    Report(13, FText);
    return;
  }
  int32_t label = FindUserLabel(name);
  // A stored 0 means that the label is already placed, so this is a duplicate. Declared labels
  // (-1) and labels used earlier (line plus one) pass and are placed now under their existing
  // number, which keeps earlier jumps valid.
  if (label >= 0 && ObjectToInt(FCompiler.FLabels->Objects(label)) == 0) {
    Report(34, FText);
  } else {
    if (label < 0) label = FCompiler.FCodeGen->NewLabel();
    FCompiler.FLabels->PutObject(label, IntToObject(0));
    FCompiler.FLabels->Put(label, name);
    FCompiler.FMir->EmitLabel(label);
  }
  const std::string rest = Trim(line.substr(mnemonic.size()));
  // Runs after a duplicate label too, so that in "loop: NOP" the instruction is still checked. The
  // remainder may itself begin with a label.
  if (!rest.empty()) TPicInlineAssembler(FCompiler, FRecordKind, FLine).CompileLine(rest, keep);
}

// Labels declared by the routine come first; their list is searched in lower case and holds the
// label number as its object. The result is an index into FLabels, or -1.
int32_t TPicInlineAssembler::FindUserLabel(std::string_view name) const {
  const TSymbol* routine = FCompiler.FCurrentRoutine;
  if (routine && routine->FuncPart) {
    const TStringList& declared = *routine->FuncPart->Labels;
    const int i = declared.IndexOf(LowerCase(name));
    if (i >= 0 && IsIntObject(declared.Objects(i)))
      return static_cast<int32_t>(ObjectToInt(declared.Objects(i)));
  }
  const TLabelList& labels = *FCompiler.FLabels;
  // Entries before FBodyStartLabelCount were there before this body, so a label of the same name
  // from an earlier routine is not found.
  for (int i = std::max(FCompiler.FBodyStartLabelCount, 0); i < labels.Count(); ++i)
    if (SameText(labels[i], name)) return i;
  return -1;
}

// A name in FAsmBlockLabels counts even without an entry in FLabels; ParseCodeLabel then creates
// the entry.
bool TPicInlineAssembler::IsRoutineLabel(std::string_view name) const {
  return FindUserLabel(name) >= 0 || FCompiler.FAsmBlockLabels.IndexOf(name) >= 0;
}

void TPicInlineAssembler::ParseOperands(int32_t& index, const std::vector<std::string>& texts,
                                        TOperands& ops) {
  const auto roles = OperandRoles(InstructionTable(FFamily)[static_cast<std::size_t>(index)].Form);
  const auto count = static_cast<int32_t>(roles.size());
  // Surplus operands are reported once, however many there are. The loop reads up to texts[2], so
  // the caller must supply at least three entries.
  for (int32_t p = count; p < 3; ++p)
    if (!texts[static_cast<std::size_t>(p)].empty()) {
      Report(13, FText);
      break;
    }
  if (FFamily == TPicFamily::PIC16_Enh &&
      (index == Opc(TP16EnhOp::MOVIW) || index == Opc(TP16EnhOp::MOVWI))) {
    ParseFsrAccess(index, texts, ops);
    CheckRanges(index, ops, texts);
    return;
  }
  for (int32_t p = 0; p < count; ++p) {
    std::string text = texts[static_cast<std::size_t>(p)];
    if (text.empty() && IsOptionalOperand(FFamily, index, p))
      text = DefaultOperandText(FFamily, index, p, FRecordKind);
    TAsmOpnd& op = ops[static_cast<std::size_t>(p)];
    // The first operand of a jump is always read as a code label. That of a call or MOVLW is tried
    // as a number or symbol first and becomes a label only as a fallback.
    if (text.empty())
      Report(13, FText);
    else if (p == 0 && IsJumpInstruction(FFamily, index))
      op = ParseCodeLabel(text);
    else if (roles[static_cast<std::size_t>(p)] == TOperandRole::FsrNumber)
      op = ParseFsr(text);
    else
      op = ParseOrdinary(text, p == 0 && (IsCallInstruction(FFamily, index) || IsMovlw(FFamily, index)));
  }
  CheckRanges(index, ops, texts);
}

// MOVIW and MOVWI: "++FSRn" and the like keep the instruction; "k[FSRn]" takes its indexed form.
void TPicInlineAssembler::ParseFsrAccess(int32_t& index, const std::vector<std::string>& texts,
                                         TOperands& ops) {
  // The whole access, such as "FSR1++", is a single operand text, so a second one is an error.
  if (texts[0].empty() || !texts[1].empty()) {
    Report(13, FText);
    return;
  }
  const TFsrAccessText form = vel::ParseFsrAccess(texts[0]);
  if (!form.Valid) {
    Report(13, FText);
    return;
  }
  if (!form.Indexed) {
    // "FSR1++" becomes operand 0 = 1, the FSR, and operand 1 = 2, the mode.
    ops[0] = ParseFsr(form.Fsr);
    ops[1].Value = form.Mode;
    return;
  }
  // Relies on the indexed form being the row right after the plain one. Its operands are in the
  // opposite order, offset first and FSR second; a missing offset stays at the fresh operand's
  // value.
  ++index;
  if (form.HasOffset) ops[0] = ParseOrdinary(form.Offset, false);
  ops[1] = ParseFsr(form.Fsr);
}

// An operand naming an FSR: FSRn or INDFn, a number, or the address of an FSR register.
TAsmOpnd TPicInlineAssembler::ParseFsr(const std::string& text) {
  // Whatever the spelling, a recognised operand ends with the FSR number in Value, and the bit of
  // that FSR is set in the routine's mask. On PIC18 the address 0xFE1 gives number 1 and sets mask
  // bit value 2.
  int32_t number = FsrNumberFromName(text);
  if (number < 0 && FFamily == TPicFamily::PIC18 && SameText(text, "FSR2")) number = 2;
  TAsmOpnd op = FreshOperand();
  if (number >= 0) {
    op.Value = number;
  } else {
    op = ParseOrdinary(text, false);
    number = IsNumber(op) ? FsrNumberOfValue(FFamily, op.Value) : -1;
    // Returns before the mask is touched: the shift below needs a number that is not negative.
    if (number < 0) {
      Report(5, text);
      return op;
    }
    op.Value = number;
  }
  if (TSymbol* routine = FCompiler.FCurrentRoutine; routine && routine->FuncPart)
    routine->FuncPart->FsrMask |= 1 << number;
  return op;
}

// Tries the name as a number, a label (only with labelFallback), a symbol, a routine and finally,
// again with labelFallback, as a new label. The first match decides, so the order settles which
// meaning a shared name has.
TAsmOpnd TPicInlineAssembler::ParseOrdinary(const std::string& text, bool labelFallback) {
  TAsmOpnd op = FreshOperand();
  std::string name = text;
  const TAsmSelector selector = StripSelector(name);
  int32_t offset = 0;
  if (!SplitOffset(name, offset)) {
    Report(13, FText);
    return op;
  }
  int32_t literal = 0;
  if (TryStrToIntLiteral(name, literal)) {
    // The sum is formed in 64 bits, so 2147483647+1 is reported rather than overflowing.
    const int64_t value = int64_t{literal} + offset;
    if (value < INT32_MIN || value > INT32_MAX) Report(5, text);
    op.Value = static_cast<int32_t>(value);
    op.Form = AsmLiteral;
    if (selector != TAsmSelector::None) Report(41, SelectorName(selector), name);
    return op;
  }
  // A label of the routine wins over a constant of the same name (a device bit, say).
  if (labelFallback && IsRoutineLabel(name)) return ParseCodeLabel(text);
  TSymbol* symbol = FCompiler.FindSymbolByRealName(name);
  if (symbol)
    MarkRegisterVariable(symbol);
  else
    symbol = FCompiler.FindRoutineByRealName(name);
  if (symbol) return SymbolOperand(symbol, selector, offset, name);
  // The full text is passed on, not the stripped name, because ParseCodeLabel takes off selectors
  // and offset itself.
  if (labelFallback) return ParseCodeLabel(text);
  // After the error the operand still gets a symbol, so the steps that follow can read one.
  TSymbol* placeholder = FCompiler.NewOwnedSymbol();
  placeholder->Name = placeholder->AsmName = name;
  op.Symbol = placeholder;
  op.Form = AsmSymbol;
  Report(13, FText);
  return op;
}

TAsmOpnd TPicInlineAssembler::SymbolOperand(TSymbol* symbol, TAsmSelector selector, int32_t offset,
                                            const std::string& name) {
  TAsmOpnd op = FreshOperand();
  const bool bitSelector = selector == TAsmSelector::BitPos || selector == TAsmSelector::BitMask;
  // A constant of an aggregate kind is not replaced by a value; it goes on to the address handling
  // below like a variable.
  const bool constant = symbol->IsConst() && !IsAggregateKind(symbol->TypeKind);
  if (selector != TAsmSelector::None &&
      ((constant && symbol->IsSimpleType()) || (bitSelector && !IsBitKind(symbol))))
    Report(41, SelectorName(selector), name);
  if (constant) {
    // The value of an external constant is not taken here, so the symbol and the offset are passed
    // on together.
    if (symbol->StorageClass == TStorageClass::_scExtern) {
      op.Symbol = symbol;
      op.Form = AsmExternal;
      op.Offset = offset;
      return op;
    }
    // The offset selects a byte of the value.
    if (offset < 0 || offset > 7) Report(5, name + "+" + std::to_string(offset));
    // For the value 0x1234, offset 0 gives 0x34 and offset 1 gives 0x12, so without an offset only
    // the low byte is used. The guard keeps the shift below the 64 bits of the value.
    op.Value = offset < 0 || offset > 7 ? 0 : static_cast<int32_t>((symbol->Value >> (8 * offset)) & 0xFF);
    op.Form = AsmLiteral;
    return op;
  }
  // Without a known address, and for routines and bit selectors, the operand stays symbolic and
  // the selector is expressed by the form. LoAddr has no form of its own here and shares
  // AsmSymbol.
  if (symbol->Address < 0 || symbol->Kind == TSymbolKind::_skFunction || bitSelector) {
    op.Symbol = symbol;
    op.Offset = offset;
    switch (selector) {
      case TAsmSelector::BitPos:
        op.Form = AsmBitPos;
        break;
      case TAsmSelector::BitMask:
        op.Form = AsmBitMask;
        break;
      case TAsmSelector::HiAddr:
        op.Form = AsmSymbolHigh;
        break;
      case TAsmSelector::HigherAddr:
        op.Form = AsmSymbolHigher;
        break;
      default:
        op.Form = AsmSymbol;
        break;
    }
    return op;
  }
  // A known address is computed at once: 0x1F0 with offset 5 is the address 0x1F5, and with HiAddr
  // the literal 0x01. A selected byte is no longer a memory location, hence the literal form.
  const int64_t address = int64_t{symbol->Address} + offset;
  op.Value = static_cast<int32_t>(SelectBits(address, selector));
  op.Form = selector == TAsmSelector::None ? AsmAddress : AsmLiteral;
  return op;
}

// The first operand of a jump, and a call or MOVLW operand that named nothing known.
TAsmOpnd TPicInlineAssembler::ParseCodeLabel(const std::string& text) {
  // Resolves in this order: number or constant, routine, label of this routine, then "$" or PC;
  // any other name becomes a new label. A constant is skipped when a routine label has the same
  // name.
  TAsmOpnd op = FreshOperand();
  std::string name = text;
  const TAsmSelectors selectors = StripCodeSelectors(name);
  int32_t offset = 0;
  if (!SplitOffset(name, offset)) {
    Report(13, FText);
    return op;
  }
  int32_t literal = 0;
  int64_t value = -1;
  if (TryStrToIntLiteral(name, literal)) {
    value = literal;
  } else if (const TSymbol* c = IsRoutineLabel(name) ? nullptr : FCompiler.FindSymbolByRealName(name);
             c && c->IsConst() && !IsAggregateKind(c->TypeKind)) {
    value = c->Value;
  }
  if (value >= 0) {
    // The offset is added before the selector is applied, so a carry reaches the selected byte:
    // 0x12FF+1 with HiAddr gives 0x13.
    value += offset;
    for (TAsmSelector s : {TAsmSelector::LoAddr, TAsmSelector::HiAddr, TAsmSelector::HigherAddr})
      if (selectors.Contains(s)) value = SelectBits(value, s);
    op.Value = static_cast<int32_t>(value);
    op.Form = AsmLiteral;
    return op;
  }
  if (TSymbol* routine = FCompiler.FindRoutineByRealName(name)) {
    for (TAsmSelector s : {TAsmSelector::BitPos, TAsmSelector::BitMask, TAsmSelector::HigherAddr})
      if (selectors.Contains(s)) Report(41, SelectorName(s), name);
    op.Symbol = routine;
    op.Offset = offset;
    op.Form = selectors.Contains(TAsmSelector::HiAddr) ? AsmSymbolHigh : AsmSymbol;
    return op;
  }
  if (const int32_t label = FindUserLabel(name); label >= 0)
    return LabelOperand(label, selectors, offset, name);
  if (name != "$" && !SameText(name, "PC")) {
    // A forward reference: the entry is made now with the line plus one as its object, and
    // DefineLabel later finds it by name and sets it to 0.
    const int32_t label = FCompiler.FLabels->AddObject(name, IntToObject(FLine + 1));
    return LabelOperand(label, selectors, offset, name);
  }
  op.Value = offset;
  op.Form = selectors.Contains(TAsmSelector::HigherAddr) ? AsmHereHigher
            : selectors.Contains(TAsmSelector::HiAddr)   ? AsmHereHigh
                                                         : AsmHere;
  // PIC18 offsets count bytes, and an odd one would point into the middle of an instruction word.
  if (FFamily == TPicFamily::PIC18 && (offset & 1) != 0) Report(13, FText);
  return op;
}

TAsmOpnd TPicInlineAssembler::LabelOperand(int32_t label, TAsmSelectors selectors, int32_t offset,
                                           const std::string& name) {
  TAsmOpnd op = FreshOperand();
  TLabelList& labels = *FCompiler.FLabels;
  labels.Mark(label);
  // A declared label reached before it is placed must be placed later in the routine.
  if (ObjectToInt(labels.Objects(label)) == -1) labels.PutObject(label, IntToObject(FLine + 1));
  for (TAsmSelector s : {TAsmSelector::BitPos, TAsmSelector::BitMask})
    if (selectors.Contains(s)) Report(41, SelectorName(s), name);
  // An offset is split off by the caller but cannot be carried by a label operand, whose Value is
  // taken by the label index.
  if (offset != 0) Report(13, FText);
  op.Value = label;
  op.Form = selectors.Contains(TAsmSelector::HigherAddr) ? AsmLabelHigher
            : selectors.Contains(TAsmSelector::HiAddr)   ? AsmLabelHigh
                                                         : AsmLabel;
  return op;
}

// Numbers that do not fit their instruction field are errors, never cut to the field.
void TPicInlineAssembler::CheckRanges(int32_t index, const TOperands& ops,
                                      const std::vector<std::string>& texts) {
  const auto roles = OperandRoles(InstructionTable(FFamily)[static_cast<std::size_t>(index)].Form);
  const TOperandLimits limits = OperandLimits(FFamily, FCompiler.FMcu ? FCompiler.FMcu->GetRamTop() : 0);
  // In MOVIW and MOVWI both operands come from texts[0], so an error quotes that text. ADDFSR also
  // has a Signed6 operand, but as its second, and is not caught by this test.
  const bool fsrAccess =
      roles.size() == 2 && (roles[0] == TOperandRole::Signed6 || roles[1] == TOperandRole::IncrementMode);
  for (std::size_t p = 0; p < roles.size(); ++p) {
    const TAsmOpnd& op = ops[p];
    // Symbols and labels have no number to check yet. FSR operands were already reduced to a
    // number, or reported, by ParseFsr.
    if (!IsNumber(op) || roles[p] == TOperandRole::FsrNumber) continue;
    if (!FitsOperand(roles[p], op.Value, FFamily, limits)) Report(5, fsrAccess ? texts[0] : texts[p]);
  }
}

// ---- What the line uses ----

// FSRs, the product and the table pointer, named by their registers.
void TPicInlineAssembler::MarkRegisterVariable(const TSymbol* symbol) {
  TSymbol* routine = FCompiler.FCurrentRoutine;
  if (!routine || !routine->FuncPart || symbol->Kind != TSymbolKind::_skVariable) return;
  // An address already assigned wins over the name table. A register found by neither way is not
  // recorded.
  const int32_t a = symbol->Address >= 0 ? symbol->Address : NamedRegisterAddress(FFamily, symbol->Name);
  if (a < 0) return;
  TFuncContent& part = *routine->FuncPart;
  switch (FFamily) {
    case TPicFamily::PIC16:
      // In FsrMask bit n stands for FSRn, so FSR0, FSR1 and FSR2 are 1, 2 and 4. The low and high
      // byte of an FSR set the same bit.
      if (a == 4) part.FsrMask |= 1;
      return;
    case TPicFamily::PIC16_Enh:
      if (a == 4 || a == 5) part.FsrMask |= 1;
      if (a == 6 || a == 7) part.FsrMask |= 2;
      return;
    case TPicFamily::PIC18:
      break;
  }
  // Devices whose RAM ends above 0xFFF raise these registers by a multiple of 0x1000.
  switch (a & 0xFFF) {
    case 0xFE9:
    case 0xFEA:
      part.FsrMask |= 1;
      break;
    case 0xFE1:
    case 0xFE2:
      part.FsrMask |= 2;
      break;
    case 0xFD9:
    case 0xFDA:
      part.FsrMask |= 4;
      break;
    case 0xFF3:
    case 0xFF4:
      part.UsesProduct = true;
      break;
    case 0xFF6:
    case 0xFF7:
    case 0xFF8:
      part.UsesTablePointer = true;
      break;
    default:
      break;
  }
  if (SameText(symbol->AsmName, "PRODL") || SameText(symbol->AsmName, "PRODH")) part.UsesProduct = true;
}

void TPicInlineAssembler::MarkWorkingRegister(const TAsmOpnd& op) {
  const auto* mcu = dynamic_cast<const TMcuInfoPIC*>(FCompiler.FMcu);
  // Needs a current routine with a FuncPart, which MarkOperands checks before calling.
  TFuncContent& part = *FCompiler.FCurrentRoutine->FuncPart;
  if (IsNumber(op)) {
    if (!mcu || mcu->GetRxStart() < 0) return;
    // The bit is the distance from the first working register: with a start of 0x70, address 0x75
    // sets bit 5, mask value 0x20. Addresses outside the working registers leave the mask alone.
    const int32_t bit = op.Value - mcu->GetRxStart();
    if (op.Value <= mcu->GetRxEnd() && bit >= 0 && bit < 32) part.RxMask |= 1u << bit;
    return;
  }
  if (FFamily == TPicFamily::PIC18 || op.Form != AsmSymbol || !op.Symbol ||
      op.Symbol->MemorySpace != TMemorySpace::_msRx)
    return;
  // "R5" is bit 5; a working-register variable of another name may be any of them.
  const std::string& name = op.Symbol->Name;
  int32_t bit = -1;
  // Parsing starts after the first character and must use up the rest: "R12" gives bit 12, while
  // "R5x" or an empty name fails and sets all 32 bits.
  const auto [end, error] =
      std::from_chars(name.data() + std::min<std::size_t>(1, name.size()), name.data() + name.size(), bit);
  const bool numbered = error == std::errc() && end == name.data() + name.size() && bit >= 0 && bit < 32;
  part.RxMask |= numbered ? 1u << bit : 0xFFFFFFFFu;
}

void TPicInlineAssembler::MarkOperands(int32_t index, const TOperands& ops) {
  TSymbol* routine = FCompiler.FCurrentRoutine;
  if (!routine || !routine->FuncPart) return;
  if (MarksWorkingRegisters(FFamily, index)) MarkWorkingRegister(ops[0]);
  // MOVFF names a file register in both operands, so the second is marked here apart from the
  // general rule.
  if (FFamily == TPicFamily::PIC18 && index == Opc(TP18Op::MOVFF)) MarkWorkingRegister(ops[1]);
  if (IsTableAccess(FFamily, index)) routine->FuncPart->UsesTablePointer = true;
}

// A call, or a jump that leaves for another routine, is an edge of the call graph; jumps to the
// main routine and to interrupt handlers are not.
void TPicInlineAssembler::AddCallEdge(int32_t index, const TAsmOpnd& first) {
  TSymbol* routine = FCompiler.FCurrentRoutine;
  TSymbol* target = first.Symbol;
  if (!routine || !routine->FuncPart || first.Form != AsmSymbol || !target ||
      target->Kind != TSymbolKind::_skFunction)
    return;
  // Calls always add the edge; the exceptions for the main routine and interrupt handlers apply to
  // jumps alone.
  if (IsCallInstruction(FFamily, index)) {
    routine->AddReferencedItem(target);
    return;
  }
  if (!IsRoutineJump(FFamily, index) || SameText(target->Name, "main")) return;
  const TMcuInfoAbstract* mcu = FCompiler.FMcu;
  // A handler is recognised by its declared vector or, when that is -1, by its own address.
  const int64_t vector = target->FuncPart ? target->FuncPart->VectorAddress : -1;
  if (mcu && mcu->IsInterruptVector(vector != -1 ? vector : target->Address)) return;
  routine->AddReferencedItem(target);
}

// Builds a new assembler for each line; labels, masks and emitted code are kept in the compiler,
// so consecutive lines still work together.
int32_t TPascalCompilerPIC::EmitAsmInstruction(std::string_view text, int32_t recordKind, int32_t line,
                                               bool keep) {
  return TPicInlineAssembler(*this, recordKind, line).CompileLine(text, keep);
}

}  // namespace vel
