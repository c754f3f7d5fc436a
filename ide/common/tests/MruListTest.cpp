/*
 * Checks the order, capacity and change notices of TMruList, then its way into ini settings and
 * back. Paths are compared without regard to case, both when adding and when removing.
 */
#include "ide/common/MruList.h"

#include <gtest/gtest.h>

#include "platform/IniFile.h"

namespace vel::ide {
namespace {

using TItems = std::vector<std::string>;

TEST(MruList, NewestFirstOnceEachAtMostCapacity) {
  TMruList list("frmMain\\TfrmMain.MRUFiles", 3);
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  list.Add("/p/a.vrsc");
  list.Add("/p/b.vrsc");
  list.Add("/P/A.vrsc");  // the same file: moves to the top, spelled as given last
  EXPECT_EQ(list.Items(), (TItems{"/P/A.vrsc", "/p/b.vrsc"}));
  list.Add("/p/c.vrsc");
  list.Add("/p/d.vrsc");
  // Four different files met a capacity of 3. The oldest, b, dropped out, because adding A again
  // had moved it ahead of b.
  EXPECT_EQ(list.Items(), (TItems{"/p/d.vrsc", "/p/c.vrsc", "/P/A.vrsc"}));
  list.Remove("/p/C.VRSC");
  // Removing an unknown file is allowed and raises no OnChange.
  list.Remove("/p/none.vrsc");
  EXPECT_EQ(list.Items(), (TItems{"/p/d.vrsc", "/P/A.vrsc"}));
  EXPECT_EQ(changes, 6);  // five additions and one removal
}

TEST(MruList, SettingsKeepOneKeyPerEntry) {
  TIniFile ini;
  ini.LoadFromText("[frmMain\\TfrmMain.MRUFiles]\r\nItem_0=/old/x.vrsc\r\nItem_5=/old/stale.vrsc\r\n");
  TMruList list("frmMain\\TfrmMain.MRUFiles");
  list.Load(ini);
  EXPECT_EQ(list.Items(), TItems{"/old/x.vrsc"});  // read up to the first missing key
  list.Add("/p/a.vrsc");
  list.Save(ini);
  EXPECT_EQ(ini.ReadString("frmMain\\TfrmMain.MRUFiles", "Item_0", ""), "/p/a.vrsc");
  EXPECT_EQ(ini.ReadString("frmMain\\TfrmMain.MRUFiles", "Item_1", ""), "/old/x.vrsc");
  // Saving two entries must also clear older keys beyond them, or the section would keep a file no
  // longer listed.
  EXPECT_FALSE(ini.ValueExists("frmMain\\TfrmMain.MRUFiles", "Item_5"));
  TMruList again("frmMain\\TfrmMain.MRUFiles");
  again.Load(ini);
  EXPECT_EQ(again.Items(), list.Items());
}

}  // namespace
}  // namespace vel::ide
