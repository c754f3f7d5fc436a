/*
 * Builds the page that shows one package, starts its install, uninstall or update, and follows the
 * steps under way. Clicks call the package model; the library's answers come back as events
 * through event() to HandleMessage, which updates the model's busy flags and adds or removes
 * entries in FStates. Those states share one set of controls, so only a state of the package in
 * FShown may draw, while steps of other packages stay in the list. FindPackage must be set,
 * because a message whose package cannot be looked up is ignored.
 */
#include "ide/packages/SnaplingDetails.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/packages/PackageMessages.h"
#include "ide/packages/SnaplingUtils.h"
#include "ide/packages/WendleProvider.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/PackagesFolder.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Relative to the packages folder. The file holds entries separated by semicolons, such as
// 12=update; RemoveUpdateMark edits it.
constexpr const char* StateFile = "parcelon_api/snaplingsState.snapling";
constexpr const char* DefaultServicePage = "https://parcelon.quarnex.example/package/";

// Shows only what the text itself holds: no pictures, style sheets or pages are fetched, local
// files neither (an empty answer, not a null one, or the document reads a local file itself).
class TLocalTextBrowser final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int, const QUrl&) override { return QVariant(QByteArray()); }
};

// The description without its scripts, styles and embedded objects.
QString SafeHtml(const std::string& html) {
  // The first alternative removes an element with its content up to the nearest closing tag of the
  // same name, across line breaks; the second removes an opening tag that has no closing one. So
  // a<script>x</script>b becomes ab, while an unclosed <iframe>text leaves text.
  static const QRegularExpression active(
      R"(<(script|style|iframe|object|embed)\b[^>]*>.*?</\1\s*>|<(script|style|iframe|object|embed)\b[^>]*/?>)",
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return ToQ(html).remove(active);
}

// The package's flag of a step's kind (an update has none).
void SetBusyFlag(TSnaplingModel& package, int kind, bool on) {
  switch (kind) {
    case skDownload: package.SetDownloading(on); break;
    case skInstall: package.SetInstalling(on); break;
    case skUninstall: package.SetUninstalling(on); break;
    case skPending: package.SetPending(on); break;
    default: break;
  }
}

QLabel* AddValue(QFormLayout& form, const char* caption) {
  // Created without a parent; the page takes the label over when the form layout joins the page's
  // own layout.
  auto* value = new QLabel;
  form.addRow(caption, value);
  return value;
}

}  // namespace

