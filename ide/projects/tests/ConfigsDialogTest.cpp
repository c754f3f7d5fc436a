// The Edit Project dialog offscreen: its selectors over real device definitions, the build type
// and interrupt mode links, the device box's separator, OK, Cancel, schemes and a real build.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "ide/projects/Configs.h"
#include "ide/projects/tests/ConfigFixture.h"
#include "platform/FileNames.h"

namespace vel::ide {
namespace {

using testing::ConfigFixture;

// Pairs the dialog with a project that it reaches only through Hooks.ActiveProject, so a test
// changes the project first and then has the dialog describe it. Nothing needs the form on screen
// unless a test calls show(); the handlers run on direct signals and calls.
class ConfigsDialog : public ConfigFixture {
 protected:
  // Copies the shipped definitions into the scratch folder, because the dialog is pointed at that
  // folder and the tests add further definitions and Blink.cfg beside them.
  void SetUp() override {
    for (const char* device : {"P16F877A", "P16F887", "P18F4520"}) {
      Folder.Write(std::string("Defs/") + device + ".vdev",
                   vel::testing::ReadFileText(std::string(VEL_BIN_DIR "/Defs/") + device + ".vdev"));
    }
    Form = std::make_unique<TfrmConfigsPIC>(Folder.Path());
    Form->Hooks.ActiveProject = [this] { return &Project; };
    Project.SetFileName(Path("Blink.vrprj"));
  }
  // The dialog on the device and the project's words file, as the main window switches it.
  void Open(const std::string& device) {
    // The order matters: the project must name the device before the dialog describes it, and
    // PrepareShow comes last because it shows what the earlier calls loaded. A test may call Open
    // again with another device.
    Project.SetDeviceName(device);
    Form->SetDeviceList({device}, 0);
    // Blink.cfg need not exist yet; opening without it does not create it, which the heap size
    // test relies on when it checks that the file is absent.
    Form->SetDeviceAndConfig(Path("Blink.cfg"), Path("Defs/" + device + ".vdev"));
    Form->PrepareShow();
  }
  // Matches the end of ComboBox_<word>_<field>, so a test can leave out the word key. The leading
  // underscore in a suffix such as _DEBUG keeps out a field key that merely ends in DEBUG. The
  // first match wins, and null means no such selector.
  QComboBox* SelectorOf(const std::string& suffix) const {
    for (QComboBox* box : Form->SelectorBox->findChildren<QComboBox*>()) {
      if (box->objectName().endsWith(ToQ(suffix))) return box;
    }
    return nullptr;
  }
  // The user picks the setting whose description starts with the text.
  void Pick(QComboBox& box, const std::string& setting) {
    // MatchStartsWith without MatchCaseSensitive ignores case, and the first matching item is
    // taken, so the text must be long enough to single out the setting.
    const int index = box.findText(ToQ(setting), Qt::MatchStartsWith);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // selector unchanged.
    ASSERT_GE(index, 0) << setting;
    // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the signal is
    // sent by hand once the index is in place.
    box.setCurrentIndex(index);
    emit box.activated(index);
  }
  const TConfigBits& Model() const { return Form->Model(); }

