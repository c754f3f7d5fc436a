/*
 * Checks how a label list builds names from its prefix and counter, which index each call returns,
 * and that marking an index past the end has no effect.
 */
#include "compiler/frontend/library/LabelList.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(LabelList, NamesFollowPrefixAndCounter) {
  TLabelList labels;
  labels.Prefix = "_main";
  EXPECT_EQ(labels.Add("_main"), 0);  // a routine's entry label does not move the counter
  EXPECT_EQ(labels.NewLabel(), 1);
  labels.NewLabel();
  labels.NewLabel();
  EXPECT_EQ(labels.NewEndLabel(), 4);
  labels.NewLabel();
  labels.Prefix = "_Calc";
  // Named labels leave the counter out of the name, so repeats are allowed, yet each still moves
  // it. That makes 7 for eight labels, the entry label not counting.
  EXPECT_EQ(labels.NewNamedLabel("Again"), 6);
  labels.NewNamedLabel("Again");
  const char* expected[] = {"_main",       "L__main0", "L__main1",      "L__main2",
                            "L_end__main", "L__main4", "L__Calc_Again", "L__Calc_Again"};
  ASSERT_EQ(labels.Count(), 8);
  for (int i = 0; i < labels.Count(); ++i) EXPECT_EQ(labels[i], expected[i]) << i;
  EXPECT_EQ(labels.Counter, 7);
}

TEST(LabelList, MarksOnlyExistingLabels) {
  TLabelList labels;
  labels.NewLabel();
  labels.NewLabel();
  labels.Mark(1);
  labels.Mark(2);  // equal to the number of labels
  EXPECT_TRUE(labels.IsMarked(1));
  EXPECT_FALSE(labels.IsMarked(0));
  EXPECT_FALSE(labels.IsMarked(2));
}

}  // namespace
}  // namespace vel
