// The EEPROM editor window on its own: device definitions giving the size (or the warnings of
// none), the rebuild question and its No, and a Load by extension in any case.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/tools/EepromEditor.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Three definition files are written and a fourth listed device, "MISSING", has none, so its
// lookup fails at the file. Editor is declared last and so destroyed first, while the folder its
// DefinitionOf lambda reads still exists.
class EepromEditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Addresses 0 to 0xFF give 256 bytes, the 16 rows of 16 checked below; ODD's range yields a
    // size the editor does not support.
    Folder.Write("P16X.vdev", Definition("<EEPROM><MIN_ADDR>0</MIN_ADDR><MAX_ADDR>0xFF</MAX_ADDR></EEPROM>"));
    Folder.Write("ODD.vdev", Definition("<EEPROM><MIN_ADDR>0</MIN_ADDR><MAX_ADDR>99</MAX_ADDR></EEPROM>"));
    Folder.Write("NOEE.vdev", Definition(""));
    Editor.DefinitionOf = [this](const std::string& device) { return Folder.Path() + device + ".vdev"; };
    Editor.FillDeviceList({"P16X", "ODD", "NOEE", "MISSING"});
    Editor.show();
  }
  static std::string Definition(const std::string& eeprom) {
    return "<?xml version=\"1.0\"?>\n<MCU_DEFINITION>" + eeprom + "</MCU_DEFINITION>\n";
  }
  QComboBox& Box(const char* name) { return *Editor.findChild<QComboBox*>(name); }
  std::string Size() { return FromQ(Box("EEPROMSizeComboBox").currentText()); }
  // Joins instruction and content into one text per dialog, then puts a fresh recorder in place,
  // so the next check sees only the dialogs raised after this call.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const auto& call : Dialogs.Calls()) shown.push_back(call.Instruction + call.Content);
    Dialogs = {};
    return shown;
  }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TfrmEeprom Editor{nullptr};
};

TEST_F(EepromEditorWindow, TheDefinitionGivesTheSizeOrAWarning) {
  ASSERT_EQ(Editor.DeviceName(), "Custom");
  EXPECT_EQ(Size(), "0");
  EXPECT_TRUE(Shown().empty());
  // The list holds "P16X"; the lower-case name still finds it.
  ASSERT_TRUE(Editor.SelectDevice("p16x"));
  EXPECT_EQ(Size(), "256");
  EXPECT_EQ(Editor.Image().Rows(), 16);
  EXPECT_FALSE(Box("EEPROMSizeComboBox").isEnabled());
  EXPECT_TRUE(Shown().empty());  // nothing to clear yet

  // Answers are queued in the order the dialogs appear: mrOk closes the size warning, mrYes
  // accepts the rebuild.
  Dialogs.Answer(mrOk);
  Dialogs.Answer(mrYes);
  Editor.SelectDevice("ODD");
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{
                "SetEepromSize pragma in 'ODD.vdev' file contains unsupported eeprom size. Eeprom size "
                "will be set to zero.",
                "Grid properties are about to change. All inputs will be cleared.Do you want to continue?\n"
                "Note: To save your work, click No and go to Save file dialog."}));
  EXPECT_EQ(Size(), "0");
  EXPECT_EQ(Editor.Image().Size(), 0);

  Dialogs.Answer(mrOk);
  Dialogs.Answer(mrYes);  // the remembered size is still 256's
  Editor.SelectDevice("NOEE");
  const std::vector<std::string> none = Shown();
  // An assertion rather than an expectation, because the next line indexes the vector.
  ASSERT_EQ(none.size(), 2U);
  EXPECT_EQ(none[0],
            "NOEE MCU does not have eeprom or EEPROM section is corrupted (missing) in it's definition file "
            "('NOEE.vdev').Eeprom size will be set to zero.");
  Editor.SelectDevice("MISSING");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Definition file for MISSING MCU was not found."});
  Dialogs.Answer(mrYes);
  // A name outside the list is refused and leaves an empty device name, not the previous one.
  EXPECT_FALSE(Editor.SelectDevice("UNLISTED"));
  EXPECT_EQ(Editor.DeviceName(), "");
}

TEST_F(EepromEditorWindow, DecliningTheRebuildKeepsDeviceSizeAndBytes) {
  Editor.SelectDevice("P16X");
  // A byte that differs from the blank FF, so the last check can tell a kept image from a rebuilt
  // one.
  Editor.Image().PutBytes(5, std::vector<uint8_t>{0x42}, nullptr);
  Dialogs.Answer(mrNo);
  QComboBox& devices = Box("DeviceComboBox");
  // setCurrentIndex signals only a real change of index, so P16X has to be selected first for the
  // question to appear.
  devices.setCurrentIndex(0);  // "Custom"
  EXPECT_EQ(Shown().size(), 1U);
  EXPECT_EQ(Editor.DeviceName(), "P16X");
  EXPECT_EQ(Size(), "256");
  EXPECT_EQ(Editor.Image().CellTexts(5, 1), "42");
}

TEST_F(EepromEditorWindow, LoadChoosesTheReaderByTheExtensionInAnyCase) {
  Editor.SelectDevice("P16X");
  // The record at 0x4200 holds AB and 00. This device's files give two bytes to one EEPROM byte,
  // so only cell 0 becomes AB and cell 1 stays FF.
  const std::string file = Folder.Write("DATA.HEX", ":020000040000FA\r\n:02420000AB0011\r\n:00000001FF\r\n");
  Dialogs.AnswerFile(file);
  Dialogs.Answer(mrNo);
  QTest::mouseClick(Editor.findChild<QPushButton*>("EEPROMFileLoadButton"), Qt::LeftButton);
  EXPECT_EQ(Editor.Image().CellTexts(0, 2), "ABFF");
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 2U);  // the file dialog, then the question
  EXPECT_EQ(shown[1], "Use this EEPROM definition in project?");
  EXPECT_EQ(Editor.ProjectHexFile, "");
  Dialogs.AnswerFile(Folder.Write("x.bin", "1"));
  QTest::mouseClick(Editor.findChild<QPushButton*>("EEPROMFileLoadButton"), Qt::LeftButton);
  // The file dialog is recorded too, so the message is taken from the end of the list.
  EXPECT_EQ(Shown().back(), "Unknown file format.");
}

}  // namespace
}  // namespace vel::ide
