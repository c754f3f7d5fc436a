// The font converter's two entries. The result text stays valid until the thread's next call.
#include <string>

#include "tools/fontmera/FontRaster.h"

namespace {

thread_local std::string Result;

int Convert(const char** result, int mode, const char* fontName, int fontSize, int attributes, int first, int last,
            int onePixelSpace, bool ft800) {
  using namespace vel::fontmera;
  Result.clear();
  if (result) *result = Result.c_str();
  if (!result || mode != 1 || !fontName) return 1;
  const TFontRequest request{.Family = fontName, .Size = fontSize, .Attributes = attributes, .First = first,
                             .Last = last, .OnePixelSpace = onePixelSpace != 0};
  TRasterFont font;
  if (!RasterizeFont(request, font)) return 2;
  const std::vector<uint8_t> bytes = ft800 ? FT800FontBytes(font, first) : TftFontBytes(font, first);
  if (bytes.empty()) return 3;
  Result = FontSourceText(request, font, bytes, ft800 ? "FT8xx" : "TFT");
  *result = Result.c_str();
  return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int FontEngineImport2(const char** result, int mode, const char* fontName,
                                                             int fontSize, int attributes, int first, int last,
                                                             int /*reserved*/, int onePixelSpace) {
  return Convert(result, mode, fontName, fontSize, attributes, first, last, onePixelSpace, false);
}

__attribute__((visibility("default"))) int FontEngineImport_FT800_2(const char** result, int mode,
                                                                    const char* fontName, int fontSize,
                                                                    int attributes, int first, int last,
                                                                    int /*reserved*/, int onePixelSpace,
                                                                    int /*eve*/) {
  return Convert(result, mode, fontName, fontSize, attributes, first, last, onePixelSpace, true);
}
}
