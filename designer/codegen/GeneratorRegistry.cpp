/*
 * Keeps one factory per generator kind in a table that lives as long as the program. Factories are
 * installed with SetCodeGeneratorFactory, and the other functions look them up by a kind taken
 * from a project's board or from the active project.
 */
#include "designer/codegen/GeneratorRegistry.h"

#include <array>
#include <utility>

#include "designer/codegen/CodeGenerator.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

namespace {

// A static inside the function exists from its first use, so a factory can be installed even
// during static initialisation. The kind's value is the index: a third kind needs a larger array.
std::array<TCodeGeneratorFactory, 2>& Factories() {
  static std::array<TCodeGeneratorFactory, 2> factories;
  return factories;
}

TCodeGeneratorFactory& FactoryOf(TGeneratorKind kind) {
  return Factories()[static_cast<std::size_t>(kind)];
}

}  // namespace

// An empty factory removes the generator of that kind; putting the returned one back restores it.
TCodeGeneratorFactory SetCodeGeneratorFactory(TGeneratorKind kind, TCodeGeneratorFactory factory) {
  return std::exchange(FactoryOf(kind), std::move(factory));
}

bool HasCodeGenerator(TGeneratorKind kind) {
  return static_cast<bool>(FactoryOf(kind));
}

std::unique_ptr<TCodeGeneratorAbstract> CreateCodeGenerator(TGeneratorKind kind) {
  const TCodeGeneratorFactory& factory = FactoryOf(kind);
  return factory ? factory() : nullptr;
}

TGeneratorKind GeneratorKindOf(const TProjectVistel& project) {
  return project.Board().IsEveDisplay() ? TGeneratorKind::gkFT8xx : TGeneratorKind::gkTFT;
}

TGeneratorKind ActiveGeneratorKind() {
  return IsEveProject() ? TGeneratorKind::gkFT8xx : TGeneratorKind::gkTFT;
}

std::string MissingGeneratorMessage(const TProjectVistel& project) {
  const TGeneratorKind kind = GeneratorKindOf(project);
  if (HasCodeGenerator(kind)) return {};
  return "Vistel code cannot be generated for " + project.BaseName + ": there is no code generator for " +
         (kind == TGeneratorKind::gkFT8xx ? "FT8xx" : "TFT") + " display projects yet.";
}

}  // namespace vel::designer
