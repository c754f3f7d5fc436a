// The stand-in of the programmer application velloran starts for "Program": it checks the HEX
// file it is given and writes it into the stand-in target's memory (TargetFlash), where the
// stand-in in-circuit-debugger library finds it. The options are the application's: -f<file> (code
// and EEPROM) or -fC<file> (code only), -p<chip>; -w, -Q, -DON and -VO<voltage> change nothing here.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/Text.h"
#include "standins/quarnex/TargetFlash.h"

int main(int argc, char** argv) {
  std::string hexFile;
  std::string chip;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("-fC"))
      hexFile = argument.substr(3);
    else if (argument.starts_with("-f"))
      hexFile = argument.substr(2);
    else if (argument.starts_with("-p"))
      chip = argument.substr(2);
  }
  if (hexFile.empty() || chip.empty()) {
    std::fprintf(stderr, "usage: %s -f<HEX file> -p<chip> [-w] [-Q] [-DON] [-VO<voltage>]\n", argv[0]);
    return 2;
  }
  std::string text;
  std::string error;
  std::map<int64_t, uint8_t> image;
  if (!vel::ReadFileBytes(hexFile, text)) error = "cannot read " + hexFile;
  else if (!vel::standin::ReadHexImage(text, image, error)) error = hexFile + ": " + error;
  const std::string flash = vel::standin::TargetFlashFile(chip);
  std::error_code made;
  std::filesystem::create_directories(std::filesystem::path(flash).parent_path(), made);
  if (error.empty() && !vel::WriteFileBytes(flash, text)) error = "cannot write the target's memory " + flash;
  if (!error.empty()) {
    std::fprintf(stderr, "Programming failed: %s\n", error.c_str());
    return 1;
  }
  std::printf("Programmed %s into the %s stand-in target (%zu bytes)\n", hexFile.c_str(), chip.c_str(),
              image.size());
  return 0;
}
