// The PIC layer's built-in table and its handlers: machine instructions, switches and the
// peripheral set-up computed at compile time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/project/Processor.h"
#include "compiler/pic/tests/AsmTestCompiler.h"
#include "platform/Text.h"

namespace vel::testing {
namespace {

// Public names of a target's libraries, as the library processor holds them.
class TLibraries {
 public:
  // One void symbol serves as the result type of all routines registered here.
  TLibraries() { FVoid->SetTypeKind(TSymbolTypeKind::_tkVoid); }

  // Only size 2 makes a word; other sizes get the byte type. The processor's list receives a plain
  // pointer to a symbol this class owns, so the object must outlive each compiler that uses its
  // Processor.
  void Register(const std::string& name, int32_t address, int32_t size = 1) {
    TSymbol* s = Add(name);
    s->SetKind(TSymbolKind::_skVariable);
    s->SetTypeKind(size == 2 ? TSymbolTypeKind::_tkWord : TSymbolTypeKind::_tkByte);
    s->Size = size;
    s->Address = address;
    s->MemorySpace = TMemorySpace::_msSfr;
    Processor.DataNames.AddObject(name, s);
  }
  // Constants share the list of the registers, since both are looked up as data names. They serve
  // as bit numbers in the assembly lines.
  void Constant(const std::string& name, int64_t value) {
    TSymbol* s = Add(name);
    s->SetKind(TSymbolKind::_skConstant);
    s->SetTypeKind(TSymbolTypeKind::_tkByte);
    s->Size = 1;
    s->Value = value;
    Processor.DataNames.AddObject(name, s);
  }
  // The assembler name gets a leading underscore, replacing the plain name that Add has set.
  void Routine(const std::string& name) {
    TSymbol* s = Add(name);
    s->AsmName = "_" + name;
    s->SetKind(TSymbolKind::_skFunction);
    s->SetTypeKind(TSymbolTypeKind::_tkFunction);
    s->FuncPart = std::make_unique<TFuncContent>();
    s->TypeLink = FVoid.get();
    Processor.RoutineNames.AddObject(name, s);
  }

  TProcessor Processor;

