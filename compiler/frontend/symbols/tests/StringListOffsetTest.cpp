#include "compiler/frontend/symbols/StringListOffset.h"

#include <gtest/gtest.h>

#include "platform/FileNames.h"
#include "platform/IntObject.h"

#include <memory>
#include <vector>

using namespace vel;

namespace {

struct TItem : TObject {
  explicit TItem(int id) : Id(id) {}
  int Id;
};

}  // namespace

TEST(ListOffset, IndexesCountFromTheSelectedLibrary) {
  std::vector<std::unique_ptr<TItem>> items;
  TListOffset list;
  auto add = [&](int id) {
    items.push_back(std::make_unique<TItem>(id));
    list.Add(items.back().get());
  };
  list.AddLibrary("first.vlb");
  add(10);
  add(11);
  list.AddLibrary("second.vlb");
  add(20);

  EXPECT_EQ(list.SelectLibrary("SECOND.vrsc"), 1);
  EXPECT_EQ(list.BaseOffset, 2);
  EXPECT_EQ(static_cast<TItem*>(list.GetAt(0))->Id, 20);
  EXPECT_EQ(list.SelectLibrary("first.vlb"), 0);
  EXPECT_EQ(static_cast<TItem*>(list.GetAt(1))->Id, 11);

  // An unknown library keeps the previous selection.
  EXPECT_EQ(list.SelectLibrary("third.vlb"), -1);
  EXPECT_EQ(static_cast<TItem*>(list.GetAt(1))->Id, 11);

  list.ClearAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.BaseOffset, 0);
  EXPECT_EQ(list.SelectLibrary("first.vlb"), -1);
}

TEST(ListOffset, OwningListFreesItsEntries) {
  TListOffset list;
  list.OwnsObjects = true;
  list.Add(new TItem(1));  // freed by the list
  list.ClearAll();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringListOffset, SwitchingLibraries) {
  TObject marker;
  TStringListOffset list;
  list.AddLibrary("src/lib.vlb");
  list.Add("L_a");
  list.AddLibrary("src/main.vlb");
  list.Add("L_b");
  list.Add("L_c");

  EXPECT_EQ(list.SelectLibrary("src/main.vrsc"), 1);
  EXPECT_EQ(list.GetBaseOffset(), 1);
  EXPECT_EQ(list.GetStringAt(1), "L_c");
  list.PutObjectAt(0, &marker);
  EXPECT_EQ(list.Objects(1), &marker);
  EXPECT_EQ(list.GetObjectAt(0), &marker);

  EXPECT_EQ(list.SelectLibrary("src/LIB.VRSC"), 0);
  EXPECT_EQ(list.GetStringAt(0), "L_a");
  EXPECT_EQ(list.SelectLibrary("lib.vlb"), -1);  // the stored name has its folder
  EXPECT_EQ(list.GetStringAt(0), "L_a");

  list.ClearAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Libraries.Count(), 0);
}

// Selecting finds the first entry that IndexOf finds for the name made ".vlb", in either case rule.
TEST(ListOffset, SelectingFindsWhatIndexOfFinds) {
  const char* entries[] = {"Uses/P18/Math.vlb", "Uses/P18/Time.vlb", "uses/p18/MATH.VLB",  "a.b/c.vlb",
                           "lib.vlb",           "Uses/P18/Mat.vlb",  "Uses/P18/Math.vlbx", ".vlb"};
  const char* queries[] = {"Uses/P18/math.vrsc",
                           "USES/P18/MATH.vlb",
                           "uses/p18/MATH",
                           "Uses/P18/Time.vrsc",
                           "Uses/P16/Time.vrsc",
                           "a.b/c",
                           "a.b/c.d",
                           "a/c.vrsc",
                           "LIB.VRSC",
                           "lib",
                           "x/lib.vlb",
                           "Uses/P18/Mat.h",
                           "Uses/P18/Math.vlbx",
                           ".bashrc",
                           "",
                           "Uses/P18/Math.vlb.vrsc"};
  for (bool caseSensitive : {false, true}) {
    TListOffset list;
    list.Libraries.SetCaseSensitive(caseSensitive);
    int start = 0;
    for (const char* entry : entries) {
      list.AddLibrary(entry);
      for (int i = 0; i <= start; ++i) list.Add(nullptr);
      ++start;
    }
    for (const char* query : queries) {
      SCOPED_TRACE(query);
      SCOPED_TRACE(caseSensitive);
      list.BaseOffset = -5;
      const int expected = list.Libraries.IndexOf(ChangeFileExt(query, ".vlb"));
      EXPECT_EQ(list.SelectLibrary(query), expected);
      EXPECT_EQ(list.BaseOffset, expected < 0 ? -5 : ObjectToInt(list.Libraries.Objects(expected)));
    }
  }
}

// A selection asked for again after the names changed answers for the names as they are now.
TEST(ListOffset, RepeatedSelectionFollowsChangedNames) {
  TListOffset list;
  list.AddLibrary("Uses/a.vlb");
  list.AddLibrary("Uses/b.vlb");
  struct TStep {
    void (*Change)(TLibraryStarts&);
    const char* Query;
  };
  const TStep steps[] = {
      {[](TLibraryStarts&) {}, "Uses/b.vrsc"},
      {[](TLibraryStarts&) {}, "Uses/b.vrsc"},
      {[](TLibraryStarts& l) { l.InsertObject(0, "uses/B.vlb", IntToObject(7)); }, "Uses/b.vrsc"},
      {[](TLibraryStarts& l) { l.SetCaseSensitive(true); }, "Uses/b.vrsc"},
      {[](TLibraryStarts& l) { l.Put(2, "Uses/c.vlb"); }, "Uses/b.vrsc"},
      {[](TLibraryStarts& l) { l.SetCaseSensitive(false); }, "Uses/b.vrsc"},
      {[](TLibraryStarts& l) { l.Delete(0); }, "Uses/b.vrsc"},
      {[](TLibraryStarts& l) { l.AddObject("Uses/b.vlb", IntToObject(9)); }, "Uses/b.vrsc"},
      {[](TLibraryStarts& l) { l.PutObject(1, IntToObject(4)); }, "Uses/b.vrsc"},
      {[](TLibraryStarts& l) { l.Clear(); }, "Uses/b.vrsc"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    steps[i].Change(list.Libraries);
    list.BaseOffset = -5;
    const int expected = list.Libraries.IndexOf(ChangeFileExt(steps[i].Query, ".vlb"));
    EXPECT_EQ(list.SelectLibrary(steps[i].Query), expected);
    EXPECT_EQ(list.BaseOffset, expected < 0 ? -5 : ObjectToInt(list.Libraries.Objects(expected)));
  }
}