TfrmSnaplingDetails::TfrmSnaplingDetails(std::string programFolder, QWidget* parent)
    : QWidget(parent), FProgramFolder(std::move(programFolder)) {
  setObjectName("snaplingDetailsPanel");
  auto* layout = new QVBoxLayout(this);
  auto* backBtn = new QPushButton("Back", this);
  backBtn->setObjectName("backBtn");
  auto* top = new QHBoxLayout;
  top->addWidget(backBtn);
  top->addStretch();
  FGotoParcelonPanel = new QWidget(this);
  auto* gotoLayout = new QHBoxLayout(FGotoParcelonPanel);
  gotoLayout->setContentsMargins(0, 0, 0, 0);
  gotoLayout->addWidget(new QLabel("Not available for this architecture", FGotoParcelonPanel));
  auto* gotoBtn = new QPushButton("Goto Parcelon", FGotoParcelonPanel);
  gotoBtn->setObjectName("gotoParcelonBtn");
  gotoLayout->addWidget(gotoBtn);
  top->addWidget(FGotoParcelonPanel);
  layout->addLayout(top);

  auto* header = new QHBoxLayout;
  FPicture = new QLabel(this);
  FPicture->setFixedSize(100, 100);
  FPicture->setScaledContents(true);
  header->addWidget(FPicture);
  auto* captions = new QVBoxLayout;
  FCaptionLbl = new QLabel(this);
  FCaptionLbl->setObjectName("captionLbl");
  QFont bold = FCaptionLbl->font();
  bold.setBold(true);
  bold.setPointSize(12);
  FCaptionLbl->setFont(bold);
  FAuthorLbl = new QLabel(this);
  captions->addWidget(FCaptionLbl);
  captions->addWidget(FAuthorLbl);
  captions->addStretch();
  header->addLayout(captions, 1);
  auto* values = new QFormLayout;
  FModifiedLbl = AddValue(*values, "Last modified:");
  FCategoryLbl = AddValue(*values, "Category:");
  FDownloadedLbl = AddValue(*values, "Downloaded:");
  FRatingLbl = AddValue(*values, "Rating:");
  FVersionLbl = AddValue(*values, "Version:");
  header->addLayout(values);
  layout->addLayout(header);

  auto* buttons = new QHBoxLayout;
  FBuyBtn = new QPushButton("Buy HW", this);
  FBuyBtn->setToolTip("Buy this snapling");
  FInstallBtn = new QPushButton("Install", this);
  FInstallBtn->setObjectName("installBtn");
  FInstallBtn->setToolTip("Install package");
  FUpdateBtn = new QPushButton("Update", this);
  FUpdateBtn->setObjectName("updateBtn");
  FUpdateBtn->setToolTip("Update package");
  FOpenExampleBtn = new QToolButton(this);
  FOpenExampleBtn->setObjectName("openExampleBtn");
  FOpenExampleBtn->setText("Open");
  FOpenExampleBtn->setToolTip("Open example");
  FOpenExampleBtn->setAccessibleName("Open example");
  // Owned by the button but not attached to it here: RefreshOpenExample attaches it when there are
  // two or more examples.
  FExamplesMenu = new QMenu(FOpenExampleBtn);
  FExamplesMenu->setObjectName("ExamplesBtnMenu");
  for (QWidget* button : {static_cast<QWidget*>(FInstallBtn), static_cast<QWidget*>(FUpdateBtn),
                          static_cast<QWidget*>(FBuyBtn), static_cast<QWidget*>(FOpenExampleBtn)})
    buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);
  FProgressGB = new QWidget(this);
  auto* progress = new QHBoxLayout(FProgressGB);
  auto* bar = new QProgressBar(FProgressGB);
  bar->setObjectName("installProgress");
  FProgressLbl = new QLabel(FProgressGB);
  FProgressLbl->setObjectName("installProgressLbl");
  progress->addWidget(FProgressLbl);
  progress->addWidget(bar, 1);
  layout->addWidget(FProgressGB);
  FDescription = new TLocalTextBrowser(this);
  FDescription->setObjectName("blogTextGB");
  // Stops the browser from following links itself. It still emits anchorClicked, which leads to
  // OpenWebLink and its scheme test.
  FDescription->setOpenLinks(false);
  FDescription->setOpenExternalLinks(false);
  layout->addWidget(FDescription, 1);
  FProgressGB->hide();

  // Raw pointers to the page's widgets, so this has to come after they are created. Designated
  // initializers must keep the order in which the struct declares its fields.
  FControls = {.ActionButton = FInstallBtn, .UpdateButton = FUpdateBtn, .BuyButton = FBuyBtn,
               .OpenExampleButton = FOpenExampleBtn, .Progress = bar, .ProgressLabel = FProgressLbl,
               .ProgressGroup = FProgressGB};
  // The tag says what the next click does; ActionButtonClick reads it to choose between installing
  // and uninstalling.
  TStateControls::SetTag(*FInstallBtn, InstallTag);
  TStateControls::StyleButton(*FInstallBtn);

  connect(FDescription, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { OpenWebLink(url); });
  // Leaving the page only hides the progress. Running steps stay in FStates, and ShowPackage
  // brings their display back.
  connect(backBtn, &QPushButton::clicked, this, [this] {
    FProgressGB->hide();
    if (OnBack) OnBack();
  });
  connect(FInstallBtn, &QPushButton::clicked, this, [this] { ActionButtonClick(); });
  connect(FUpdateBtn, &QPushButton::clicked, this, [this] {
    if (FShown) Update(FShown);
  });
  connect(FBuyBtn, &QPushButton::clicked, this, [this] {
    if (FShown) OpenWebLink(QUrl(ToQ(FShown->GetProductLink())));
  });
  connect(gotoBtn, &QPushButton::clicked, this, [this] {
    if (FShown) QDesktopServices::openUrl(QUrl(ToQ(ServicePage(FShown->GetId()))));
  });
  connect(FOpenExampleBtn, &QToolButton::clicked, this, [this] {
    // With several examples the instant popup menu takes the click instead.
    if (FExamples.size() == 1) OpenExample(FExamples.front());
  });
  // Comes last, when the controls used by the message handling exist. Registering a window also
  // reopens a closed messenger.
  TPackageMessenger::SetWindow(TPackageWindow::Details, this);
}

