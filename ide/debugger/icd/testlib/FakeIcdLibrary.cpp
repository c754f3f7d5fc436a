// A scripted in-circuit-debugger library for the tests of the library's loader: every entry
// appends its name to the file named by VEL_FAKE_ICD_LOG; FakeIcd_Raise calls a callback. Built
// once whole and once without DLL_Icd_STOP.
#include <cstdio>
#include <cstdlib>

#include "ide/debugger/IcdLibrary.h"

// C linkage keeps the exported names unmangled, so a loader can look them up by plain name, and
// default visibility exports them even when the build hides symbols.
#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// These stay null until DLL_SetupCallbacks runs, and a later call to it replaces all three.
TIcdHalted gHalted = nullptr;
TIcdDetached gDetached = nullptr;
TIcdFault gFault = nullptr;

void Log(const char* name) {
  // The path is looked up on every call, so a test may set or change the variable after the
  // library is loaded. With no variable, or a file that cannot be opened, the entry still works
  // but leaves no line.
  const char* path = std::getenv("VEL_FAKE_ICD_LOG");
  if (path == nullptr) return;
  // Append mode and closing after each name put the line in the file before the entry returns, so
  // a test can read the calls in order while the library stays loaded.
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", name);
    std::fclose(f);
  }
}

}  // namespace

// Of the eleven callbacks only the first, third and eleventh are kept, matching the numbers
// FakeIcd_Raise takes. The others are accepted and ignored.
VEL_EXPORT void DLL_SetupCallbacks(TIcdHalted halted, TIcdCodeProgress, TIcdDetached detached, TIcdNotify,
                                   TIcdNotify, TIcdQuery, TIcdNotify, TIcdText, TIcdFlag, TIcdAdvancedChanged,
                                   TIcdFault fault) {
  Log("DLL_SetupCallbacks");
  gHalted = halted;
  gDetached = detached;
  gFault = fault;
}

VEL_EXPORT int32_t DLL_Icd_Init(const char*) {
  Log("DLL_Icd_Init");
  // A fixed nonzero result, unlike the 0 of the other entries that return a number, lets a test
  // recognise that this value came through.
  return 0x101;
}

VEL_EXPORT int32_t DLL_Icd_START() {
  Log("DLL_Icd_START");
  return 0;
}

// Callback n (1, 3 or 11).
VEL_EXPORT void FakeIcd_Raise(int n) {
  // Any other number, or a callback not yet set, does nothing. The call itself is not logged, so
  // the log holds only library entries.
  if (n == 1 && gHalted != nullptr) gHalted();
  if (n == 3 && gDetached != nullptr) gDetached();
  if (n == 11 && gFault != nullptr) gFault();
}

