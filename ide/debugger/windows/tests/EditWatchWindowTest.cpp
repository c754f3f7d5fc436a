/*
 * Shows a value in the edit dialog, switches its representation, types a new text and reads the
 * outcome after confirming. Result holds the chosen representation, or -1 as long as nothing valid
 * was confirmed, and Value holds the number. The float test checks raw bit patterns, since the
 * printed text has fewer digits than the value. Error messages are caught by recorded dialogs.
 */
#include "ide/debugger/windows/EditWatch.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"

namespace vel::ide {
namespace {

TEST(EditWatchWindow, ShowsTheValueAndReadsItBack) {
  TfrmEditWatch dialog;
  dialog.SetValue("counter", {.Size = 1, .Value = 0xFF, .Signed = false, .ShowType = kShowHex});
  dialog.show();
  EXPECT_EQ(FromQ(dialog.windowTitle()), "Edit Value: counter");
  EXPECT_EQ(FromQ(dialog.Edit()->text()), "0000 00FF");
  EXPECT_EQ(dialog.Edit()->maxLength(), 39);
  EXPECT_TRUE(dialog.RepresentationButton(kShowHex)->isChecked());
  EXPECT_EQ(dialog.Result(), -1);

  dialog.RepresentationButton(kShowDec)->click();
  EXPECT_EQ(FromQ(dialog.Edit()->text()), "255");
  // The "$" prefix marks hexadecimal even while decimal is chosen, so "$10" reads as 16.
  dialog.Edit()->setText("$10");
  dialog.Confirm();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Result(), kShowDec);
  EXPECT_EQ(dialog.Value(), 16);
}

// "Float" ticks "Signed"; the float shown and confirmed keeps the bits.
TEST(EditWatchWindow, FloatTicksSignedAndKeepsTheBitsShown) {
  TfrmEditWatch dialog;
  // The exponent fills the top byte: 0x7F stands for 2^0, and the lowest mantissa bit adds 2^-23,
  // which six decimals do not show.
  dialog.SetValue("ratio", {.Size = 4, .Value = 0x7F000001, .ShowType = kShowHex});
  dialog.show();
  EXPECT_FALSE(dialog.SignedBox()->isChecked());
  dialog.RepresentationButton(kShowFloat)->click();
  EXPECT_TRUE(dialog.SignedBox()->isChecked());
  EXPECT_TRUE(dialog.Signed());
  EXPECT_EQ(FromQ(dialog.Edit()->text()), "1.000000E+000");
  emit dialog.Edit()->returnPressed();
  EXPECT_EQ(dialog.Result(), kShowFloat);
  // Reading "1.000000E+000" back would give 0x7F000000; the final 1 shows that an unedited text
  // returns the original bits.
  EXPECT_EQ(dialog.Value(), 0x7F000001);

  dialog.show();
  dialog.Edit()->setText("-2.5");
  dialog.Confirm();
  // Exponent 0x80 is 2^1, and 0xA0 holds the sign bit and the mantissa's 0.25: -(1.25 * 2) = -2.5.
  EXPECT_EQ(static_cast<uint32_t>(dialog.Value()), 0x80A00000u);
}

// A text that does not read shows the representation's error and closes with -1 and all ones.
TEST(EditWatchWindow, ATextThatDoesNotReadIsReported) {
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TfrmEditWatch dialog;
  dialog.SetValue("flags", {.Size = 1, .Value = 3, .ShowType = kShowBin});
  dialog.show();
  // The digit 2 makes the text invalid in binary.
  dialog.Edit()->setText("1012");
  dialog.Confirm();
  EXPECT_EQ(dialog.Result(), -1);
  EXPECT_EQ(dialog.Value(), -1);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "Invalid number format");
  EXPECT_EQ(dialogs.Calls()[0].Content, "Invalid binary number supplied");
  EXPECT_EQ(dialogs.Calls()[0].Details, "1012 is not a valid binary number. Use \"%\" as binary prefix");
}

}  // namespace
}  // namespace vel::ide
