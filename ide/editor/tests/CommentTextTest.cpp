#include "ide/editor/CommentText.h"

#include <gtest/gtest.h>

namespace vel::ide {
namespace {

TEST(CommentText, StylesFallBackToBraces) {
  struct TCase {
    int Style;
    int Kept;
    const char* Open;
    const char* Close;
  };
  constexpr TCase cases[] = {{0, 0, "{", "}"}, {1, 1, "//", ""}, {2, 2, "(*", "*)"}, {7, 0, "{", "}"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Style);
    const TCommentStyle style = CommentStyleOf(c.Style);
    EXPECT_EQ(style.Style, c.Kept);
    EXPECT_EQ(style.Open, c.Open);
    EXPECT_EQ(style.Close, c.Close);
  }
}

TEST(CommentText, CommentsAndUncommentsSelections) {
  const TCommentStyle braces = CommentStyleOf(0);
  const TCommentStyle parens = CommentStyleOf(2);
  // A selection that ends with its line break is enclosed without it.
  EXPECT_EQ(EncloseInComment("  X := 1;\r\n", braces), "{X := 1;}");
  EXPECT_EQ(EncloseInComment(std::string_view("a;\0b;", 5), parens), "(*a;*)");
  EXPECT_EQ(CommentLines("a;\r\n  b;\r\n", "\r\n"), "//a;\r\n//  b;");
  EXPECT_EQ(UncommentLines("//a;\r\n  //b;\r\n//c;", "\r\n"), "a;\r\n  //b;\r\nc;");
  EXPECT_EQ(CommentLines("a;\nb;", "\n"), "//a;\n//b;");

  struct TCase {
    const char* Text;
    const char* Uncommented;  // nullptr: unchanged
  };
  constexpr TCase cases[] = {
      {"{b;}", "b;"},
      {"a; {b;} c;", "a; b; c;"},      // what lies outside the marks stays
      {"a; {b;} {c;}", "a; b; {c;}"},  // only the first pair
      {"} a; {b;", nullptr},           // no close mark after the open one
      {"a; b;", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<std::string> text = RemoveCommentMarks(c.Text, braces);
    ASSERT_EQ(text.has_value(), c.Uncommented != nullptr);
    if (text) {
      EXPECT_EQ(*text, c.Uncommented);
    }
  }
  EXPECT_EQ(RemoveCommentMarks("x (*y*) z", parens).value_or(""), "x y z");
}

TEST(CommentText, LineCommentsWithoutSelection) {
  // Uncommenting an indented line loses the marks and the indentation.
  EXPECT_EQ(UncommentLine("    //X := 1;").value_or("?"), "X := 1;");
  EXPECT_FALSE(UncommentLine("  X := 1; // set").has_value());
  EXPECT_EQ(ToggledLineComment("  X := 1;"), "//  X := 1;");
  EXPECT_EQ(ToggledLineComment("  //X := 1; // set"), "  X := 1; // set");
  EXPECT_EQ(ToggledLineComment(""), "//");
}

}  // namespace
}  // namespace vel::ide
