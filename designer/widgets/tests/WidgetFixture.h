// Helpers of the widget tests: the project kind the widgets ask for while a test runs.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"

namespace vel::designer::testing {

// While it lives, widgets find an EVE project (an import of an FT800 design) or a TFT-library one.
class TProjectKindScope {
 public:
  explicit TProjectKindScope(bool eve) : FSource(SetActiveProjectSource([] { return nullptr; })) {
    SetImportedControllerName(eve ? "FT800" : "ILI9341");
  }
  ~TProjectKindScope() {
    SetImportedControllerName("");
    SetActiveProjectSource(FSource);
  }
  TProjectKindScope(const TProjectKindScope&) = delete;
  TProjectKindScope& operator=(const TProjectKindScope&) = delete;

 private:
  TActiveProjectSource FSource;
};

// While it lives, captions measure 6 pixels a character of their longest line and 10 a line;
// only a font named "Terminal" is not scalable.
class TFakeCaptionMeasurer final : public ICaptionMeasurer {
 public:
  TFakeCaptionMeasurer() : FPrevious(SetCaptionMeasurer(this)) {}
  ~TFakeCaptionMeasurer() override { SetCaptionMeasurer(FPrevious); }
  TFakeCaptionMeasurer(const TFakeCaptionMeasurer&) = delete;
  TFakeCaptionMeasurer& operator=(const TFakeCaptionMeasurer&) = delete;

  QSizeF TextSize(const TCanvasFont&, std::string_view text) override {
    std::size_t longest = 0;
    std::size_t lines = 0;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text.find("\r\n", start);
      longest = std::max(longest, (end == std::string_view::npos ? text.size() : end) - start);
      ++lines;
      if (end == std::string_view::npos) break;
      start = end + 2;
    }
    return {6.0 * static_cast<double>(longest), text.empty() ? 0.0 : 10.0 * static_cast<double>(lines)};
  }
  bool IsTrueTypeFont(const TCanvasFont& font) override { return font.Name != "Terminal"; }

 private:
  ICaptionMeasurer* FPrevious;
};

}  // namespace vel::designer::testing
