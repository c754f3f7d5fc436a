// velloran: the graphical development environment.
#include "ide/shell/StartUp.h"

// The program's version information, read back by GetFileVersionText.
[[gnu::used]] static const char VersionInfo[] = "VS_VERSION_INFO:" VELLORAN_FILE_VERSION;

int main(int argc, char** argv) {
  return vel::ide::RunVelloran(argc, argv);
}
