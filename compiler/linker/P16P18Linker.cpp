#include "compiler/linker/P16P18Linker.h"

#include <memory>

namespace vel {

void TP16P18Linker::Reset() {
  ErrorCount = 0;
  Rebuild = false;
}

void TP16P18Linker::Link(const TStringList& /*libraryFiles*/) {
  // Library loading, allocation and output do not exist yet: report that as error 12 and fail.
  ++ErrorCount;
  if (!OnMessage) return;
  auto record = std::make_unique<TErrorStructure>();
  record->Number = 12;
  record->Text = "Internal error 'the linker is not built yet'";
  OnMessage(std::move(record));
}

}  // namespace vel