// Later messages find no window. Events still queued are deleted by QObject's destructor, which
// marks them as delivered and so frees a sender that is waiting.
TfrmSnaplingDetails::~TfrmSnaplingDetails() { TPackageMessenger::SetWindow(TPackageWindow::Details, nullptr); }

// An entry in registry.ini replaces the default page. The program folder is joined without a
// separator, so it must end with one. A page ending in /package and the id 42 give /package/42/.
std::string TfrmSnaplingDetails::ServicePage(int id) const {
  const std::string file = FProgramFolder + "registry.ini";
  std::string page = FileExists(file) ? TIniFile(ResolvePathCase(file))
                                            .ReadString("Software\\Velloran\\Packages", "ServicePage", DefaultServicePage)
                                      : std::string(DefaultServicePage);
  if (!page.ends_with('/')) page += '/';
  return page + std::to_string(id) + "/";
}

void TfrmSnaplingDetails::ActionButtonClick() {
  if (!FShown) return;
  // The tag is flipped before the work starts, so the button already stands for the opposite
  // action. ShowPackage sets it afresh from the installed name.
  if (TStateControls::Tag(*FInstallBtn) == InstallTag) {
    TStateControls::SetTag(*FInstallBtn, UninstallTag);
    Install(FShown);
  } else {
    TStateControls::SetTag(*FInstallBtn, InstallTag);
    Uninstall(FShown);
  }
}

// A null package only clears FShown; the widgets keep their last contents, and the click handlers
// do nothing without a shown package.
void TfrmSnaplingDetails::ShowPackage(const ISnaplingModel& package) {
  FShown = package;
  if (!package) return;
  FGotoParcelonPanel->setVisible(package->GetDownloadLink().empty());
  TStateControls::SetTag(*FInstallBtn, package->GetInstalledName().empty() ? InstallTag : UninstallTag);
  TStateControls::StyleButton(*FInstallBtn);
  // A step still under way for this package takes the controls again; otherwise they show the idle
  // buttons.
  if (TSnaplingState* state = StateOf(package->GetId()))
    state->Show();
  else
    ShowIdle();
  // This and the update button come after the state or ShowIdle has set the controls, so their
  // visibility is decided here.
  RefreshOpenExample();
  FUpdateBtn->setVisible(package->GetHasUpdate());
  FCaptionLbl->setText(ToQ(package->GetName()));
  FAuthorLbl->setText(ToQ(package->GetAuthor()));
  FVersionLbl->setText(ToQ(TSnaplingUtils::VersionText(package.get())));
  FCategoryLbl->setText(ToQ(package->GetCategory()));
  FRatingLbl->setText(QString::number(package->GetRating()));
  FDownloadedLbl->setText(QString::number(package->GetDownloaded()) + " times");
  FModifiedLbl->setText(QLocale().toString(package->GetModified(), QLocale::ShortFormat));
  FDescription->setHtml("<b>Brief Description </b><br><br>" + SafeHtml(package->GetDescription() + package->GetBlogText()));
}

