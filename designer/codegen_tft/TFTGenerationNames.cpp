/*
 * Settles the names of the display and touch routines that generated TFT code calls. The display
 * prefix is chosen first because the font and image routine names are built on it. The touch
 * prefix comes from the first controller test that succeeds, and TP_TFT_ serves a board that
 * matches none.
 */
#include "designer/codegen_tft/TFTGenerationNames.h"

#include "designer/hardware/Board.h"

namespace vel::designer {

namespace {

std::string TouchPrefixOf(const TBoard& board) {
  if (board.IsTSC2006()) return "TSC2006_";
  if (board.IsSTMPE610()) return "STMPE610_";
  if (board.IsFT5XTouchController()) return "FT5XX6_";
  return "TP_TFT_";
}

}  // namespace

TTFTGenerationNames MakeGenerationNames(const TBoard& board, bool uses16BitLibrary,
                                        bool usesBinaryResources) {
  TTFTGenerationNames names;
  if (board.IsTIVA()) {
    names.DisplayPrefix = "TFTIntern_";
    names.DisplaySuffix = "_Intern";
  } else if (uses16BitLibrary) {
    names.DisplayPrefix = "TFT_16bit_";
    names.DisplaySuffix = "_16bit";
  } else {
    names.DisplayPrefix = "TFT_";
  }
  names.TouchPrefix = TouchPrefixOf(board);
  // With the prefix TFT_16bit_ and binary resources this gives TFT_16bit_Set_Ext_Font.
  names.FontRoutineName = names.DisplayPrefix + (usesBinaryResources ? "Set_Ext_Font" : "Set_Font");
  names.ImageRoutineName = names.DisplayPrefix + (usesBinaryResources ? "Ext_Image" : "Image");
  const std::string captionSuffix = uses16BitLibrary ? "_16bit" : "";
  names.CaptionHeightName = "caption_height" + captionSuffix;
  names.CaptionLengthName = "caption_length" + captionSuffix;
  return names;
}

}  // namespace vel::designer