 private:
  // Each symbol is allocated separately, so the pointers already given to the processor's lists
  // stay valid when the vector grows.
  TSymbol* Add(const std::string& name) {
    FSymbols.push_back(std::make_unique<TSymbol>());
    TSymbol* s = FSymbols.back().get();
    s->Name = s->AsmName = name;
    s->ScopeClass = TScopeClass::_scpGlobal;
    return s;
  }
  std::unique_ptr<TSymbol> FVoid = std::make_unique<TSymbol>();
  std::vector<std::unique_ptr<TSymbol>> FSymbols;
};

// A start at or beyond the end gives an empty list, which is how a table without peripheral
// entries appears.
std::vector<std::string> Names(const TStringList& list, int from = 0) {
  std::vector<std::string> names;
  for (int i = from; i < list.Count(); ++i) names.push_back(list[i]);
  return names;
}

TEST(PicBuiltins, FixedTableWithoutLibraries) {
  TAsmTestCompiler compiler;
  // No project and no processor are set, so what is listed here does not depend on a device or its
  // libraries.
  const std::vector<std::string> expected = {"Delay_ms",
                                             "Delay_us",
                                             "Clock_kHz",
                                             "Clock_MHz",
                                             "nop",
                                             "inc",
                                             "dec",
                                             "lo",
                                             "hi",
                                             "higher",
                                             "highest",
                                             "exit",
                                             "chr",
                                             "ord",
                                             "SetFuncCall",
                                             "SetBit",
                                             "ClearBit",
                                             "TestBit",
                                             "sizeof",
                                             "OrgAll",
                                             "Reset",
                                             "Clrwdt",
                                             "GetVersion",
                                             "GetDateTime",
                                             "DisableContextSaving",
                                             "Gosub",
                                             "Sleep",
                                             "Return",
                                             "SetOrg",
                                             "DoGetVersion",
                                             "DoGetDateTime",
                                             "LoWord",
                                             "HiWord",
                                             "New",
                                             "Dispose",
                                             "SetHandlerTableSize",
                                             "ReentrancyCheckOff"};
  // The order counts as well as the names. There are 37 entries, the number the next test skips to
  // reach the peripheral ones; a change to the fixed table must change that number too.
  EXPECT_EQ(Names(compiler.BuiltinNames()), expected);
  // The table holds "Reset", so this also shows that the lookup ignores case.
  EXPECT_TRUE(compiler.IsBuiltinRoutine("reset"));
  EXPECT_FALSE(compiler.IsBuiltinRoutine("UART1_Init"));
}

TEST(PicBuiltins, PeripheralEntriesFollowTheLibraries) {
  struct TCase {
    const char* Device;
    std::vector<std::string> Routines, Registers;
    std::vector<std::string> Entries;
  };
  // PWM entries follow the routines one by one: PWM1 and PWM3 do not bring PWM2. UART entries fill
  // up from 1 to the highest found, so UART4_Init alone gives four. Registers count as well:
  // SPBRG2 gives two UARTs and SSP2ADD two I2C entries. PWM1TMRL keeps PWM1_Init out of the table.
  const TCase cases[] = {
      {"P16F877A", {}, {}, {}},
      {"P16F877A",
       {"PWM1_Init", "PWM3_Init"},
       {"SSPADD", "SPBRG"},
       {"PWM1_Init", "PWM3_Init", "I2C1_Init", "UART1_Init"}},
      {"P16F877A", {"PWM1_Init"}, {"PWM1TMRL"}, {}},
      {"P18F4520", {"UART4_Init"}, {}, {"UART1_Init", "UART2_Init", "UART3_Init", "UART4_Init"}},
      {"P18F4520",
       {"UART4_Init", "UART5_Init"},
       {},
       {"UART1_Init", "UART2_Init", "UART3_Init", "UART4_Init", "UART5_Init"}},
      {"P18F4520", {}, {"SPBRG2", "SSP2ADD"}, {"I2C1_Init", "I2C2_Init", "UART1_Init", "UART2_Init"}},
      {"P18F26K42", {"I2C1_Init", "I2C1_Remappable_Init"}, {"SSP1ADD"}, {}},
      {"P18F4520",
       {"UART_Remappable_Init", "I2C2_Remappable_Init", "UART3_Remappable_Init", "PWM10_Remappable_Init"},
       {},
       {"UART_Remappable_Init", "I2C2_Remappable_Init", "UART3_Remappable_Init", "PWM10_Remappable_Init"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device + (c.Routines.empty() ? std::string() : " " + c.Routines[0]));
    TLibraries libraries;
    for (const std::string& name : c.Routines) libraries.Routine(name);
    for (const std::string& name : c.Registers) libraries.Register(name, 0x20);
    TProjectInfo project;
    project.SetDeviceName(c.Device);
    TAsmTestCompiler compiler;
    compiler.SetProjectInfo(&project);
    compiler.SetProcessor(&libraries.Processor);
    // Skips the 37 fixed entries. A missing fixed entry would shift the result and fail here as
    // well.
    EXPECT_EQ(Names(compiler.BuiltinNames(), 37), c.Entries);
  }
}

// A table made again, after other libraries or a reset, equals the table a new compiler makes.
TEST(PicBuiltins, TableMadeAgainEqualsNewTable) {
  TLibraries uarts, i2c, none;
  uarts.Routine("UART4_Init");
  uarts.Routine("PWM2_Init");
  i2c.Register("SSP2ADD", 0x20);
  i2c.Routine("UART_Remappable_Init");
  // A null pointer ends a sequence early. The last one gives the same libraries twice in a row,
  // which must not double their entries.
  TLibraries* const sequences[][3] = {
      {&uarts, &i2c, nullptr}, {&i2c, &uarts, nullptr}, {&uarts, &none, nullptr}, {&none, &uarts, &uarts}};
  for (TLibraries* const* sequence : sequences) {
    TProjectInfo project;
    project.SetDeviceName("P18F4520");
    TAsmTestCompiler compiler;
    compiler.SetProjectInfo(&project);
    TLibraries* last = nullptr;
    for (int k = 0; k < 3 && sequence[k]; ++k) {
      last = sequence[k];
      compiler.SetProcessor(&last->Processor);
      // The reset comes after the second set of libraries, so two sequences end with a reset and
      // the last one sets its libraries once more after it.
      if (k == 1) compiler.Reset();
    }
    TAsmTestCompiler fresh;
    fresh.SetProjectInfo(&project);
    fresh.SetProcessor(&last->Processor);
    EXPECT_EQ(Names(compiler.BuiltinNames()), Names(fresh.BuiltinNames()));
    // Equal name lists do not show that the lookup was rebuilt with them, so each name is also
    // asked for.
    for (const std::string& name : Names(fresh.BuiltinNames()))
      EXPECT_TRUE(compiler.IsBuiltinRoutine(name)) << name;
    // Picks a name that only the other libraries would bring: SSP2ADD stands behind I2C2_Init,
    // UART4_Init behind UART3_Init. Finding it would mean an entry was left over from an earlier
    // table.
    EXPECT_FALSE(compiler.IsBuiltinRoutine(last == &uarts ? "I2C2_Init" : "UART3_Init"));
  }
}

// A program compiled with the libraries of a target, its lines of assembly and its messages.
class TBuiltinRun : public TCompileRun<TAsmTestCompiler> {
 public:
  // The processor is set before anything is compiled. The libraries are only referred to, so they
  // must be declared before the run and outlive it.
  TBuiltinRun(const char* device, double clock, TLibraries& libraries)
      : TCompileRun<TAsmTestCompiler>(device, clock) {
    Compiler.SetProcessor(&libraries.Processor);
  }
  // The number after the slash is the record kind of the line's first step. A line that produced
  // no step, such as a rejected instruction, stands without one.
  std::string Assembly() const {
    std::string text;
    for (const TAssembledLine& line : Compiler.Lines)
      text += line.Text + (line.Steps.empty() ? "" : " /" + std::to_string(line.Steps[0].Instr.RecordKind)) +
              "\n";
    return text;
  }
  // The lines given to the assembler, each followed by "|".
  std::string Texts() const {
    std::string text;
    for (const TAssembledLine& line : Compiler.Lines) text += line.Text + "|";
    return text;
  }
  std::string Body(const std::string& statements) {
    Compile("program Builtins;\nbegin\n" + statements + "\nend.\n");
    return Assembly();
  }
};

TEST(PicBuiltins, MachineInstructions) {
  TLibraries none;
  TBuiltinRun pic18("P18F4520", 8, none);
  EXPECT_EQ(pic18.Body("Reset; reset(); Clrwdt; Sleep();"), "RESET /0\nRESET /0\nCLRWDT /0\nSLEEP  /1\n");
  EXPECT_EQ(pic18.CompileErrors(), "");
  TBuiltinRun pic16("P16F877A", 8, none);
  // The device has no such instruction: the built-in reports 372, then the assembler refuses the
  // line with 313. The line is still kept, but without a step, hence no slash.
  EXPECT_EQ(pic16.Body("Reset;"), "RESET\n");
  EXPECT_EQ(pic16.CompileErrors(),
            "372 3/1 Reset directive not available for this MCU\n"
            "313 3/0 Invalid ASM instruction: \"RESET\"\n");
  TBuiltinRun wrong("P18F4520", 8, none);
  wrong.Body("Reset(1);");
  // Compares just the first message, 48 characters long, so that messages following from the same
  // error do not matter.
  EXPECT_EQ(wrong.CompileErrors().substr(0, 48), "304 3/7 Syntax error: Expected \")\" but \"1\" found");
  // The argument is refused before any instruction is emitted.
  EXPECT_TRUE(wrong.Compiler.Lines.empty());
}

TEST(PicBuiltins, SwitchesAndRejectedStatements) {
  TLibraries none;
  TBuiltinRun run("P16F877A", 8, none);
  // One switch is written without parentheses and one with an empty pair; both forms must work.
  run.Body("DisableContextSaving; ReentrancyCheckOff();");
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_TRUE(run.Compiler.ContextSavingOff);
  EXPECT_TRUE(run.Compiler.ReentrancyCheckOff);
  TBuiltinRun late("P16F877A", 8, none);
  late.Body("Gosub there; DisableContextSaving;");
  EXPECT_EQ(late.CompileErrors().substr(0, 43), "303 3/7 Identifier \"gosub\" was not declared");
  // The switch follows a rejected statement on the same line and must not take effect.
  EXPECT_FALSE(late.Compiler.ContextSavingOff);
  TBuiltinRun back("P16F877A", 8, none);
  back.Body("Return Here;");
  // The position 3/8 is that of the label: Return itself is accepted and only its argument is
  // unknown.
  EXPECT_EQ(back.CompileErrors().substr(0, 42), "303 3/8 Identifier \"Here\" was not declared");
}

// Registers, bit numbers and set-up routines of the peripherals.
void AddPeripherals(TLibraries& l, bool pic18) {
  // Moves the registers up to the addresses from 0xF00 on PIC18, so T2CON lies at 0xF12 there and
  // at 0x12 elsewhere.
  const int32_t sfr = pic18 ? 0xF00 : 0;
  l.Register("T2CON", sfr + 0x12);
  l.Register("PR2", sfr + 0x92);
  l.Constant("T2CKPS0", 0);
  l.Constant("T2CKPS1", 1);
  // Needed by the line "IORWF T2CON, F", whose destination is looked up like any other name.
  l.Constant("F", 1);
  l.Register("SSPADD", sfr + 0x93);
  l.Register("TXSTA", sfr + 0x98);
  l.Register("SPBRG", sfr + 0x99);
  l.Constant("BRGH", 2);
  for (const char* routine : {"PWM1_Init", "PWM2_Init", "I2C1_Init", "UART1_Init"}) l.Routine(routine);
}

TEST(PicBuiltins, PwmSetsTimer2FromTheClock) {
  struct TCase {
    const char* Device;
    bool ThreeBit;
    std::string_view Call;
    std::string_view Lines;  // after the two opening BCF lines
  };
  // PR2 is clock / (4 * prescaler * frequency) - 1 with the smallest prescaler that fits eight
  // bits. At 8 MHz, 5000 Hz needs 400 counts; divided by 4 that is 100, so PR2 is 99. For 1000 Hz
  // the 2000 counts need 1:16, giving 124, or 1:8 with the three-bit field, giving 249. The
  // devices code 1:16 differently: both bits set on P16F877A, only T2CKPS1 on P16F1827.
  const TCase cases[] = {
      {"P16F877A", false, "PWM1_Init(5000)", "BSF\tT2CON, T2CKPS0|BCF\tT2CON, T2CKPS1|MOVLW\t99|MOVWF\tPR2|"},
      {"P16F877A", false, "pwm2_init(1000)",
       "BSF\tT2CON, T2CKPS0|BSF\tT2CON, T2CKPS1|MOVLW\t124|MOVWF\tPR2|"},
      {"P16F877A", false, "PWM1_Init(20000)",
       "BCF\tT2CON, T2CKPS0|BCF\tT2CON, T2CKPS1|MOVLW\t99|MOVWF\tPR2|"},
      {"P16F1827", false, "PWM1_Init(1000)",
       "BCF\tT2CON, T2CKPS0|BSF\tT2CON, T2CKPS1|MOVLW\t124|MOVWF\tPR2|"},
      {"P18F4520", true, "PWM1_Init(1000)", "MOVLW\t48|IORWF\tT2CON, F|MOVLW\t249|MOVWF\tPR2|"},
      {"P18F4520", true, "PWM1_Init(20000)",
       "BCF\tT2CON, T2CKPS0|BCF\tT2CON, T2CKPS1|BCF\tT2CON, T2CKPS2|MOVLW\t99|MOVWF\tPR2|"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " " + std::string(c.Call));
    TLibraries libraries;
    AddPeripherals(libraries, std::string_view(c.Device).starts_with("P18"));
    // T2CKPS2 brings in the three-bit prescaler. T2CKPS0 is registered a second time, and the
    // later value 4 must be the one found: the expected 48 is 3 << 4, the prescaler 1:8 as a power
    // of two.
    if (c.ThreeBit) {
      libraries.Constant("T2CKPS2", 6);
      libraries.Constant("T2CKPS0", 4);
    }
    TBuiltinRun run(c.Device, 8, libraries);
    run.Body(std::string(c.Call) + ";");
    EXPECT_EQ(run.Texts(), "BCF\tT2CON, T2CKPS0|BCF\tT2CON, T2CKPS1|" + std::string(c.Lines));
    EXPECT_EQ(run.CompileErrors(), "");
    // The set-up does not replace the library routine, whose assembler name must still appear in
    // the listing.
    EXPECT_NE(run.Dump().find("_PWM"), std::string::npos);
  }
}

TEST(PicBuiltins, PwmFrequenciesOutOfReach) {
  struct TCase {
    std::string_view Call;
    std::string_view Error;
    bool SetUp;  // the register writes are still emitted
  };
  // At 8 MHz, 100 Hz would need 1250 counts even at 1:16, more than the 256 PR2 allows, and
  // 3000000 Hz needs less than one. Both are found out of range only by the calculation, whereas
  // zero and negative values stop before any register is written.
  const TCase cases[] = {
      {"PWM1_Init(100)", "Argument is out of range \"100\"", true},  // slower than 1:16 reaches
      {"PWM1_Init(3000000)", "Argument is out of range \"3000000\"", true},
      {"PWM1_Init(0)", "Argument is out of range \"0\"", false},
      {"PWM1_Init(-5)", "Argument is out of range \"-5\"", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Call));
    TLibraries libraries;
    AddPeripherals(libraries, false);
    TBuiltinRun run("P16F877A", 8, libraries);
    run.Body(std::string(c.Call) + ";");
    ASSERT_NE(run.Find(305), nullptr);
    EXPECT_EQ(run.Find(305)->Text, c.Error);
    EXPECT_EQ(run.Texts().empty(), !c.SetUp);
    // The bad value must not upset the parsing of the rest of the call, which would show as syntax
    // error 304.
    EXPECT_EQ(run.CompileErrors().find("304"), std::string::npos);
  }
  TLibraries noTimer;
  noTimer.Routine("PWM1_Init");
  TBuiltinRun run("P16F877A", 8, noTimer);
  run.Body("PWM1_Init(5000);");
  // The routine is in the table, but T2CON is missing. PR2 is missing too, yet one message is
  // enough.
  EXPECT_EQ(run.CompileErrors(), "303 3/1 Identifier \"T2CON\" was not declared\n");
}

// The register writes of the MIR listing ("SPBRG <1> <- 207"), each followed by "|".
std::string Stores(const std::string& dump) {
  std::string stores;
  for (std::size_t at = dump.find(" <- "); at != std::string::npos; at = dump.find(" <- ", at + 1)) {
    // A listing line has its text after the last tab before the arrow. If there is no tab, npos +
    // 1 wraps to 0 and the text starts at the beginning of the dump.
    const std::size_t begin = dump.rfind('\t', at) + 1;
    stores += Trim(dump.substr(begin, dump.find(" (midx", at) - begin)) + "|";
  }
  return stores;
}

TEST(PicBuiltins, I2cSetsTheBaudRateRegister) {
  struct TCase {
    double Clock;
    std::vector<std::string> Registers;
    std::string_view Call;
    std::string_view Stores;
    std::string_view Errors;
  };
  // With both names present SSP1ADD is written and not SSPADD. I2C2_Init makes no use of SSPADD,
  // and a rate of zero ends without a write.
  const TCase cases[] = {
      {8, {"SSPADD"}, "I2C1_Init(100000)", "SSPADD <1> <- 20|", ""},
      {20, {"SSPADD", "SSP1ADD"}, "I2C1_Init(400000)", "SSP1ADD <1> <- 12|", ""},
      {8, {"SSPADD"}, "I2C2_Init(100000)", "", "303 3/1 Identifier \"SSPADD\" was not declared\n"},
      {8, {"SSPADD"}, "I2C1_Init(0)", "", "305 3/11 Argument is out of range \"0\"\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Call));
    TLibraries libraries;
    // All registers share one address, so the listing tells them apart by name alone.
    for (const std::string& name : c.Registers) libraries.Register(name, 0x93);
    libraries.Routine("I2C1_Init");
    libraries.Routine("I2C2_Init");
    TBuiltinRun run("P16F877A", c.Clock, libraries);
    run.Body(std::string(c.Call) + ";");
    EXPECT_EQ(Stores(run.Dump()), c.Stores);
    EXPECT_EQ(run.CompileErrors(), c.Errors);
  }
}

TEST(PicBuiltins, UartSetsTheGeneratorAndReportsTheRateError) {
  struct TCase {
    double Clock;
    std::vector<std::string> Registers;  // beyond SPBRG and TXSTA
    std::string_view Call;
    std::string_view Lines, Stores, Errors;
  };
  // With SPBRGH and BAUDCON the generator has 16 bits and divides by 4: 8 MHz / (4 * 9600) is
  // 208.3, less 1 gives 207. Without them BRGH chooses between 16 and 64. At 4 MHz, 300 baud needs
  // 833 counts by 16, too many for eight bits, but 208 by 64. At 20 MHz, 115200 gives 9.85,
  // rounded to 10. At 64 MHz, 300 baud needs 3333 counts even by 64 and is refused.
  const TCase cases[] = {
      {8,
       {"SPBRGH", "BAUDCON"},
       "UART1_Init(9600)",
       "BSF\tBAUDCON, BRG16|BSF\tTXSTA, BRGH|",
       "SPBRGH <1> <- 0|SPBRG <1> <- 207|",
       ""},
      {4, {}, "UART1_Init(300)", "BCF\tTXSTA, BRGH|", "SPBRG <1> <- 207|", ""},
      {20, {}, "UART1_Init(115200)", "BSF\tTXSTA, BRGH|", "SPBRG <1> <- 10|", ""},
      {64, {}, "UART1_Init(300)", "", "", "305 3/15 Argument is out of range \"300\"\n"},
      {8, {}, "UART1_Init(cnt)", "", "", "304 3/12 Syntax error: Expected \"constant\" but \"cnt\" found\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Clock) + " MHz " + std::string(c.Call));
    TLibraries libraries;
    AddPeripherals(libraries, false);
    // Makes "cnt" a known variable, so the last case fails for not being a constant and not for
    // being undeclared.
    libraries.Register("cnt", 0x20);
    libraries.Constant("BRG16", 3);
    for (const std::string& name : c.Registers) libraries.Register(name, 0x9A);
    TBuiltinRun run("P16F877A", c.Clock, libraries);
    run.Body(std::string(c.Call) + ";");
    EXPECT_EQ(run.Texts(), c.Lines);
    EXPECT_EQ(Stores(run.Dump()), c.Stores);
    EXPECT_EQ(run.CompileErrors(), c.Errors);
  }
  TLibraries libraries;
  AddPeripherals(libraries, false);
  libraries.Register("SPBRGH", 0x9A);
  libraries.Register("BAUDCON", 0x9B);
  libraries.Constant("BRG16", 3);
  TBuiltinRun run("P16F877A", 8, libraries);
  run.Body("UART1_Init(9600);");
  const TMessage* hint = run.Find(1006);
  ASSERT_NE(hint, nullptr);
  // The rate is worked back from the rounded register value: 8 MHz / (4 * 208) is 9615, which is
  // 0.16 percent above 9600.
  EXPECT_EQ(hint->Text, "Warning: Generated baud rate is 9615 bps (error = 0.16 percent)");
}

// The UART of the newer PIC18 lines: a 16-bit generator register and no status register.
TEST(PicBuiltins, UartOfTheNewKind) {
  TLibraries libraries;
  // Size 2 makes this a word, so the generator value is stored once as "<2>" and U1BRGH gets no
  // write of its own.
  libraries.Register("U1BRG", 0xFAB, 2);
  libraries.Register("U1BRGH", 0xFAC);
  libraries.Register("U1CON0", 0xFAD);
  libraries.Constant("U1BRGS", 7);
  libraries.Routine("UART1_Init");
  TBuiltinRun run("P18F4520", 8, libraries);
  run.Body("UART1_Init(9600);");
  EXPECT_EQ(run.Texts(), "BSF\tU1CON0, U1BRGS|");
  EXPECT_EQ(Stores(run.Dump()), "U1BRG <2> <- 207|");
  // Here the generator register exists but TXSTA does not, and the error must name the missing
  // register.
  TLibraries missing;
  missing.Register("SPBRG", 0x99);
  missing.Routine("UART1_Init");
  TBuiltinRun noStatus("P16F877A", 8, missing);
  noStatus.Body("UART1_Init(9600);");
  EXPECT_EQ(noStatus.CompileErrors(), "303 3/1 Identifier \"TXSTA\" was not declared\n");
}

}  // namespace
}  // namespace vel::testing