// Sets the busy flag before the call, so the package counts as installing before the first message
// arrives. EndState clears the flag when the step is reported done.
void TfrmSnaplingDetails::Install(const ISnaplingModel& package) {
  FShown = package;
  package->SetInstalling(true);
  package->Install();
  if (FProvider) FProvider->SendPackageRequest("Velloran", package->GetId());
}

void TfrmSnaplingDetails::Uninstall(const ISnaplingModel& package) {
  FShown = package;
  package->SetUninstalling(true);
  package->Uninstall();
}

// Sets no busy flag, as an update has none; its progress is known only through a state of kind
// skUpdate.
void TfrmSnaplingDetails::Update(const ISnaplingModel& package) {
  FShown = package;
  package->Update();
}

// Moves the page to the model objects that FindPackage now returns for the same ids. A package
// that is no longer found keeps its old object, both in FShown and in its state.
void TfrmSnaplingDetails::Rebind() {
  if (!FindPackage) return;
  if (FShown)
    if (ISnaplingModel now = FindPackage(FShown->GetId())) FShown = now;
  for (const auto& state : FStates) {
    ISnaplingModel now = FindPackage(state->GetId());
    if (!now) continue;
    // The newly found object may not know of the running step, so its flag is set from the state's
    // kind.
    SetBusyFlag(*now, state->GetKind(), true);
    state->SetModel(std::move(now));
  }
}

// Several steps of one package can be listed; this gives the one added first. FStates keeps
// ownership, so the pointer is good only until that state is erased.
TSnaplingState* TfrmSnaplingDetails::StateOf(int id) const {
  const auto found = std::find_if(FStates.begin(), FStates.end(), [id](const auto& s) { return s->GetId() == id; });
  return found == FStates.end() ? nullptr : found->get();
}

void TfrmSnaplingDetails::NewState(int kind, const ISnaplingModel& package) {
  auto state = TStateFactory::CreateState(kind, FControls, package);
  if (!state) return;
  // The controls are shared, so a state of a package that is not on display is stored without
  // drawing.
  if (IsShown(package)) state->Show();
  FStates.push_back(std::move(state));
}

// Clears the model's flag even if no state is listed. It does not reset the controls; the callers
// do that with ShowIdle when the package is shown.
void TfrmSnaplingDetails::EndState(int kind, int id) {
  if (ISnaplingModel package = FindPackage ? FindPackage(id) : nullptr) SetBusyFlag(*package, kind, false);
  // The state of this step: another step of the same package keeps its own.
  const auto found = std::find_if(FStates.begin(), FStates.end(),
                                  [&](const auto& s) { return s->GetId() == id && s->GetKind() == kind; });
  if (found != FStates.end()) FStates.erase(found);
}

bool TfrmSnaplingDetails::event(QEvent* event) {
  if (event->type() != TPackageMessageEvent::EventType()) return QWidget::event(event);
  // The cast holds because this event type number is registered for TPackageMessageEvent alone.
  HandleMessage(static_cast<const TPackageMessageEvent&>(*event));
  return true;
}

