// Built-in peripheral set-up: PWM, I2C and UART initialisations with a constant rate get their
// dividers computed from the clock at compile time, then call the library routine of their name.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "compiler/pic/PeripheralTimings.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Registers of one UART: baud-rate generator, status, generator's high byte and control.
struct TUartRegisterSet {
  // An empty Status means that the UART has no status register; BuiltinUartInit then accepts the
  // set only if its control register is U1CON0 or U2CON0.
  std::string_view Brg, Status, High, Control;
};

// The rows are alternative spellings of the same registers. They are tried from the top, and the
// first whose Brg name is a known symbol is taken.
constexpr TUartRegisterSet Uart1Sets[] = {
    {"SPBRG", "TXSTA", "SPBRGH", "BAUDCON"},
    {"SPBRG1", "TXSTA1", "SPBRGH1", "BAUDCON1"},
    {"SP1BRG", "TX1STA", "SP1BRGH", "BAUD1CON"},
    {"U1BRG", "", "U1BRGH", "U1CON0"},
};
// The order matters here: the remappable name uses only the first two rows, so the U2BRG row has
// to stay behind them.
constexpr TUartRegisterSet Uart2Sets[] = {
    {"SPBRG2", "TXSTA2", "SPBRGH2", "BAUDCON2"},
    {"SP2BRG", "TX2STA", "SP2BRGH", "BAUD2CON"},
    {"U2BRG", "", "U2BRGH", "U2CON0"},
};
constexpr TUartRegisterSet Uart3Sets[] = {
    {"SPBRG3", "TXSTA3", "SPBRGH3", "BAUDCON3"},
    {"SP3BRG", "TX3STA", "SP3BRGH", "BAUD3CON"},
};
constexpr TUartRegisterSet Uart4Sets[] = {
    {"SPBRG4", "TXSTA4", "SPBRGH4", "BAUDCON4"},
    {"SP4BRG", "TX4STA", "SP4BRGH", "BAUD4CON"},
};
constexpr TUartRegisterSet Uart5Sets[] = {
    {"SPBRG5", "TXSTA5", "SPBRGH5", "BAUDCON5"},
    {"SP5BRG", "TX5STA", "SP5BRGH", "BAUD5CON"},
};

// "UART_Remappable_Init" sets up the second UART; "UARTn_..." the n-th.
std::span<const TUartRegisterSet> UartRegisterSets(std::string_view name) {
  // This test comes before the digit is read: in "UART_Remappable_Init" the fifth character is
  // "_", which would otherwise fall to the default and select the first UART.
  if (StartsText("uart_", name)) return std::span(Uart2Sets).first(2);
  // The fifth character is the UART's number, as the 2 in "UART2_Init"; a name too short to have
  // one counts as the first UART.
  switch (name.size() > 4 ? name[4] : '1') {
    case '2':
      return Uart2Sets;
    case '3':
      return Uart3Sets;
    case '4':
      return Uart4Sets;
    case '5':
      return Uart5Sets;
    default:
      return Uart1Sets;
  }
}

// The symbols found for one row of names; a null member is a register this MCU does not define
// under that name.
struct TUartRegisters {
  TSymbol* Brg = nullptr;
  TSymbol* Status = nullptr;
  TSymbol* High = nullptr;
  TSymbol* Control = nullptr;
  bool NewKind = false;  // the UART of U1CON0/U2CON0: no status register, speed bit BRGS
};

}  // namespace

// Reads "(", a constant integer expression and ")". The caller may use the rate only when the
// result is true, since it is already stored when a missing ")" makes the result false.
bool TPascalCompilerPIC::ReadRateArgument(TRateArgument kind, int32_t& rate) {
  NextToken();
  if (Expect("(")) return false;
  // The count before parsing shows whether the expression itself reported errors; for a UART such
  // an argument is refused even if it came out constant.
  const int32_t errors = ErrorCount;
  TSymbol* argument = ParseExpression(nullptr);
  if (!argument) {
    if (kind != TRateArgument::Uart) Error(4, CurrentPosition(), "constant", CurrentTokenText());
    SkipCallArguments(1);
    return false;
  }
  const bool constant = argument->IsConst() && IsIntegerKind(ResolveSymbolType(argument));
  if (!constant || (kind == TRateArgument::Uart && ErrorCount > errors)) {
    Error(4, CurrentPosition(), "constant", kind == TRateArgument::Pwm ? argument->Name : CurrentTokenText());
    SkipCallArguments(1);
    return false;
  }
  // Only the low 32 bits take part; a rate that is not positive there would divide by nothing.
  const int64_t value = argument->GetValue();
  // Both tests are needed: 4294967296 is positive, but its low 32 bits are 0, and 2147483648 turns
  // negative as a 32-bit value.
  if (value <= 0 || static_cast<int32_t>(value) <= 0) {
    Error(5, CurrentPosition(), std::to_string(value));
    SkipCallArguments(1);
    return false;
  }
  rate = static_cast<int32_t>(value);
  NextToken();
  return !Expect(")");
}

