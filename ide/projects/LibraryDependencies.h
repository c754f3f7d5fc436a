// "LibDependency.ini" beside the program: one section per library alias, with "Count" and the
// aliases Lib0 .. Lib<Count-1> of the libraries it needs. Read only; a missing file lists none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"

namespace vel::ide {

class TLibraryDependencies {
 public:
  static constexpr std::string_view FileName = "LibDependency.ini";

  // The file in the program folder.
  explicit TLibraryDependencies(std::string_view programFolder);

  // The aliases the library needs, from Lib<Count-1> down to Lib0; sections and keys compare
  // without regard to case.
  std::vector<std::string> Of(std::string_view alias) const;

 private:
  TIniFile FIni;
};

}  // namespace vel::ide
