// The debug file our simulator and debugger load, and its disassembly address list.
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbWriter.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/COFFWriterPIC.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/linker/RomMemoryChunks.h"
#include "compiler/simulator/DisAssmList.h"
#include "platform/FileNames.h"

namespace vel {

namespace {

// General-information kinds of the debug file.
constexpr uint8_t InfoMcuName = 0;
constexpr uint8_t InfoIcdBuild = 63;
constexpr uint8_t InfoRomUsed = 64;
constexpr uint8_t InfoRamUsed = 65;
constexpr uint8_t InfoHeapSize = 91;

}  // namespace

void TP16P18Linker::AddDebugInfo() {
  FDebugFile->AddGeneralInfo({.Kind = InfoMcuName, .Value = 0, .Text = FProject->DeviceName});
  FDebugFile->AddGeneralInfo({.Kind = InfoIcdBuild, .Value = FMcu->GetIcdBuild() ? 1 : 0, .Text = {}});
  if (FHeapArray) FDebugFile->AddGeneralInfo({.Kind = InfoHeapSize, .Value = FHeapArray->Size, .Text = {}});
  FDebugFile->AddGeneralInfo({.Kind = InfoRomUsed, .Value = FRomChunks ? FRomChunks->Used : 0, .Text = {}});
  FDebugFile->AddGeneralInfo({.Kind = InfoRamUsed, .Value = FRamUsed, .Text = {}});
}

// The symbols of every library with their final addresses, behind the debug records the HEX
// step made; then the address list beside it.
void TP16P18Linker::WriteDebugFile() {
  if (!FDebugInfo || !FDebugFile || FErrorCount != 0) return;
  AddDebugInfo();
  TStringList units;
  for (int i = 0; i < FSourceNames.Count(); ++i) units.Add(ChangeFileExt(FSourceNames[i], ".vrsc"));
  TVlbWriter writer;
  writer.Model = FDebugFile.get();
  writer.SetSourceNames(&units);
  FixDebugRoutineAddresses();
  TSymbolList symbols;
  symbols.reserve(static_cast<std::size_t>(FSymbols.Count()));
  for (int i = 0; i < FSymbols.Count(); ++i) symbols.push_back(static_cast<TSymbol*>(FSymbols.Items(i)));
  writer.SortByDependency(symbols);
  writer.InsertNameRecords();
  const std::string& file = FProject->DbgFileName;
  if (FDebugFile->SaveDebugFile(file) != 0)
    Error(TLinkMessage::Text, 0, "", "Could not save the debug file " + file);
  FDebugFile.reset();
  const std::string list = ChangeFileExt(file, ".dlt");
  // The list reports no failure of its own: the file must be there.
  FDisAssmList->SaveToFile(list);
  if (!FileExists(list)) Error(TLinkMessage::Text, 0, "", "Could not save the address list " + list);
}

// Without debug information there is no debug file of this build to read: no COFF file then.
void TP16P18Linker::WriteCoffFile() {
  if (!FProject->GenerateCoff || FErrorCount != 0) return;
  if (!FDebugInfo) {
    Warning(TLinkMessage::Text, 0, "",
            "COFF file not generated: it needs the debug information (option DBG)");
    return;
  }
  const std::string file = ChangeFileExt(FProject->DbgFileName, ".cof");
  try {
    const TCOFFWriterPIC writer(FMcu, FProject->DbgFileName, FProject->DeviceName, FProject);
    if (writer.WriteFile(file) > 0) {
      Error(TLinkMessage::Text, 0, "", "Saving Coff file failed: " + file);
      return;
    }
  } catch (const std::exception&) {
    Error(TLinkMessage::Text, 0, "", "COFF file generation failed: " + file);
    return;
  }
  Hint(TLinkMessage::Text, 0, "", "COFF file successfully generated");
}

}  // namespace vel
