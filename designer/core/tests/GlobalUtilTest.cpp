/*
 * Checks the static helpers of TGlobalUtil, each on its own. The text and file helpers run over
 * tables of inputs and expected results, with a trace or message that tells which row failed. The
 * action and docking tests instead walk one object through a sequence of calls, where each step
 * depends on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QWidget>
#include <string>

#include "designer/core/GlobalUtil.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer {
namespace {

TEST(GlobalUtil, ColorFromTextReadsIdentifiersThenIntegers) {
  struct TCase {
    const char* Text;
    TColor Color;
  };
  // Names match in any case, then decimal and $ hexadecimal integers are tried. A negative number
  // keeps its 32-bit pattern: -16777201 is 0xFF00000F, the same value as clBtnFace. Text that is
  // neither gives -1, and a trailing blank is enough to spoil a name.
  const TCase cases[] = {
      {"clRed", 0x0000FF},
      {"clred", 0x0000FF},
      {"clMoneyGreen", 0xC0DCC0},
      {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000},
      {"clBtnFace", static_cast<TColor>(0xFF00000F)},
      {"255", 255},
      {"$FF00", 0xFF00},
      {"-16777201", static_cast<TColor>(0xFF00000F)},
      {"banana", -1},
      {"", -1},
      {"clRed ", -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TGlobalUtil::ColorFromText(c.Text), c.Color);
  }
}

TEST(GlobalUtil, FindUnitEndFindsTheFirstEndDotOrTheLastLine) {
  struct TCase {
    std::vector<std::string> Lines;
    int Index;
  };
  // Case and surrounding blanks are ignored, but the dot is required, so "end;" and "end" do not
  // count. Without a match the result is the count minus one: 2 for three lines, -1 for none.
  const TCase cases[] = {
      {{"begin", "  END.  ", "x"}, 1},
      {{"end;", "End.", "end."}, 1},
      {{"begin", "end", "x"}, 2},
      {{}, -1},
  };
  for (const TCase& c : cases) {
    TStringList lines;
    for (const std::string& line : c.Lines) lines.Add(line);
    EXPECT_EQ(TGlobalUtil::FindUnitEnd(lines), c.Index) << c.Lines.size() << " lines";
  }
}

TEST(GlobalUtil, IsKnownFileTypeNeedsAnExistingFileOfAKnownExtension) {
  test::TTempFolder folder;
  struct TCase {
    const char* Name;
    bool Create;
    bool Known;
  };
  // Extensions match in any case. missing.vrsc has a known extension but is never created, so it
  // must be refused.
  const TCase cases[] = {
      {"a.C", true, true},          {"a.cp", true, true},  {"a.txt", true, false},
      {"a.VRSC", true, true},       {"a.pld", true, true}, {"a.Html", true, true},
      {"a.png", true, true},        {"a.pas", true, true}, {"missing.vrsc", false, false},
      {"noextension", true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Create) {
      ASSERT_TRUE(WriteFileBytes(folder / c.Name, "x"));
    }
    EXPECT_EQ(TGlobalUtil::IsKnownFileType(folder / c.Name), c.Known);
  }
}

// Logs calls in one list, so a test sees which member ran, in what order and with which action.
class TActionTarget {
 public:
  void Execute(QAction& action) { Calls.push_back("execute " + action.text().toStdString()); }
  void Update(QAction& action) { Calls.push_back("update " + action.text().toStdString()); }
  void Other(QAction&) { Calls.push_back("other"); }
  std::vector<std::string> Calls;
};

TEST(GlobalUtil, ActionsKeepTheirFirstBindingUntilUnbound) {
  QAction action("act");
  TActionTarget target;
  TGlobalUtil::BindActionExecute(&action, &TActionTarget::Execute, &target);
  TGlobalUtil::BindActionExecute(&action, &TActionTarget::Other, &target);  // already bound
  // A null target binds nothing: the update below adds no call, and the later bind to a real
  // target still takes effect.
  TGlobalUtil::BindActionUpdate(&action, &TActionTarget::Update, static_cast<TActionTarget*>(nullptr));
  action.trigger();
  TGlobalUtil::UpdateAction(&action);
  EXPECT_EQ(target.Calls, (std::vector<std::string>{"execute act"}));

  TGlobalUtil::BindActionUpdate(&action, &TActionTarget::Update, &target);
  TGlobalUtil::UpdateAction(&action);
  // Removes both bindings at once. The trigger and update that follow stay silent, and the action
  // can then be bound anew.
  TGlobalUtil::UnbindAction(&action);
  action.trigger();
  TGlobalUtil::UpdateAction(&action);
  TGlobalUtil::BindActionExecute(&action, &TActionTarget::Other, &target);
  action.trigger();
  EXPECT_EQ(target.Calls, (std::vector<std::string>{"execute act", "update act", "other"}));
}

TEST(GlobalUtil, DockFormFillsTheParentOrHidesAnEmptyOne) {
  QWidget panel;
  panel.resize(300, 200);
  panel.show();
  auto* form = new QLabel("form");
  // Starts as a window of its own, so docking has to clear that flag as well as set the parent.
  // Once docked, the panel deletes the form.
  form->setWindowFlag(Qt::Window);
  TGlobalUtil::DockForm(form, &panel);
  // Applies the layout at once instead of waiting for an event, so that the geometry can be
  // compared.
  panel.layout()->activate();
  EXPECT_EQ(form->parentWidget(), &panel);
  EXPECT_FALSE(form->isWindow());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->geometry(), panel.rect());

  TGlobalUtil::DockForm(nullptr, &panel);
  EXPECT_FALSE(panel.isVisible());
}

TEST(GlobalUtil, NoButtonIsDownWithoutAMouse) {
  EXPECT_FALSE(TGlobalUtil::IsPrimaryButtonDown());
}

}  // namespace
}  // namespace vel::designer
