// The linker's numbered messages and their texts ("%s" placeholders, up to two arguments).
#pragma once

#include <cstdint>
#include <string_view>

namespace vel {

enum class TLinkMessage : int32_t {
  Text = 4,  // the first argument is the whole text
  Pair = 11,
  Internal = 12,
  Undeclared = 24,
  FileNotFound = 40,
  NoRomSpace = 42,
  Redefinition = 55,
  IcdNotSupported = 56,
  NoMain = 57,
  NoInitRoutine = 58,
  BadAggregate = 59,
  UnresolvedExtern = 60,
  BadRoutineAddress = 61,
  NoRam = 62,
  BadAddress = 63,
  Recursion = 64,
  Reentrancy = 65,
  AddressNotPositive = 92,
  CallStackTooSmall = 133,
  SignatureMismatch = 138,
  Report = 144,
  LinkedSuccessfully = 145,
  IrpManual = 161,
};

// The table text of a message; empty for a number the table does not hold.
std::string_view LinkMessageText(TLinkMessage number);

}  // namespace vel
