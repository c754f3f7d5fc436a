// What the interrupt assistant writes builds: its handlers typed into a copy of the example, on a
// mid-range and a PIC18 device, compiled by the real compiler beside the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ide/build/BuildStatus.h"
#include "ide/build/CompilerMessages.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/InterruptAssistant.h"
#include "ide/shell/MainActiveComments.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "ide/shell/tests/MenuPath.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Has the interrupt assistant write handlers into a copy of the example and checks that the real
// compiler builds the result, once per device. SetUp puts the case's device into the project file
// and then opens it. The test picks the vector and context saving in the dialog for each handler,
// compares the heading written into the source, and finally builds once and reads the outcome from
// the message list.
struct THandler {
  const char* Name;
  const char* Vector;  // the assistant's choices, picked with the arrow keys
  const char* Ics;
  const char* Line;  // the heading it writes
};

// The entry of a list box, reached from its first with Down as a user does.
void Pick(QComboBox& box, const QString& text) {
  QTest::keyClick(&box, Qt::Key_Home);
  // At most count() steps, so a missing entry ends the loop instead of hanging; the callers then
  // compare the current text to catch that.
  for (int i = 0; i < box.count() && box.currentText() != text; ++i) QTest::keyClick(&box, Qt::Key_Down);
}

// The handlers are written in this order into the same source, and one build covers them all.
struct TDeviceCase {
  const char* Device;
  std::vector<THandler> Handlers;
};

class InterruptAssistantBuild : public ::testing::TestWithParam<TDeviceCase> {
 protected:
  void SetUp() override {
    CopyBlinkExample(Folder.Path());
    std::string project;
    ASSERT_TRUE(ReadFileBytes(Folder.Path() + "Blink.vrprj", project));
    // Has to happen before the window opens the project below.
    ASSERT_TRUE(WriteFileBytes(Folder.Path() + "Blink.vrprj",
                               StringReplaceAll(project, "P16F877A", GetParam().Device)));
    // The real program folder, not a scratch one as in tests that never build, because the
    // compiler is found beside the program.
    Window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/", {Folder.Path() + "Blink.vrprj"});
    Window->show();
  }
  void Choose(const std::vector<std::string>& path) const { testing::ChooseMenuItem(*Window, path); }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

TEST_P(InterruptAssistantBuild, HandlersItWritesBuild) {
  TfrmEditor* editor = Window->Files().GetActiveEditor();
  ASSERT_NE(editor, nullptr);
  TEditorControl& control = *editor->SrcEditor();
  for (const THandler& handler : GetParam().Handlers) {
    control.SetCaret(4, 1);  // the empty line before the main block
    Choose({"Tools", "Interrupt Assistant"});
    TfrmInterruptAssistant& assistant = Window->ActiveComments().InterruptAssistant();
    ASSERT_TRUE(assistant.isVisible());
    Pick(*assistant.cbIVT(), handler.Vector);
    ASSERT_EQ(FromQ(assistant.cbIVT()->currentText()), handler.Vector);
    Pick(*assistant.cbICS(), handler.Ics);
    ASSERT_EQ(FromQ(assistant.cbICS()->currentText()), handler.Ics);
    QTest::keyClicks(assistant.edHandlerName(), handler.Name);
    // Return in the name box accepts the dialog, which must then be closed with the heading
    // already in the text.
    QTest::keyClick(assistant.edHandlerName(), Qt::Key_Return);
    ASSERT_FALSE(assistant.isVisible());
    EXPECT_EQ(control.LineText(4), handler.Line);
  }
  Choose({"Build", "Build"});
  const TfrmBuildStatus& status = Window->BuildStatus();
  std::string messages;
  // Joined only so that a failed build prints every compiler message.
  for (int row = 0; row < status.RowCount(); ++row) messages += status.RowMessage(row)->Text + "\n";
  // The outcome is the last message, and only its beginning is compared.
  EXPECT_TRUE(StartsText("Finished successfully", status.RowMessage(status.RowCount() - 1)->Text))
      << messages;
  EXPECT_TRUE(FileExists(Folder.Path() + "Blink.hex"));
  // Covers the whole test: neither opening, the assistant nor the build may have asked or reported
  // anything in a dialog.
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// A mid-range device has one interrupt vector, at 0x0004, and needs one handler. A PIC18 has a
// high-priority vector at 0x0008 and a low-priority one at 0x0018, so its case writes two. The
// function at the end names each test after its device.
INSTANTIATE_TEST_SUITE_P(
    Devices, InterruptAssistantBuild,
    ::testing::Values(TDeviceCase{"P16F887",
                                  {{"isr", "GENERAL", "AUTO", "procedure isr(); iv 0x0004; ics ICS_AUTO;"}}},
                      TDeviceCase{"P18F4520",
                                  {{"low", "LOW", "OFF", "procedure low(); iv 0x0018; ics ICS_OFF;"},
                                   {"high", "HIGH", "AUTO", "procedure high(); iv 0x0008; ics ICS_AUTO;"}}}),
    [](const ::testing::TestParamInfo<TDeviceCase>& info) { return std::string(info.param.Device); });

}  // namespace
}  // namespace vel::ide