void TfrmSnaplingDetails::HandleMessage(const TPackageMessageEvent& m) {
  const int id = static_cast<int>(m.WParam);
  const ISnaplingModel package = FindPackage ? FindPackage(id) : nullptr;
  // A message for a package the current collection does not hold is ignored.
  if (!package) return;
  // The flag has two meanings below. In a finished message -1 ends the step and 0 opens it:
  // DownloadFinished(0, 7) adds a download state for package 7, DownloadFinished(1, 7) removes it.
  // In the pending and busy messages -1 opens the step and 0 ends it. For progress LParam is the
  // position, and the flag is not used.
  const bool done = m.LParam == -1;
  const bool shown = IsShown(package);
  switch (m.Message) {
    case WM_DOWNLOAD_PROGRESS:
      // Progress and status return instead of breaking, so these frequent messages do not reach
      // OnChanged.
      if (TSnaplingState* state = StateOf(id); state && shown) state->SetProgress(static_cast<int>(m.LParam));
      return;
    case WM_DOWNLOAD_STATUS:
      package->SetStatus(m.Text);
      // The text is kept in the model in any case, but only a package on display passes it on, and
      // then to each of its states.
      if (shown)
        for (const auto& state : FStates)
          if (state->GetId() == id) state->SetStatusText(m.Text);
      return;
    case WM_DOWNLOAD_FINISHED:
      if (done) {
        EndState(skDownload, id);
      } else {
        package->SetDownloading(true);
        NewState(skDownload, package);
      }
      break;
    case WM_INSTALL_FINISHED:
      if (done) {
        // Has to come before RefreshOpenExample, which hides the example button while the package
        // still counts as installing.
        EndState(skInstall, id);
        if (shown) {
          ShowIdle();
          RefreshOpenExample();
        }
      } else {
        package->SetInstalling(true);
        if (shown) FUpdateBtn->hide();
        NewState(skInstall, package);
      }
      break;
    case WM_UNINSTALL_FINISHED:
      if (done) {
        EndState(skUninstall, id);
        if (shown) {
          ShowIdle();
          // Hidden directly, so the result does not depend on whether the model's installed name
          // has been cleared yet.
          FOpenExampleBtn->hide();
        }
      } else {
        package->SetUninstalling(true);
        if (shown) FUpdateBtn->hide();
        NewState(skUninstall, package);
      }
      break;
    case WM_UPDATE_FINISHED:
      if (done) {
        UpdateInProgress() = false;
        EndState(skUpdate, id);
        // Done whether or not the package is on display, since the mark lives in a file and not in
        // the controls.
        RemoveUpdateMark(id);
        if (shown) ShowIdle();
      } else {
        NewState(skUpdate, package);
      }
      break;
    // A busy step of the package begins (b true) or ends.
    case WM_PACKAGE_PENDING:
    case WM_PACKAGE_DOWNLOADING:
    case WM_PACKAGE_INSTALLING:
    case WM_PACKAGE_UNINSTALLING: {
      // The case labels let only four messages in, so the last branch can only be the uninstalling
      // one.
      const int kind = m.Message == WM_PACKAGE_PENDING       ? skPending
                       : m.Message == WM_PACKAGE_DOWNLOADING ? skDownload
                       : m.Message == WM_PACKAGE_INSTALLING  ? skInstall
                                                             : skUninstall;
      if (done) {
        SetBusyFlag(*package, kind, true);
        NewState(kind, package);
      } else {
        if (shown && kind == skUninstall) FUpdateBtn->hide();
        EndState(kind, id);
        if (shown) ShowIdle();
      }
      break;
    }
    default: return;
  }
  // Called after the flags and states have changed, so the listener sees the new situation.
  if (OnChanged) OnChanged();
}

// The buttons of a package with nothing going on; Buy only for a package with a product link.
void TfrmSnaplingDetails::ShowIdle() {
  FControls.ShowState(0);
  // Follows ShowState, so the product link decides about this button last.
  FBuyBtn->setVisible(FShown && !FShown->GetProductLink().empty());
}

