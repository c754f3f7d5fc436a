// Helpers of the legacy widget tests: legacy objects made by class name as the import makes them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"

#include "designer/import/LegacyClasses.h"
#include "designer/legacy/LegacyBlock.h"
#include "designer/legacy/LegacyWidgets.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer::testing {

inline std::unique_ptr<TLegacyBlock> MakeLegacy(const std::string& className) {
  RegisterLegacyWidgets();
  const TClassEntry* entry = LegacyClasses().Find(className);
  if (entry == nullptr) return nullptr;
  std::unique_ptr<TStreamable> object = entry->Create();
  auto* block = dynamic_cast<TLegacyBlock*>(object.get());
  if (block == nullptr) return nullptr;
  object.release();
  return std::unique_ptr<TLegacyBlock>(block);
}

// The made legacy object as its class.
template <class T>
T& Made(std::unique_ptr<TLegacyBlock>& block) {
  return dynamic_cast<T&>(*block);
}

template <class I>
I& As(TLegacyBlock& block) {
  I* i = dynamic_cast<I*>(&block);
  if (i == nullptr) throw std::logic_error("interface missing");
  return *i;
}

// The calls of a paint that start with the prefix.
inline std::vector<std::string> Drawn(TLegacyBlock& block, std::string_view prefix) {
  TFakeCaptionMeasurer measurer;
  TRecordingCanvas canvas;
  block.Paint(canvas);
  std::vector<std::string> calls;
  std::copy_if(canvas.Calls.begin(), canvas.Calls.end(), std::back_inserter(calls),
               [prefix](const std::string& c) { return c.starts_with(prefix); });
  return calls;
}

}  // namespace vel::designer::testing
