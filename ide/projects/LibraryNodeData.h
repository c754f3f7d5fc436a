// The nodes of the library manager's tree: their kinds, the data each node carries and the
// style a kind is painted in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel::ide {

// Node kinds; the value is stored in the node's data. Libraries (7-11) and their routines
// (12-16) come in the same order of classes: system, SDK, board package, additional, independent.
enum class TLibNodeKind : uint8_t {
  Root = 0,              // "Quarnex Libraries"
  IndependentGroup = 1,  // "Third Party Libraries", and each independent package
  SystemGroup = 2,       // "System Libraries"
  GostrinGroup = 3,      // "Gostrin Libraries"
  SdkPackage = 4,        // the one SDK package node
  BoardGroup = 5,        // "Snapling Libraries", and each board package
  AdditionalGroup = 6,   // "Additional Libraries", and each additional package
  SystemLibrary = 7,
  SdkLibrary = 8,
  BoardLibrary = 9,
  AdditionalLibrary = 10,
  IndependentLibrary = 11,
  SystemRoutine = 12,
  SdkRoutine = 13,
  BoardRoutine = 14,
  AdditionalRoutine = 15,
  IndependentRoutine = 16,
};

inline constexpr std::string_view RootCaption = "Quarnex Libraries";
inline constexpr std::string_view IndependentGroupCaption = "Third Party Libraries";
inline constexpr std::string_view SystemGroupCaption = "System Libraries";
inline constexpr std::string_view GostrinGroupCaption = "Gostrin Libraries";
inline constexpr std::string_view BoardGroupCaption = "Snapling Libraries";
inline constexpr std::string_view AdditionalGroupCaption = "Additional Libraries";
// The package whose Uses folder every SDK library's node joins to the project's paths.
inline constexpr std::string_view SdkPackageName = "Tarsel Board Definition API";

inline bool IsLibraryKind(TLibNodeKind kind) {
  return kind >= TLibNodeKind::SystemLibrary && kind <= TLibNodeKind::IndependentLibrary;
}
inline bool IsRoutineKind(TLibNodeKind kind) {
  return kind >= TLibNodeKind::SystemRoutine && kind <= TLibNodeKind::IndependentRoutine;
}
inline bool IsPackageKind(TLibNodeKind kind) {
  return kind >= TLibNodeKind::IndependentGroup && kind <= TLibNodeKind::AdditionalGroup;
}

// One node's data; the node frees it.
struct TLibManagerNodeData {
  std::string Caption;              // group caption, package name, library alias or routine name
  std::string SourcePath;           // the library's ".vrsc" beside its compiled library, else empty
  std::unique_ptr<TSymbol> Symbol;  // routine nodes: the node's own copy of the routine's symbol
  TLibNodeKind Kind = TLibNodeKind::Root;
};

// How a kind's caption is painted.
struct TLibNodeStyle {
  uint32_t Colour = 0;  // 0xRRGGBB
  bool Bold = true;
};

inline constexpr std::array<TLibNodeStyle, 17> LibNodeStyles{{
    {.Colour = 0x000000, .Bold = true},   // root
    {.Colour = 0x000000, .Bold = true},   // independent group and packages
    {.Colour = 0x006600, .Bold = true},   // system group
    {.Colour = 0x1D789D, .Bold = true},   // Gostrin group
    {.Colour = 0x259ACB, .Bold = true},   // SDK package
    {.Colour = 0x259ACB, .Bold = true},   // board group and packages
    {.Colour = 0xA69E7B, .Bold = true},   // additional group and packages
    {.Colour = 0x008000, .Bold = true},   // system library
    {.Colour = 0x29ABE2, .Bold = true},   // SDK library
    {.Colour = 0x29ABE2, .Bold = true},   // board-package library
    {.Colour = 0xD6CC9D, .Bold = true},   // additional-package library
    {.Colour = 0x737373, .Bold = true},   // independent library
    {.Colour = 0x349A34, .Bold = false},  // system routine
    {.Colour = 0x53BBE8, .Bold = false},  // SDK routine
    {.Colour = 0x53BBE8, .Bold = false},  // board-package routine
    {.Colour = 0xD6CC9D, .Bold = false},  // additional-package routine
    {.Colour = 0x808080, .Bold = false},  // independent routine
}};

// Kinds past the table paint black and bold.
inline TLibNodeStyle LibNodeStyle(TLibNodeKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < LibNodeStyles.size() ? LibNodeStyles[index] : TLibNodeStyle{};
}

// How many levels above a node its package node stands: 0 for package nodes (kinds 1-6), 1 for
// libraries, 2 for routines; -1 for the root.
inline int PackageLevelsUp(TLibNodeKind kind) {
  if (IsPackageKind(kind)) return 0;
  if (IsLibraryKind(kind)) return 1;
  if (IsRoutineKind(kind)) return 2;
  return -1;
}

// The node kinds of one class of libraries: the library and routine kinds, the package node's.
struct TLibraryClassKinds {
  TLibNodeKind Package = TLibNodeKind::IndependentGroup;
  TLibNodeKind Library = TLibNodeKind::IndependentLibrary;
  TLibNodeKind Routine = TLibNodeKind::IndependentRoutine;
};

// Library classes: -1 system, 0 independent, 1 SDK, 2 board package, 3 additional. Any other
// class is shown as an independent package.
inline constexpr int SystemLibraryClass = -1;
inline constexpr int IndependentLibraryClass = 0;
inline constexpr int SdkLibraryClass = 1;
inline constexpr int BoardLibraryClass = 2;
inline constexpr int AdditionalLibraryClass = 3;

inline TLibraryClassKinds KindsOfClass(int libraryClass) {
  switch (libraryClass) {
    case SystemLibraryClass:
      return {TLibNodeKind::SystemGroup, TLibNodeKind::SystemLibrary, TLibNodeKind::SystemRoutine};
    case SdkLibraryClass:
      return {TLibNodeKind::SdkPackage, TLibNodeKind::SdkLibrary, TLibNodeKind::SdkRoutine};
    case BoardLibraryClass:
      return {TLibNodeKind::BoardGroup, TLibNodeKind::BoardLibrary, TLibNodeKind::BoardRoutine};
    case AdditionalLibraryClass:
      return {TLibNodeKind::AdditionalGroup, TLibNodeKind::AdditionalLibrary,
              TLibNodeKind::AdditionalRoutine};
    default:
      return {};
  }
}

}  // namespace vel::ide
