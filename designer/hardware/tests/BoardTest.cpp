/*
 * Checks how a board is loaded from XML, saved, copied and asked about its controllers, using
 * files written into a THardwareFolder. Many tests build a small board with BoardText, load it
 * into a TBoard and compare its fields or the saved text. The folder also records the dialogs, so
 * a test can tell a silent load from one with a warning or an error. It must exist before the
 * TBoard, because creating a board already reads both catalogues.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "designer/hardware/Board.h"
#include "designer/hardware/BoardDefinitionFiles.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "designer/hardware/tests/HardwareFixture.h"

namespace vel::designer {
namespace {

using testing::THardwareFolder;

// A board file with the required elements and the given ones after them.
std::string BoardText(std::string_view elements, std::string_view size = "320x240") {
  // The given elements are placed just before the closing tag, so a caller passes whole elements
  // with their own line ends. An element that is left out tests the default of the loader.
  return Joined("<?xml version=\"1.0\"?>\n<B>\n  <SIZE>", size) +
         "</SIZE>\n  <DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE>\n  <DEFAULT_CLOCK>40000000</DEFAULT_CLOCK>\n" +
         std::string(elements) + "</B>\n";
}

// Copies the items in order, empty ones included, so that a whole list can be compared and printed
// by one EXPECT_EQ.
std::vector<std::string> BoardLines(const TStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

TEST(Board, SizeDefaultsAndControllersOfAPlainFile) {
  THardwareFolder folder;
  TBoard board;
  ASSERT_TRUE(board.LoadFromFile(folder.Write("Plain.XML", BoardText("", "240x320"))));
  EXPECT_EQ(board.Name, "Plain");
  // The text 240x320 still gives width 320 and height 240, and the 320x240 of other tests gives
  // width 320 as well: the larger number becomes the width. Size keeps the text as it was written.
  EXPECT_EQ(board.Width, 320);
  EXPECT_EQ(board.Height, 240);
  EXPECT_EQ(board.Size, "240x320");
  EXPECT_EQ(board.DefaultScheme, "Default");
  EXPECT_EQ(board.DefaultDevice, "P18F4520");
  EXPECT_EQ(board.DefaultClock, "40000000");
  EXPECT_EQ(board.Architecture, TArchitecture::_arPIC);
  EXPECT_TRUE(board.KeepLoadedConnections);
  EXPECT_EQ(board.DisplayController, nullptr);  // no CONTROLLER element
  ASSERT_NE(board.TouchController, nullptr);
  EXPECT_EQ(board.TouchController->Name, "Default");
  EXPECT_EQ(BoardLines(board.TouchController->AdcInitCode).size(), 4u);
  EXPECT_TRUE(folder.Dialogs.Calls().empty());
}

TEST(Board, EveDisplaysTakeTheirTouchEngine) {
  THardwareFolder folder;
  struct TCase {
    const char* Controller;
    const char* Touch;
  };
  // The touch engine follows from the display alone, as these boards name no touch controller:
  // FT812 takes the resistive FT80x, FT813 the capacitive FT81x, and a display outside that family
  // takes Default.
  const TCase cases[] = {{"FT812", "FT80x"}, {"FT813", "FT81x"}, {"HX8347-D", "Default"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Controller);
    TBoard board;
    ASSERT_TRUE(board.LoadFromFile(
        folder.Write("Eve.XML", BoardText(Joined("  <CONTROLLER>", c.Controller) + "</CONTROLLER>\n"))));
    EXPECT_EQ(board.TouchController->Name, c.Touch);
  }
}

TEST(Board, UnknownDisplayControllerWarnsAndTakesTheDefault) {
  THardwareFolder folder;
  TBoard board;
  // An unknown name is not a failed load. The board is still accepted, with one warning and a
  // substitute display.
  ASSERT_TRUE(board.LoadFromFile(folder.Write("U.XML", BoardText("  <CONTROLLER>XYZ123</CONTROLLER>\n"))));
  ASSERT_EQ(folder.Dialogs.Calls().size(), 1u);
  EXPECT_EQ(folder.Dialogs.Calls()[0].Kind, "AskWarning");
  EXPECT_EQ(folder.Dialogs.Calls()[0].Instruction,
            "Display controller XYZ123 does not exists in board and wiil be set to default one");
  EXPECT_EQ(board.DisplayController->Name, "HX8347_D");
  EXPECT_TRUE(board.IsHX8347D());
}

TEST(Board, EveBoardWritesNoCustomRoutinesAndReloadKeepsThem) {
  THardwareFolder folder;
  TBoard board;
  ASSERT_TRUE(board.LoadFromFile(folder.Write("E.XML", BoardText("  <CONTROLLER>FT812</CONTROLLER>\n"))));
  board.SetIndex.Add("index line");
  board.AdditionalCode.Add("extra line");
  ASSERT_TRUE(board.SaveToFile(folder.File("E.XML")));
  const std::string text = folder.Read("E.XML");
  // The search is for the bare names in the whole text, so neither an empty element nor a closing
  // tag would pass.
  for (const char* element :
       {"CUSTOM_TFT_ROUTINES", "SET_INDEX", "WRITE_COMMAND", "WRITE_DATA", "ADDITIONAL_CODE"})
    EXPECT_EQ(text.find(element), std::string::npos) << element;
  EXPECT_NE(text.find("<TFT_PARAMETERS>"), std::string::npos);
  EXPECT_NE(text.find("<ARHITECTURE>pic</ARHITECTURE>"), std::string::npos);

  // The saved file no longer holds the two lines. Reading it into the same board must not clear
  // them, so an absent element has to leave the list alone.
  ASSERT_TRUE(board.LoadFromFile(folder.File("E.XML")));
  EXPECT_EQ(BoardLines(board.SetIndex), (std::vector<std::string>{"index line"}));
  EXPECT_EQ(BoardLines(board.AdditionalCode), (std::vector<std::string>{"extra line"}));
}

TEST(Board, DbcBelongsToTheSSD1963Controllers) {
  THardwareFolder folder;
  struct TCase {
    const char* Controller;
    bool WritesDbc;
  };
  // The input holds DBC True in both cases. For the ILI9341 the value must be dropped on loading
  // as well as on saving.
  const TCase cases[] = {{"SSD1963_8Bit", true}, {"ILI9341", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Controller);
    TBoard board;
    ASSERT_TRUE(board.LoadFromFile(folder.Write(
        "D.XML", BoardText(Joined("  <CONTROLLER>", c.Controller) + "</CONTROLLER>\n  <DBC>True</DBC>\n"))));
    EXPECT_EQ(board.DBC, c.WritesDbc);
    ASSERT_TRUE(board.SaveToFile(folder.File("D.XML")));
    EXPECT_EQ(folder.Read("D.XML").find("<DBC>") != std::string::npos, c.WritesDbc);
  }
}

TEST(Board, ExternalMemoryIsSavedAsMmc) {
  THardwareFolder folder;
  TBoard board;
  // The input uses the older-looking case on purpose: an SD element that is not selected. Saving
  // turns it into a selected MMC, so this is a conversion and not a round trip, and the second
  // load has to see the new name and flag.
  ASSERT_TRUE(board.LoadFromFile(folder.Write(
      "M.XML",
      BoardText("  <CONTROLLER>ILI9341</CONTROLLER>\n  <EXT_MEM>\n    <SD SELECTED=\"0\">\n"
                "      <INIT><VELLORAN><LINE>init</LINE></VELLORAN></INIT>\n    </SD>\n  </EXT_MEM>\n"))));
  EXPECT_EQ(board.ExtMem.Name, "SD");
  EXPECT_FALSE(board.ExtMem.Selected);
  EXPECT_EQ(BoardLines(board.ExtMem.INIT), (std::vector<std::string>{"init"}));
  ASSERT_TRUE(board.SaveToFile(folder.File("M.XML")));
  const std::string text = folder.Read("M.XML");
  EXPECT_NE(text.find("<MMC SELECTED=\"True\">"), std::string::npos);
  EXPECT_EQ(text.find("<SD"), std::string::npos);
  ASSERT_TRUE(board.LoadFromFile(folder.File("M.XML")));
  EXPECT_EQ(board.ExtMem.Name, "MMC");
  EXPECT_TRUE(board.ExtMem.Selected);
}

TEST(Board, CodeLinesRoundTripWithEmptyLines) {
  THardwareFolder folder;
  TBoard board;
  ASSERT_TRUE(board.LoadFromFile(folder.Write(
      "C.XML",
      BoardText("  <CONTROLLER>ILI9341</CONTROLLER>\n"
                "  <MCU_INIT><VELLORAN><LINE>a</LINE><LINE></LINE><LINE>b</LINE></VELLORAN></MCU_INIT>\n"
                "  <CUSTOM_TFT_ROUTINES>1</CUSTOM_TFT_ROUTINES>\n"))));
  EXPECT_EQ(BoardLines(board.McuInit), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(board.CustomTftRoutines);
  ASSERT_TRUE(board.SaveToFile(folder.File("C.XML")));
  // A fresh board is used because a reload into the first one could pass on values left in memory
  // rather than read from the file.
  TBoard reread;
  ASSERT_TRUE(reread.LoadFromFile(folder.File("C.XML")));
  EXPECT_EQ(BoardLines(reread.McuInit), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(reread.CustomTftRoutines);
}

// A load must either succeed as a whole or change nothing. The broken inputs fail at different
// stages, from malformed XML to a bad touch number, so fields assigned too early would show up in
// one of them.
TEST(Board, AFailedLoadShowsTheDialogAndLeavesTheBoardAsItWas) {
  THardwareFolder folder;
  struct TCase {
    const char* Name;
    std::string Text;
  };
  // Three of the cases name the FT813 or a different size, so a partly applied load would differ
  // from the good board. The last one never gets past the parser, as SIZE is not closed.
  const TCase cases[] = {
      {"bad boolean",
       BoardText("  <CONTROLLER>FT813</CONTROLLER>\n  <CUSTOM_TFT_ROUTINES>maybe</CUSTOM_TFT_ROUTINES>\n")},
      {"size without x", BoardText("  <CONTROLLER>FT813</CONTROLLER>\n", "320*240")},
      {"no default device", "<B><SIZE>480x272</SIZE><DEFAULT_CLOCK>1</DEFAULT_CLOCK></B>"},
      {"bad touch number", BoardText("  <CONTROLLER>ILI9341</CONTROLLER>\n  <X_MIN>low</X_MIN>\n")},
      {"malformed", "<B><SIZE>480x272</B>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBoard board;
    ASSERT_TRUE(
        board.LoadFromFile(folder.Write("Good.XML", BoardText("  <CONTROLLER>ILI9341</CONTROLLER>\n"))));
    // The pointer is kept as well as the name, since the display object itself must not be
    // exchanged by a failed load.
    TQnDisplayChip* display = board.DisplayController;
    // The folder is shared by the cases and its dialog list keeps growing, so the test counts from
    // here and expects exactly one more.
    const std::size_t before = folder.Dialogs.Calls().size();
    EXPECT_FALSE(board.LoadFromFile(folder.Write("Bad.XML", c.Text)));
    ASSERT_EQ(folder.Dialogs.Calls().size(), before + 1);
    EXPECT_EQ(folder.Dialogs.Calls().back().Kind, "ShowError");
    EXPECT_EQ(folder.Dialogs.Calls().back().Instruction, "Bad board config file");
    EXPECT_EQ(board.Name, "Good");
    EXPECT_EQ(board.Size, "320x240");
    EXPECT_EQ(board.DisplayController, display);
    EXPECT_EQ(board.DisplayController->Name, "ILI9341");
    EXPECT_FALSE(board.CustomTftRoutines);
  }
}

TEST(Board, WithoutACatalogueEveryLoadFails) {
  THardwareFolder folder("", "");
  // Checked before the board is created, which shows that the two errors below come from creating
  // it and not from the folder.
  ASSERT_EQ(folder.Dialogs.Calls().size(), 0u);
  TBoard board;
  EXPECT_EQ(folder.Dialogs.Calls().size(), 2u);  // one error for each catalogue
  EXPECT_FALSE(board.LoadFromFile(folder.Write("B.XML", BoardText(""))));
  EXPECT_EQ(folder.Dialogs.Calls().back().Instruction, "Bad board config file");
}

// The target is a new board, so the last four checks show fields left at their initial values
// although the file sets the type to system, the scheme to Fast and DBC to True.
TEST(Board, AssignCopiesAllButTheFlagsOfItsOwn) {
  THardwareFolder folder;
  TBoard source;
  ASSERT_TRUE(source.LoadFromFile(folder.Write("S.XML", BoardText("  <CONTROLLER>SSD1963_8Bit</CONTROLLER>\n"
                                                                  "  <BOARD_TYPE>system</BOARD_TYPE>\n"
                                                                  "  <DEFAULT_SCHEME>Fast</DEFAULT_SCHEME>\n"
                                                                  "  <DBC>True</DBC>\n"))));
  source.McuInit.Add("init");
  TBoard target;
  target.Assign(source);
  EXPECT_EQ(target.Name, "S");
  // Compares pointers: the target refers to the same display object as the source and not to a
  // copy.
  EXPECT_EQ(target.DisplayController, source.DisplayController);
  EXPECT_EQ(target.Width, 320);
  EXPECT_EQ(BoardLines(target.McuInit), (std::vector<std::string>{"init"}));
  EXPECT_FALSE(target.IsSystem);
  EXPECT_EQ(target.DefaultScheme, "");
  EXPECT_FALSE(target.DBC);
  EXPECT_FALSE(target.KeepLoadedConnections);
}

TEST(Board, NameTestsNeedAController) {
  THardwareFolder folder;
  TBoard board;
  // Before a load both controller pointers may be unset, and the name tests must then answer false
  // instead of reading through them.
  EXPECT_FALSE(board.IsEveDisplay());
  EXPECT_FALSE(board.IsDefaultTouchController());
  // The pair is mixed on purpose. IsFT80xTouchModel is true although the touch controller is an
  // FT5X06, so it goes by the display, while IsEveTouchController goes by the touch controller and
  // is false.
  board.DisplayController = board.Controllers().FindDisplayController("FT812");
  board.TouchController = board.Controllers().FindTouchController("FT5X06");
  EXPECT_TRUE(board.IsEveDisplay());
  EXPECT_TRUE(board.IsFT812Or813());
  EXPECT_TRUE(board.IsFT80xTouchModel());
  EXPECT_FALSE(board.IsFT81xTouchModel());
  EXPECT_TRUE(board.IsFT5XTouchController());
  EXPECT_FALSE(board.IsEveTouchController());
  EXPECT_TRUE(board.UpdateArchitecture());
}

// The boards shipped beside the program: each loads without a dialog and is written back byte
// for byte. VEL_UPDATE_FIXTURES=1 writes what the writer makes back into data/designer.
TEST(Board, ShippedBoardsLoadAndSaveUnchanged) {
  THardwareFolder scratch;
  const std::string program = std::string(VEL_BIN_DIR) + "/";
  const std::unique_ptr<TStringList> names = GetBoardDefinitionFiles(program);
  EXPECT_EQ(BoardDefinitionFolder(), program + "Board Defs/");
  // A board added to or removed from the shipped set needs this number changed.
  ASSERT_EQ(names->Count(), 6);
  for (int i = 0; i < names->Count(); ++i) {
    SCOPED_TRACE((*names)[i]);
    const std::string file = BoardDefinitionFolder() + (*names)[i] + ".XML";
    TBoard board;
    ASSERT_TRUE(board.LoadFromFile(file));
    EXPECT_TRUE(board.IsSystem);
    // Saved into the scratch folder, so the shipped file stays untouched and can be read
    // afterwards for the comparison.
    ASSERT_TRUE(board.SaveToFile(scratch.File("saved.xml")));
    std::string original;
    ASSERT_TRUE(ReadFileBytes(file, original));
    const std::string saved = scratch.Read("saved.xml");
    // With the variable set the comparison is skipped, so such a run shows that the boards load
    // and save but not that they are unchanged. The output goes to the source tree, not to the
    // copies beside the program.
    if (std::getenv("VEL_UPDATE_FIXTURES") != nullptr)
      ASSERT_TRUE(WriteFileBytes(
          std::string(VEL_SOURCE_DIR) + "/data/designer/Board Defs/" + (*names)[i] + ".XML", saved));
    else
      EXPECT_EQ(saved, original);
  }
  // This also catches a shipped board with an unknown display, which would load with a warning
  // rather than fail.
  EXPECT_TRUE(scratch.Dialogs.Calls().empty());
}

TEST(BoardDefinitionFiles, ListsBoardsAndSchemes) {
  test::TTempFolder program;
  std::filesystem::create_directories(program / "Board Defs");
  std::filesystem::create_directories(program / "Schemes");
  // The extension is matched in either case, the two controller catalogues are skipped in either
  // case, and notes.txt is ignored. The board b is written first but a is expected first, so the
  // result is sorted.
  for (const char* name : {"Board Defs/b.XML", "Board Defs/a.xml", "Board Defs/display_controllers.XML",
                           "Board Defs/TP_Controllers.xml", "Board Defs/notes.txt", "Schemes/default.cfgsch",
                           "Schemes/Fast.cfgsch"})
    ASSERT_TRUE(WriteFileBytes(program / name, ""));
  EXPECT_EQ(BoardLines(*GetBoardDefinitionFiles(program.Path())), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(BoardLines(*GetConfigSchemeNames(program.Path())), (std::vector<std::string>{"Default", "Fast"}));
  test::TTempFolder empty;
  // A program folder without the subfolder gives an empty list, not a null pointer.
  EXPECT_EQ(GetBoardDefinitionFiles(empty.Path())->Count(), 0);
}

}  // namespace
}  // namespace vel::designer
