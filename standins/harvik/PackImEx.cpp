// pack_im_ex, the package uninstaller the library manager starts from the folder "bin/" beside
// velloran:  pack_im_ex -USP <package> -COMP <program folder>
// It removes the installed package from the program folder's packages folder, as the package
// library does. Exit code 0 when the package is gone; otherwise a message on stderr and 1, or 2
// for a command line it does not understand.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/FileNames.h"
#include "platform/PackagesFolder.h"
#include "platform/Text.h"
#include "standins/harvik/HarvikUninstall.h"

namespace {

int Fail(const std::string& text, int code) {
  std::fprintf(stderr, "pack_im_ex: %s\n", text.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string package, folder;
  bool hasPackage = false, hasFolder = false;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return Fail("\"" + std::string(option) + "\" needs a value", 2);
    if (vel::SameText(option, "-USP")) {
      package = argv[i + 1];
      hasPackage = true;
    } else if (vel::SameText(option, "-COMP")) {
      folder = argv[i + 1];
      hasFolder = true;
    } else {
      return Fail("unknown option \"" + std::string(option) + "\"", 2);
    }
  }
  if (!hasPackage || !hasFolder) return Fail("usage: pack_im_ex -USP <package> -COMP <program folder>", 2);
  if (folder.empty() || !vel::DirectoryExists(folder))
    return Fail("the program folder \"" + folder + "\" does not exist", 1);
  const std::string packages = vel::PackagesFolder(vel::IncludeTrailingPathDelimiter(vel::ResolvePathCase(folder)));
  if (const std::string why = vel::harvik::RemovePackage(packages, package); !why.empty())
    return Fail("cannot uninstall \"" + package + "\" from " + packages + ": " + why, 1);
  std::printf("Uninstalled %s\n", package.c_str());
  return 0;
}
