#include "compiler/core/NameIndexedList.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vel {
namespace {

// The indexed list answers every lookup as a plain list given the same changes.
TEST(NameIndexedListTest, FindsAsThePlainList) {
  const std::vector<std::function<void(TStringList&)>> steps = {
      [](TStringList& l) { l.Add("Alpha"); },
      [](TStringList& l) { l.Add("beta"); },
      [](TStringList& l) { l.Add("ALPHA"); },  // a second entry of one name
      [](TStringList& l) { l.Add("Gamma_1"); },
      [](TStringList& l) { l.Delete(0); },  // the later entry of the name becomes the first
      [](TStringList& l) { l.Insert(0, "Beta"); },
      [](TStringList& l) { l.Put(2, "delta"); },
      [](TStringList& l) { l.Exchange(0, 1); },
      [](TStringList& l) { l.AddObject("epsilon", nullptr); },
      [](TStringList& l) { l.Clear(); },
      [](TStringList& l) { l.Add("alpha"); },
      [](TStringList& l) { l.SetCaseSensitive(true); },
      [](TStringList& l) { l.Add("Alpha"); },
      [](TStringList& l) { l.SetCaseSensitive(false); },
  };
  const std::vector<std::string> names = {"alpha", "ALPHA", "Alpha", "beta", "BETA", "gamma_1",
                                          "delta", "epsilon", "zeta", ""};
  TStringList plain;
  TNameIndexedList indexed;
  for (size_t step = 0; step < steps.size(); ++step) {
    steps[step](plain);
    steps[step](indexed);
    ASSERT_EQ(indexed.Count(), plain.Count());
    for (const std::string& name : names)
      EXPECT_EQ(indexed.IndexOf(name), plain.IndexOf(name)) << "step " << step << " name " << name;
  }
}

}  // namespace
}  // namespace vel
