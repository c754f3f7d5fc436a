/*
 * Exports a small project from one scratch folder to another through the export window and checks
 * both the dialogs raised and the files that arrive. The fixture writes the source project; a test
 * fills the two path boxes and calls ExportClick directly. Recorded dialogs take the place of real
 * ones, so an answer has to be queued before the click that asks for it. The save hook only
 * counts, which shows whether an export got past its checks.
 */
#include "ide/projects/ExportProject.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::ReadFileText;
using vel::testing::TScratchFolder;

class ExportProject : public ::testing::Test {
 protected:
  ExportProject() {
    // The two path sections name folders outside the project, so that a test can see them dropped
    // from the exported copy.
    Project = Source.Write("Blink/Blink.vrprj",
                           "[DEVICE]\r\nName=P16F887\r\nClock=8000000\r\n"
                           "[FILES]\r\nCount=1\r\nFile0=Blink.vrsc\r\n"
                           "[HEADERS]\r\nCount=1\r\nFile0=Inc/Pins.h\r\n"
                           "[SEARCH_PATH]\r\nCount=1\r\nPath0=/opt/custom/\r\n"
                           "[HEADER_PATH]\r\nCount=1\r\nPath0=/opt/headers/\r\n");
    Source.Write("Blink/Blink.vrsc", "program Blink;\r\nbegin\r\nend.\r\n");
    Source.Write("Blink/Inc/Pins.h", "");
    Hooks.SaveActiveProject = [this] { ++ActiveSaves; };
  }
  // The instructions in the order shown; comparing the whole list also proves that no other dialog
  // appeared.
  std::vector<std::string> Instructions() const {
    std::vector<std::string> texts;
    for (const auto& call : Dialogs.Calls()) texts.push_back(call.Instruction);
    return texts;
  }

  TScratchFolder Source, Target;
  std::string Project;
  int ActiveSaves = 0;
  TExportProjectHooks Hooks;
  // Declared before Scope, which refers to it, so it outlives the scope on destruction.
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
};

TEST_F(ExportProject, RefusesBlankBoxesAndAMissingProject) {
  struct TCase {
    std::string Project, Destination, Instruction;
  };
  // Two spaces count as blank just like an empty text. The last destination lies inside the
  // project's own folder, where the export would be copying into its own source.
  const TCase cases[] = {
      {"  ", Target.Path(), "Invalid path."},
      {Project, "", "Invalid path."},
      {Source.Path() + "None.vrprj", Target.Path(), "Project does not exists or project name is not valid."},
      {Project, Source.Path() + "Blink/Out", "Invalid destination."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Project + " -> " + c.Destination);
    TfrmExportProject window(Hooks);
    window.edProject->setText(ToQ(c.Project));
    window.edDestination->setText(ToQ(c.Destination));
    window.ExportClick();
    EXPECT_EQ(Dialogs.Calls().back().Kind, "ShowError");
    EXPECT_EQ(Dialogs.Calls().back().Instruction, c.Instruction);
    EXPECT_FALSE(FileExists(Target.Path() + "Blink.vrprj"));
  }
  // A refused export must not save the active project, so the checks have to come before the hook
  // is called.
  EXPECT_EQ(ActiveSaves, 0);
}

TEST_F(ExportProject, CopiesTheFolderAndKeepsOnlyTheDefaultPaths) {
  // A link stays a link: what it leads to outside the project is not copied.
  Source.Write("private.txt", "not the project's");
  std::filesystem::create_symlink(Source.Path() + "private.txt", Source.Path() + "Blink/Blink.dct");
  TfrmExportProject window(Hooks);
  window.edProject->setText(ToQ(Project));
  window.edDestination->setText(ToQ(Target.Path() + "Out"));
  window.ExportClick();
  EXPECT_EQ(window.result(), mrOk);
  EXPECT_EQ(ActiveSaves, 1);
  EXPECT_EQ(Instructions(), (std::vector<std::string>{"Project successfully exported!"}));
  // The closing quote directly after Out pins down that the message names the folder without a
  // trailing delimiter.
  EXPECT_NE(Dialogs.Calls().back().Content.find("\"" + Target.Path() + "Out\""), std::string::npos);
  EXPECT_TRUE(FileExists(Target.Path() + "Out/Inc/Pins.h"));
  EXPECT_TRUE(FileExists(Target.Path() + "Out/Blink.vrsc"));
  EXPECT_TRUE(std::filesystem::is_symlink(Target.Path() + "Out/Blink.dct"));
  const std::string copied = ReadFileText(Target.Path() + "Out/Blink.vrprj");
  EXPECT_EQ(copied.find("/opt/custom/"), std::string::npos);
  EXPECT_EQ(copied.find("/opt/headers/"), std::string::npos);
  const TIniFile ini(Target.Path() + "Out/Blink.vrprj");
  // The default of -1 tells a missing Count from one written as 0.
  EXPECT_EQ(ini.ReadInteger("HEADER_PATH", "Count", -1), 0);
  EXPECT_NE(ini.ReadString("FILES", "File0", "").find("Blink.vrsc"), std::string::npos);
}

TEST_F(ExportProject, AsksBeforeOverwritingAProjectOfTheSameName) {
  Target.Write("Blink.vrprj", "mine");
  TfrmExportProject window(Hooks);
  window.edProject->setText(ToQ(Project));
  window.edDestination->setText(ToQ(Target.Path()));
  // The answer No must leave the existing file as it was and end the export without a further
  // message; the same window can then be used for another try.
  Dialogs.Answer(mrNo);
  window.ExportClick();
  EXPECT_EQ(ReadFileText(Target.Path() + "Blink.vrprj"), "mine");
  EXPECT_EQ(Instructions(), (std::vector<std::string>{"Overwrite project?"}));
  Dialogs.Answer(mrYes);
  window.ExportClick();
  EXPECT_EQ(Dialogs.Calls().back().Instruction, "Project successfully exported!");
  EXPECT_NE(ReadFileText(Target.Path() + "Blink.vrprj"), "mine");
}

TEST_F(ExportProject, AnUnwritableDestinationReportsTheFailureAndWritesNoProject) {
  // No folder can be created beneath a regular file, whatever rights the user has, so the failure
  // does not depend on permissions.
  const std::string blocker = Target.Write("blocker", "a file, not a folder");
  TfrmExportProject window(Hooks);
  window.edProject->setText(ToQ(Project));
  window.edDestination->setText(ToQ(blocker + "/Out"));
  window.ExportClick();
  EXPECT_NE(window.result(), mrOk);
  EXPECT_EQ(Instructions(), (std::vector<std::string>{"Project export failed."}));
  EXPECT_FALSE(FileExists(blocker + "/Out/Blink.vrprj"));
}

}  // namespace
}  // namespace vel::ide
