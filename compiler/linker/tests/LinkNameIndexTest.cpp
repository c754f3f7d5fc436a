// The link-name index answers as a search of the names from the first would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler/linker/LinkNameIndex.h"
#include "platform/Text.h"

namespace vel {
namespace {

int32_t FirstEqual(const std::vector<std::string>& names, std::size_t count, std::string_view name,
                   bool foldCase) {
  for (std::size_t i = 0; i < count; ++i)
    if (foldCase ? SameText(names[i], name) : names[i] == name) return static_cast<int32_t>(i);
  return -1;
}

// Many names, some spelt alike in both cases, added a part at a time as the libraries grow: the
// slots grow several times and every answer is checked after each part. Names of every length up
// to 17 come in pairs that differ only in bit 5 of a byte that is no letter ('@' and '`', '_' and
// DEL): equal for neither comparison.
TEST(LinkNameIndex, AnswersAsASearchFromTheFirstName) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back("_Reg" + std::to_string(i % 120));
    if (i % 7 == 0) names.push_back("_REG" + std::to_string(i % 50));
    if (i % 11 == 0) names.push_back("");
  }
  for (std::size_t size = 1; size <= 17; ++size) {
    for (const std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
      for (const auto& [a, b] : {std::pair{'@', '`'}, std::pair{'_', '\x7F'}}) {
        std::string name(size, 'k');
        name[at] = a;
        names.push_back(name);
        name[at] = b;
        names.push_back(name);
        names.push_back(UpperCase(name));
      }
    }
  }
  const std::vector<std::string> absent = {"_Reg", "_Reg120", "_REG_1", "Reg1", "_Reg1 ", "kkkkkkkk@kkkkkkk@"};
  for (const bool fold : {false, true}) {
    SCOPED_TRACE(fold);
    TLinkNameIndex index;
    index.Clear(fold);
    EXPECT_EQ(index.Find("_Reg1"), -1);
    std::size_t added = 0;
    for (const std::size_t part : {std::size_t{1}, std::size_t{40}, names.size()}) {
      if (part == names.size()) index.Reserve(names.size());
      for (; added < part; ++added)
        EXPECT_EQ(index.Add(names[added]), FirstEqual(names, added + 1, names[added], fold)) << names[added];
      EXPECT_EQ(index.Count(), static_cast<int32_t>(added));
      for (const std::string& name : names) EXPECT_EQ(index.Find(name), FirstEqual(names, added, name, fold));
      for (const std::string& name : absent) EXPECT_EQ(index.Find(name), FirstEqual(names, added, name, fold));
    }
    index.Clear(fold);
    EXPECT_EQ(index.Count(), 0);
    EXPECT_EQ(index.Find(names[0]), -1);
  }
}

}  // namespace
}  // namespace vel
