// The LCD tools from the Tools menu: the GLCD bitmap editor loads a 100 x 60 monochrome picture
// through its open dialog and shows the Pascal array; the custom character generator takes
// clicks on its dots and shows their row values; settings.ini keeps both after the close.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gui/Scenarios.h"
#include "tests/support/BmpFile.h"

namespace {

// A 1-bit picture: a frame and a diagonal, palette black then white.
std::string FixturePicture(int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row(static_cast<std::size_t>((width + 31) / 32 * 4), '\xFF');
    for (int x = 0; x < width; ++x)
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1 || x == y)
        row[static_cast<std::size_t>(x / 8)] = static_cast<char>(row[static_cast<std::size_t>(x / 8)] & ~(0x80 >> (x % 8)));
    rows.push_back(row);
  }
  return vel::testing::BmpFileBytes(1, width, {{0, 0, 0}, {255, 255, 255}}, rows);
}

}  // namespace

bool ShowsPicturesAndCharactersAsCode(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path picture = scratch.Path() / "frame.bmp";
  std::ofstream(picture, std::ios::binary) << FixturePicture(100, 60);
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const TXSession& x = context.X;
  const TAccessible application = run.Application();
  bool ok = ChooseMenuItem(run, "Tools", "GLCD Bitmap Editor");
  if (ok) ok = ClickShown(run, application, "push button", "Load BMP");
  if (ok && !run.WaitFor("dialog", "Only monochromat bmp pictures suppoted"))
    ok = Fail("Load BMP showed no open dialog");
  if (ok) {
    x.Press("a", true);
    x.Type(picture.string());
    x.Press("Return");
    ok = run.WaitUntilGone("dialog", "Only monochromat bmp pictures suppoted") ||
         Fail("the open dialog did not close");
  }
  if (ok) ok = ClickShown(run, application, "radio button", "Velloran PRO");
  if (ok) {
    const TAccessible code = ShownBelow(application, "text", "Velloran PRO");
    if (!code || !ShowsText(code, "const frame : array[800] of byte = ("))
      ok = Fail("the editor \"Velloran PRO\" does not show the array[800]: " + (code ? code.Text() : ""));
  }
  x.Screenshot("lcd-tools-glcd");
  // Esc hides the editor's page, as it leaves the room to the next tool.
  if (ok) {
    x.Press("Escape");
    ok = run.WaitUntilGone("push button", "Load BMP") || Fail("Esc left the GLCD Bitmap Editor shown");
  }

  if (ok) ok = ChooseMenuItem(run, "Tools", "LCD Custom Character");
  for (const char* dot : {"Row 1 dot 1", "Row 2 dot 5", "Row 3 dot 3"})
    if (ok) ok = ClickShown(run, application, "filler", dot);
  if (ok) ok = ClickShown(run, application, "push button", "Generate Code");
  if (ok) {
    const TAccessible code = ShownBelow(application, "text", "Corvant PRO code");
    if (!code || !ShowsText(code, "const char character[] = {16,1,4,0,0,0,0,0};"))
      ok = Fail("the code does not show the dots' values: " + (code ? code.Text() : ""));
  }
  x.Screenshot("lcd-tools-custom-char");
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the LCD tools");
  const fs::path settings = scratch.Path() / "program" / "settings.ini";
  if (ok && !Contains(settings, "KS0108_PictureFile=" + picture.string()))
    ok = Fail("settings.ini does not remember the GLCD picture");
  if (ok && !Contains(settings, "s10_Brush_Color=0"))
    ok = Fail("settings.ini does not keep the custom character's dots");
  const fs::path generated = scratch.Path() / "program" / "Tools" / "Glcd Bitmap Editor" / "pictures" /
                             "KS0108_generated_Velloran.txt";
  if (ok && !Contains(generated, "const frame : array[800] of byte = ("))
    ok = Fail("the pictures folder holds no KS0108_generated_Velloran.txt with the array");
  return ok;
}
