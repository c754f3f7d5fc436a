// Interrupt handlers at the end of a unit: their vector and priority, a second handler for the
// same vector, and the context-save variables their entry code needs.
#include <array>
#include <string>
#include <string_view>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/pic/PascalCompilerPIC.h"

namespace vel {

// One interrupt priority of a family.
struct TPascalCompilerPIC::TInterruptPriority {
  std::string_view RoutineName;  // the handler found by name
  size_t VectorIndex;            // its entry in the MCU's vector list
  int64_t Vector;                // the vector address the handler gets
  int32_t Level;
  std::string_view Redefined;  // start of the message for a second handler
  std::array<std::string_view, 3> SaveVariables;
};

namespace {

using TPriority = TPascalCompilerPIC::TInterruptPriority;

constexpr TPriority Pic16High{
    "interrupt", 0, 4, 0, "high priority interrupt handler redefined: (", {"__saveSTATUS", "__savePCLATH"}};
constexpr TPriority EnhancedHigh{"interrupt", 0, 4, 0, "high priority interrupt handler redefined: (", {}};
constexpr TPriority Pic18High{"interrupt", 0, 8, 1, "high priority interrupt handler redefined: (", {}};
constexpr TPriority Pic18Low{"interrupt_low",
                             1,
                             24,
                             0,
                             "low priority interrupt handler redefined: (",
                             {"__Low_saveWREG", "__Low_saveSTATUS", "__Low_saveBSR"}};

}  // namespace

void TPascalCompilerPIC::RegisterInterruptHandlers() {
  if (!FMcu) return;
  switch (Family()) {
    case 0:
      RegisterPriorityHandler(Pic16High);
      break;
    case 1:
      RegisterPriorityHandler(EnhancedHigh);
      break;
    default:
      if (RegisterPriorityHandler(Pic18High)) RegisterPriorityHandler(Pic18Low);
      RegisterVectorTableHandlers();
      break;
  }
}

bool TPascalCompilerPIC::RegisterPriorityHandler(const TInterruptPriority& priority) {
  const std::vector<TMcuVector>& vectors = FMcu->GetInterruptVectors();
  if (priority.VectorIndex >= vectors.size()) return true;
  const int64_t vector = vectors[priority.VectorIndex].Address;
  TSymbol* handler = FindGlobalSymbol(priority.RoutineName, false);
  if (handler && (handler->Kind != TSymbolKind::_skFunction || !handler->FuncPart)) handler = nullptr;
  for (int i = 0; i < FRoutines.Count(); ++i) {
    auto* routine = static_cast<TSymbol*>(FRoutines.Objects(i));
    if (!routine || !routine->FuncPart || routine == handler) continue;
    const int64_t address = routine->FuncPart->VectorAddress;
    if (address != vector && (address != -1 || routine->Address != vector)) continue;
    if (handler) {
      Error(73, 0, std::string(priority.Redefined) + handler->Name + ", " + routine->Name + ")");
      return false;
    }
    handler = routine;
  }
  if (!handler) return true;
  handler->FuncPart->VectorAddress = priority.Vector;
  handler->FuncPart->InterruptLevel = priority.Level;
  ReferenceSaveVariables(*handler, priority);
  return true;
}

// PIC18 vector-table mode: a routine at a table vector ("iv" with the vector's number) is a
// handler, of low priority unless "ilevel" makes it high; a low one saves its context as the
// fixed low-priority handler does.
void TPascalCompilerPIC::RegisterVectorTableHandlers() {
  const auto* pic18 = dynamic_cast<const TMcuInfoPIC18*>(FMcu);
  if (!pic18 || pic18->GetVectorMode() != 1) return;
  for (int i = 0; i < FRoutines.Count(); ++i) {
    auto* routine = static_cast<TSymbol*>(FRoutines.Objects(i));
    if (!routine || !routine->FuncPart) continue;
    TFuncContent& part = *routine->FuncPart;
    if (part.VectorAddress < 0 || !pic18->IsVectorAddress(part.VectorAddress)) continue;
    if (part.InterruptLevel == -1) part.InterruptLevel = Pic18Low.Level;
    if (part.InterruptLevel == Pic18Low.Level) ReferenceSaveVariables(*routine, Pic18Low);
  }
}

void TPascalCompilerPIC::ReferenceSaveVariables(const TSymbol& handler, const TInterruptPriority& priority) {
  if (ContextSavingOff || handler.FuncPart->ContextSave == 3) return;
  for (std::string_view name : priority.SaveVariables) {
    if (name.empty()) continue;
    if (TSymbol* variable = FindLocalSymbol(name, nullptr)) {
      RegisterReference(variable);
      variable->FoundByAsmName = true;
    } else {
      Error(3, CurrentPosition(), name);
    }
  }
}

}  // namespace vel
