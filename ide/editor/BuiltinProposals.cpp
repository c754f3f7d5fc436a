#include "ide/editor/BuiltinProposals.h"

#include <array>

#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view TypeColour = "8405060";
constexpr std::string_view ProcedureColour = "4227140";

enum class TBuiltinKind { Type, Function, Procedure };

struct TBuiltinRow {
  std::string_view Insert;
  TBuiltinKind Kind;
  std::string_view Description;
};

using enum TBuiltinKind;

// The char row's range runs from byte 0 to byte 255, the real rows carry the plus-minus byte.
const std::string CharRange = std::string("char\\style{-B}\\column{}: ") + '\0' + ".." + '\xFF';
const std::string RealRange =
    std::string("\\style{-B}\\column{}: ") + '\xB1' + "1.17549435082 E-38.." + '\xB1' + "6.8 E+38";

const std::string RealDescription = "real" + RealRange;
const std::string DoubleDescription = "double" + RealRange;

const std::array<TBuiltinRow, 44> BuiltinRows{{
    {.Insert = "bit", .Kind = Type, .Description = "bit\\style{-B}\\column{}: 0..1"},
    {.Insert = "sbit", .Kind = Type, .Description = "sbit\\style{-B}\\column{}: 0..1"},
    {.Insert = "short", .Kind = Type, .Description = "short\\style{-B}\\column{}: -128..127"},
    {.Insert = "byte", .Kind = Type, .Description = "byte\\style{-B}\\column{}: 0..255"},
    {.Insert = "char", .Kind = Type, .Description = CharRange},
    {.Insert = "word", .Kind = Type, .Description = "word\\style{-B}\\column{}: 0..65535"},
    {.Insert = "integer", .Kind = Type, .Description = "integer\\style{-B}\\column{}: -32768..32767"},
    {.Insert = "longint",
     .Kind = Type,
     .Description = "longint\\style{-B}\\column{}: -2147483648..2147483647"},
    {.Insert = "dword", .Kind = Type, .Description = "dword\\style{-B}\\column{}: 0..4294967295"},
    {.Insert = "longword", .Kind = Type, .Description = "longword\\style{-B}\\column{}: 0..4294967295"},
    {.Insert = "real", .Kind = Type, .Description = RealDescription},
    {.Insert = "double", .Kind = Type, .Description = DoubleDescription},
    {.Insert = "SetFuncCall",
     .Kind = Procedure,
     .Description = "SetFuncCall\\style{-B} \\column{} (FunctionName: string {,FunctionName: string})"},
    {.Insert = "Inc",
     .Kind = Function,
     .Description = "Inc\\style{-B} \\column{} (var Argument: byte..dword): byte..dword"},
    {.Insert = "Dec",
     .Kind = Function,
     .Description = "Dec\\style{-B} \\column{} (var Argument: byte..dword): byte..dword"},
    {.Insert = "Delay_us",
     .Kind = Procedure,
     .Description = "Delay_us\\style{-B}\\column{} (const Time_In_us: dword)"},
    {.Insert = "Delay_ms",
     .Kind = Procedure,
     .Description = "Delay_ms\\style{-B} \\column{} (const Time_In_ms: dword)"},
    {.Insert = "Clock_kHz", .Kind = Function, .Description = "Clock_kHz\\style{-B}(): word"},
    {.Insert = "Clock_MHz", .Kind = Function, .Description = "Clock_MHz\\style{-B}(): byte"},
    {.Insert = "OrgAll",
     .Kind = Procedure,
     .Description = "OrgAll\\style{-B} \\column{} (const Address: dword)"},
    {.Insert = "SetHandlerTableSize",
     .Kind = Procedure,
     .Description = "SetHandlerTableSize\\style{-B} \\column{} (const Size: dword)"},
    {.Insert = "nop", .Kind = Procedure, .Description = "nop\\style{-B}()"},
    {.Insert = "Lo",
     .Kind = Function,
     .Description = "Lo\\style{-B}\\column{}  (Argument: byte..real): byte"},
    {.Insert = "Hi",
     .Kind = Function,
     .Description = "Hi\\style{-B}\\column{}  (Argument: word..real): byte"},
    {.Insert = "Higher",
     .Kind = Function,
     .Description = "Higher\\style{-B} \\column{}  (Argument: dword..real): byte"},
    {.Insert = "Highest",
     .Kind = Function,
     .Description = "Highest\\style{-B} \\column{} (Argument: dword..real): byte"},
    {.Insert = "LoWord",
     .Kind = Function,
     .Description = "LoWord\\style{-B}\\column{}  (Argument: word..real): word"},
    {.Insert = "HiWord",
     .Kind = Function,
     .Description = "HiWord\\style{-B}\\column{}  (Argument: dword..real): word"},
    {.Insert = "Exit", .Kind = Procedure, .Description = "Exit\\style{-B}"},
    {.Insert = "Chr",
     .Kind = Function,
     .Description = "Chr\\style{-B} \\column{} (Argument: byte..dword): char"},
    {.Insert = "Ord", .Kind = Function, .Description = "Ord\\style{-B} \\column{} (Argument: char): byte"},
    {.Insert = "SetFuncCall", .Kind = Procedure, .Description = "SetFuncCall\\style{-B} (FuncName: string)"},
    {.Insert = "SetBit",
     .Kind = Procedure,
     .Description = "SetBit\\style{-B} (var Variable: byte..dword; Bit: byte)"},
    {.Insert = "ClearBit",
     .Kind = Procedure,
     .Description = "ClearBit\\style{-B} (var Variable: byte..dword; Bit: byte)"},
    {.Insert = "TestBit",
     .Kind = Function,
     .Description = "TestBit\\style{-B} (Variable: byte..dword; Bit: byte): byte"},
    {.Insert = "GetVersion", .Kind = Function, .Description = "GetVersion\\style{-B} (): string"},
    {.Insert = "GetDateTime", .Kind = Function, .Description = "GetDateTime\\style{-B} (): string"},
    {.Insert = "SetOrg",
     .Kind = Procedure,
     .Description = "SetOrg\\style{-B} (RoutineName: string; Address: dword)"},
    {.Insert = "Sleep", .Kind = Procedure, .Description = "Sleep\\style{-B} ()"},
    {.Insert = "Reset", .Kind = Procedure, .Description = "Reset\\style{-B} ()"},
    {.Insert = "ReentrancyCheckOff",
     .Kind = Procedure,
     .Description = "ReentrancyCheckOff\\style{-B} \\column{} ()"},
    {.Insert = "ClrWDT", .Kind = Procedure, .Description = "ClrWDT\\style{-B} ()"},
    {.Insert = "New", .Kind = Procedure, .Description = "New\\style{-B} (var Ptr: pointer)"},
    {.Insert = "Dispose", .Kind = Procedure, .Description = "Dispose\\style{-B} (var Ptr: pointer)"},
}};

