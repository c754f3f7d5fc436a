/*
 * Wraps each code generation in two steps. Before it, the project's sources are copied to
 * History/Modified; after it, the previous History/Generated is copied to OldGenerated, the new
 * sources to Generated, and the three folders are merged. Files the merge could not finish go to
 * the compare list window, and a merge saved there returns to the editors through MergeSaved.
 * FHistoryFolder links the two steps: while it is empty, the second does nothing. A failure in the
 * first step stops the generation, while one in the second is only reported.
 */
#include "designer/comparelist/CompareListController.h"

#include "designer/codegen/ProjectUtilities.h"
#include "designer/commands/CommandNames.h"
#include "designer/comparelist/CompareList.h"
#include "designer/core/DesignerControllers.h"
#include "designer/core/GenerationStop.h"
#include "designer/core/GlobalUtil.h"
#include "designer/core/SettingsController.h"
#include "designer/core/SettingsModel.h"
#include "designer/merge/MergeFiles.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Compared with the dialog's answer and with the one kept in the settings, so a host's Ask hook
// must return the same number for Yes.
constexpr int AnswerYes = 6;
constexpr std::string_view MergeFooter = "You can change this option later in the settings.";

bool Called(const std::function<bool()>& hook) {
  return hook && hook();
}

// The units merged for project name N, in merge order.
std::vector<std::string> MergedUnits(const std::string& name, bool mergeResources) {
  // For "App" with resources this gives App_main.vrsc, App_resources.vrsc and App_driver.vrsc.
  std::vector<std::string> units{name + "_main.vrsc"};
  if (mergeResources) units.push_back(name + "_resources.vrsc");
  units.push_back(name + "_driver.vrsc");
  return units;
}

// Nothing of the history is read or written through a link that leads out of its folder (the
// History folder itself, one of its folders or files): EGenerationStopped names it.
void CheckHistoryLinks(const std::string& historyFolder) {
  if (const std::string link = FindLinkLeadingOut(historyFolder); !link.empty())
    throw EGenerationStopped(link + " is a link leading outside its folder: the code history is not written");
}

}  // namespace

// The headers are not attempted when copying the "*.vrsc" files reports failure.
bool CopyProjectSources(const std::string& source, const std::string& target) {
  return CopyFolder(source, target, "*.vrsc", 2, false, false, true) &&
         CopyFolder(source, target, "*.h", 2, false, false, true);
}

TCompareListController::TCompareListController(TCompareListHost host)
    : FHost(std::move(host)), FWindow(new TfrmCompareList) {
  FWindow->SetFileOpenHandler([this](const std::string& path) { MergeSaved(path); });
}

TCompareListController::~TCompareListController() {
  // The QPointer turns null if a parent has already deleted the window, and deleting null does
  // nothing.
  delete FWindow.data();
}

void TCompareListController::HandleObjectCommand(std::string_view name, const TObjParam&) {
  if (name == cmdOnGenerateCode)
    PrepareHistory();
  else if (name == cmdAfterGenerateCode)
    MergeAfterGeneration();
  else if (name == cmdMakeVisibleCompareList)
    ShowCompareList();
}

// FSettings is fetched by PrepareHistory, so this answers false until a first generation has
// started.
bool TCompareListController::MergeEnabled() const {
  return FSettings != nullptr && FSettings->Model().GetCodeMergeEnabled();
}

