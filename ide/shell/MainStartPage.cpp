/*
 * Opens the start page in a tab of the editor area and links it to the projects, options, tools
 * and actions of the main window. FPage is the shared state: it is set while the tab exists and
 * cleared by the container's closing hook, so calls from outside test it first. The list of recent
 * projects reaches the page through the project hooks, and the user's choices on the page come
 * back through the callbacks that Show sets.
 */
#include "ide/shell/MainStartPage.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QKeySequence>
#include <QStandardPaths>
#include <QTabWidget>

#include "designer/codegen/ProjectUtilities.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorContainer.h"
#include "ide/projects/Options.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainTools.h"
#include "ide/tools/Welcome.h"
#include "platform/FileNames.h"

namespace vel::ide {

TMainStartPage::TMainStartPage(TfrmMain& main) : FMain(main) {
  QAction* action = FMain.Actions().Add("actStartPage", Caption, [this](QAction& a) {
    // The tick tells that the page exists, not that its tab is in front.
    a.setChecked(FPage != nullptr);
    a.setEnabled(!FMain.Designer().DesignerShown());
  });
  action->setCheckable(true);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
  connect(action, &QAction::triggered, this, [this] { Show(); });

  TProjectWindowHooks& hooks = FMain.Projects().Hooks;
  // The list handed over is ignored: RefreshProjectList reads the recent projects itself, so this
  // hook and Show fill the page in the same way.
  hooks.ShowRecentProjects = [this](const std::vector<TRecentProject>&) { RefreshProjectList(); };
  hooks.StartPageSelection = [this]() -> std::optional<std::string> {
    return FPage != nullptr ? FPage->Selection() : std::nullopt;
  };
  hooks.ClearStartPageSelection = [this] {
    if (FPage != nullptr) FPage->ClearSelection();
  };
  // The tab owns the page, so the pointer has to be dropped when the tab closes; otherwise later
  // calls would reach a deleted widget and Show would not create a new page.
  FMain.Files().Container().OnStartPageClosing = [this] { FPage = nullptr; };
}

TMainStartPage::~TMainStartPage() {
  // The hooks hold this object's address, so they are emptied before it goes; the projects and the
  // editor container must still exist here.
  TProjectWindowHooks& hooks = FMain.Projects().Hooks;
  hooks.ShowRecentProjects = nullptr;
  hooks.StartPageSelection = nullptr;
  hooks.ClearStartPageSelection = nullptr;
  FMain.Files().Container().OnStartPageClosing = nullptr;
}

void TMainStartPage::Show() {
  TfrmEditorContainer& container = FMain.Files().Container();
  if (FPage != nullptr) {
    container.Tabs()->setCurrentWidget(FPage);
    return;
  }
  TMainTools& tools = FMain.Tools();
  // WebPage gives an empty string for an address that is not configured, so the page can receive
  // empty addresses.
  auto* page = new TfrmWelcome("Velloran", tools.WebPage("HomePage"), tools.WebPage("QuickStartPage"));
  page->FeedUrl = tools.WebPage("NewsFeed");
  // The news file is set only when the configuration folder exists or can be created; otherwise
  // the page keeps its own default.
  if (const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
      !folder.isEmpty() && QDir().mkpath(folder))
    page->NewsFile = FromQ(folder) + "/" + NewsFileName;
  // The action pointer is used directly, so "actHelp" has to be registered before the page can ask
  // for help.
  page->OnHelp = [this] { FMain.Actions().Find("actHelp")->trigger(); };
  page->OpenUrl = [this](const QUrl& url) { FMain.Tools().OpenDocument(FromQ(url.toString())); };
  page->OnProjectClicked = [this](const std::string& path) { FMain.Projects().StartPageEntrySelected(path, true); };
  page->OnShowOnStartupChanged = [this](bool show) { SaveShowOnStartup(show); };
  TActionRegistry& actions = FMain.Actions();
  page->BindActions(actions.Find("actOpenProject"), actions.Find("actNewProject"), actions.Find("actViewExamples"),
                    {actions.Find("actOpenRecentProject"), actions.Find("actRemoveRecentProject"),
                     actions.Find("actOpenRecentProjectFolder")});
  page->SetProjectIcon(FMain.windowIcon());
  page->SetShowOnStartup(FMain.Options().Window().chbStartPage->isChecked());
  // FPage must be set before the refresh, which returns at once while it is null; the list is then
  // filled before the tab appears.
  FPage = page;
  RefreshProjectList();
  container.ShowStartPage(page, Caption);
}

void TMainStartPage::SetShowOnStartup(bool show) {
  // Without a page nothing is lost, because Show reads the box of the options window when it
  // creates one.
  if (FPage != nullptr) FPage->SetShowOnStartup(show);
}

// The page's box goes to the options window and its stored settings.
void TMainStartPage::SaveShowOnStartup(bool show) {
  TfrmOptions& options = FMain.Options().Window();
  options.chbStartPage->setChecked(show);
  options.SavePlacement();
}

void TMainStartPage::RefreshProjectList() {
  if (FPage == nullptr) return;
  std::vector<TWelcomeProject> projects;
  for (const TRecentProject& recent : FMain.Projects().RecentProjects()) {
    // Design is true only when the project yields a design file name and that file exists, so a
    // deleted design counts as none.
    const std::string design = designer::GetVistelFileOfProject(recent.Path);
    projects.push_back({.FileName = recent.FileName,
                        .Path = recent.Path,
                        .FileDate = recent.FileDate,
                        .Design = !design.empty() && FileExists(design)});
  }
  FPage->RefreshProjectList(projects);
}

}  // namespace vel::ide
