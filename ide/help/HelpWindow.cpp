/*
 * Finds the page for a help request in a compiled help file and shows it beside the contents and
 * index tabs. The requests that open something first pass through ResolveHelpFile and Load, which
 * keeps the current engine for the same file and otherwise replaces it together with its two
 * widgets. Qt fills the contents and index models in the background, so a request can arrive
 * before they are ready. FContentsPending remembers that the first contents page is still wanted
 * until the model reports that it is built.
 */
#include "ide/help/HelpWindow.h"

#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpFilterEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ide/common/QtText.h"
#include "platform/FileNames.h"

namespace vel::ide {
namespace {

// The page view reads the pages and their pictures out of the help file.
class THelpPageView final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  // Not owned. Null until the first successful Load, which points it at the new engine after each
  // change of file.
  QHelpEngine* Engine = nullptr;

  QVariant loadResource(int type, const QUrl& name) override {
    // QTextBrowser cannot read "qthelp" addresses itself, so pages, pictures and style sheets with
    // that scheme come from the engine.
    if (Engine != nullptr && name.scheme() == "qthelp") return Engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
  }
};

// The cast holds because the constructor makes FPage a THelpPageView; the header knows just the
// base class.
THelpPageView* PageView(QTextBrowser* page) { return static_cast<THelpPageView*>(page); }

}  // namespace

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmHelp");
  setWindowTitle("Help");
  resize(900, 600);
  FTabs = new QTabWidget;
  auto* contents = new QWidget;
  FContentsLayout = new QVBoxLayout(contents);
  FContentsLayout->setContentsMargins(0, 0, 0, 0);
  FTabs->addTab(contents, "Contents");
  auto* index = new QWidget;
  FIndexLayout = new QVBoxLayout(index);
  FIndexLayout->setContentsMargins(0, 0, 0, 0);
  FIndexSearch = new QLineEdit;
  FIndexSearch->setObjectName("HelpIndexSearch");
  FIndexLayout->addWidget(FIndexSearch);
  FTabs->addTab(index, "Index");
  FPage = new THelpPageView;
  FPage->setObjectName("HelpPage");
  FPage->setAccessibleName("Help page");
  FPage->setOpenLinks(true);
  auto* splitter = new QSplitter;
  splitter->addWidget(FTabs);
  splitter->addWidget(FPage);
  splitter->setStretchFactor(1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  // The shortcut belongs to the window, so Esc works with the focus in the page or the search
  // field too.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
  connect(FIndexSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The search field exists before a help file is loaded, so there may be no engine yet.
    if (FEngine != nullptr) FEngine->indexWidget()->filterIndices(text);
  });
}

// Defined here because unique_ptr needs the complete QTemporaryDir to delete it, and the header
// only declares that class.
TfrmHelp::~TfrmHelp() = default;

// A named file that does not exist gives "", with no fallback to the application's file.
std::string TfrmHelp::ResolveHelpFile(const std::string& name) const {
  const std::string& file = name.empty() ? ApplicationHelpFile : name;
  return !file.empty() && FileExists(file) ? file : std::string();
}

// The new engine is set up completely before the old one is touched, so a file that fails to load
// leaves the previous one in use.
bool TfrmHelp::Load(const std::string& file) {
  if (file.empty()) return false;
  if (FEngine != nullptr && file == FFile) return true;
  if (!FCollections) FCollections = std::make_unique<QTemporaryDir>();
  if (!FCollections->isValid()) return false;
  const QString qch = ToQ(file);
  // The namespace is empty when the file is not a readable help file, which stops a broken file
  // before a collection is made for it.
  const QString space = QHelpEngineCore::namespaceName(qch);
  if (space.isEmpty()) return false;
  // The number grows with each engine made, "help1.qhc", then "help2.qhc", so a new engine starts
  // with an empty collection and does not find the documentation registered for an earlier file.
  auto engine = std::make_unique<QHelpEngine>(FCollections->filePath(QString("help%1.qhc").arg(++FLoads)));
  engine->setReadOnly(false);  // the collection is made here
  engine->setUsesFilterEngine(true);
  if (!engine->setupData() || !engine->registerDocumentation(qch)) return false;
  // The convenience widgets belong to the window; the engine's models go with the engine.
  if (FEngine != nullptr) {
    // The widgets go before the engine whose models they show. Deleting them also takes them out
    // of their tab layouts, which frees the place for the new pair.
    delete FEngine->contentWidget();
    delete FEngine->indexWidget();
    delete FEngine;
  }
  // From here the window owns the engine as its Qt parent.
  FEngine = engine.release();
  FEngine->setParent(this);
  FFile = file;
  FNamespace = space;
  PageView(FPage)->Engine = FEngine;
  QHelpContentWidget* contents = FEngine->contentWidget();
  contents->setObjectName("HelpContents");
  FContentsLayout->addWidget(contents);
  QHelpIndexWidget* index = FEngine->indexWidget();
  index->setObjectName("HelpIndex");
  FIndexLayout->addWidget(index);
  connect(contents, &QHelpContentWidget::linkActivated, this, [this](const QUrl& url) { ShowPage(url); });
  connect(index, &QHelpIndexWidget::documentActivated, this,
          [this](const QHelpLink& link, const QString&) { ShowPage(link.url); });
  // When a keyword has several pages, the first is taken without asking.
  connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& links, const QString&) {
    if (!links.isEmpty()) ShowPage(links.front().url);
  });
  // A filter set while the index was still being built had nothing to work on, so it is applied
  // again here.
  connect(FEngine->indexModel(), &QHelpIndexModel::indexCreated, this, [this] {
    if (!FIndexSearch->text().isEmpty()) FEngine->indexWidget()->filterIndices(FIndexSearch->text());
  });
  connect(FEngine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
    if (FContentsPending) ShowFirstContentsPage();
  });
  return true;
}

