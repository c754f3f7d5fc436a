// fontmera-tft <family> <points> <first> <last> [<name>]: a TFT font's typed constant on standard
// output, as the converter makes it, under the given name (e.g. TFT_defaultFont).
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/fontmera/FontRaster.h"

int main(int argc, char** argv) {
  using namespace vel::fontmera;
  if (argc < 5 || argc > 6) {
    std::fprintf(stderr, "usage: fontmera-tft <family> <points> <first> <last> [<name>]\n");
    return 2;
  }
  // Qt picks its platform when the application object is constructed, so this has to come first. A
  // value already set in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  // atoi turns text that is no number into 0, so a bad size is refused by RasterizeFont.
  const TFontRequest request{.Family = argv[1], .Size = std::atoi(argv[2]), .First = std::atoi(argv[3]),
                             .Last = std::atoi(argv[4])};
  TRasterFont font;
  if (!RasterizeFont(request, font)) {
    std::fprintf(stderr, "fontmera-tft: cannot draw %s %s\n", argv[1], argv[2]);
    return 1;
  }
  const std::vector<uint8_t> bytes = TftFontBytes(font, request.First);
  if (bytes.empty()) {
    std::fprintf(stderr, "fontmera-tft: the font is larger than 64 KB\n");
    return 1;
  }
  // Must happen before FontSourceText, which writes the name into the constant's declaration.
  if (argc == 6) font.Name = argv[5];
  std::string text = FontSourceText(request, font, bytes, "TFT");
  std::size_t at = 0;
  // Each pass steps past one line end; after eight, `at` stands on the "const" line.
  for (int line = 0; line < 8; ++line) at = text.find('\n', at) + 1;
  text = text.substr(at);
  std::erase(text, '\r');
  std::fputs(text.c_str(), stdout);
  return 0;
}