void TCompareListController::PrepareHistory() {
  FSettings = TGlobalUtil::GetSettingsController();
  // Emptied before the early return, so that a generation without merging cannot pick up the
  // folder of an earlier one in MergeAfterGeneration.
  FHistoryFolder.clear();
  const TProjectVistel* project = ActiveDesignerProject();
  if (!MergeEnabled() || project == nullptr) return;
  // Clearing may save a pending manual merge and pass it on to the editors, so it comes before the
  // sources are copied.
  FWindow->Clear();
  FProjectName = ChangeFileExt(ExtractFileName(project->ProjectFileName), "");
  FProjectFolder = ExtractFilePath(project->ProjectFileName);
  // Unlike FProjectFolder, this has no trailing "/", so the paths built from it add their own.
  FHistoryFolder = FProjectFolder + "History";
  const std::string modified = FHistoryFolder + "/Modified";
  try {
    CheckHistoryLinks(FHistoryFolder);
    if (!DirectoryExists(FHistoryFolder)) {
      if (!ForceDirectories(FHistoryFolder)) throw EGenerationStopped("Cannot create " + FHistoryFolder);
      // A new History starts with the present sources as the user's copy, unless the project
      // folder holds a __HistoryBKP folder.
      if (DirectoryExists(FProjectFolder) && !DirectoryExists(FProjectFolder + "__HistoryBKP"))
        CopyProjectSources(FProjectFolder, modified);
    }
    // Generated exists once a generation has been recorded. The editors are told to store their
    // code after the copy from disk, so that it goes in on top of it.
    if (DirectoryExists(FHistoryFolder + "/Generated")) {
      CopyProjectSources(FProjectFolder, modified);
      SendStringCommand(cmdSaveAllVistelEditorsCodeToHistory, modified + "/");
    }
  } catch (const EGenerationStopped&) {
    // Passed on as it is; other exceptions are turned into the same type below, so that they stop
    // the generation too.
    throw;
  } catch (const std::exception& error) {
    throw EGenerationStopped(error.what());
  }
  // Without the user's copy the regenerated file would replace the user's edits.
  if (!DirectoryExists(modified)) return;
  // The results of the copies above are ignored, so this is where a failed one shows: each unit
  // present in the project must also be in Modified.
  for (const std::string& unit : MergedUnits(FProjectName, FSettings->Model().GetMergeResources()))
    if (FileExists(FProjectFolder + unit) && !FileExists(modified + "/" + unit))
      throw EGenerationStopped("Cannot copy " + unit + " into " + modified);
}

void TCompareListController::MergeAfterGeneration() {
  if (!MergeEnabled() || FHistoryFolder.empty()) return;
  const std::string generated = FHistoryFolder + "/Generated";
  try {
    CheckHistoryLinks(FHistoryFolder);
    // Must come before the next copy, which overwrites Generated; otherwise the previous
    // generation, against which the user's edits are told apart, would be lost.
    if (DirectoryExists(generated)) CopyProjectSources(generated, FHistoryFolder + "/OldGenerated");
    CopyProjectSources(FProjectFolder, generated);
    SendStringCommand(cmdSaveAllVistelEditorsCodeToHistory, generated + "/");
    if (DirectoryExists(FHistoryFolder + "/Modified")) AfterMerge(MergeGeneratedFiles());
  } catch (const std::exception& error) {
    // The generators have already run, so a failure is reported instead of thrown.
    Message(std::string("Code merge failed: ") + error.what());
  }
  UpdateViewAction();
}

bool TCompareListController::MergeGeneratedFiles() {
  const TMergeFolders folders{FHistoryFolder + "/OldGenerated/", FHistoryFolder + "/Modified/",
                              FHistoryFolder + "/Generated/"};
  // The qualifier picks the free function; without it the name would mean this method.
  TMergeRun run = designer::MergeGeneratedFiles(FProjectName, folders, FSettings->Model().GetMergeResources(),
                                                Called(FHost.ImportedProject),
                                                [this](const std::string& path) { LoadEditorFromFile(path); });
  for (TMergedFile& file : run.Files) {
    if (file.Merged) continue;
    // The text is built before the file is moved into the list, as it reads the file's name and
    // worker.
    Message("Code merge: " + CompareListText(file));
    FWindow->AddFile(std::move(file));
  }
  return run.Changed;
}

