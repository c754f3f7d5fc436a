// Texts of the compiler core's numbered messages: errors are reported as n + 300, hints and
// warnings as n + 1000. Entry 0 is unused so that entry n is message n.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vel {

// Added to an entry number of CompilerErrorTexts. The entries run from 1 to 80, so errors take the
// numbers 301 to 380 and stay clear of the hints, which begin at 1001: Error(22, ...) is reported
// as 322. The table can grow through entry 700 before the two ranges meet, since entry 701 would
// share 1001 with the first hint.
inline constexpr int32_t CompilerErrorOffset = 300;
// Added to an entry number of CompilerHintTexts, for hints and warnings alike: entry 15 is
// reported as 1015 and entry 10 as 1010. With entries 1 to 22 the range in use is 1001 to 1022.
// The two offsets keep equal entry numbers apart: entry 7 is 307 as an error and 1007 as a
// warning.
inline constexpr int32_t CompilerHintOffset = 1000;

// The position of a text is its number, and callers name it by a literal, as in Error(3, ...). New
// texts therefore go at the end; one inserted or removed in the middle would give later numbers a
// different message. The size is the empty entry 0 plus 80 texts and must grow with the list: a
// surplus initializer does not compile, while too large a size leaves empty texts at the end. The
// %s places are filled by the caller's arguments, two for entry 4 and none for entry 22, so
// changing their number or order affects the calls.
inline constexpr std::array<std::string_view, 81> CompilerErrorTexts{{
    "",
    "\"%s\"is not valid identifier",                                                    // 1
    "Unknown type \"%s\"",                                                              // 2
    "Identifier \"%s\" was not declared",                                               // 3
    "Syntax error: Expected \"%s\" but \"%s\" found",                                   // 4
    "Argument is out of range \"%s\"",                                                  // 5
    "Syntax error in additive expression",                                              // 6
    "File \"%s\" not found",                                                            // 7
    "Invalid command \"%s\"",                                                           // 8
    "Not enough parameters",                                                            // 9
    "Too many parameters",                                                              // 10
    "Too many characters",                                                              // 11
    "Actual and formal parameters must be identical",                                   // 12
    "Invalid ASM instruction: \"%s\"",                                                  // 13
    "Identifier \"%s\" has been already declared in \"%s\"",                            // 14
    "Syntax error in multiplicative expression",                                        // 15
    "Definition file for \"%s\" is corrupted",                                          // 16
    "ORG directive is currently supported for interrupts only",                         // 17
    "Not enough ROM",                                                                   // 18
    "Not enough RAM",                                                                   // 19
    "External procedure \"%s\" used in \"%s\" was not found",                           // 20
    "Internal error: \"%s\"",                                                           // 21
    "Unit cannot recursively use itself",                                               // 22
    "\"%s\" cannot be used out of loop",                                                // 23
    "Actual and formal parameters do not match (\"%s\" to \"%s\")",                     // 24
    "Constant cannot be assigned to",                                                   // 25
    "Constant array must be declared as global",                                        // 26
    "Incompatible types (\"%s\" to \"%s\")",                                            // 27
    "Too many characters (\"%s\")",                                                     // 28
    "Soft_Uart cannot be initialized with selected baud rate/device clock",             // 29
    "Main label cannot be used in modules",                                             // 30
    "Break/Continue cannot be used out of loop",                                        // 31
    "Preprocessor Error: \"%s\"",                                                       // 32
    "Expression is too complicated",                                                    // 33
    "Duplicated label \"%s\"",                                                          // 34
    "Complex type cannot be declared here",                                             // 35
    "Record is empty",                                                                  // 36
    "Unknown type \"%s\"",                                                              // 37
    "File not found \"%s\"",                                                            // 38
    "Constant argument cannot be passed by reference",                                  // 39
    "Pointer argument cannot be passed by reference",                                   // 40
    "Operator \"%s\" not applicable to these operands \"%s\"",                          // 41
    "Exit cannot be called from the main block",                                        // 42
    "Complex type parameter must be passed by reference",                               // 43
    "Error occured while compiling \"%s\"",                                             // 44
    "Recursive types are not allowed",                                                  // 45
    "Adding strings is not allowed, use \"strcat\" procedure instead",                  // 46
    "Cannot declare pointer to array, use pointer to structure which has array field",  // 47
    "Return value of the function \"%s\" is not defined",                               // 48
    "Assignment to for loop variable is not allowed",                                   // 49
    "\"%s\" is allowed only in the main program",                                       // 50
    "Start address of \"%s\" has already been defined",                                 // 51
    "Simple type constant cannot have fixed address",                                   // 52
    "Invalid date/time format",                                                         // 53
    "Invalid operator \"%s\"",                                                          // 54
    "File \"%s\" is not accessible",                                                    // 55
    "Forward routine \"%s\" is missing implementation",                                 // 56
    "\";\" is not allowed before \"else\"",                                             // 57
    "Not enough elements: expected %s, but %s elements found",                          // 58
    "Too many elements: expected %s elements",                                          // 59
    "\"external\" is allowed for global declarations only",                             // 60
    "Destination size (%s) does not match source size (%s)",                            // 61
    "Routine prototype is different from previous declaration",                         // 62
    "Division by zero",                                                                 // 63
    "Uart module cannot be initialized with selected baud rate/device clock",           // 64
    "%s cannot be of %s type",                                                          // 65
    "Array of %s can not be declared",                                                  // 66
    "Incomplete declaration: %s",                                                       // 67
    "Recursive build of units is not allowed (\"%s\")",                                 // 68
    "Object must be smaller than 64kb in size: \"%s\"",                                 // 69
    "Index out of bounds",                                                              // 70
    "With statment cannot be used with this argument \"%s\"",                           // 71
    "Reset directive not available for this MCU",                                       // 72
    "%s",                                                                               // 73
    "Invalid org address: %s (must be even)",                                           // 74
    "Operator \"%s\" is not applicable to operand \"%s\"",                              // 75
    "String dimension must be greater than zero",                                       // 76
    "Inconsistent type",                                                                // 77
    "Illegal typecast: %s",                                                             // 78
    "Asm instruction \"%s\" is not supported for %s",                                   // 79
    "Variable \"%s\" is larger than 80 bytes, use ldm specifier.",                      // 80
}};

