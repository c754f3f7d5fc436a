/*
 * Builds the start page and handles its links, its news feed and its list of recent projects.
 * Label links all arrive in LinkActivated, which tells help, examples and web addresses apart.
 * Opening the news tab starts a download, whose one running reply is held in FReply; the finished
 * feed is saved to NewsFile and rendered from that file. FeedUrl and NewsFile must therefore be
 * set before the news tab is opened. BindActions must run before the command buttons, and the
 * examples link that clicks one of them, have an effect.
 */
#include "ide/tools/Welcome.h"

#include <pugixml.hpp>

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "ide/common/QtText.h"
#include "ide/network/Transfers.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {
namespace {

constexpr const char* LinkStyle = "color:#0080FF; font-size:9pt";
const QColor DesignColour(0xFF, 0x8C, 0x00);

// Address and text are both escaped, so a quote in the address cannot end the href attribute and a
// bracket in the text is not read as a tag.
QString Link(const QString& url, const QString& text) {
  return "<a style=\"" + QString(LinkStyle) + "\" href=\"" + url.toHtmlEscaped() + "\">" + text.toHtmlEscaped() +
         "</a>";
}

// The label has no parent here; the layout or list it is put into takes ownership. Passing the
// page as context object drops the connection when the page is destroyed, so the captured
// reference is not used after that.
QLabel* HtmlLabel(const QString& html, TfrmWelcome& page) {
  auto* label = new QLabel(html);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  QObject::connect(label, &QLabel::linkActivated, &page, [&page](const QString& link) { page.LinkActivated(link); });
  return label;
}

QString Title(const QString& text) {
  return "<span style=\"font-family:Tahoma; font-size:11pt; font-weight:bold\">" + text.toHtmlEscaped() + "</span>";
}

// A missing child yields an empty string, because pugixml returns a null node whose text is "".
std::string ChildText(const pugi::xml_node& item, const char* name) { return item.child(name).text().get(); }

}  // namespace

TfrmWelcome::TfrmWelcome(const std::string& title, const std::string& homePage, const std::string& quickStart,
                         QWidget* parent)
    : QWidget(parent) {
  setObjectName("frmWelcome");
  FPager = new QTabWidget;
  FPager->setObjectName("StartPagePager");
  auto* started = new QTabWidget;
  started->setObjectName("GetStartedPager");
  started->addTab(CreateWelcomePage(title, homePage, quickStart), "Welcome");
  started->addTab(CreateLinksPage(homePage), "Links");
  FPager->addTab(started, "Get Started");
  FNews = new QListWidget;
  FNews->setObjectName("rssListBox");
  FNews->setToolTip("Click on the link to see a ful content");
  FNews->setSelectionMode(QAbstractItemView::NoSelection);
  FPager->addTab(FNews, "Latest News");
  // Compares the widget rather than a tab number, so the order of the tabs may change. Each switch
  // to the news tab asks for the feed again.
  connect(FPager, &QTabWidget::currentChanged, this, [this](int index) {
    if (FPager->widget(index) == FNews) DownloadNews();
  });
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(FPager, 3);
  layout->addWidget(CreateSidePanel(), 1);
}

// The download must end while the members still exist, since its handlers use this object.
TfrmWelcome::~TfrmWelcome() {
  StopDownload();
}

void TfrmWelcome::StopDownload() {
  QNetworkReply* reply = std::exchange(FReply, nullptr);
  if (reply == nullptr) return;
  // Its signals no longer reach the page, which may be going.
  reply->disconnect(this);
  // abort() emits finished at once. If the page were still connected, its handler would take a
  // null pointer out of FReply, which was cleared above, and call through it.
  reply->abort();
  delete reply;
}

QWidget* TfrmWelcome::CreateWelcomePage(const std::string& title, const std::string& homePage,
                                        const std::string& quickStart) {
  const QString t = ToQ(title);
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(LinkPanel("", "",
                              Title("Get started with " + t) + "<br>" + Link(ToQ(quickStart), "Quick start guide")));
  layout->addWidget(LinkPanel("", "",
                              Title("Welcome to " + t) + "<br>" + Link("help:", t + " Help") + "<br>" +
                                  Link(ToQ(homePage), t + " web page")));
  layout->addStretch();
  return page;
}

