/*
 * Drives the project settings panel and the progress window from code and checks the state of
 * their widgets. The panel tests each build a new TfrmProjectSettings, feed it values and read the
 * result back both through its methods and straight from its widgets, so the two must agree. Clock
 * input is judged in two places, by the validator of the edit for a whole text and by
 * ClockKeyPress for a single key, and each has its own table of cases.
 */
#include "ide/projects/ProjectSettings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <optional>
#include <string>
#include <vector>

#include "ide/common/QtText.h"

namespace vel::ide {
namespace {

TEST(ProjectSettings, WithoutAProjectNoDeviceAndNoClockCanBeChosen) {
  TfrmProjectSettings panel;
  // With no recent devices the dashed entry stands in row 0 and the two devices follow, which
  // gives three rows. The lower-case name is listed in upper case.
  panel.SetDevices({"p16f887", "P18F4520"});
  EXPECT_EQ(panel.cbDeviceName->count(), 3);
  EXPECT_EQ(FromQ(panel.cbDeviceName->itemText(1)), "P16F887");
  EXPECT_EQ(panel.cbDeviceName->maxVisibleItems(), 16);
  EXPECT_FALSE(panel.cbDeviceName->isEnabled());  // created without a project
  EXPECT_EQ(FromQ(panel.cbDeviceName->currentText()), "------------");

  panel.EnableControls(true);
  // The lookup ignores case, so this finds the entry P18F4520.
  panel.SetDevice("p18f4520");
  panel.SetFrequency(8);
  EXPECT_EQ(panel.Device(), "P18F4520");
  EXPECT_EQ(FromQ(panel.advEdOscillator->text()), "8.000000");
  for (QButtonGroup* group : {panel.HTMLrgBuildType, panel.HTMLrgDebugger})
    for (QAbstractButton* button : group->buttons()) EXPECT_TRUE(button->isEnabled());

  // Disabling also resets the values: the choice goes back to the dashed entry, which Device()
  // reports as an empty name, and the frequency becomes 0.
  panel.EnableControls(false);
  EXPECT_EQ(FromQ(panel.cbDeviceName->currentText()), "------------");
  EXPECT_EQ(panel.Device(), "");
  EXPECT_EQ(panel.Frequency(), 0);
  EXPECT_FALSE(panel.cbDeviceName->isEnabled());
  EXPECT_FALSE(panel.advEdOscillator->isEnabled());
  for (QButtonGroup* group : {panel.HTMLrgBuildType, panel.HTMLrgDebugger})
    for (QAbstractButton* button : group->buttons()) EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(FromQ(panel.HTMLrgBuildType->button(1)->text()), "ICD Debug");
  EXPECT_EQ(FromQ(panel.HTMLrgDebugger->button(1)->text()), "Pindrel");
}

TEST(ProjectSettings, TheFrequencyTakesSixDecimalsWithinItsLimits) {
  TfrmProjectSettings panel;
  struct TCase {
    const char* Text;
    QValidator::State State;
  };
  // Intermediate text may stand while the user types but is not accepted as a value; Invalid text
  // cannot be entered. So 0.00001, below the lower limit, and 1000, above the upper one, are
  // Intermediate, while a seventh decimal, a comma or a minus sign is Invalid.
  const TCase cases[] = {{"8.000000", QValidator::Acceptable}, {"999.999999", QValidator::Acceptable},
                         {"0.00002", QValidator::Acceptable},  {"0.00001", QValidator::Intermediate},
                         {"1000", QValidator::Intermediate},   {"1.1234567", QValidator::Invalid},
                         {"1,5", QValidator::Invalid},         {"-1", QValidator::Invalid}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // validate takes both arguments by non-const reference, so they must be variables.
    QString text = c.Text;
    int position = 0;
    EXPECT_EQ(panel.advEdOscillator->validator()->validate(text, position), c.State);
  }
}

// The recent devices replace what stands above the separator; the choice stays.
TEST(ProjectSettings, RecentDevicesStandAboveTheSeparator) {
  TfrmProjectSettings panel;
  panel.SetDevices({"P16F887", "P18F4520"});
  panel.SetRecentDevices({"p18f4520", "P16F84A"});
  panel.SetDevice("P16F887");
  // P16F887 now stands in row 2, below the separator in row 1; the choice must follow the name and
  // not the row number.
  panel.SetRecentDevices({"P12F675"});
  std::vector<std::string> entries;
  for (int i = 0; i < panel.cbDeviceName->count(); ++i)
    entries.push_back(FromQ(panel.cbDeviceName->itemText(i)));
  EXPECT_EQ(entries, (std::vector<std::string>{"P12F675", "------------", "P16F887", "P18F4520"}));
  EXPECT_EQ(panel.SeparatorIndex(), 1);
  EXPECT_EQ(panel.Device(), "P16F887");

  // The start of a listed name is not an entry: DeviceText() returns what was typed, Device()
  // stays empty.
  panel.cbDeviceName->setEditText("p16f88");
  EXPECT_EQ(panel.DeviceText(), "P16F88");  // typed in upper case
  EXPECT_FALSE(panel.IsValidDeviceEntry(panel.DeviceText()));
  EXPECT_EQ(panel.Device(), "");
  panel.SetDevice("P16F887");  // the entry chosen already: the typed text goes
  EXPECT_EQ(panel.DeviceText(), "P16F887");
  // An unknown name falls back to the dashed entry.
  panel.SetDevice("P99X");
  EXPECT_EQ(panel.DeviceText(), "------------");
  EXPECT_FALSE(panel.IsValidDeviceEntry("P16F887"));
}

TEST(ProjectSettings, ClockKeysTakeOneDecimalPoint) {
  struct TCase {
    const char* Text;
    char Typed;
    std::optional<char> Result;
  };
  // A comma is turned into a point, so 12 becomes "12."; a second point is refused with nullopt.
  const TCase cases[] = {{"12", ',', '.'}, {"12.", ',', std::nullopt}, {"12.5", '5', '5'}, {"", '.', '.'}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + c.Typed);
    const std::optional<QChar> result = ClockKeyPress(c.Text, QLatin1Char(c.Typed));
    ASSERT_EQ(result.has_value(), c.Result.has_value());
    if (result) {
      EXPECT_EQ(*result, QLatin1Char(*c.Result));
    }
  }
}

TEST(ProjectSettings, ShowingAlwaysHidesTheMemoryModel) {
  TfrmProjectSettings panel;
  panel.show();
  EXPECT_FALSE(panel.Section("Memory model")->isVisible());
  EXPECT_TRUE(panel.Section("Build  / Debugger type")->isVisible());
  panel.hide();
  // Made visible while the panel is hidden, so the next show must hide it again; hiding it just
  // once would not pass.
  panel.Section("Memory model")->show();
  panel.show();
  EXPECT_FALSE(panel.Section("Memory model")->isVisible());
  panel.SetSectionMinimised("Device", true);
  EXPECT_FALSE(panel.cbDeviceName->isVisible());
  panel.SetSectionMinimised("Device", false);
  EXPECT_TRUE(panel.cbDeviceName->isVisible());
}

TEST(Progress, ShowingClearsTheCancelFlag) {
  QWidget owner;
  owner.resize(400, 300);
  owner.show();
  TfrmProgress progress(&owner);
  // Notify goes by the message text, and a text it does not know leaves the window hidden.
  progress.Notify("something else");
  EXPECT_FALSE(progress.isVisible());
  progress.Notify("show import progress bar");
  EXPECT_TRUE(progress.isVisible());
  progress.Cancel();
  EXPECT_TRUE(progress.Cancelled());
  EXPECT_FALSE(progress.isVisible());
  progress.show();
  EXPECT_FALSE(progress.Cancelled());
}

}  // namespace
}  // namespace vel::ide
