/*
 * Asks each included platform unit for one or two known answers, sharing no state between the
 * checks.
 */
#include <gtest/gtest.h>

#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Text.h"

using namespace vel;

TEST(PlatformSmoke, EachUnitAnswers) {
  EXPECT_EQ(UpperCase("abc\xe9"), "ABC\xe9");
  // 2.5 lies exactly halfway; the answer 2 rules out rounding halves up to 3.
  EXPECT_EQ(Round(2.5L), 2);
  int32_t v = 0;
  EXPECT_TRUE(TryStrToInt("$1F", v));
  EXPECT_EQ(v, 31);
  EXPECT_EQ(Format("%-4s|%5.2f|%x", {"ab", 3.14159, 255}), "ab  | 3.14|FF");
  TStringList list;
  list.SetSorted(true);
  list.Add("b");
  list.Add("A");
  // Equality here proves "A" was placed before the earlier "b".
  EXPECT_EQ(list.CommaText(), "A,b");
  TIniFile ini;
  ini.LoadFromText("[S]\nk=1");
  EXPECT_EQ(ini.ReadInteger("s", "K", 0), 1);
  EXPECT_EQ(ExtractFileExt("/a/b.c"), ".c");
  EXPECT_EQ(FileAge("/definitely/not/here"), -1);
}