// Handles three outcomes: files left for the user, a complete automatic merge with changes, and no
// change at all. During a build of all projects no dialog appears, the list is not opened and the
// settings stay untouched.
void TCompareListController::AfterMerge(bool changed) {
  TSettingsModel& settings = FSettings->Model();
  const bool buildAll = Called(FHost.BuildAll);
  int answer = 0;
  if (FWindow->Count() > 0) {
    // The stored answer applies when the question is switched off: after a remembered Yes, the
    // next generation with conflicts opens the list without asking.
    answer = settings.GetMergeManuallyAnswer();
    if (settings.GetShowMergeManuallyMsg() && !buildAll) {
      TDialogSetup setup;
      setup.Buttons = dbYes | dbNo;
      setup.Icon = diInformation;
      setup.Title = "Code merging.";
      setup.Instruction = changed ? "Code has been automatically merged with external modifications." : "";
      setup.Content =
          "Part of external modified code need to be merged manually,if you do not merge modification will be "
          "lost\nDo you want to merge it manually?";
      setup.VerificationText = "Remember the answer.";
      setup.Footer = MergeFooter;
      bool remember = false;
      answer = Ask(setup, remember);
      settings.SetShowMergeManuallyMsg(!remember);
      settings.SetMergeManuallyAnswer(answer);
    }
    if (!buildAll && answer == AnswerYes) {
      ShowCompareList();
      // With a single file there is nothing to choose, so its page opens directly.
      if (FWindow->Count() == 1) {
        FWindow->Select(0);
        FWindow->Open();
      }
    }
  } else if (changed) {
    if (settings.GetShowAutoMergeMsg() && !buildAll) {
      TDialogSetup setup;
      setup.Buttons = dbOk;
      setup.Icon = diInformation;
      setup.Title = "Code merged.";
      setup.Instruction = "Code merged";
      setup.Content = "Vistel automatically merged external modifications with fresh generated code.";
      setup.VerificationText = "Don't show this message again.";
      setup.Footer = MergeFooter;
      bool dontShow = false;
      Ask(setup, dontShow);
      settings.SetShowAutoMergeMsg(!dontShow);
    }
  } else if (DirectoryExists(FHistoryFolder + "/Generated")) {
    // With nothing merged, OldGenerated is brought up to the generation just recorded; the other
    // two branches leave it at the previous one.
    CopyProjectSources(FHistoryFolder + "/Generated", FHistoryFolder + "/OldGenerated");
  }
  if (!buildAll && FWindow->parentWidget() != nullptr && answer == AnswerYes && FWindow->Count() > 0 &&
      FHost.ShowDesigner)
    FHost.ShowDesigner();
}

void TCompareListController::LoadEditorFromFile(const std::string& path) {
  SendStringCommand(cmdLoad2EditorFromFile, path);
}

void TCompareListController::MergeSaved(const std::string& path) {
  if (EndsText("mg", path)) {
    LoadEditorFromFile(path);
    return;
  }
  // A saved user copy reaches the project the way the merge's user side did: by its "mg" copy.
  TStringList lines;
  if (lines.LoadFromFile(path) && lines.SaveToFile(path + "mg"))
    LoadEditorFromFile(path + "mg");
  else
    Message("Code merge: cannot pass " + path + " on to the project");
}

// The host's hook replaces the built-in dialog entirely and must then fill in verified itself.
int TCompareListController::Ask(const TDialogSetup& setup, bool& verified) {
  if (FHost.Ask) return FHost.Ask(setup, verified);
  const int answer = FDialog.Execute(setup.Buttons, setup.Icon, setup.Title, setup.Instruction, setup.Content,
                                     setup.VerificationText, setup.ExpandedText, setup.Footer);
  verified = FDialog.GetVerifyResult();
  return answer;
}

void TCompareListController::Message(const std::string& line) const {
  if (FHost.MessageLine) FHost.MessageLine(line);
}

void TCompareListController::ShowCompareList() {
  SendObjectCommand(cmdShowCompareList, TObjParam(static_cast<QWidget*>(FWindow.data())));
}

void TCompareListController::UpdateViewAction() {
  const QWidget* panel = FWindow->parentWidget();
  // isHidden() looks only at the panel's own state, so the menu entry stays checked while the main
  // window is not visible. A window without a parent counts as not shown.
  if (FHost.SetCompareListChecked) FHost.SetCompareListChecked(panel != nullptr && !panel->isHidden());
}

void InstallCompareListController(TCompareListHost host) {
  // The factory keeps its own copy of the host, so it can create a controller after this call has
  // returned.
  SetDesignerControllerFactory(TDesignerControllerKind::CompareList,
                               [host] { return std::make_unique<TCompareListController>(host); });
}

}  // namespace vel::designer
