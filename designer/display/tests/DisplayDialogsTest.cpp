/*
 * Runs commands that end in a file dialog or in a change to the whole project, and checks the
 * result in the model and the view. The dialogs are recorded ones: a test queues an answer with
 * AnswerFile before it sends the command, and a command sent with no answer counts as cancelled.
 * The last test opens no dialog; it swaps the board and confirms the project edit.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <cstdint>
#include <string>

#include "designer/commands/CommandNames.h"
#include "designer/display/DisplayModel.h"
#include "designer/display/DisplayView.h"
#include "designer/display/tests/DisplayFixture.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {
namespace {

using DisplayDialogsTest = testing::DisplayFixture;

// A 24-bit bitmap of 5 by 7 pixels.
std::string DialogTestBitmap() {
  // The pixels start at byte 54: a file header of 14 bytes and an info header of 40. Zero bytes
  // stand for the fields not set below.
  std::string b(54, '\0');
  // Writes the value low byte first, as bitmap headers need it.
  auto put = [&b](std::size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 5, 4);
  put(22, 7, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes make 15, stored as 16, times 7
  // rows.
  b.append(16 * 7, '\x40');
  return b;
}

TEST_F(DisplayDialogsTest, PictureComesFromTheDialogWhenNoPathIsGiven) {
  TQnScreen* screen = AddScreen();
  auto* image = AddWidget<IQnBoundsProperty>(*screen, "TDgrImage");
  screen->QnDiagram()->Select(dynamic_cast<TDiagramControl*>(image));
  const std::string file = Folder.Write("Logo.bmp", DialogTestBitmap());
  // The last argument, the path, is empty, and this is what makes the command ask for a file.
  const auto load = [this] {
    Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdLoadImageToObject), 0, nullptr, ""));
  };
  load();  // cancelled: nothing changes
  ASSERT_EQ(Folder.Dialogs.FileDialogs().size(), 1U);
  EXPECT_EQ(Folder.Dialogs.FileDialogs()[0].Filter, "Image files (*.bmp, *.jpg, *.jpeg)|*.bmp;*.jpg;*.jpeg");
  // Shows that the width of 5 expected further down can only come from the loaded file.
  EXPECT_NE(image->GetWidth(), 5);
  Folder.Dialogs.AnswerFile(file);
  load();
  EXPECT_EQ(image->GetWidth(), 5);
  EXPECT_EQ(image->GetHeight(), 7);
  // The open dialog is still the last call recorded, so no error message followed it.
  EXPECT_EQ(Folder.Dialogs.Calls().back().Kind, "PromptOpenFiles");
}

TEST_F(DisplayDialogsTest, ExportedScreenImportsAgain) {
  TQnScreen* screen = AddScreen("Menu");
  AddWidget(*screen, "TDgrButton");
  const auto exportScreen = [this] {
    Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdExportScreen)));
  };
  exportScreen();  // cancelled
  ASSERT_EQ(Folder.Dialogs.FileDialogs().size(), 1U);
  EXPECT_EQ(Folder.Dialogs.FileDialogs()[0].Filter, "Screen files (*scr')|*scr");
  // The dialog proposes the screen's own name as the file name.
  EXPECT_EQ(Folder.Dialogs.FileDialogs()[0].FileName, "Menu");

  const std::string file = Folder.File("Menu.scr");
  Folder.Dialogs.AnswerFile(file);
  exportScreen();
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(file)));
  ASSERT_TRUE(Controller->ImportScreen(file));
  // The import adds a screen beside the exported one, and its single object shows that the button
  // went through the file.
  ASSERT_EQ(Controller->Model().Screens.size(), 2U);
  EXPECT_EQ(Controller->Model().Screens.back()->QnDiagram()->ObjectCount(), 1);

  // A folder that does not exist: the error names the file.
  const std::string nowhere = Folder.File("missing/Menu.scr");
  Folder.Dialogs.AnswerFile(nowhere);
  exportScreen();
  EXPECT_EQ(Folder.Dialogs.Calls().back().Kind, "ShowError");
  EXPECT_NE(Folder.Dialogs.Calls().back().Content.find(nowhere), std::string::npos);
}

}  // namespace
}  // namespace vel::designer

namespace vel::designer {
namespace {

TEST_F(DisplayDialogsTest, ControllerChangeResizesEveryScreen) {
  TQnScreen* first = AddScreen();
  TQnScreen* second = AddScreen();
  // The fixture's board is 480x272, so both screens must change. The size 240x320 is expected as
  // 320 wide and 240 high.
  ASSERT_TRUE(Project->Board().LoadFromFile(Folder.Write(
      "Other.XML",
      "<B><CONTROLLER>ILI9341</CONTROLLER><TPCONTROLLER>Default</TPCONTROLLER><SIZE>240x320</SIZE>"
      "<DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE><DEFAULT_CLOCK>8000000</DEFAULT_CLOCK></B>")));
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdEditProjectOkButton)));
  for (TQnScreen* screen : {first, second}) {
    EXPECT_EQ(screen->ScreenWidth(), 320);
    EXPECT_EQ(screen->ScreenHeight(), 240);
  }
  // Both stay pages of the display.
  const TScreenPager& pager = *Controller->View().ScreensPager();
  ASSERT_EQ(pager.count(), 2);
  EXPECT_EQ(pager.Screen(0), first);
  EXPECT_EQ(pager.Screen(1), second);
  // isVisibleTo asks whether the page would show if the view were shown, so the check does not
  // depend on the view's own state.
  EXPECT_TRUE(pager.currentWidget()->isVisibleTo(&Controller->View()));
}

}  // namespace
}  // namespace vel::designer
