// The font converter library Fontmera, loaded from velloran's folder by its two entries.
#pragma once

#include <memory>
#include <string>

class QLibrary;

namespace vel::designer {

struct TFontConversion {
  std::string Family;
  int Size = 0;
  int Attributes = 0;  // italic 1, bold 2, underline 4, strike-out 8
  int First = 0, Last = 0;
  bool OnePixelSpace = false;
  bool Eve = false;  // FontEngineImport_FT800_2
};

class TFontConverter {
 public:
  // libFontmera.so beside the program.
  static std::string DefaultPath();
  explicit TFontConverter(std::string path = DefaultPath());
  ~TFontConverter();
  TFontConverter(const TFontConverter&) = delete;
  TFontConverter& operator=(const TFontConverter&) = delete;

  // The converter's text, or false with `error` naming the library, the entry or the result.
  bool Convert(const TFontConversion& conversion, std::string& text, std::string& error);

 private:
  std::string FPath;
  std::unique_ptr<QLibrary> FLibrary;
};

}  // namespace vel::designer
