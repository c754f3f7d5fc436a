// The font converter's two entries. The result text stays valid until the thread's next call.
#include <exception>
#include <string>

#include "platform/FontLimits.h"
#include "tools/fontmera/FontRaster.h"

namespace {

// Callers receive a pointer into this string, so it has to outlive the call. An assignment may
// move the text, which is why *result is set again after each one.
thread_local std::string Result;

// Returns 0 with the source text, 1 for unusable arguments, 2 when the font cannot be drawn, 3
// when it does not fit the layout and 4 for a size or range outside the limits. Only 4 comes with
// a message; 1 to 3 leave the text empty.
int Convert(const char** result, int mode, const char* fontName, int fontSize, int attributes, int first, int last,
            int onePixelSpace, bool ft800) {
  using namespace vel::fontmera;
  // Clearing first keeps the previous call's text from showing up beside a failure code.
  Result.clear();
  if (result) *result = Result.c_str();
  if (!result || mode != 1 || !fontName) return 1;
  if (fontSize < vel::MinFontPoints || fontSize > vel::MaxFontPoints) {
    Result = "Font size " + std::to_string(fontSize) + " is outside " + std::to_string(vel::MinFontPoints) +
             ".." + std::to_string(vel::MaxFontPoints);
    *result = Result.c_str();
    return 4;
  }
  if (first < 0 || last < first || last > vel::MaxFontCharacter) {
    Result = "Character range " + std::to_string(first) + ".." + std::to_string(last) + " is outside 0.." +
             std::to_string(vel::MaxFontCharacter);
    *result = Result.c_str();
    return 4;
  }
  const TFontRequest request{.Family = fontName, .Size = fontSize, .Attributes = attributes, .First = first,
                             .Last = last, .OnePixelSpace = onePixelSpace != 0};
  TRasterFont font;
  // No QGuiApplication is created here; the calling process must already have one running, or this
  // returns 2.
  if (!RasterizeFont(request, font)) return 2;
  const std::vector<uint8_t> bytes = ft800 ? FT800FontBytes(font, first) : TftFontBytes(font, first);
  // Empty means a TFT font of more than 65535 bytes or an FT8xx range reaching past character 127.
  if (bytes.empty()) return 3;
  Result = FontSourceText(request, font, bytes, ft800 ? "FT8xx" : "TFT");
  *result = Result.c_str();
  return 0;
}

// Nothing thrown by the drawing crosses the C entry.
int Guarded(const char** result, int mode, const char* fontName, int fontSize, int attributes, int first,
            int last, int onePixelSpace, bool ft800) {
  try {
    return Convert(result, mode, fontName, fontSize, attributes, first, last, onePixelSpace, ft800);
  } catch (const std::exception& error) {
    // Copied, because the exception's own text is gone once the handler ends.
    Result = error.what();
  } catch (...) {
    Result = "font conversion failed";
  }
  // Convert may have thrown after storing an older pointer, so it is refreshed here for the
  // message that goes with code 5.
  if (result) *result = Result.c_str();
  return 5;
}

}  // namespace

extern "C" {

// Both entries take the same path and differ only in the layout flag. The reserved argument is
// ignored, but must stay so that onePixelSpace keeps its position for callers.
__attribute__((visibility("default"))) int FontEngineImport2(const char** result, int mode, const char* fontName,
                                                             int fontSize, int attributes, int first, int last,
                                                             int /*reserved*/, int onePixelSpace) {
  return Guarded(result, mode, fontName, fontSize, attributes, first, last, onePixelSpace, false);
}

// The last argument is ignored as well: its value does not change the output.
__attribute__((visibility("default"))) int FontEngineImport_FT800_2(const char** result, int mode,
                                                                    const char* fontName, int fontSize,
                                                                    int attributes, int first, int last,
                                                                    int /*reserved*/, int onePixelSpace,
                                                                    int /*eve*/) {
  return Guarded(result, mode, fontName, fontSize, attributes, first, last, onePixelSpace, true);
}
}
