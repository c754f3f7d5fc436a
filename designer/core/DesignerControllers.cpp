/*
 * Keeps two tables indexed by controller kind: the factories that make controllers and the
 * pointers to those registered. Creation walks one fixed order, fills the empty slots that have a
 * factory and hands each controller to the control centre, which owns it. Release walks another
 * order, unregisters each controller and clears its slot.
 */
#include "designer/core/DesignerControllers.h"

#include <QCoreApplication>
#include <array>

#include "designer/commands/Controller.h"
#include "designer/core/SettingsController.h"
#include "ide/common/QtText.h"

namespace vel::designer {

namespace {

using enum TDesignerControllerKind;

// Editor must stay the last enumerator, since the size of both tables derives from it.
constexpr std::size_t KindCount = static_cast<std::size_t>(Editor) + 1;

// Main and Editor are not made here; they arrive through RegisterDesignerController.
constexpr std::array<TDesignerControllerKind, 9> CreationOrder{
    Tools, Options, Display, Inspector, Import, ResourceCollection, LayerSelector, CompareList, Settings};
// Holds each of the eleven kinds once. A new kind must be added here too, or
// FreeDesignerControllers leaves it registered.
constexpr std::array<TDesignerControllerKind, 11> ReleaseOrder{
    Tools,         Display,     Inspector, Options, Editor, Import, ResourceCollection,
    LayerSelector, CompareList, Settings,  Main};

std::size_t Slot(TDesignerControllerKind kind) {
  return static_cast<std::size_t>(kind);
}

std::unique_ptr<TController> CreateSettingsController() {
  return std::make_unique<TSettingsController>(ide::FromQ(QCoreApplication::applicationDirPath()) +
                                               "/settings.ini");
}

std::array<TControllerFactory, KindCount>& Factories() {
  // Built on first use, so a factory can be installed during static initialisation whatever order
  // the source files are initialised in.
  static std::array<TControllerFactory, KindCount> factories = [] {
    std::array<TControllerFactory, KindCount> built{};
    built[Slot(Settings)] = CreateSettingsController;
    return built;
  }();
  return factories;
}

// The registered controllers; not owned.
std::array<TController*, KindCount>& References() {
  static std::array<TController*, KindCount> references{};
  return references;
}

}  // namespace

TControllerFactory SetDesignerControllerFactory(TDesignerControllerKind kind, TControllerFactory factory) {
  // After the swap the parameter holds the previous factory, which is what gets returned.
  std::swap(Factories()[Slot(kind)], factory);
  return factory;
}

TController* DesignerController(TDesignerControllerKind kind) {
  return References()[Slot(kind)];
}

void CreateDesignerControllers() {
  for (TDesignerControllerKind kind : CreationOrder) {
    const TControllerFactory& factory = Factories()[Slot(kind)];
    if (DesignerController(kind) == nullptr && factory) RegisterDesignerController(kind, factory());
  }
}

TController* RegisterDesignerController(TDesignerControllerKind kind,
                                        std::unique_ptr<TController> controller) {
  TController* registered = ControlCenter().RegisterController(std::move(controller));
  // A null result leaves the slot as it was.
  if (registered != nullptr) References()[Slot(kind)] = registered;
  return registered;
}

void FreeDesignerControllers() {
  TControlCenter& center = ControlCenter();
  if (center.Count() == 0) return;
  for (TDesignerControllerKind kind : ReleaseOrder) {
    // A reference to the slot itself, so that clearing it lets a later CreateDesignerControllers
    // fill it again.
    TController*& reference = References()[Slot(kind)];
    if (reference == nullptr) continue;
    center.UnregisterController(reference);
    reference = nullptr;
  }
}

}  // namespace vel::designer
