// The interrupt assistant's skeleton at the caret of a source editor, and its checks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/InterruptAssistant.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Fixture joining a real editor form and the assistant dialog, with message boxes recorded instead
// of shown. Members are destroyed in reverse order, so the recorder and its scope outlive both
// forms, and the editor outlives the assistant whose callback points to it.
class InterruptAssistant : public ::testing::Test {
 protected:
  void SetUp() override {
    Assistant.ActiveEditor = [this] { return &Editor; };
  }
  // Replaces the vector list rather than adding to it, so that one test can go through several
  // devices. Only the symbol's name is filled in.
  void Vectors(const std::vector<const char*>& names) {
    Assistant.ClearVectors();
    for (const char* name : names) {
      TSymbol vector;
      vector.Name = name;
      Assistant.AddVector(vector);
    }
  }
  // The skeleton written for `name` into an empty line of the file, with the vector chosen.
  std::string Run(const char* fileName, const char* name, const char* vector = nullptr) {
    Editor.SetFileName(Folder.Path() + fileName);
    Editor.SrcEditor()->SetTextBytes("program P;\n\nbegin\nend.\n");
    Editor.SrcEditor()->SetCaret(2, 1);
    Assistant.show();
    Assistant.edHandlerName()->setText(name);
    if (vector != nullptr) Assistant.cbIVT()->setCurrentText(vector);
    // Calls the button's handler directly. When a check fails the text comes back unchanged, so
    // callers can use the same result for success and refusal.
    Assistant.btnOKClick();
    return Editor.SrcEditor()->TextBytes();
  }

  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TfrmEditor Editor;
  TfrmInterruptAssistantPIC Assistant;
};

TEST_F(InterruptAssistant, SkeletonOfTheMidRangeAndPic18Vectors) {
  EXPECT_FALSE(Assistant.cbILevel()->isEnabled());
  // The dialog has not been shown yet, so isVisible would be false for any button; isVisibleTo
  // tells whether it would appear together with the dialog.
  EXPECT_FALSE(Assistant.btnChange()->isVisibleTo(&Assistant));
  EXPECT_EQ(Assistant.cbICS()->count(), 2);
  Vectors({"IVT_GENERAL"});
  const std::string expected =
      "program P;\nprocedure h(); iv 0x0004; ics ICS_AUTO;\nbegin\nend;\nbegin\nend.\n";
  EXPECT_EQ(Run("P.vrsc", "h"), expected);
  EXPECT_FALSE(Assistant.isVisible());
  // Parentheses typed with the name are not doubled: "h()" gives the same skeleton as "h".
  EXPECT_EQ(Run("P.vrsc", "h()"), expected);

  // The repeated IVT_LOW is entered once, leaving two choices. They are listed without the "IVT_"
  // prefix, hence "HIGH" and "LOW" below.
  Vectors({"IVT_LOW", "IVT_HIGH", "IVT_LOW"});
  EXPECT_EQ(Assistant.cbIVT()->count(), 2);
  EXPECT_NE(Run("P.vrsc", "hi", "HIGH").find("procedure hi(); iv 0x0008; ics ICS_AUTO;"), std::string::npos);
  Assistant.cbICS()->setCurrentText("OFF");
  EXPECT_NE(Run("P.vrsc", "lo", "LOW").find("procedure lo(); iv 0x0018; ics ICS_OFF;"), std::string::npos);

  Vectors({"IVT_INT0", "IVT_TMR0", "IVT_TMR1", "IVT_ADC"});
  // The combo box keeps its value between runs, so the "OFF" chosen above has to be undone.
  Assistant.cbICS()->setCurrentText("AUTO");
  // With this choice offered and four separate vectors listed, the skeleton refers to the vector
  // by name, "iv IVT_TMR1", instead of by address.
  Assistant.ShowsInterruptModeChoice = [] { return true; };
  EXPECT_NE(Run("P.vrsc", "t", "TMR1").find("procedure t(); iv IVT_TMR1; ics ICS_AUTO;"), std::string::npos);
  EXPECT_TRUE(Dialogs.Calls().empty());
}

TEST_F(InterruptAssistant, ChecksKeepTheDialogOpen) {
  Vectors({"IVT_GENERAL"});
  const std::string untouched = "program P;\n\nbegin\nend.\n";
  struct TCase {
    const char* File;
    const char* Name;
    const char* Message;
  };
  // The extension is compared with regard to case, so "P.VRSC" is refused just like "P.pas". The
  // empty name is tried with a valid file, so that only the name can be the cause.
  for (const TCase& c : {TCase{"P.vrsc", "", "Interrupt handler name is not specified."},
                         TCase{"P.VRSC", "h", "Code must be placed in source file (*.vrsc)"},
                         TCase{"P.pas", "h", "Code must be placed in source file (*.vrsc)"}}) {
    SCOPED_TRACE(c.File);
    EXPECT_EQ(Run(c.File, c.Name), untouched);
    EXPECT_TRUE(Assistant.isVisible());
    // Has to stop the test when nothing was recorded, because back() on an empty list is
    // undefined.
    ASSERT_FALSE(Dialogs.Calls().empty());
    EXPECT_EQ(Dialogs.Calls().back().Instruction, c.Message);
  }
}

}  // namespace
}  // namespace vel::ide
