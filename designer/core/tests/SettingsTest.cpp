/*
 * Tests the settings at three levels: the model that reads and updates the ini file, the
 * controller that answers load and save commands, and the form that shows the values. The fixture
 * joins them over a temporary file and records what the form reports to its host. Most fixture
 * tests first send the load command, then change widgets or values, and send the save command to
 * compare the file, the form and the recorded calls. Dialogs raised by a save are answered by a
 * timer queued before it, because the save does not return until the dialog closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/Dialog.h"
#include "designer/core/SettingsController.h"
#include "designer/core/SettingsForm.h"
#include "designer/core/SettingsModel.h"
#include "ide/common/Dialogs.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer {
namespace {

// Sections that belong to others, with uneven blanks and a trailing remark. Tests compare this
// text byte for byte, so a save that reformats foreign lines fails.
const char* const OtherSections =
    "[frmMain]\r\nLast Project=last/L.vrprj\r\n\r\n[frmOptions2]\r\n  RadioGroup1 = 1 ; kept as "
    "written\r\n\r\n";

std::string ReadSettingsText(const std::string& file) {
  std::string text;
  // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
  EXPECT_TRUE(ReadFileBytes(file, text));
  return text;
}

// The settings controller in a chain of its own over a settings file in a temporary folder, with
// the options window's calls recorded.
class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file must exist before the controller is created over it. FileText is virtual so that a
    // derived fixture can start from other contents.
    ASSERT_TRUE(WriteFileBytes(SettingsFile, FileText()));
    // The center takes over the controller; the plain pointer kept here is for access only and is
    // valid as long as FCenter lives.
    FController = FCenter.RegisterController(std::make_unique<TSettingsController>(SettingsFile));
    Form().SetOptionsModified = [this](bool modified) {
      HostCalls.push_back(modified ? "modified" : "unmodified");
    };
    Form().KeepOptionsOpen = [this] { HostCalls.push_back("keep open"); };
    Form().show();
  }
  virtual std::string FileText() const { return OtherSections; }

  // Usable only after SetUp has registered the controller, since FController is null until then.
  TfrmSettings& Form() const { return *FController->Form(); }
  void Send(std::string_view name) { FCenter.SendCommand(name); }

  // The order of these members matters. SettingsFile is built from Folder, so Folder comes first.
  // FCenter is destroyed before HostCalls and Folder, so a form callback during teardown still
  // finds its list.
  test::TTempFolder Folder;
  const std::string SettingsFile = Folder / "settings.ini";
  std::vector<std::string> HostCalls;
  TControlCenter FCenter;
  TSettingsController* FController = nullptr;
};

TEST(SettingsModel, FileWithoutTheSectionGivesTheDefaults) {
  test::TTempFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder / "settings.ini", OtherSections));
  // A file without the section and a file that does not exist must give the same defaults.
  for (const std::string& file : {folder / "settings.ini", folder / "missing.ini"}) {
    SCOPED_TRACE(file);
    const TSettingsModel m(file);
    EXPECT_EQ(m.GetActiveNode(), 0);
    EXPECT_TRUE(m.GetCodeMergeEnabled());
    EXPECT_FALSE(m.GetMergeResources());
    EXPECT_TRUE(m.GetShowAutoMergeMsg());
    EXPECT_TRUE(m.GetShowMergeManuallyMsg());
    EXPECT_EQ(m.GetMergeManuallyAnswer(), 6);
    EXPECT_TRUE(m.GetShowCodeGeneratedMsg());
    EXPECT_TRUE(m.GetShowHintOnUselected());
    EXPECT_EQ(m.GetFontName(), "");
    EXPECT_EQ(m.GetFontSize(), 0);
    EXPECT_EQ(m.GetFontColor(), 0);
    EXPECT_TRUE(m.GetFontStyle().Empty());
    EXPECT_EQ(m.GetFontStartChar(), 0);
    EXPECT_EQ(m.GetFontEndChar(), 0);
    EXPECT_EQ(m.GetSystemFontName(), "");
    EXPECT_EQ(m.GetSystemFontSize(), 0);
    EXPECT_EQ(m.GetSystemFontColor(), 0);
    EXPECT_EQ(m.GetSystemFontStartChar(), 0);
    EXPECT_EQ(m.GetSystemFontEndChar(), 0);
  }
}

TEST(SettingsModel, UpdateKeepsWhatOthersWroteMeanwhile) {
  test::TTempFolder folder;
  const std::string file = folder / "settings.ini";
  ASSERT_TRUE(WriteFileBytes(file, OtherSections));
  TSettingsModel m(file);
  // One style set is stored as four keys, with 0 for the styles that are absent.
  m.SetFontStyle({TFontStyle::fsBold, TFontStyle::fsStrikeOut});
  m.SetMergeManuallyAnswer(7);
  // Another window saves its own section after the model read the file.
  const std::string changed = StringReplaceAll(OtherSections, "L.vrprj", "M.vrprj");
  ASSERT_TRUE(WriteFileBytes(file, changed));
  ASSERT_TRUE(m.UpdateFile());
  // The section is added to the text as it is now, with M.vrprj; writing back the text read by the
  // constructor would bring L.vrprj back. Only the settings that were set appear, so there is no
  // key for the font size, for example.
  EXPECT_EQ(ReadSettingsText(file),
            changed +
                "[Settings]\r\nFontStyleBold=1\r\nFontStyleItalic=0\r\nFontStyleUnderline=0\r\n"
                "FontStyleStrikeout=1\r\nMergeManuallyAnswer=7\r\n");
  const TSettingsModel reread(file);
  EXPECT_EQ(reread.GetFontStyle(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut}));
  EXPECT_EQ(reread.GetMergeManuallyAnswer(), 7);
}

TEST(SettingsController, CharacterRangeCheck) {
  struct TCase {
    int32_t Start, End;
    bool Valid;
  };
  // Valid means 0 <= start < end <= 255. So 254..255 passes, while 127..127 fails because the end
  // must be greater, and 255..256 because it leaves the byte range.
  const TCase cases[] = {{32, 127, true},   {0, 1, true},      {254, 255, true}, {0, 255, true},
                         {127, 127, false}, {255, 256, false}, {-1, 100, false}, {200, 100, false}};
  for (const TCase& c : cases)
    EXPECT_EQ(TSettingsController::IsValidCharRange(c.Start, c.End), c.Valid) << c.Start << ".." << c.End;
}

TEST_F(SettingsFixture, SaveThenLoadGivesEqualValuesAndKeepsTheOtherSections) {
  Send(cmdLoadSettingsFromINI);
  // Starts from the loaded values, so fields not assigned below keep what the load gave them.
  TSettingsFormValues values = Form().Values();
  values.ActiveNode = 2;
  values.ShowHintOnUselected = false;
  values.CodeMergeEnabled = false;
  values.MergeResources = true;
  values.ShowCodeGeneratedMsg = false;
  // Installed fonts differ between machines, so the name is taken from the selector's own list,
  // where it is sure to be found again.
  values.FontName = Form().FontSelector()->itemText(Form().FontSelector()->count() - 1).toStdString();
  values.FontSize = "24";
  values.FontColor = 0x123456;
  values.FontStyle = {TFontStyle::fsItalic, TFontStyle::fsUnderline};
  values.FontStartChar = 32;
  values.FontEndChar = 127;
  values.SystemFontName = "Nouveau IBM";
  values.SystemFontSize = "12";
  values.SystemFontColor = 0xFF;
  values.SystemFontStartChar = 128;
  Form().ShowValues(values);
  Send(cmdSaveSettingsToINI);

  const std::string saved = ReadSettingsText(SettingsFile);
  // The foreign sections must still open the file unchanged, with the saved settings after them.
  EXPECT_TRUE(saved.starts_with(OtherSections)) << saved;
  const TSettingsModel m(SettingsFile);
  EXPECT_EQ(m.GetActiveNode(), 2);
  EXPECT_FALSE(m.GetShowHintOnUselected());
  EXPECT_FALSE(m.GetCodeMergeEnabled());
  EXPECT_TRUE(m.GetMergeResources());
  EXPECT_FALSE(m.GetShowCodeGeneratedMsg());
  EXPECT_EQ(m.GetFontName(), values.FontName);
  EXPECT_EQ(m.GetFontSize(), 24);
  EXPECT_EQ(m.GetFontColor(), 0x123456);
  EXPECT_EQ(m.GetFontStyle(), values.FontStyle);
  EXPECT_EQ(m.GetFontStartChar(), 32);
  EXPECT_EQ(m.GetFontEndChar(), 127);
  EXPECT_EQ(m.GetSystemFontName(), "Nouveau IBM");
  EXPECT_EQ(m.GetSystemFontSize(), 12);
  EXPECT_EQ(m.GetSystemFontColor(), 0xFF);
  EXPECT_EQ(m.GetSystemFontStartChar(), 128);
  // No end was assigned above: the start of 128 stands for the character set 128 - 255, and its
  // end is saved with it.
  EXPECT_EQ(m.GetSystemFontEndChar(), 255);

  // A second form over the saved file shows the same values, and saving it changes nothing.
  TControlCenter center;
  // A separate center shares nothing with the first but the file, so whatever the second form
  // shows was really stored.
  auto* again = center.RegisterController(std::make_unique<TSettingsController>(SettingsFile));
  center.SendCommand(cmdLoadSettingsFromINI);
  const TSettingsFormValues loaded = again->Form()->Values();
  EXPECT_EQ(loaded.ActiveNode, 2);
  EXPECT_EQ(loaded.FontName, values.FontName);
  EXPECT_EQ(loaded.FontSize, "24");
  EXPECT_EQ(loaded.FontStyle, values.FontStyle);
  EXPECT_EQ(loaded.SystemFontSize, "12");
  // Index 1 is the second character set, the one that starts at 128.
  EXPECT_EQ(loaded.SystemCharset, 1);
  EXPECT_EQ(again->Form()->Pages()->currentIndex(), TfrmSettings::pgSystemFont);
  EXPECT_FALSE(again->Form()->CheckBox(2)->isEnabled());  // merge messages follow the merge
  center.SendCommand(cmdSaveSettingsToINI);
  EXPECT_EQ(ReadSettingsText(SettingsFile), saved);
}

// Answers the next dialog with OK, recording its title and texts.
void AnswerNextDialog(std::vector<std::string>* texts) {
  // Has to be called before the command that raises the dialog, and `texts` must live until that
  // command returns.
  QTimer::singleShot(0, [texts] {
    auto* window = dynamic_cast<TDialogWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HasIcon());
    EXPECT_EQ(window->Button(ide::mrCancel), nullptr);
    texts->push_back(window->windowTitle().toStdString());
    // The title comes first, then the labels that have text; labels without any are skipped so
    // that the caller can compare an exact list.
    for (const QLabel* label : window->findChildren<QLabel*>())
      if (!label->text().isEmpty()) texts->push_back(label->text().toStdString());
    window->Button(ide::mrOk)->click();
  });
}

// A fresh settings file holds the range 0..0: saving other settings over it asks nothing.
TEST_F(SettingsFixture, AnUntouchedEmptyRangeIsSavedWithoutTheWarning) {
  Send(cmdLoadSettingsFromINI);
  ASSERT_EQ(Form().StartCharEdit()->value(), 0);
  ASSERT_EQ(Form().EndCharEdit()->value(), 0);
  bool asked = false;
  // Unlike AnswerNextDialog, this accepts that no dialog is up. If one does appear it is answered,
  // so the test fails on the flag instead of hanging in the save.
  QTimer::singleShot(0, [&asked] {
    if (auto* window = dynamic_cast<TDialogWindow*>(QApplication::activeModalWidget())) {
      asked = true;
      window->Button(ide::mrOk)->click();
    }
  });
  Send(cmdSaveSettingsToINI);
  // Without a dialog the timer may still be pending after the save. It has to run before `asked`
  // is checked, and before that variable goes out of scope.
  QCoreApplication::processEvents();
  EXPECT_FALSE(asked);
  EXPECT_TRUE(HostCalls.empty());
  EXPECT_EQ(TSettingsModel(SettingsFile).GetFontEndChar(), 0);
}

TEST_F(SettingsFixture, InvalidRangesAreRefusedWithTheWarning) {
  struct TCase {
    int32_t Start, End;
  };
  for (const TCase& c : {TCase{127, 127}, TCase{255, 256}, TCase{-1, 100}}) {
    SCOPED_TRACE(std::to_string(c.Start) + ".." + std::to_string(c.End));
    // Each round reloads from the file, which the refused save of the round before must have left
    // as it was.
    Send(cmdLoadSettingsFromINI);
    HostCalls.clear();
    // The edits have to accept values outside 0..255. If -1 were clamped to 0, the last case would
    // become the valid range 0..100 and no warning would come.
    Form().StartCharEdit()->setValue(c.Start);
    Form().EndCharEdit()->setValue(c.End);
    // Leaves the font page, so that the return to it after the refusal can be observed.
    Form().Tree()->setCurrentItem(Form().Tree()->topLevelItem(TfrmSettings::pgGeneral));
    // Drops the calls caused by the edits and the page change, leaving only those of the save.
    HostCalls.clear();
    std::vector<std::string> texts;
    AnswerNextDialog(&texts);
    Send(cmdSaveSettingsToINI);
    EXPECT_EQ(texts, (std::vector<std::string>{"Warning", "Invalid char set values.",
                                               "End Char value should be greater than Start Char value."}));
    EXPECT_EQ(HostCalls, (std::vector<std::string>{"unmodified", "keep open"}));
    EXPECT_EQ(Form().Pages()->currentIndex(), TfrmSettings::pgWindowsFont);
    EXPECT_EQ(Form().Tree()->currentItem(), Form().Tree()->topLevelItem(TfrmSettings::pgWindowsFont));
    // The cursor waits in the end value, ready for the correction.
    EXPECT_EQ(Form().focusWidget(), Form().EndCharEdit());
    EXPECT_EQ(ReadSettingsText(SettingsFile), OtherSections);  // nothing stored
  }
}

TEST_F(SettingsFixture, EditsReportToTheOptionsWindowAndMovePages) {
  Send(cmdLoadSettingsFromINI);
  Form().CheckBox(0)->toggle();
  EXPECT_EQ(HostCalls, (std::vector<std::string>{"modified"}));
  HostCalls.clear();
  Form().Tree()->setCurrentItem(Form().Tree()->topLevelItem(TfrmSettings::pgSystemFont));
  EXPECT_EQ(Form().Pages()->currentIndex(), TfrmSettings::pgSystemFont);
  // Moving to another page ends with "unmodified", even after an edit was reported.
  EXPECT_EQ(HostCalls, (std::vector<std::string>{"modified", "unmodified"}));
  Form().FontSizeSelector()->setCurrentText("18");
  // The preview follows the selector at once, without a save.
  EXPECT_EQ(Form().WindowsPreview()->font().pointSize(), 18);
}

class StoredSystemFont : public SettingsFixture {
 protected:
  // Leaves out the system font name, so the tests see what the form makes of a start character and
  // sizes without a font.
  std::string FileText() const override {
    return std::string(OtherSections) +
           "[Settings]\r\nSystemFontStartChar=128\r\nSystemFontSize=12\r\nFontSize=9\r\n";
  }
};

TEST_F(StoredSystemFont, CharacterSetsAndSizesFollowTheSystemFont) {
  Send(cmdLoadSettingsFromINI);
  auto items = [](QComboBox* combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
    return texts;
  };
  QComboBox* charsets = Form().SystemCharsetSelector();
  // Choosing a font refills both the character sets and the sizes, then looks for the former
  // choice in the new lists. The stored start of 128 selects "128 - 255", and size 12 is found
  // again.
  Form().SystemFontSelector()->setCurrentText("Nouveau IBM");
  EXPECT_EQ(items(charsets), (std::vector<std::string>{"0 - 127", "128 - 255"}));
  EXPECT_EQ(charsets->currentText(), "128 - 255");
  EXPECT_EQ(items(Form().SystemFontSize()), (std::vector<std::string>{"10", "12"}));
  EXPECT_EQ(Form().SystemFontSize()->currentText(), "12");

  // This font has one character set, so the choice falls back to "0 - 127", while 12 is in its
  // size list and stays.
  Form().SystemFontSelector()->setCurrentText("Roboto");
  EXPECT_EQ(items(charsets), (std::vector<std::string>{"0 - 127"}));
  EXPECT_EQ(charsets->currentText(), "0 - 127");
  EXPECT_EQ(items(Form().SystemFontSize()), (std::vector<std::string>{"8", "10", "12", "14", "18", "24"}));
  EXPECT_EQ(Form().SystemFontSize()->currentText(), "12");
}

TEST_F(StoredSystemFont, SizeNotInTheListSelectsTheFirst) {
  Send(cmdLoadSettingsFromINI);
  // The file holds 9, which the list does not offer, so its first entry is shown.
  EXPECT_EQ(Form().FontSizeSelector()->currentText(), "8");
  // The stored system font name is empty: its selector shows the first font with that font's sizes.
  EXPECT_EQ(Form().SystemFontSelector()->currentText(), "Helvetica");
  EXPECT_EQ(Form().SystemFontSize()->currentText(), "12");
}

// Records the object of the commands it sees.
class TFormRequester final : public TController {
 public:
  QObject* Shown = nullptr;

 protected:
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override {
    // Other object commands are ignored, so Shown stays null unless the form is announced.
    if (name == cmdShowVistelSettingsForm) Shown = object.As<QObject>();
  }
};

TEST_F(SettingsFixture, RequiredFormIsShownThroughTheChain) {
  auto* requester = FCenter.RegisterController(std::make_unique<TFormRequester>());
  // The requester never touches the settings controller: its command travels through the shared
  // center, and the form comes back as the object of a second command.
  requester->SendCommand(cmdRequireVistelSettingsForm);
  EXPECT_EQ(requester->Shown, &Form());
}

}  // namespace
}  // namespace vel::designer
