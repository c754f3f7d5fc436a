// The names under which the generated TFT program calls the compiler's display and touch
// libraries, fixed for one generator from the board and resource setting of its creation.
#pragma once

#include <string>

namespace vel::designer {

class TBoard;

struct TTFTGenerationNames {
  std::string DisplayPrefix;     // "TFTIntern_", "TFT_16bit_" or "TFT_"
  std::string DisplaySuffix;     // "_Intern", "_16bit" or empty
  std::string TouchPrefix;       // of the touch controller's library
  std::string FontRoutineName;   // sets a font in code memory or in the binary resource file
  std::string ImageRoutineName;  // draws a picture from code memory or from the binary resource file
  std::string CaptionHeightName, CaptionLengthName;
};

// The internal controller wins over the 16-bit library.
TTFTGenerationNames MakeGenerationNames(const TBoard& board, bool uses16BitLibrary, bool usesBinaryResources);

}  // namespace vel::designer
