/*
 * Checks that an editor marks the identifiers missing from its project's dictionary and keeps the
 * marks right while the text changes. The marks object belonging to a control is given the
 * project's checker; from then on edits sent to the control update the marks by themselves, while
 * a changed dictionary needs Refresh. The test reads the result back from the control's indicator,
 * so it sees what the editor would draw.
 */
#include "ide/editor/IdentifierMarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/project/Project.h"
#include "ide/editor/EditorControl.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// The texts under the identifier marks, in order.
std::vector<std::string> MarkedTexts(TEditorControl& control) {
  const std::string text = control.TextBytes();
  std::vector<std::string> marked;
  const auto length = static_cast<long>(text.size());
  // Steps from one indicator boundary to the next, so each turn covers a stretch that is either
  // wholly marked or wholly unmarked. Scintilla positions are byte offsets, which is why the text
  // is taken as bytes.
  for (long at = 0; at < length;) {
    const long end =
        control.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, TIdentifierMarks::Indicator, at);
    if (control.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, TIdentifierMarks::Indicator, at) != 0)
      marked.push_back(text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at)));
    // Without this stop, a boundary that does not lie beyond the current position would keep the
    // loop running forever.
    if (end <= at) break;
    at = end;
  }
  return marked;
}

void InsertAt(TEditorControl& control, long position, const char* text) {
  control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(position), text);
}

TEST(IdentifierMarks, AnEditorOfAProjectMarksTheIdentifiersItsDictionaryLacks) {
  vel::testing::TScratchFolder folder;
  TProject project;
  project.SetFileName(folder.Path() + "Demo.vrprj");
  folder.Write("Demo.dct", "byte\r\ncounter\r\ntick\r\n");
  ASSERT_TRUE(project.IdentifierChecker.LoadFromFile(project.DctFileName));

  // Declared after the project, so the control is destroyed first and the checker it was given
  // outlives it.
  TEditorControl control;
  control.SetTextBytes(
      "program Demo;\r\nvar Counter: byte;\r\n// Speed is not checked here\r\nbegin\r\n  "
      "Tick(Speed);\r\nend.\r\n");
  TIdentifierMarks& marks = TIdentifierMarks::Of(control);
  EXPECT_EQ(&TIdentifierMarks::Of(control), &marks);
  EXPECT_TRUE(MarkedTexts(control).empty());

  // Setting the checker marks the existing text at once, with no edit needed. "Counter" and "Tick"
  // match the lower-case dictionary words, keywords are left alone, and "Speed" is marked only in
  // the call, not in the comment.
  marks.SetChecker(&project.IdentifierChecker);
  EXPECT_EQ(MarkedTexts(control), (std::vector<std::string>{"Demo", "Speed"}));

  // Every change of the text is checked again.
  InsertAt(control, 0, "{ Unknown words in comments stay unmarked }\r\n");
  // Read again after the first insertion, which moved everything behind it; an offset from the
  // older text would point to the wrong place.
  const std::string text = control.TextBytes();
  InsertAt(control, static_cast<long>(text.find("Tick")), "Missing; ");
  EXPECT_EQ(MarkedTexts(control), (std::vector<std::string>{"Demo", "Missing", "Speed"}));

  // A comment opened on one line hides the identifiers of the lines after it; closed again, they
  // are marked again.
  const auto begin = static_cast<long>(control.TextBytes().find("begin"));
  // No closing brace follows, so the comment runs to the end of the text and only "Demo", which
  // stands before it, stays marked.
  InsertAt(control, begin, "{ ");
  EXPECT_EQ(MarkedTexts(control), (std::vector<std::string>{"Demo"}));
  control.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(begin), 2L);
  EXPECT_EQ(MarkedTexts(control), (std::vector<std::string>{"Demo", "Missing", "Speed"}));

  // A reloaded dictionary takes effect with the refresh.
  folder.Write("Demo.dct", "byte\r\ncounter\r\ndemo\r\nmissing\r\nspeed\r\n");
  project.IdentifierChecker.Clear();
  ASSERT_TRUE(project.IdentifierChecker.LoadFromFile(project.DctFileName));
  // The text did not change, so nothing else would trigger a new check. The new dictionary knows
  // "Demo", "Missing" and "Speed" but no longer "tick", which reverses the marks.
  marks.Refresh();
  EXPECT_EQ(MarkedTexts(control), (std::vector<std::string>{"Tick"}));

  marks.SetChecker(nullptr);
  EXPECT_TRUE(MarkedTexts(control).empty());
}

}  // namespace
}  // namespace vel::ide
