#include "compiler/frontend/Processor.h"

namespace vel {

void TProcessor::SetLibraries(const TStringList* first, const TStringList* second) {
  FLibraryNames.Clear();
  if (first) FLibraryNames.AddStrings(*first);
  if (second) FLibraryNames.AddStrings(*second);
}

int32_t TProcessor::LoadLibraries() {
  // No compiled library can be read yet, so none of the named libraries is made current.
  FLoadedLibraries.Clear();
  return FLibraryNames.Count();
}

}  // namespace vel