  // Declared before Form, so it is destroyed after it and the pointer handed out by the hook stays
  // valid for the form's whole life.
  TProject Project;
  std::unique_ptr<TfrmConfigs> Form;
};

// Field index + 256 x word index, by the word and field keys.
int TagOf(const TConfigBits& model, const std::string& word, const std::string& field) {
  for (std::size_t w = 0; w < model.Words.size(); ++w) {
    for (std::size_t f = 0; f < model.Words[w].Fields.size(); ++f) {
      // Field 2 of word 1 gives 2 + 256 * 1 = 258. The scheme is unambiguous as long as a word has
      // at most 256 fields.
      if (model.Words[w].Key == word && model.Words[w].Fields[f].Key == field)
        return static_cast<int>(f + 256 * w);
    }
  }
  // No real tag is negative, so a missing key cannot pass for a valid selector.
  return -1;
}

TEST_F(ConfigsDialog, SelectorsAreNamedAndTaggedAfterTheirWordAndField) {
  Open("P18F4520");
  auto* box = Form->SelectorBox->findChild<QComboBox*>("ComboBox_CONFIG1H_OSC");
  auto* label = Form->SelectorBox->findChild<QLabel*>("Label_CONFIG1H_OSC");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(label, nullptr);
  const int tag = TagOf(Model(), "CONFIG1H", "OSC");
  EXPECT_EQ(tag, 256 * 0 + 0);
  EXPECT_EQ(box->property("Tag").toInt(), tag);
  EXPECT_EQ(label->property("Tag").toInt(), tag);
  EXPECT_EQ(box->count(), static_cast<int>(Model().Words[0].Fields[0].Settings.size()));
  EXPECT_EQ(box->y(), label->y() + label->height() + 3);
  auto* debug = Form->SelectorBox->findChild<QComboBox*>("ComboBox_CONFIG4L_DEBUG");
  ASSERT_NE(debug, nullptr);
  // The OSC tag is 0, which is also what toInt() gives for a property that was never set. A field
  // beyond the first word has a tag of at least 256 and so proves that the property is really
  // there.
  EXPECT_GE(debug->property("Tag").toInt(), 256);
  EXPECT_EQ(debug->property("Tag").toInt(), TagOf(Model(), "CONFIG4L", "DEBUG"));
}

TEST_F(ConfigsDialog, TheDebugFieldAndTheBuildTypeFollowEachOther) {
  Open("P18F4520");
  // isHidden rather than isVisible: the form itself is not shown here, so isVisible would be false
  // for every child.
  ASSERT_FALSE(Form->BuildTypeGroup->isHidden());
  QComboBox* debug = SelectorOf("_DEBUG");
  ASSERT_NE(debug, nullptr);
  const TSpecialField& field = Model().BuildTypeField;
  debug->setCurrentIndex(field.EnabledIndex);
  emit debug->activated(field.EnabledIndex);
  EXPECT_EQ(Form->BuildType->checkedId(), 1);
  debug->setCurrentIndex(field.DisabledIndex);
  emit debug->activated(field.DisabledIndex);
  EXPECT_EQ(Form->BuildType->checkedId(), 0);

  // The opposite direction. click() acts like the user and emits the button's signals, and button
  // 0 is checked at this point, so the click is a real change.
  Form->BuildType->button(1)->click();
  EXPECT_EQ(debug->currentIndex(), field.EnabledIndex);
  EXPECT_TRUE(Form->Changed());
}

TEST_F(ConfigsDialog, ADeviceWithoutADebugFieldHidesTheBuildType) {
  using namespace testing;
  // A single word with one field, mask $0004, whose settings are Off = 0 and On = 4. With no DEBUG
  // key there is nothing to link the build type to.
  Folder.Write("Defs/P16F84A.vdev",
               Definition({Word(0, "CONFIG", 0x2007, {{"WDT", "Watchdog", 4, -1, "", OffOn(4)}})}));
  Open("P16F84A");
  EXPECT_TRUE(Form->BuildTypeGroup->isHidden());
  // Opening a device that has the field must bring the group back, so hiding it cannot be a
  // one-way step.
  Open("P16F877A");
  EXPECT_FALSE(Form->BuildTypeGroup->isHidden());
}

TEST_F(ConfigsDialog, TheInterruptModeFollowsTheVectorTableField) {
  const std::string definition = VEL_SOURCE_DIR "/data/Defs/P18F26K42.vdev";
  Folder.Write("Defs/P18F26K42.vdev", vel::testing::ReadFileText(definition));
  Project.SetDeviceName("P18F26K42");
  ASSERT_TRUE(Project.McuInfo()->LoadFromFile(definition));
  // The choice shows as soon as the dialog describes the device (the interrupt assistant asks).
  Form->SetDeviceList({"P18F26K42"}, 0);
  Form->SetDeviceAndConfig(Path("Blink.cfg"), Path("Defs/P18F26K42.vdev"));
  ASSERT_FALSE(Form->InterruptGroup->isHidden());
  Form->PrepareShow();
  QComboBox* mvecen = SelectorOf("_MVECEN");
  ASSERT_NE(mvecen, nullptr);
  const TSpecialField& field = Model().VectorModeField;
  for (const bool enabled : {true, false}) {
    // The position of the two settings comes from the definition and is looked up, while the
    // InterruptMode box has the fixed order 0 for legacy and 1 for IVT.
    const int index = enabled ? field.EnabledIndex : field.DisabledIndex;
    mvecen->setCurrentIndex(index);
    emit mvecen->activated(index);
    EXPECT_EQ(Form->InterruptMode->currentText(), enabled ? "IVT Enabled" : "Legacy Mode");
  }
  for (const bool enabled : {true, false}) {
    Form->InterruptMode->setCurrentIndex(enabled ? 1 : 0);
    emit Form->InterruptMode->activated(enabled ? 1 : 0);
    EXPECT_EQ(mvecen->currentIndex(), enabled ? field.EnabledIndex : field.DisabledIndex);
  }
}

// Whatever the words file says, the vector-table field shows the project's interrupt mode as
// the dialog describes the project and as it opens.
TEST_F(ConfigsDialog, TheVectorTableFieldTakesTheProjectsInterruptMode) {
  const std::string definition = VEL_SOURCE_DIR "/data/Defs/P18F26K42.vdev";
  Folder.Write("Defs/P18F26K42.vdev", vel::testing::ReadFileText(definition));
  Project.SetDeviceName("P18F26K42");
  auto* mcu = dynamic_cast<TMcuInfoPIC18*>(Project.McuInfo());
  ASSERT_NE(mcu, nullptr);
  ASSERT_TRUE(mcu->LoadFromFile(definition));
  Form->SetDeviceList({"P18F26K42"}, 0);
  // Four combinations; in two of them the words file contradicts the project's mode. With the file
  // enabled and mode 0, for example, DisabledIndex is expected at every check below.
  for (const bool fileEnabled : {true, false}) {
    for (const int mode : {0, 1}) {
      SCOPED_TRACE(std::to_string(fileEnabled) + " " + std::to_string(mode));
      // The words file with the field as the case wants it.
      TConfigBitsPIC words;
      ASSERT_TRUE(words.LoadDevice(Path("Defs/P18F26K42.vdev")));
      const TSpecialField field = words.VectorModeField;
      // Word and Field are used as vector indexes right after this, so the field must be known to
      // exist first.
      ASSERT_TRUE(field.Exists());
      TCfgField& vector = words.Words[static_cast<std::size_t>(field.Word)].Fields[static_cast<std::size_t>(field.Field)];
      vector.SelectorIndex = fileEnabled ? field.EnabledIndex : field.DisabledIndex;
      ASSERT_TRUE(words.SaveConfigFile(Path("Blink.cfg"), true));
      // Set before SetDeviceAndConfig, since that call is where the project's mode has to override
      // the value just read from the file.
      mcu->SetVectorMode(mode);
      Form->SetDeviceAndConfig(Path("Blink.cfg"), Path("Defs/P18F26K42.vdev"));
      const int expected = mode == 1 ? field.EnabledIndex : field.DisabledIndex;
      const TCfgField& shown =
          Model().Words[static_cast<std::size_t>(field.Word)].Fields[static_cast<std::size_t>(field.Field)];
      EXPECT_EQ(shown.Selected, expected);
      Form->PrepareShow();
      EXPECT_EQ(Form->InterruptMode->currentIndex(), mode);
      EXPECT_EQ(SelectorOf("_MVECEN")->currentIndex(), expected);
      // Cancel puts the words back to what was shown on opening, and that must be the project's
      // mode, not the file's value.
      Form->reject();
      EXPECT_EQ(SelectorOf("_MVECEN")->currentIndex(), expected);
    }
  }
}

// Shown again after a scroll down the selectors, the dialog starts at the first one.
TEST_F(ConfigsDialog, OpensScrolledToTheFirstSelector) {
  Open("P18F4520");
  Form->resize(815, 400);
  Form->show();
  auto* scroll = Form->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  QScrollBar& bar = *scroll->verticalScrollBar();
  // Without something to scroll, the value would be 0 anyway and the last check would prove
  // nothing. The reduced height set above provides the overflow.
  ASSERT_GT(bar.maximum(), 0);
  bar.setValue(bar.maximum());
  Form->reject();
  Form->PrepareShow();
  EXPECT_EQ(bar.value(), 0);
}

TEST_F(ConfigsDialog, TheSeparatorIsSkippedInTheDirectionOfTheMove) {
  Open("P16F877A");
  struct TCase {
    std::vector<std::string> Devices;
    int From, To;
    std::string Expected;
  };
  // Moving 0 to 1 lands on the separator and goes on down to 2, and moving 2 to 1 goes on up to 0.
  // In the last two cases the separator is the first or last entry, nothing lies beyond it, and
  // the selection returns to where it came from.
  const TCase cases[] = {
      {{"P16F877A", "------------", "P16F887", "P18F4520"}, 0, 1, "P16F887"},
      {{"P16F877A", "------------", "P16F887", "P18F4520"}, 2, 1, "P16F877A"},
      {{"------------", "P16F887", "P18F4520"}, 1, 0, "P16F887"},
      {{"P16F877A", "P16F887", "------------"}, 1, 2, "P16F887"},
  };
  for (const TCase& c : cases) {
    Form->SetDeviceList(c.Devices, c.From);
    Form->DeviceBox->setCurrentIndex(c.From);
    Form->DeviceBox->setCurrentIndex(c.To);
    EXPECT_EQ(FromQ(Form->DeviceBox->currentText()), c.Expected) << c.From << " -> " << c.To;
    // The model must have loaded the device finally selected, not the separator, for which no
    // definition exists.
    EXPECT_EQ(Model().DeviceName, c.Expected);
  }
}

TEST_F(ConfigsDialog, OkWithoutAChangeWritesNothingAndCancelRestoresTheWords) {
  Open("P16F877A");
  // Saved up front so that there is a time stamp to compare; OK without a change must leave the
  // file untouched.
  ASSERT_TRUE(Form->Model().SaveConfigFile(Path("Blink.cfg"), true));
  const auto written = std::filesystem::last_write_time(Path("Blink.cfg"));
  Form->PrepareShow();
  Form->Button_OKClick();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  EXPECT_EQ(std::filesystem::last_write_time(Path("Blink.cfg")), written);

  Form->PrepareShow();
  // A copy, because the pick below changes the model's own values.
  const TWordValues shown = Model().CurrentValues;
  QComboBox* oscillator = SelectorOf("_FOSC");
  ASSERT_NE(oscillator, nullptr);
  const int before = oscillator->currentIndex();
  Pick(*oscillator, "RC");
  // Makes sure the pick really altered a word; otherwise the comparison after reject() would hold
  // without any restoring.
  EXPECT_NE(Model().CurrentValues, shown);
  Form->reject();
  EXPECT_EQ(Model().CurrentValues, shown);
  EXPECT_EQ(oscillator->currentIndex(), before);
  EXPECT_TRUE(Form->ReapplyDevice());
}

// OK hands the main window the device, the clock as typed and the build type.
TEST_F(ConfigsDialog, OkHandsTheMainWindowTheDeviceClockAndBuildType) {
  Open("P16F877A");
  std::string applied;
  Form->Hooks.ApplyEditProjectSettings = [&applied](const std::string& device, const std::string& clock,
                                                    int buildType) {
    applied = device + " " + clock + " " + std::to_string(buildType);
  };
  Form->ClockEdit->setText("20");
  // setText emits textChanged but not textEdited, so typing is imitated by sending the signal as
  // well.
  emit Form->ClockEdit->textEdited("20");
  Form->BuildType->button(1)->click();
  Form->Button_OKClick();
  EXPECT_EQ(applied, "P16F877A 20 1");
}

TEST_F(ConfigsDialog, TheSchemeCommandLoadsASchemeOrTheDefaults) {
  Open("P16F877A");
  Pick(*SelectorOf("_FOSC"), "XT");
  const TWordValues withXt = Model().CurrentValues;
  // Saved while XT is selected, under the bare name that the command later passes.
  ASSERT_TRUE(Form->Model().SaveSchemeFile(Form->SchemesFolder() + "mine"));
  // The name default stands for the device's default words and also resets clock and heap size, so
  // the later load of mine has to bring XT back from the scheme file.
  Form->HandleCommand("send scheme name to unConfigs", "default");
  EXPECT_EQ(Model().CurrentValues, Model().DefaultValues);
  EXPECT_EQ(FromQ(Form->ClockEdit->text()), "10.000");
  EXPECT_EQ(FromQ(Form->HeapSizeEdit->text()), "2000");
  Form->HandleCommand("send scheme name to unConfigs", "mine");
  EXPECT_EQ(Model().CurrentValues, withXt);
}

TEST_F(ConfigsDialog, AHeapSizeThatIsNotANumberKeepsTheDialogOpen) {
  Open("P16F877A");
  Form->show();
  Form->HeapSizeEdit->setText("12k");
  Form->Button_OKClick();
  EXPECT_TRUE(Form->isVisible());
  // Exactly one message, and no words file after it: the heap size is checked before anything is
  // written.
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_FALSE(FileExists(Path("Blink.cfg")));
  Form->HeapSizeEdit->setText("300");
  Form->HeapBox->setChecked(true);
  Form->Button_OKClick();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(Project.UseHeap);
  EXPECT_EQ(Project.McuInfo()->HeapSize, 300);
}

// The oscillator chosen in the dialog reaches the HEX file through the project's words file.
TEST_F(ConfigsDialog, AnOscillatorChosenInTheDialogIsBuiltIntoTheHex) {
  Folder.Write("Blink.vrsc",
               "program Blink;\nvar Count: byte;\nbegin\n  Count := 1;\n  while true do ;\nend.\n");
  Folder.Write("Blink.vrprj", vel::testing::ProjectFileText("P16F877A", 8000000, {"Blink.vrsc"}));
  Open("P16F877A");
  Pick(*SelectorOf("_FOSC"), "XT");
  Form->Button_OKClick();
  ASSERT_TRUE(FileExists(Path("Blink.cfg")));
  const vel::testing::TTallixRun run =
      vel::testing::RunTallix({"-MSF", "-SP" + Folder.Path(), "-PF" + Path("Blink.vrprj")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string hex = vel::testing::ReadFileText(Path("Blink.hex"));
  // The record header reads as 02 data bytes at address 400E, type 00. The configuration word at
  // $2007 lies at twice its address in the image, and 2 * $2007 = $400E.
  const std::size_t at = hex.find(":02400E00");
  ASSERT_NE(at, std::string::npos);
  // FOSC is the word's two low bits; XT is 01.
  EXPECT_EQ(StrToIntDef("$" + hex.substr(at + 9, 2), -1) & 3, 1);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace vel::ide