void TfrmHelp::ShowPage(const QUrl& url) {
  FContentsPending = false;  // a page asked for is not replaced by the first one later
  FPage->setSource(url);
  Present();
}

void TfrmHelp::Present() {
  show();
  raise();
  activateWindow();
}

void TfrmHelp::ShowKeyword(const std::string& keyword, const std::string& file) {
  if (!Load(ResolveHelpFile(file))) return;
  // Keywords match without regard to case, as the dialect's names do.
  QList<QHelpLink> links = FEngine->documentsForKeyword(ToQ(keyword));
  // Runs just when the exact lookup found nothing: asking for "delay_MS" can still reach an entry
  // spelled "Delay_ms".
  for (const QString& indexed : FEngine->filterEngine()->indices()) {
    if (!links.isEmpty()) break;
    if (indexed.compare(ToQ(keyword), Qt::CaseInsensitive) == 0) links = FEngine->documentsForKeyword(indexed);
  }
  if (!links.isEmpty()) {
    ShowPage(links.front().url);
    return;
  }
  FTabs->setCurrentIndex(1);
  FIndexSearch->setText(ToQ(keyword));
  // setText emits textChanged only when the text differs. This call filters also when the same
  // word is asked for again.
  FEngine->indexWidget()->filterIndices(ToQ(keyword));
  if (FPage->source().isEmpty()) {  // never an empty page beside the index
    // Set before the row count is looked at: a model that is already built gives the page at once,
    // otherwise contentsCreated does it later.
    FContentsPending = true;
    if (FEngine->contentModel()->rowCount() > 0) ShowFirstContentsPage();
  }
  Present();
}

void TfrmHelp::ShowTopic(const std::string& topic, const std::string& file) {
  if (!Load(ResolveHelpFile(file))) return;
  const QString page = ToQ(topic);
  // The slash makes the whole file name match, so "nal.html" does not find "terminal.html". An
  // unknown name leaves the page and the window's visibility as they are.
  for (const QUrl& url : FEngine->files(FNamespace, QString()))
    if (url.path().endsWith("/" + page)) {
      ShowPage(url);
      return;
    }
}

void TfrmHelp::ShowContext(int id, const std::string& file) {
  if (!Load(ResolveHelpFile(file))) return;
  // The number is looked up as decimal text: 1234 becomes the identifier "1234".
  const QList<QHelpLink> links = FEngine->documentsForIdentifier(QString::number(id));
  if (!links.isEmpty()) ShowPage(links.front().url);
}

void TfrmHelp::ShowContents(const std::string& file) {
  if (!Load(ResolveHelpFile(file))) return;
  FTabs->setCurrentIndex(0);
  FContentsPending = true;
  if (FEngine->contentModel()->rowCount() > 0) ShowFirstContentsPage();
  Present();
}

// Sets the page without ShowPage, so a model that is finished late does not raise the window
// again; the requests call Present themselves.
void TfrmHelp::ShowFirstContentsPage() {
  FContentsPending = false;
  QHelpContentWidget* contents = FEngine->contentWidget();
  contents->expandToDepth(0);
  if (QHelpContentItem* first = FEngine->contentModel()->contentItemAt(FEngine->contentModel()->index(0, 0)))
    FPage->setSource(first->url());
}

void TfrmHelp::CloseAll() { close(); }

QUrl TfrmHelp::CurrentPage() const { return FPage->source(); }
// A hidden window keeps its current tab, so visibility has to be checked as well.
bool TfrmHelp::IndexShown() const { return isVisible() && FTabs->currentIndex() == 1; }
bool TfrmHelp::ContentsShown() const { return isVisible() && FTabs->currentIndex() == 0; }
QString TfrmHelp::IndexText() const { return FIndexSearch->text(); }

}  // namespace vel::ide
