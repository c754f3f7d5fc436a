/*
 * Checks the catalogues of display and touch controllers: how they are read from XML, searched by
 * name, divided into lists and cloned, and which class the factories create for a name. The first
 * tests call LoadCatalogue on small files of their own, the later ones use the catalogues that
 * THardwareFolder provides. Class checks go through dynamic_cast or typeid, because the lists and
 * factories hand out base class pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/hardware/Controllers.h"
#include "designer/hardware/DisplayChipFT800.h"
#include "designer/hardware/DisplayChipTIVA.h"
#include "designer/hardware/TPControllerFT5X.h"
#include "designer/hardware/TPControllerFT800.h"
#include "designer/hardware/TPControllerSTMPE610.h"
#include "designer/hardware/TPControllerTSC2006.h"
#include "designer/hardware/tests/HardwareFixture.h"

namespace vel::designer {
namespace {

using testing::THardwareFolder;

std::vector<std::string> CatalogueNames(const TStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

TEST(Controllers, CatalogueSkipsTheFT8xxEntry) {
  THardwareFolder folder;
  const std::string file = folder.Write("displays.xml", "<X><ft8xx/><HX8347_D/><FT812/></X>");
  const std::unique_ptr<TStringList> list = TQnControllers::LoadCatalogue(file, false);
  EXPECT_EQ(CatalogueNames(*list), (std::vector<std::string>{"HX8347_D", "FT812"}));
  // Index 1 is the FT812 because the skipped entry takes no place, so names and objects must stay
  // in step.
  EXPECT_NE(dynamic_cast<TQnDisplayChip_FT800*>(list->Objects(1)), nullptr);
  EXPECT_TRUE(folder.Dialogs.Calls().empty());
}

TEST(Controllers, MissingOrBrokenCatalogueGivesOneErrorAndNoEntries) {
  THardwareFolder folder;
  struct TCase {
    const char* Name;
    const char* Text;
  };
  // A null text means that the file is not written at all. The third file is well-formed XML with
  // one bad number, and it too must yield an empty list rather than the entries read so far.
  const TCase cases[] = {
      {"missing.xml", nullptr},
      {"broken.xml", "<X><HX8347_D></X>"},
      {"badnumber.xml", "<X><HX8347_D><MAX_DISP_WIDTH>wide</MAX_DISP_WIDTH></HX8347_D></X>"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = c.Text ? folder.Write(c.Name, c.Text) : folder.File(c.Name);
    // Dialogs from earlier cases stay in the list, so one more than this count means one error for
    // this file.
    const std::size_t before = folder.Dialogs.Calls().size();
    EXPECT_EQ(TQnControllers::LoadCatalogue(file, false)->Count(), 0);
    ASSERT_EQ(folder.Dialogs.Calls().size(), before + 1);
    EXPECT_EQ(folder.Dialogs.Calls().back().Kind, "ShowError");
    EXPECT_NE(folder.Dialogs.Calls().back().Content.find(file), std::string::npos);
  }
}

TEST(Controllers, FindsByNameWithoutRegardToCase) {
  THardwareFolder folder;
  TQnControllers controllers;
  // A dash finds the name stored with an underscore, in addition to the difference in case.
  ASSERT_NE(controllers.FindDisplayController("hx8347-d"), nullptr);
  EXPECT_EQ(controllers.FindDisplayController("hx8347-d")->Name, "HX8347_D");
  EXPECT_EQ(controllers.FindDisplayController("ssd1963_8bit")->Name, "SSD1963_8Bit");
  // The whole name must match: the start of SSD1963_8Bit is not enough.
  EXPECT_EQ(controllers.FindDisplayController("SSD1963"), nullptr);
  EXPECT_EQ(controllers.FindTouchController("ft5x06")->Name, "FT5X06");
  EXPECT_EQ(CatalogueNames(controllers.EveTouchList()), (std::vector<std::string>{"FT80x", "FT81x"}));
  EXPECT_EQ(CatalogueNames(controllers.OtherTouchList()),
            (std::vector<std::string>{"Default", "TSC2006", "FT5X06"}));
}

TEST(Controllers, CloneCopiesEveryDescription) {
  THardwareFolder folder;
  TQnControllers controllers;
  const std::unique_ptr<TQnControllers> copy = controllers.Clone();
  ASSERT_EQ(copy->DisplayList().Count(), controllers.DisplayList().Count());
  TQnDisplayChip* original = controllers.FindDisplayController("FT812");
  TQnDisplayChip* copied = copy->FindDisplayController("FT812");
  EXPECT_NE(copied, original);
  // The cast to a reference throws if the copy is not of the derived class, and the value shows
  // that its own parameters were copied as well.
  EXPECT_EQ(dynamic_cast<TQnDisplayChip_FT800&>(*copied).VSIZE, "480");
  // Renaming the copy must not reach the original, which proves that the two catalogues share no
  // description object here.
  copied->Name = "changed";
  EXPECT_EQ(original->Name, "FT812");
  EXPECT_EQ(CatalogueNames(copy->EveTouchList()), (std::vector<std::string>{"FT80x", "FT81x"}));
}

TEST(Controllers, FactoriesPickTheClassByName) {
  EXPECT_NE(dynamic_cast<TQnDisplayChip_FT800*>(TDisplayControllerFactory::CreateController("ft813").get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TQnDisplayChip_TIVA*>(TDisplayControllerFactory::CreateController("tiva").get()),
            nullptr);
  const auto plain = TDisplayControllerFactory::CreateController("ILI9341");
  // typeid on a reference to a polymorphic class gives the class of the object itself. A
  // dynamic_cast to the base would also succeed for a derived chip and prove nothing.
  const TQnDisplayChip& plainRef = *plain;
  EXPECT_EQ(typeid(plainRef), typeid(TQnDisplayChip));

  // Kept in a variable because the object is examined twice; in the one-line checks it is
  // destroyed at the end of the expression.
  const auto eve = TTPControllerFactory::CreateController("ft80x");
  ASSERT_NE(dynamic_cast<TQnTPController_FT800*>(eve.get()), nullptr);
  EXPECT_TRUE(dynamic_cast<TQnTPController_FT800&>(*eve).Resistive);
  EXPECT_FALSE(
      dynamic_cast<TQnTPController_FT800&>(*TTPControllerFactory::CreateController("FT81x")).Resistive);
  EXPECT_NE(dynamic_cast<TQnTPController_TSC2006*>(TTPControllerFactory::CreateController("tsc2006").get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TQnTPController_STMPE610*>(TTPControllerFactory::CreateController("STMPE610").get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TQnTPController_FT5X*>(TTPControllerFactory::CreateController("FT5X26").get()),
            nullptr);
  // The same name in lower case gives the plain base class, so this name is compared with regard
  // to case, unlike ft80x and tsc2006 above.
  const auto plainTouch = TTPControllerFactory::CreateController("ft5x26");
  const TQnTPController& plainTouchRef = *plainTouch;
  EXPECT_EQ(typeid(plainTouchRef), typeid(TQnTPController));
}

}  // namespace
}  // namespace vel::designer
