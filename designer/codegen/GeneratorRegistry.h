// The code generators by kind of display project. The generator folders install their factories;
// while a kind has none, the projects of that kind cannot have their code generated.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vel::designer {

class TCodeGeneratorAbstract;
class TProjectVistel;

// FT8xx (EVE) display controllers get their own generator; every other display the TFT one.
enum class TGeneratorKind : uint8_t { gkTFT, gkFT8xx };

using TCodeGeneratorFactory = std::function<std::unique_ptr<TCodeGeneratorAbstract>()>;

// Returns the factory it replaces.
TCodeGeneratorFactory SetCodeGeneratorFactory(TGeneratorKind kind, TCodeGeneratorFactory factory);
bool HasCodeGenerator(TGeneratorKind kind);
// A new generator of the kind; nullptr while the kind has none.
std::unique_ptr<TCodeGeneratorAbstract> CreateCodeGenerator(TGeneratorKind kind);

TGeneratorKind GeneratorKindOf(const TProjectVistel& project);
// The kind of the active designer project (the imported controller's while none is open).
TGeneratorKind ActiveGeneratorKind();

// Why the project's code cannot be generated: empty when its kind has a generator. A build of the
// project stops with this text rather than build without its generated units.
std::string MissingGeneratorMessage(const TProjectVistel& project);

}  // namespace vel::designer