QWidget* TfrmWelcome::CreateLinksPage(const std::string& homePage) {
  auto* inner = new QWidget;
  auto* layout = new QVBoxLayout(inner);
  layout->addWidget(LinkPanel("Web page", "News, downloads and the documentation of the compiler and the IDE.",
                              Link(ToQ(homePage), ToQ(homePage))));
  layout->addWidget(LinkPanel("Examples", "The example projects that come with the IDE, by board.",
                              Link("examples:", "Open Examples Folder")));
  layout->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setObjectName("LinksScrollBox");
  scroll->setWidgetResizable(true);
  scroll->setWidget(inner);
  return scroll;
}

// An empty title or text leaves out its label, while the html label is there in every panel. The
// event filter feeds the hover highlight, and the filled background lets the colour role set by
// Highlight show.
QFrame* TfrmWelcome::LinkPanel(const QString& title, const QString& text, const QString& html) {
  auto* panel = new QFrame;
  panel->setObjectName("LinkPanel");
  panel->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(panel);
  if (!title.isEmpty()) layout->addWidget(HtmlLabel(Title(title), *this));
  if (!text.isEmpty()) layout->addWidget(new QLabel(text));
  layout->addWidget(HtmlLabel(html, *this));
  panel->installEventFilter(this);
  return panel;
}

QWidget* TfrmWelcome::CreateSidePanel() {
  auto* side = new QWidget;
  auto* layout = new QVBoxLayout(side);
  layout->addWidget(new QLabel("Recent Projects: "));
  FProjects = new QListWidget;
  FProjects->setObjectName("AdvSmoothImageListBox1");
  // With this policy the list's own actions form its context menu; BindActions adds them.
  FProjects->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The handler is looked up at the click, so it may be set after construction. The path comes
  // from the item's user data, as the visible text is the file name alone.
  connect(FProjects, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (OnProjectClicked) OnProjectClicked(FromQ(item->data(Qt::UserRole).toString()));
  });
  layout->addWidget(FProjects, 1);
  // The order matters: BindActions pairs these buttons with its actions by position, and
  // LinkActivated clicks the one at index 2 for the examples link.
  for (const char* caption : {"Open Project", "Create New Project", "Open Examples Folder"}) {
    auto* button = new QPushButton(caption);
    FButtons.push_back(button);
    layout->addWidget(button);
  }
  FShowOnStartup = new QCheckBox("Show Page On Startup");
  FShowOnStartup->setChecked(true);
  // Listens to clicked, not toggled, so that SetShowOnStartup can set the box without calling
  // back.
  connect(FShowOnStartup, &QCheckBox::clicked, this, [this](bool checked) {
    if (OnShowOnStartupChanged) OnShowOnStartupChanged(checked);
  });
  layout->addWidget(FShowOnStartup);
  return side;
}

// Call it once: a second call would add further connections, and one click would then trigger an
// action twice. The actions must not be null, since each serves as the context object that ends
// its connection when it is destroyed.
void TfrmWelcome::BindActions(QAction* openProject, QAction* newProject, QAction* examples,
                              const QList<QAction*>& popup) {
  QAction* actions[] = {openProject, newProject, examples};
  for (std::size_t i = 0; i < FButtons.size(); ++i) {
    auto* button = static_cast<QPushButton*>(FButtons[i]);
    QAction* action = actions[i];
    connect(button, &QPushButton::clicked, action, [action] { action->trigger(); });
  }
  FProjects->addActions(popup);
}

void TfrmWelcome::SetProjectIcon(const QIcon& icon) { FIcon = icon; }

