// The macro list over a scratch program folder: the names of the macro files, and renames in
// place that move the file or are refused with the old name kept.
#include "ide/editor/MacroEditor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Reads the captions from the tree itself, so the checks compare what the user would see, in row
// order.
std::vector<std::string> MacroNames(const TfrmMacroEditor& list) {
  std::vector<std::string> names;
  for (int row = 0; row < list.View()->topLevelItemCount(); ++row)
    names.push_back(FromQ(list.View()->topLevelItem(row)->text(0)));
  return names;
}

// The expected list shows three rules at once. ".MAC" counts as a macro extension like ".mac",
// notes.txt and the file outside Macros are left out, and the rows are sorted although beta is
// written first.
TEST(MacroEditor, ListsMacroFilesAndRenamesThemInPlace) {
  vel::testing::TScratchFolder folder;
  for (const char* name : {"Macros/beta.mac", "Macros/Alpha.MAC", "Macros/notes.txt", "Other.mac"})
    folder.Write(name, "recorded");
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TfrmMacroEditor list;
  list.ProgramFolder = folder.Path();
  list.LoadMacroList();
  ASSERT_EQ(MacroNames(list), (std::vector<std::string>{"Alpha", "beta"}));

  struct TCase {
    const char* Name;
    bool Taken;
  };
  // The rows run in order against the same item, so the one accepted name stands last: each
  // refusal expects to find "beta" again. "ALPHA" is refused because it differs only in case from
  // the existing Alpha.
  const TCase cases[] = {
      {"../Up", false}, {"sub/x", false}, {"ALPHA", false}, {"  ", false}, {"Gamma", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::size_t before = dialogs.Calls().size();
    // Setting the text of the item takes the place of an edit in the tree. The outcome is read
    // straight afterwards, with no event loop in between.
    list.View()->topLevelItem(1)->setText(0, c.Name);
    const std::string now = FromQ(list.View()->topLevelItem(1)->text(0));
    EXPECT_EQ(now, c.Taken ? c.Name : "beta");
    // After a refusal this looks for the old beta.mac, and after "Gamma" for the moved file.
    EXPECT_EQ(FileExists(folder.Path() + "Macros/" + now + ".mac"), true);
    EXPECT_EQ(FileExists(folder.Path() + "Macros/beta.mac"), !c.Taken);
    // Must be an ASSERT, because back() below needs at least one recorded call.
    ASSERT_EQ(dialogs.Calls().size(), before + (c.Taken ? 0U : 1U));
    if (!c.Taken) {
      EXPECT_EQ(dialogs.Calls().back().Instruction, "Invalid character");
      EXPECT_EQ(dialogs.Calls().back().Content, "Attempt to use an invalid character in Macro name");
    }
  }
  EXPECT_TRUE(FileExists(folder.Path() + "Macros/Alpha.MAC"));
  EXPECT_TRUE(FileExists(folder.Path() + "Other.mac"));

  int deletes = 0;
  list.OnDeleteMacro = [&deletes] { ++deletes; };
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(list.View(), &del);
  EXPECT_EQ(deletes, 1);
}

}  // namespace
}  // namespace vel::ide
