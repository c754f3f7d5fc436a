// The in-circuit-debugger library's C interface, as velloran loads it and as the stand-in
// library exports it: 55 entries and the 11 callbacks the library calls back. Texts are
// zero-terminated 8-bit strings, booleans one byte, addresses int32, volts double.
#pragma once

#include <cstdint>

extern "C" {

using TIcdHalted = void (*)();               // 1: the target stopped
using TIcdCodeProgress = void (*)(int32_t);  // 2: progress of a program-memory read
using TIcdDetached = void (*)();             // 3: the debug mode ended
using TIcdNotify = void (*)();               // 4, 5, 7
using TIcdQuery = int32_t (*)(int32_t);      // 6
using TIcdText = void (*)(const char*);      // 8
using TIcdFlag = void (*)(uint8_t);          // 9
using TIcdAdvancedChanged = void (*)();      // 10: the advanced breakpoints changed
using TIcdFault = void (*)();                // 11: the library must be loaded afresh
}

// X(name, result, parameters) for every entry, in binding order.
#define VEL_ICD_ENTRIES(X)                                                                                \
  X(DLL_SetupCallbacks, void,                                                                             \
    (TIcdHalted, TIcdCodeProgress, TIcdDetached, TIcdNotify, TIcdNotify, TIcdQuery, TIcdNotify, TIcdText, \
     TIcdFlag, TIcdAdvancedChanged, TIcdFault))                                                           \
  X(DLL_Initialize, void, ())                                                                             \
  X(DLL_Finalize, void, ())                                                                               \
  X(DLL_SetProject, void, (const char* projectFile, const char* mcuFile))                                 \
  X(DLL_SetVoltages, void, (double first, double second))                                                 \
  X(DLL_Version, int32_t, ())                                                                             \
  X(DLL_HWstring, void, ())                                                                               \
  X(DLL_Icd_Init, int32_t, (const char* mcuName))                                                         \
  X(DLL_Icd_START, int32_t, ())                                                                           \
  X(DLL_Icd_STOP, void, ())                                                                               \
  X(DLL_Icd_RUNPASUE, void, (uint8_t first))                                                              \
  X(DLL_Icd_STEPOVER, void, ())                                                                           \
  X(DLL_Icd_STEPOUT, void, ())                                                                            \
  X(DLL_Icd_RUNTOCURSOR, void, ())                                                                        \
  X(DLL_Icd_STEPINTO, void, ())                                                                           \
  X(DLL_Icd_RunTo1stAfter, void, (uint8_t relative))                                                      \
  X(DLL_Icd_RESET, void, ())                                                                              \
  X(DLL_Icd_IsStopped, uint8_t, ())                                                                       \
  X(DLL_Can_RunPause, uint8_t, ())                                                                        \
  X(DLL_Can_StepOver, uint8_t, ())                                                                        \
  X(DLL_Can_StepInto, uint8_t, ())                                                                        \
  X(DLL_Can_StepOut, uint8_t, ())                                                                         \
  X(DLL_Can_Reset, uint8_t, ())                                                                           \
  X(DLL_Share_DEVdata, void, ())                                                                          \
  X(DLL_Share_GetStack, void, ())                                                                         \
  X(DLL_Share_IDE2ICD_SFR, void, ())                                                                      \
  X(DLL_Share_IDE2ICD_RAM, void, ())                                                                      \
  X(DLL_Share_IDE2ICD_DATA, void, ())                                                                     \
  X(DLL_Icd_ReadMCU_SFR, void, ())                                                                        \
  X(DLL_Icd_ReadMCU_RAM, void, ())                                                                        \
  X(DLL_Icd_ReadMCU_CODE, void, ())                                                                       \
  X(DLL_Icd_ReadMCU_DATA, void, ())                                                                       \
  X(DLL_Icd_ReadMCU_STOP, void, ())                                                                       \
  X(DLL_Icd_Freeze, void, (uint8_t freeze))                                                               \
  X(DLL_Icd_HWbrkSet, void, (uint8_t advanced))                                                           \
  X(DLL_GetState_Flags, int32_t, ())                                                                      \
  X(DLL_GetState_ModeFlags, int32_t, ())                                                                  \
  X(DLL_GetState_StatusFlags, int32_t, ())                                                                \
  X(DLL_GetState_MCUFlags, int32_t, ())                                                                   \
  X(DLL_GetState_BreakFlags, int32_t, ())                                                                 \
  X(DLL_GetState_BrkAddress, int32_t, ())                                                                 \
  X(DLL_GetState_BrkSource, int32_t, ())                                                                  \
  X(DLL_GetState_Stopwatch, int64_t, ())                                                                  \
  X(DLL_StdBrk_Add, void, (int32_t address, uint8_t enabled, int32_t kind, const char* text))             \
  X(DLL_StdBrk_RemoveAll, void, ())                                                                       \
  X(DLL_Buff1_Add, void, (int32_t address, int32_t kind, const char* text))                               \
  X(DLL_Buff1_RemoveAll, void, ())                                                                        \
  X(DLL_Buff2_Add, void, (int32_t address, int32_t kind, const char* text))                               \
  X(DLL_Buff2_RemoveAll, void, ())                                                                        \
  X(DLL_Get_ICD_DbgRecSW, void, ())                                                                       \
  X(DLL_AdvBrk_RemoveAll, void, ())                                                                       \
  X(DLL_AdvBrk_Close, void, ())                                                                           \
  X(DLL_AdvBrk_Show, void, ())                                                                            \
  X(DLL_AdvBrk_GetBreakpointsInStringList, void, ())                                                      \
  X(DLL_AdvBrk18FJ_StopwatchShow, void, ())