// Hints and warnings share one numbering, so the kind shows in the prefix inside the text, and a
// new entry needs one of the two prefixes. The size is the empty entry 0 plus 22 texts; as with
// the errors, position is the number and additions go at the end. Entries 20 and 21 hold just a
// prefix and one %s, so they can carry a text composed by the caller, as a warning or as a hint.
// Entry 16 takes two values with the source size first, and entry 17 takes the padding before the
// declared size.
inline constexpr std::array<std::string_view, 23> CompilerHintTexts{{
    "",
    "Hint: Variable \"%s\" has been declared, but not used",                           // 1
    "Warning: Variable \"%s\" is not initialized",                                     // 2
    "Warning: Return value of the function \"%s\" is not defined",                     // 3
    "Hint: Constant \"%s\" has been declared, but not used",                           // 4
    "Warning: Identifier \"%s\" overrides declaration in unit \"%s\"",                 // 5
    "Warning: Generated baud rate is %s bps (error = %s percent)",                     // 6
    "Warning: Result size may exceed destination array size",                          // 7
    "Warning: Infinite loop",                                                          // 8
    "Warning: Implicit typecast performed from \"%s\" to \"%s\"",                      // 9
    "Hint: Unit \"%s\" has been recompiled",                                           // 10
    "Hint: Variable \"%s\" has been eliminated by optimizer",                          // 11
    "Warning: Implicit typecast of integral value to pointer",                         // 12
    "Warning: Library \"%s\" was not found in search path",                            // 13
    "Warning: Interrupt context saving has been turned off",                           // 14
    "Hint: Compiling unit \"%s\"",                                                     // 15
    "Warning: Source size (%s) does not match destination size (%s)",                  // 16
    "Warning: Aggregate padded with zeros (%s) in order to match declared size (%s)",  // 17
    "Warning: Suspicious pointer conversion",                                          // 18
    "Warning: Source size may exceed destination size",                                // 19
    "Warning: %s",                                                                     // 20
    "Hint: %s",                                                                        // 21
    "Warning: Value of Time argument is too small, no code generated",                 // 22
}};

}  // namespace vel