// Rebuilds the list in the order given. The icon is read as each item is created, so
// SetProjectIcon has to come first to affect these entries.
void TfrmWelcome::RefreshProjectList(const std::vector<TWelcomeProject>& projects) {
  FProjects->clear();
  for (const TWelcomeProject& project : projects) {
    // A project whose file is gone gets no entry, so the list can be shorter than the vector.
    if (!FileExists(project.Path)) continue;
    auto* item = new QListWidgetItem(FIcon, ToQ(project.FileName), FProjects);
    item->setData(Qt::UserRole, ToQ(project.Path));
    // The converted file date is taken as seconds since 1970. The C locale keeps day and month
    // names in English whatever the user's settings are.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(FileDateToDateTime(project.FileDate));
    item->setToolTip("Location: " + ToQ(project.Path) + "\nDate: " +
                     QLocale::c().toString(date, "dddd, MMMM d,  yyyy hh:mm:ss"));
    if (project.Design) item->setForeground(DesignColour);
  }
  FProjects->setCurrentRow(-1);
}

// A list can keep a current item that is no longer selected, so both are checked before a path is
// returned.
std::optional<std::string> TfrmWelcome::Selection() const {
  const QListWidgetItem* item = FProjects->currentItem();
  if (item == nullptr || !item->isSelected()) return std::nullopt;
  return FromQ(item->data(Qt::UserRole).toString());
}

// Clearing the selection alone can leave a current item behind, so the current row is reset as
// well.
void TfrmWelcome::ClearSelection() {
  FProjects->clearSelection();
  FProjects->setCurrentRow(-1);
}

void TfrmWelcome::SetShowOnStartup(bool show) { FShowOnStartup->setChecked(show); }

// The two internal links are matched as whole strings before any URL is parsed. A link with
// another scheme, such as file: or mailto:, is dropped without a message.
void TfrmWelcome::LinkActivated(const QString& link) {
  if (link == "help:") {
    if (OnHelp) OnHelp();
    return;
  }
  if (link == "examples:") {
    // Clicking the button sends the link down the same path as the button itself, so both trigger
    // the action bound to it.
    if (FButtons.size() > 2) static_cast<QPushButton*>(FButtons[2])->click();
    return;
  }
  const QUrl url(link);
  if ((url.scheme() == "http" || url.scheme() == "https") && OpenUrl) OpenUrl(url);
}

// The list takes over the label with setItemWidget. A row does not take its height from the widget
// inside it, hence the fixed hint of 100 pixels.
void TfrmWelcome::AddNewsItem(const QString& html) {
  auto* item = new QListWidgetItem(FNews);
  auto* label = HtmlLabel(html, *this);
  label->setContentsMargins(4, 4, 4, 4);
  item->setSizeHint(QSize(0, 100));
  FNews->setItemWidget(item, label);
}

// Runs in the background: it shows a waiting line, starts the request and returns. Saving and
// rendering happen in the finished handler. An early refusal or a later failure adds the error
// line below the waiting line.
void TfrmWelcome::DownloadNews() {
  if (FReply != nullptr) return;  // one download at a time
  FNews->clear();
  AddNewsItem("<span style=\"font-family:Arial; font-size:11pt; font-weight:bold; color:#0000FF\">" +
              QString(DownloadingText) + "</span>");
  const QUrl url(ToQ(FeedUrl));
  const auto failed = [this] {
    AddNewsItem("<span style=\"font-family:Arial; font-size:11pt; font-weight:bold; color:#FF0000\">" +
                QString(DownloadErrorText) + "</span>");
  };
  // Checked before any request is made; without a file name there would be nowhere to save the
  // feed and nothing to render.
  if (!net::IsAllowedSource(url) || NewsFile.empty()) {
    failed();
    return;
  }
  if (FNetwork == nullptr) FNetwork = new QNetworkAccessManager(this);
  QNetworkRequest request(url);
  // This timeout runs out when no data moves for that long, so a feed that trickles in could go on
  // for much longer. The single-shot timer below caps the whole download at 20 seconds. The reply
  // is its context object, so it cannot fire on a deleted reply.
  request.setTransferTimeout(DownloadTimeLimit);
  FReply = FNetwork->get(request);
  QNetworkReply* reply = FReply;
  QTimer::singleShot(DownloadTimeLimit, reply, [reply] { reply->abort(); });
  // The announced total refuses a long feed early. The received count covers a server that gives
  // no length, where total is -1. Aborting leads to the finished handler with an error set.
  connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
    if (received > MaxNewsSize || total > MaxNewsSize) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, failed] {
    // FReply is cleared first so that a new download can start. The reply is still emitting this
    // signal, so it is deleted later rather than here.
    QNetworkReply* reply = std::exchange(FReply, nullptr);
    reply->deleteLater();
    const QByteArray bytes = reply->readAll();
    // The write is tried only when the transfer had no error, so an aborted or failed download
    // leaves the previously saved feed as it was.
    if (reply->error() != QNetworkReply::NoError ||
        !WriteFileBytes(NewsFile, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
      failed();
      return;
    }
    RenderNews();
  });
}