// Rebuilds the example list from the disk each time. The old entries and the menu go first, so
// nothing from the package shown before remains.
void TfrmSnaplingDetails::RefreshOpenExample() {
  FExamples.clear();
  FExamplesMenu->clear();
  FOpenExampleBtn->setMenu(nullptr);
  // True as well when no package is shown, which keeps the next test from reaching through a null
  // FShown.
  const bool busy = !FShown || FShown->GetInstallFailed() || FShown->GetInstalling() || FShown->GetUninstalling() ||
                    FShown->GetPending();
  // The installed name becomes part of a folder path below, so a name that fails the check gets no
  // example button.
  if (busy || FShown->GetInstalledName().empty() || !IsSafePackageName(FShown->GetInstalledName())) {
    FOpenExampleBtn->hide();
    return;
  }
  TStringList folders;
  TIDEUtils::ListProjectFolders(PackagesFolder(FProgramFolder) + FShown->GetInstalledName() + "/Examples/", folders);
  for (int i = 0; i < folders.Count(); ++i) FExamples.push_back(folders[i]);
  FOpenExampleBtn->setVisible(!FExamples.empty());
  // With a single example the button needs no menu: its click handler opens the only entry.
  if (FExamples.size() < 2) {
    FOpenExampleBtn->setPopupMode(QToolButton::DelayedPopup);
    return;
  }
  for (const std::string& folder : FExamples) {
    QAction* entry = FExamplesMenu->addAction(ToQ(ExtractFileName(folder)));
    entry->setToolTip(ToQ(folder));
    // The folder is captured by value because FExamples is cleared at the next refresh.
    connect(entry, &QAction::triggered, this, [this, folder] { OpenExample(folder); });
  }
  FOpenExampleBtn->setMenu(FExamplesMenu);
  FOpenExampleBtn->setPopupMode(QToolButton::InstantPopup);
}

// Sends the first .vrprj file found, in whatever order the file system lists them, ignoring the
// case of the extension. If there is none, or the folder cannot be opened, the folder itself is
// sent with a slash at the end.
void TfrmSnaplingDetails::OpenExample(const std::string& folder) {
  std::string project;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && LowerCase(entry.path().extension().string()) == ".vrprj") {
      project = entry.path().string();
      break;
    }
  const std::string path = project.empty() ? folder + "/" : project;
  // Send returns only after the main window has handled the message, so the install button stays
  // disabled for that whole time.
  FInstallBtn->setEnabled(false);
  TPackageMessenger::Send(TPackageWindow::Main, WM_OPEN_PACKAGE_EXAMPLE, 0, 0, path);
  FInstallBtn->setEnabled(true);
}

void TfrmSnaplingDetails::OpenWebLink(const QUrl& url) const {
  // Links come from package data; anything but a web address, such as a file link, is dropped
  // silently. QUrl keeps the scheme in lower case, so a plain comparison is enough.
  if (url.scheme() != "http" && url.scheme() != "https") return;
  if (OpenUrl)
    OpenUrl(url);
  else
    QDesktopServices::openUrl(url);
}

void TfrmSnaplingDetails::RemoveUpdateMark(int id) const {
  const std::string file = ResolvePathCase(PackagesFolder(FProgramFolder) + StateFile);
  std::string text;
  if (!FileExists(file) || !ReadFileBytes(file, text)) return;
  const std::string mark = std::to_string(id) + "=update";
  std::vector<std::string> kept;
  bool removed = false;
  for (std::size_t start = 0; start <= text.size();) {
    // Without a further semicolon find returns npos, which is cut to the text's size; otherwise
    // end + 1 would wrap to 0 and the loop would start over. For 5=update;7=update, 17 characters
    // long, end is 8 and then 17, and start 18 ends the loop.
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string entry = Trim(std::string_view(text).substr(start, end - start));
    // Whole entries are compared, so id 2 does not match 12=update.
    if (entry == mark)
      removed = true;
    else if (!entry.empty())
      kept.push_back(entry);
    start = end + 1;
  }
  // The file is written only if the mark was there. Removing id 7 from 5=update;7=update leaves
  // 5=update; empty entries and blanks around entries are lost in the rewrite.
  if (!removed) return;
  std::string joined;
  for (const std::string& entry : kept) joined += (joined.empty() ? "" : ";") + entry;
  WriteFileBytes(file, joined);
}

}  // namespace vel::ide
