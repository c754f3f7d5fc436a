#include "compiler/frontend/symbols/StringListOffset.h"

#include <gtest/gtest.h>

#include "platform/FileNames.h"
#include "platform/StringList.h"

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

TEST(ListOffset, AddingAllAtOnceEqualsAddingOneByOne) {
  TItem a(1), b(2), c(3);
  const std::vector<std::vector<TItem*>> batches = {{}, {&a}, {&b, &c, &a}};
  TListOffset single, all;
  for (const auto& batch : batches) {
    for (TItem* item : batch) single.Add(item);
    all.AddAll(batch);
    ASSERT_EQ(all.Count(), single.Count());
    for (int i = 0; i < single.Count(); ++i) EXPECT_EQ(all.Items(i), single.Items(i));
  }
  EXPECT_EQ(all.Count(), 4);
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

// Names asked again get the first answer, and an answer kept from before a library was added or
// the list cleared is not reused.
TEST(LibraryStarts, AnswersAgreeAcrossRepeatsAddsAndClears) {
  TLibraryStarts libraries;
  struct TCase {
    const char* Name;
    int Position;
    int32_t Base;  // the base offset a hit sets; a miss keeps the one before
  };
  const auto check = [&](const std::vector<TCase>& cases) {
    int32_t base = -7;
    for (const TCase& c : cases) {
      const int32_t before = base;
      EXPECT_EQ(libraries.Select(c.Name, base), c.Position) << c.Name;
      EXPECT_EQ(base, c.Position < 0 ? before : c.Base) << c.Name;
    }
  };
  // Each step starts with the name the step before ended with.
  libraries.Add("lib/A.vlb", 0);
  check({{"lib/a.vrsc", 0, 0}, {"a.vrsc", -1, 0}, {"lib/a.vrsc", 0, 0}, {"lib/B.vrsc", -1, 0}});
  libraries.Add("lib/b.VLB", 5);
  libraries.Add("lib/a.vlb", 9);  // a second of the same name: the first is found
  check({{"lib/B.vrsc", 1, 5}, {"lib/b.vrsc", 1, 5}, {"lib/B.vrsc", 1, 5}, {"LIB/A", 0, 0}});
  EXPECT_EQ(libraries.Count(), 3);
  libraries.Clear();
  check({{"LIB/A", -1, 0}, {"lib/B.vrsc", -1, 0}});
  libraries.Add("lib/B.vlb", 2);
  check({{"lib/B.vrsc", 0, 2}, {"lib/a.vrsc", -1, 0}});
}

// Selecting finds the first library that a plain list's IndexOf finds for the name made ".vlb".
TEST(ListOffset, SelectingFindsWhatIndexOfFinds) {
  const char* entries[] = {"Uses/P18/Math.vlb", "Uses/P18/Time.vlb", "uses/p18/MATH.VLB",  "a.b/c.vlb",
                           "lib.vlb",           "Uses/P18/Mat.vlb",  "Uses/P18/Math.vlbx", ".vlb"};
  const char* queries[] = {"Uses/P18/math.vrsc", "USES/P18/MATH.vlb", "uses/p18/MATH",     "Uses/P18/Time.vrsc",
                           "Uses/P16/Time.vrsc", "a.b/c",             "a.b/c.d",           "a/c.vrsc",
                           "LIB.VRSC",           "lib",               "x/lib.vlb",         "Uses/P18/Mat.h",
                           "Uses/P18/Math.vlbx", ".bashrc",           "",                  "Uses/P18/Math.vlb.vrsc"};
  TListOffset list;
  TStringList plain;
  std::vector<int32_t> starts;
  for (const char* entry : entries) {
    starts.push_back(list.Count());
    list.AddLibrary(entry);
    plain.Add(entry);
    list.Add(nullptr);
  }
  for (int round = 0; round < 2; ++round)  // the second round answers from what the first kept
    for (const char* query : queries) {
      SCOPED_TRACE(query);
      list.BaseOffset = -5;
      const int expected = plain.IndexOf(ChangeFileExt(query, ".vlb"));
      EXPECT_EQ(list.SelectLibrary(query), expected);
      EXPECT_EQ(list.BaseOffset, expected < 0 ? -5 : starts[static_cast<std::size_t>(expected)]);
    }
}