// The name is both the exported symbol and, through #name, the logged text, so the two cannot
// drift apart. The parameter list is passed in its own parentheses, which keeps the commas in
// (double, double) from splitting the macro argument.
#define VEL_FAKE_VOID(name, parameters) \
  VEL_EXPORT void name parameters {     \
    Log(#name);                         \
  }
// The 0 converts to the result type, so DLL_Can_StepOver and the other uint8_t queries answer 0
// whatever was called before.
#define VEL_FAKE_NUMBER(name, result, parameters) \
  VEL_EXPORT result name parameters {             \
    Log(#name);                                   \
    return 0;                                     \
  }

// Parameters are unnamed because no entry below looks at its arguments; a test sees that an entry
// was called, not with what. Defining VEL_FAKE_LACKS_STOP removes just DLL_Icd_STOP, leaving a
// library in which the lookup of one name fails.
VEL_FAKE_VOID(DLL_Initialize, ())
VEL_FAKE_VOID(DLL_Finalize, ())
VEL_FAKE_VOID(DLL_SetProject, (const char*, const char*))
VEL_FAKE_VOID(DLL_SetVoltages, (double, double))
VEL_FAKE_NUMBER(DLL_Version, int32_t, ())
VEL_FAKE_VOID(DLL_HWstring, ())
#ifndef VEL_FAKE_LACKS_STOP
VEL_FAKE_VOID(DLL_Icd_STOP, ())
#endif
VEL_FAKE_VOID(DLL_Icd_RUNPASUE, (uint8_t))
VEL_FAKE_VOID(DLL_Icd_STEPOVER, ())
VEL_FAKE_VOID(DLL_Icd_STEPOUT, ())
VEL_FAKE_VOID(DLL_Icd_RUNTOCURSOR, ())
VEL_FAKE_VOID(DLL_Icd_STEPINTO, ())
VEL_FAKE_VOID(DLL_Icd_RunTo1stAfter, (uint8_t))
VEL_FAKE_VOID(DLL_Icd_RESET, ())
VEL_FAKE_NUMBER(DLL_Icd_IsStopped, uint8_t, ())
VEL_FAKE_NUMBER(DLL_Can_RunPause, uint8_t, ())
VEL_FAKE_NUMBER(DLL_Can_StepOver, uint8_t, ())
VEL_FAKE_NUMBER(DLL_Can_StepInto, uint8_t, ())
VEL_FAKE_NUMBER(DLL_Can_StepOut, uint8_t, ())
VEL_FAKE_NUMBER(DLL_Can_Reset, uint8_t, ())
VEL_FAKE_VOID(DLL_Share_DEVdata, ())
VEL_FAKE_VOID(DLL_Share_GetStack, ())
VEL_FAKE_VOID(DLL_Share_IDE2ICD_SFR, ())
VEL_FAKE_VOID(DLL_Share_IDE2ICD_RAM, ())
VEL_FAKE_VOID(DLL_Share_IDE2ICD_DATA, ())
VEL_FAKE_VOID(DLL_Icd_ReadMCU_SFR, ())
VEL_FAKE_VOID(DLL_Icd_ReadMCU_RAM, ())
VEL_FAKE_VOID(DLL_Icd_ReadMCU_CODE, ())
VEL_FAKE_VOID(DLL_Icd_ReadMCU_DATA, ())
VEL_FAKE_VOID(DLL_Icd_ReadMCU_STOP, ())
VEL_FAKE_VOID(DLL_Icd_Freeze, (uint8_t))
VEL_FAKE_VOID(DLL_Icd_HWbrkSet, (uint8_t))
VEL_FAKE_NUMBER(DLL_GetState_Flags, int32_t, ())
VEL_FAKE_NUMBER(DLL_GetState_ModeFlags, int32_t, ())
VEL_FAKE_NUMBER(DLL_GetState_StatusFlags, int32_t, ())
VEL_FAKE_NUMBER(DLL_GetState_MCUFlags, int32_t, ())
VEL_FAKE_NUMBER(DLL_GetState_BreakFlags, int32_t, ())
VEL_FAKE_NUMBER(DLL_GetState_BrkAddress, int32_t, ())
VEL_FAKE_NUMBER(DLL_GetState_BrkSource, int32_t, ())
VEL_FAKE_NUMBER(DLL_GetState_Stopwatch, int64_t, ())
VEL_FAKE_VOID(DLL_StdBrk_Add, (int32_t, uint8_t, int32_t, const char*))
VEL_FAKE_VOID(DLL_StdBrk_RemoveAll, ())
VEL_FAKE_VOID(DLL_Buff1_Add, (int32_t, int32_t, const char*))
VEL_FAKE_VOID(DLL_Buff1_RemoveAll, ())
VEL_FAKE_VOID(DLL_Buff2_Add, (int32_t, int32_t, const char*))
VEL_FAKE_VOID(DLL_Buff2_RemoveAll, ())
VEL_FAKE_VOID(DLL_Get_ICD_DbgRecSW, ())
VEL_FAKE_VOID(DLL_AdvBrk_RemoveAll, ())
VEL_FAKE_VOID(DLL_AdvBrk_Close, ())
VEL_FAKE_VOID(DLL_AdvBrk_Show, ())
VEL_FAKE_VOID(DLL_AdvBrk_GetBreakpointsInStringList, ())
VEL_FAKE_VOID(DLL_AdvBrk18FJ_StopwatchShow, ())
