/*
 * Holds the texts of the linker's messages and finds one by its number. The table is a
 * compile-time constant that LinkMessageText searches from the front, so there is nothing to set
 * up before a call. Placeholders are returned as they stand, and filling them in is left to the
 * caller.
 */
#include "compiler/linker/LinkerMessages.h"

#include <array>

namespace vel {

namespace {

struct TLinkText {
  TLinkMessage Number;
  std::string_view Text;
};

// The count must follow the table: too many entries do not compile, while too few leave blank ones
// with number 0. The order is free because entries are matched by number.
constexpr std::array<TLinkText, 23> LinkTexts{{
    {.Number = TLinkMessage::Text, .Text = "%s"},
    {.Number = TLinkMessage::Pair, .Text = "'%s' '%s'"},
    {.Number = TLinkMessage::Internal, .Text = "Internal error '%s'"},
    {.Number = TLinkMessage::Undeclared, .Text = "Undeclared identifier '%s' in expression"},
    {.Number = TLinkMessage::FileNotFound, .Text = "File '%s' not found %s"},
    {.Number = TLinkMessage::NoRomSpace, .Text = "There is not enough ROM space %s"},
    {.Number = TLinkMessage::Redefinition, .Text = "Redefinition of '%s' already defined in '%s'"},
    {.Number = TLinkMessage::IcdNotSupported, .Text = "ICD not supported for %s"},
    {.Number = TLinkMessage::NoMain, .Text = "main function is not defined"},
    {.Number = TLinkMessage::NoInitRoutine,
     .Text = "System routine is not found for initialization of: '%s'"},
    {.Number = TLinkMessage::BadAggregate, .Text = "Bad agregate definition '%s'"},
    {.Number = TLinkMessage::UnresolvedExtern, .Text = "Unresolved extern '%s'"},
    {.Number = TLinkMessage::BadRoutineAddress, .Text = "Bad function absolute address '%s'"},
    {.Number = TLinkMessage::NoRam, .Text = "Not enough RAM '%s'"},
    {.Number = TLinkMessage::BadAddress, .Text = "Bad absolute address '%s'"},
    {.Number = TLinkMessage::Recursion, .Text = "Recursion or cross-calling of '%s'"},
    {.Number = TLinkMessage::Reentrancy,
     .Text = "Reentrancy is not allowed: function '%s' called from two threads"},
    {.Number = TLinkMessage::AddressNotPositive, .Text = "Address must be greater than 0 %s"},
    {.Number = TLinkMessage::CallStackTooSmall, .Text = "Not enough RAM for call stack"},
    {.Number = TLinkMessage::SignatureMismatch,
     .Text = "Call signature does not match the function definition signature '%s'"},
    {.Number = TLinkMessage::Report, .Text = "%s %s"},
    {.Number = TLinkMessage::LinkedSuccessfully, .Text = "Project Linked Successfully"},
    {.Number = TLinkMessage::IrpManual,
     .Text = "IRP bit must be set manually for indirect access to '%s' variable"},
}};

}  // namespace

// The numbers have gaps, such as 12 to 24, so they cannot serve as indices. The returned view
// points at a string literal and stays valid for the whole run.
std::string_view LinkMessageText(TLinkMessage number) {
  for (const TLinkText& t : LinkTexts)
    if (t.Number == number) return t.Text;
  return {};
}

}  // namespace vel