// After an error, the rest of the argument list up to its closing ")" is passed over, so that
// the statement goes on after the call.
void TPascalCompilerPIC::SkipCallArguments(int32_t depth) {
  // The depth is the number of parentheses already open: 0 before the "(", 1 once it has been
  // read. Looking one token ahead leaves whatever follows the closing ")" unread. From depth 0,
  // "(a(b))" counts 1, 2, 1, 0 and stops.
  while (FParser->Tokens(2).Kind != TTokenKind::tkNull) {
    const std::string next = FParser->Tokens(2).Text;
    if (depth == 0 && next != "(") return;
    NextToken();
    if (next == "(") ++depth;
    if (next == ")" && --depth == 0) return;
  }
}

void TPascalCompilerPIC::EmitSetupLine(const std::string& text, int32_t line) {
  EmitAsmInstruction(text, 0, line, true);
}

TSymbol* TPascalCompilerPIC::BuiltinPwmInit() {
  // The name and line are taken before the argument is read, because parsing moves the tokens on;
  // the name is needed again for the final call.
  const std::string name = FParser->Tokens(1).Text;
  const int32_t line = CurrentLine();
  if (!FindLocalSymbol("T2CON")) {
    Error(3, CurrentPosition(), "T2CON");
    SkipCallArguments(0);
    return nullptr;
  }
  int32_t frequency = 0;
  if (!ReadRateArgument(TRateArgument::Pwm, frequency) || !FProject) return nullptr;
  FClockUsed = true;
  // The three-bit case below sets its bits with IORWF, which cannot clear any, so these two must
  // be 0 beforehand.
  EmitSetupLine("BCF\tT2CON, T2CKPS0", line);
  EmitSetupLine("BCF\tT2CON, T2CKPS1", line);
  // The presence of a T2CKPS2 symbol decides first; the family counts only when there is none.
  const bool threeBit = FindSymbolByRealName("T2CKPS2") != nullptr;
  const TT2Prescaler prescaler = threeBit        ? TT2Prescaler::ThreeBit
                                 : Family() == 1 ? TT2Prescaler::Enhanced
                                                 : TT2Prescaler::Classic;
  const TPwmSetting setting = ComputePwm(FProject->Clock, frequency, prescaler);
  if (setting.OutOfRange) Error(5, CurrentPosition(), std::to_string(frequency));
  auto bit = [&](bool set, std::string_view field) {
    EmitSetupLine(std::string(set ? "BSF" : "BCF") + "\tT2CON, " + std::string(field), line);
  };
  if (setting.Steps == 0) {
    bit(false, "T2CKPS0");
    bit(false, "T2CKPS1");
    if (threeBit) bit(false, "T2CKPS2");
  } else if (prescaler == TT2Prescaler::ThreeBit) {
    const TSymbol* first = FindSymbolByRealName("T2CKPS0");
    // The symbol's value is the position of the lowest prescaler bit, 4 if it is not defined.
    // Three steps at position 4 give 3 << 4 = 48.
    const int64_t shift = first ? first->GetValue() : 4;
    EmitSetupLine("MOVLW\t" + std::to_string(int64_t{setting.Steps} << shift), line);
    EmitSetupLine("IORWF\tT2CON, F", line);
  } else if (prescaler == TT2Prescaler::Enhanced) {
    // The step count is written in binary: 2 clears T2CKPS0 and sets T2CKPS1.
    bit((setting.Steps & 1) != 0, "T2CKPS0");
    bit((setting.Steps & 2) != 0, "T2CKPS1");
  } else {
    // One step sets T2CKPS0 alone, while two steps set both bits, not the binary 2 of the enhanced
    // case.
    bit(true, "T2CKPS0");
    bit(setting.Steps == 2, "T2CKPS1");
  }
  // The period travels through W, so nothing may come between these two instructions.
  EmitSetupLine("MOVLW\t" + std::to_string(setting.Period), line);
  EmitSetupLine("MOVWF\tPR2", line);
  CallRuntimeRoutine(name);
  return nullptr;
}