namespace vel::icd {

// The entry points, each empty until bound.
struct TIcdEntries {
// Turns one list row into a function-pointer member, null by default: the DLL_Version row becomes
// int32_t(*DLL_Version)() = nullptr. The row's parameters arrive with their own parentheses, so
// commas inside them do not split the macro's arguments and none are added here. The list is thus
// the only declaration of an entry's type, and a row that differs from the library's real function
// still compiles.
#define VEL_ICD_FIELD(name, result, parameters) result(*name) parameters = nullptr;
  // The members, IcdEntryNames and the visits of ForEachIcdEntry all come from one list, so
  // member, name and index stay in step when a row is added, removed or moved. A caller has to
  // test a member for null before calling it, as TIcdExchange::Call does, which then returns a
  // zero value or nothing.
  VEL_ICD_ENTRIES(VEL_ICD_FIELD)
#undef VEL_ICD_FIELD
};

// The entry names in binding order.
inline constexpr const char* IcdEntryNames[] = {
#define VEL_ICD_NAME(name, result, parameters) #name,
    VEL_ICD_ENTRIES(VEL_ICD_NAME)
#undef VEL_ICD_NAME
};
// The array's size in bytes over the size of one pointer, so the count follows the list by itself.
// It is an int, like the index ForEachIcdEntry passes; valid indexes into IcdEntryNames run from 0
// to IcdEntryCount - 1, that is 54.
inline constexpr int IcdEntryCount = sizeof(IcdEntryNames) / sizeof(IcdEntryNames[0]);
// A second, hand-written count: adding or dropping a row stops the build until 55 is changed as
// well. It catches a changed number of rows, not a renamed, reordered or wrongly typed one.
static_assert(IcdEntryCount == 55);

using TIcdAnyEntry = void (*)();

// Calls f(index, setter) for every entry in binding order; setter(address) binds the entry to
// the address (empty: unbound).
template <class F>
void ForEachIcdEntry(TIcdEntries& entries, F f) {
  // Counts the rows as the expansion below passes them: DLL_SetupCallbacks gets 0, DLL_Initialize
  // 1 and the last, DLL_AdvBrk18FJ_StopwatchShow, 54. With it f can look up IcdEntryNames[index],
  // the name of the very member its setter binds.
  int index = 0;
// The setter is a lambda with one member's name built in, since members of different types cannot
// be reached by index. decltype takes that member's own pointer type, so the address is cast to
// the signature from the list; the cast checks nothing, and a call through a type that is not the
// function's real one is undefined behaviour. A null address stays null through the cast. Each row
// makes a lambda of its own type, so f needs a generic parameter or one such as std::function.
#define VEL_ICD_VISIT(name, result, parameters) \
  f(index++, [&](TIcdAnyEntry address) { entries.name = reinterpret_cast<decltype(entries.name)>(address); });
  // Expands to one call of f after another, with no loop to leave: a value f returns is dropped,
  // so a failed lookup does not stop the later rows and f has to note the failure itself. An
  // exception from f does end the walk, with earlier entries bound and later ones as they were. f
  // is taken by value, so results it gathers must go out through a reference or pointer.
  VEL_ICD_ENTRIES(VEL_ICD_VISIT)
#undef VEL_ICD_VISIT
}

}  // namespace vel::icd
