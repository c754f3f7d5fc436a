/*
 * Converts one font at a time through two C entries of a shared library that QLibrary loads.
 * Convert loads the library on its first call, picks the entry by the Eve flag, then hands back
 * either the converter's text or an error message. The loaded library stays with the object, so
 * later conversions only resolve and call.
 */
#include "designer/codegen/FontConverter.h"

#include <QCoreApplication>
#include <QLibrary>

namespace vel::designer {

namespace {

using TImport2 = int (*)(const char**, int, const char*, int, int, int, int, int, int);
using TImportFT800 = int (*)(const char**, int, const char*, int, int, int, int, int, int, int);
constexpr int PascalMode = 1;

}  // namespace

std::string TFontConverter::DefaultPath() {
  return QCoreApplication::applicationDirPath().toStdString() + "/libFontmera.so";
}

TFontConverter::TFontConverter(std::string path) : FPath(std::move(path)) {}

// Defined here because the header only forward-declares QLibrary, and unique_ptr needs the
// complete type to delete it.
TFontConverter::~TFontConverter() = default;

bool TFontConverter::Convert(const TFontConversion& c, std::string& text, std::string& error) {
  text.clear();
  if (!FLibrary) {
    auto library = std::make_unique<QLibrary>(QString::fromStdString(FPath));
    if (!library->load()) {
      error = "The font converter " + FPath + " cannot be loaded: " + library->errorString().toStdString();
      return false;
    }
    // Kept only after a successful load, so a failed one is tried again at the next call.
    FLibrary = std::move(library);
  }
  const char* entry = c.Eve ? "FontEngineImport_FT800_2" : "FontEngineImport2";
  QFunctionPointer function = FLibrary->resolve(entry);
  if (!function) {
    error = "The font converter " + FPath + " has no entry " + entry;
    return false;
  }
  const char* result = nullptr;
  const int code =
      c.Eve ? reinterpret_cast<TImportFT800>(function)(&result, PascalMode, c.Family.c_str(), c.Size, c.Attributes,
                                                       c.First, c.Last, 0, c.OnePixelSpace ? 1 : 0, 1)
            : reinterpret_cast<TImport2>(function)(&result, PascalMode, c.Family.c_str(), c.Size, c.Attributes,
                                                   c.First, c.Last, 0, c.OnePixelSpace ? 1 : 0);
  // Success takes both a zero code and a text; after a non-zero code, a text that isn't empty is
  // added to the message as the reason.
  if (code != 0 || !result) {
    error = "The font converter could not convert " + c.Family + " " + std::to_string(c.Size) + " (" + entry +
            " returned " + std::to_string(code) + ")" +
            (code != 0 && result && *result ? std::string(": ") + result : "");
    return false;
  }
  text = result;
  return true;
}

}  // namespace vel::designer