TSymbol* TPascalCompilerPIC::BuiltinI2cInit() {
  const std::string name = FParser->Tokens(1).Text;
  const bool second = StartsText("i2c2", name);
  TSymbol* reg = FindLocalSymbol(second ? "SSP2ADD" : "SSP1ADD");
  // Only the first module may fall back to the name without a number; an "i2c2" routine needs
  // SSP2ADD itself.
  if (!reg && !second) reg = FindLocalSymbol("SSPADD");
  if (!reg) {
    Error(3, CurrentPosition(), "SSPADD");
    SkipCallArguments(0);
    return nullptr;
  }
  int32_t rate = 0;
  if (!ReadRateArgument(TRateArgument::I2c, rate) || !FProject) return nullptr;
  FClockUsed = true;
  const int32_t divider = ComputeI2cDivider(FProject->Clock, rate);
  if (divider > 255) Error(5, CurrentPosition(), std::to_string(rate));
  // The divider is assigned ahead of the call, so the library routine runs with the register
  // already loaded.
  AssignValue(reg, NewIntegerConstant(divider));
  CallRuntimeRoutine(name);
  return nullptr;
}

TSymbol* TPascalCompilerPIC::BuiltinUartInit() {
  const std::string name = FParser->Tokens(1).Text;
  const int32_t line = CurrentLine();
  TUartRegisters regs;
  for (const TUartRegisterSet& set : UartRegisterSets(name)) {
    regs.Brg = FindLocalSymbol(set.Brg);
    if (!regs.Brg) continue;
    regs.Status = set.Status.empty() ? nullptr : FindLocalSymbol(set.Status);
    regs.High = FindLocalSymbol(set.High);
    regs.Control = FindLocalSymbol(set.Control);
    regs.NewKind = regs.Control && (regs.Control->AsmName == "U1CON0" || regs.Control->AsmName == "U2CON0");
    break;
  }
  // A set is usable with a status register or as the new kind, because the speed bit written below
  // lives in one or the other.
  if (!regs.Brg || (!regs.Status && !regs.NewKind)) {
    Error(3, CurrentPosition(), regs.Brg ? "TXSTA" : "SPBRG");
    SkipCallArguments(0);
    return nullptr;
  }
  int32_t baud = 0;
  if (!ReadRateArgument(TRateArgument::Uart, baud) || !FProject) return nullptr;
  FClockUsed = true;
  // Without a control register the generator has 8 bits.
  const bool sixteenBit = regs.Control && regs.High;
  const TUartSetting setting = ComputeUart(FProject->Clock, baud, sixteenBit);
  // An invalid setting ends the built-in before any register is written or the routine called.
  if (!setting.Valid) {
    Error(5, CurrentPosition(), std::to_string(baud));
    return nullptr;
  }
  if (sixteenBit && !regs.NewKind) EmitSetupLine("BSF\t" + regs.Control->AsmName + ", BRG16", line);
  // A one-byte generator register takes the divider in two halves: 416 puts 1 in the high register
  // and 160 in the low one. A wider register, or an 8-bit generator, gets it in one assignment.
  if (sixteenBit && regs.Brg->Size <= 1) {
    AssignValue(regs.High, NewIntegerConstant((setting.Divider >> 8) & 255));
    AssignValue(regs.Brg, NewIntegerConstant(setting.Divider & 255));
  } else {
    AssignValue(regs.Brg, NewIntegerConstant(setting.Divider));
  }
  // The speed bit is written either way, so an earlier setting does not linger. The new kind uses
  // the bit name U1BRGS for both UARTs; the register operand tells them apart.
  const std::string op = setting.HighSpeed ? "BSF\t" : "BCF\t";
  EmitSetupLine(regs.NewKind ? op + regs.Control->AsmName + ", U1BRGS" : op + regs.Status->AsmName + ", BRGH",
                line);
  // The hint gives the rate really reached and its error; it does not stop the set-up.
  if (setting.ErrorPercent > 0.1)
    HintIfEnabled(6, CurrentPosition(), std::to_string(setting.Rate), Format("%f", {setting.ErrorPercent}));
  CallRuntimeRoutine(name);
  return nullptr;
}

}  // namespace vel
