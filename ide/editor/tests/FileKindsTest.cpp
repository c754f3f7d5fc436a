/*
 * Checks that a file extension leads to the right highlighter kind, ignoring case, and that the C
 * source, HTML and listing predicates answer for single extensions.
 */
#include "ide/editor/FileKinds.h"

#include <gtest/gtest.h>

namespace vel::ide {
namespace {

TEST(FileKinds, HighlighterByExtension) {
  struct TCase {
    const char* Extension;
    THighlighterKind Kind;
  };
  using K = THighlighterKind;
  constexpr TCase cases[] =
      {
          {".vrsc", K::Pascal}, {".VRPP", K::Pascal}, {".pas", K::Pascal},
          {".p", K::Pascal},  // a part of ".pas" matches
          {".bas", K::Basic},   {".c", K::Cpp},       {".h", K::Cpp},
          {".cpp", K::Cpp},     {".htm", K::Html},    {".HTML", K::Html},
          {".vmlk", K::Xml},    {".asm", K::PicAsm},  {".lst", K::PicAsm},
          {"", K::None},        {".txt", K::None},    {".pld", K::None},
      };
  // An empty extension is a part of any longer one, so the "" row guards the partial matching that
  // lets ".p" through: it must still end as None.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Extension);
    EXPECT_EQ(HighlighterKindOf(c.Extension), c.Kind);
  }
  EXPECT_TRUE(IsCSourceExt(".h"));
  // The empty extension is checked here too, since a partial match alone would accept it.
  EXPECT_FALSE(IsHtmlFileExt(""));
  EXPECT_TRUE(IsListingFileExt(".LST"));
}

}  // namespace
}  // namespace vel::ide