// Reads only NewsFile, so it can also show an earlier download. The list is cleared first, which
// removes the waiting line too.
void TfrmWelcome::RenderNews() {
  FNews->clear();
  pugi::xml_document feed;
  if (!feed.load_file(NewsFile.c_str())) {
    AddNewsItem("<span style=\"font-family:Arial; font-size:11pt; font-weight:bold; color:#FF0000\">" +
                QString(DownloadErrorText) + "</span>");
    return;
  }
  // Takes the first element below the root: in a feed of the form rss, channel, item, this is the
  // channel. Its other children, such as its own title, are passed over in the loop.
  const pugi::xml_node channel = feed.document_element().first_child();
  for (const pugi::xml_node& item : channel.children()) {
    if (!SameText(item.name(), "item")) continue;
    const QString title = QString::fromStdString(ChildText(item, "title"));
    const QUrl link(QString::fromStdString(ChildText(item, "link")));
    const QString shown = "<span style=\"font-family:Arial; font-size:11pt; font-weight:bold\">" +
                          title.toHtmlEscaped() + "</span>";
    // An item whose link is missing or has another scheme still appears, with its title as plain
    // text. All feed text is escaped, so markup in a description is shown literally.
    const bool web = link.scheme() == "http" || link.scheme() == "https";
    QString html = web ? "<a style=\"color:#0000FF; text-decoration:none\" href=\"" +
                             link.toString(QUrl::FullyEncoded).toHtmlEscaped() + "\">" + shown + "</a>"
                       : shown;
    html += "<br><span style=\"font-size:10pt; color:#808000\">" +
            QString::fromStdString(ChildText(item, "pubDate")).toHtmlEscaped() + "</span>";
    html += "<br><br><span style=\"font-size:10pt; color:#808080\">" +
            QString::fromStdString(ChildText(item, "description")).toHtmlEscaped() + "</span><br><br>";
    AddNewsItem(html);
  }
}

// At most one panel is highlighted. The old one is reset before the new one is framed, and null
// just clears the highlight.
void TfrmWelcome::Highlight(QFrame* panel) {
  if (FHighlighted == panel) return;
  if (FHighlighted != nullptr) {
    FHighlighted->setFrameShape(QFrame::NoFrame);
    FHighlighted->setBackgroundRole(QPalette::Window);
  }
  FHighlighted = panel;
  if (panel != nullptr) {
    panel->setFrameShape(QFrame::Box);
    panel->setBackgroundRole(QPalette::Midlight);
  }
}

// The cast holds because LinkPanel installs this filter on frames only. A Leave counts only for
// the highlighted panel, so one from another panel cannot clear the current highlight. The base
// result is returned, so the events still reach the panels.
bool TfrmWelcome::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) Highlight(static_cast<QFrame*>(watched));
  if (event->type() == QEvent::Leave && watched == FHighlighted) Highlight(nullptr);
  return QWidget::eventFilter(watched, event);
}

}  // namespace vel::ide
