// The designer's files: designs and resource collections (component text), pictures and board
// definitions.
#include <fstream>
#include <iterator>

#include <QApplication>

#include "designer/componenttext/ComponentTextError.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/Controllers.h"
#include "designer/resources/BmpImage.h"
#include "tests/fuzz/Harnesses.h"

namespace vel::fuzz {

namespace {

void ReadComponentText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    designer::ReadComponentText(text);
  } catch (const designer::TComponentTextError&) {
  }
}

void ReadPicture(const std::string& path) {
  designer::ReadBitmapHeader(path);
  designer::TBmpImage::Load(path);
}

// A board makes widgets of its controllers.
void ReadBoard(const std::string& path) {
  EnsureApplication();
  designer::SetBoardDefinitionFolder(std::string(VEL_SOURCE_DIR) + "/data/designer/Board Defs/");
  designer::TBoard board;
  board.LoadFromFile(path);
}

constexpr THarness DesignerReaders[] = {
    {"componenttext", ".vtl", ReadComponentText},
    {"picture", ".bmp", ReadPicture},
    {"board", ".xml", ReadBoard},
};

}  // namespace

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "readers_fuzz";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: it outlives every widget, which static destruction would not see to.
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

std::span<const THarness> DesignerHarnesses() {
  return DesignerReaders;
}

}  // namespace vel::fuzz