std::string DisplayText(const TBuiltinRow& row) {
  std::string_view colour = TypeColour;
  std::string_view label = "}[type] ";
  if (row.Kind == Function) label = "}[built in] function  ";
  if (row.Kind == Procedure) {
    colour = ProcedureColour;
    label = "}[built in] procedure  ";
  }
  std::string text = "\\color{";
  text.append(colour).append(label).append("\\color{-").append(ProcedureColour);
  text.append("} \\column{} \\style{+B}").append(row.Description);
  return text;
}

struct TParamRow {
  std::string_view Names;  // separated by blanks
  std::string_view Params;
};

const std::array<TParamRow, 15> ParamRows{{
    {.Names = "SetFuncCall", .Params = "\"FunctionName: string {,FunctionName: string}\""},
    {.Names = "Inc Dec", .Params = "\"var Argument: byte..dword\""},
    {.Names = "Delay_us", .Params = "\"const Time_In_us: dword\""},
    {.Names = "Delay_ms", .Params = "\"const Time_In_ms: dword\""},
    {.Names = "OrgAll", .Params = "\"const Address: dword\""},
    {.Names = "Lo", .Params = "\"Argument: byte..real\""},
    {.Names = "Hi LoWord", .Params = "\"Argument: word..real\""},
    {.Names = "Higher Highest HiWord", .Params = "\"Argument: dword..real\""},
    {.Names = "Chr", .Params = "\"Argument: byte..dword\""},
    {.Names = "Ord", .Params = "\"Argument: char\""},
    {.Names = "SetBit ClearBit", .Params = "\"var Variable: byte..dword,\",\" Bit: byte\""},
    {.Names = "TestBit", .Params = "\"Variable: byte..dword,\",\" Bit: byte\""},
    {.Names = "SetOrg", .Params = "\"RoutineName: string,\",\" Address: dword\""},
    {.Names = "New Dispose", .Params = "\"var Ptr: pointer\""},
    {.Names = "SetHandlerTableSize", .Params = "\"const Size: dword\""},
}};

bool NamesHold(std::string_view names, std::string_view name) {
  while (!names.empty()) {
    const std::size_t blank = names.find(' ');
    if (SameText(names.substr(0, blank), name)) return true;
    if (blank == std::string_view::npos) break;
    names.remove_prefix(blank + 1);
  }
  return false;
}

constexpr std::array<std::string_view, 37> BuiltinWords{
    "delay_us",
    "delay_ms",
    "nop",
    "inc",
    "dec",
    "nop",
    "ord",
    "chr",
    "lo",
    "hi",
    "higher",
    "highest",
    "clock_khz",
    "clock_mhz",
    "setfunccall",
    "uart_init",
    "exit",
    "break",
    "continue",
    "sizeof",
    "setbit",
    "clearbit",
    "testbit",
    "orgall",
    "getversion",
    "getdatetime",
    "disablecontextsaving",
    "setorg",
    "loword",
    "hiword",
    "ReentrancyCheckOff",
    "SetHandlerTableSize",
    "reset",
    "sleep",
    "clrwdt",
    "new",
    "dispose",
};

}  // namespace

const std::vector<TBuiltinProposal>& BuiltinProposals() {
  static const std::vector<TBuiltinProposal> proposals = [] {
    std::vector<TBuiltinProposal> list;
    for (const TBuiltinRow& row : BuiltinRows) list.push_back({std::string(row.Insert), DisplayText(row)});
    return list;
  }();
  return proposals;
}

std::string BuiltinParamHint(std::string_view name) {
  for (const TParamRow& row : ParamRows)
    if (NamesHold(row.Names, name)) return std::string(row.Params);
  return "\"* no parameters expected *\"";
}

void AddBuiltinWords(TStringList& words) {
  for (std::string_view word : BuiltinWords) words.Add(std::string(word));
}

}  // namespace vel::ide
