// The start page on its own: the news feed from a test server on 127.0.0.1 (good, odd, missing,
// malformed and hostile feeds, a server that does not answer) and the recent-project list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ide/common/QtText.h"
#include "ide/tools/Welcome.h"
#include "platform/FileDates.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Answers every request with one response; no response at all while `Silent`.
class TFeedServer {
 public:
  TFeedServer() {
    // With no port given, the system picks a free one, and Url reads it back.
    FServer.listen(QHostAddress("127.0.0.1"));
    QObject::connect(&FServer, &QTcpServer::newConnection, &FServer, [this] {
      while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          if (!socket->readAll().contains("\r\n\r\n")) return;
          // Counted before the checks below, so a test can wait for a request to arrive even when
          // it will get no answer.
          ++Requests;
          if (Silent) return;
          if (Endless) {
            // No Content-Length is sent, so the client cannot tell the size in advance and has to
            // stop by counting what it receives.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n\r\n<rss><channel>");
            // The timer is a child of the socket and goes away with it.
            auto* feeder = new QTimer(socket);
            QObject::connect(feeder, &QTimer::timeout, socket, [this, socket] {
              // Waits until the last chunk has left the socket's buffer, so `Sent` follows what
              // the client takes instead of growing at the timer's pace.
              if (socket->bytesToWrite() > 0) return;
              const QByteArray chunk(64 * 1024, ' ');
              Sent += socket->write(chunk);
            });
            feeder->start(1);
            return;
          }
          socket->write("HTTP/1.1 " + Status + "\r\nContent-Type: application/xml\r\nContent-Length: " +
                        QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
          socket->disconnectFromHost();
        });
      }
    });
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(FServer.serverPort()) + "/rss.xml"; }

  // Code and reason together, placed directly after "HTTP/1.1 ". These fields are read when a
  // request arrives, so a test may change them between downloads.
  QByteArray Status = "200 OK";
  QByteArray Body;
  // Checked before `Endless`, so it wins when both are set.
  bool Silent = false;
  bool Endless = false;  // a feed that never ends
  // Body bytes written by the endless feed, added up over all connections and not reset between
  // them.
  qint64 Sent = 0;
  int Requests = 0;

 private:
  QTcpServer FServer;
};

// The items go in as raw XML, so a test can pass incomplete ones.
QByteArray Feed(const QByteArray& items) {
  return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>News</title>" + items + "</channel></rss>";
}

// The title is raw XML too and is used again in the description, so a caller must escape markup
// itself. `element` changes the tag name, for example to "Item".
QByteArray Item(const QByteArray& title, const QByteArray& link, const char* element = "item") {
  return QByteArray("<") + element + "><title>" + title + "</title><pubDate>Mon, 07 Dec 2026</pubDate>" +
         "<description>About " + title + "</description><link>" + link + "</link></" + element + ">";
}

// Joins a page to its own feed server and scratch folder. Page and server share the test's thread,
// so a download only moves on while a test runs the event loop, as the QTRY waits do.
class StartPage : public ::testing::Test {
 protected:
  StartPage() : Page("Velloran", "https://example.invalid/", "https://example.invalid/start") {
    Page.FeedUrl = Server.Url();
    Page.NewsFile = Folder.Path() + "rssFeed.xml";
    // Links are recorded here instead of being opened on the desktop.
    Page.OpenUrl = [this](const QUrl& url) { Opened.push_back(FromQ(url.toString())); };
  }
  // Found by object name and dereferenced unchecked, so the name must match the one the page gives
  // its list.
  QListWidget& News() { return *Page.findChild<QListWidget*>("rssListBox"); }
  QLabel* NewsLabel(int row) { return qobject_cast<QLabel*>(News().itemWidget(News().item(row))); }
  // The items as the user reads them.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (int row = 0; row < News().count(); ++row) {
      // Passing the label's HTML through a document turns entities back into characters and drops
      // the tags; simplified() then makes each run of breaks and spaces one space. That gives
      // "First Mon, 07 Dec 2026 About First".
      QTextDocument text;
      text.setHtml(NewsLabel(row)->text());
      shown.push_back(FromQ(text.toPlainText().simplified()));
    }
    return shown;
  }
  // "Latest News" chosen by the user, and the download waited for.
  void ShowNews() {
    const int before = Server.Requests;
    auto* pager = Page.findChild<QTabWidget*>("StartPagePager");
    // The pager signals only a real change of tab. Going to tab 0 first makes the move to tab 1
    // count even when the news is already showing.
    pager->setCurrentIndex(0);
    pager->setCurrentIndex(1);
    // Checked before the event loop runs, so the page must put this text up at once.
    EXPECT_EQ(Shown(), std::vector<std::string>{TfrmWelcome::DownloadingText});
    QTRY_COMPARE_WITH_TIMEOUT(Server.Requests, before + 1, vel::testing::StateWaitMs);
    // Any other list ends the wait, including the downloading text followed by an error.
    QTRY_VERIFY_WITH_TIMEOUT(Shown() != std::vector<std::string>{TfrmWelcome::DownloadingText},
                             vel::testing::StateWaitMs);
  }

  // Declared before the page, as the server is, so both outlive it: members are destroyed in
  // reverse order, and a test may end with a download still open.
  vel::testing::TScratchFolder Folder;
  TFeedServer Server;
  TfrmWelcome Page;
  std::vector<std::string> Opened;
};

TEST_F(StartPage, FeedsAreListedInOrderAsText) {
  const std::string error = TfrmWelcome::DownloadErrorText;
  struct Case {
    const char* what;
    QByteArray status;
    QByteArray body;
    std::vector<std::string> shown;
  };
  // The script row reaches the page as real angle brackets once the XML is parsed, and must be
  // shown as text rather than taken as HTML. A failed download adds the error below the
  // downloading text, while malformed XML leaves the error alone.
  const Case cases[] = {
      {"good feed",
       "200 OK",
       Feed(Item("First", "https://example.invalid/1") + Item("Second", "http://example.invalid/2")),
       {"First Mon, 07 Dec 2026 About First", "Second Mon, 07 Dec 2026 About Second"}},
      {"Item in another case", "200 OK", Feed(Item("Odd", "https://example.invalid/o", "Item")),
       {"Odd Mon, 07 Dec 2026 About Odd"}},
      {"markup in the texts", "200 OK", Feed(Item("&lt;script&gt;alert(1)&lt;/script&gt;", "https://x.invalid/")),
       {"<script>alert(1)</script> Mon, 07 Dec 2026 About <script>alert(1)</script>"}},
      {"missing elements", "200 OK", Feed("<item><title>Bare</title></item>"), {"Bare"}},
      {"not found", "404 Not Found", "gone", {TfrmWelcome::DownloadingText, error}},
      {"malformed XML", "200 OK", "<rss><channel><item>", {error}},
  };
  // All cases use the same page, so each also shows that the items of the one before were cleared.
  for (const Case& c : cases) {
    Server.Status = c.status;
    Server.Body = c.body;
    ShowNews();
    EXPECT_EQ(Shown(), c.shown) << c.what;
  }
  // Six cases, one request each: a saved file does not stand in for a download.
  EXPECT_EQ(Server.Requests, 6);  // every showing downloads
  EXPECT_TRUE(std::filesystem::exists(Page.NewsFile));
}

TEST_F(StartPage, OnlyWebLinksOpen) {
  Server.Body = Feed(Item("Web", "https://example.invalid/web") + Item("Local", "file:///etc/passwd"));
  ShowNews();
  EXPECT_TRUE(NewsLabel(0)->text().contains("href=\"https://example.invalid/web\""));
  // The item with the file link is still listed, but without a link to click.
  EXPECT_FALSE(NewsLabel(1)->text().contains("href"));
  emit NewsLabel(0)->linkActivated("https://example.invalid/web");
  // Calls the handler directly, since the label offers no such link. The handler has to refuse
  // other schemes by itself.
  Page.LinkActivated("file:///etc/passwd");
  Page.LinkActivated("javascript:alert(1)");
  EXPECT_EQ(Opened, std::vector<std::string>{"https://example.invalid/web"});
}

TEST_F(StartPage, ASilentServerLeavesThePageUsable) {
  Server.Silent = true;
  auto* pager = Page.findChild<QTabWidget*>("StartPagePager");
  pager->setCurrentIndex(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{TfrmWelcome::DownloadingText});
  // The server counts the request though it never answers, so from here on the download is known
  // to be waiting.
  QTRY_COMPARE_WITH_TIMEOUT(Server.Requests, 1, vel::testing::StateWaitMs);
  pager->setCurrentIndex(0);  // the page still answers while the download waits
  EXPECT_EQ(pager->currentIndex(), 0);
}

TEST_F(StartPage, FeedsOnlyOverHttpsOrToThisMachine) {
  Page.FeedUrl = "http://example.invalid/rss.xml";
  Page.findChild<QTabWidget*>("StartPagePager")->setCurrentIndex(1);
  // There is no wait before this check, so the address must be refused within the tab change
  // itself. The other tests use plain http too, but to 127.0.0.1.
  EXPECT_EQ(Shown(), (std::vector<std::string>{TfrmWelcome::DownloadingText, TfrmWelcome::DownloadErrorText}));
  EXPECT_EQ(Server.Requests, 0);
}

// An endless feed is cut at the size limit and reported; nothing of it is saved.
TEST_F(StartPage, AnEndlessFeedIsCutAtTheSizeLimit) {
  Server.Endless = true;
  Page.findChild<QTabWidget*>("StartPagePager")->setCurrentIndex(1);
  // Two rows mean the downloading text and the error below it.
  QTRY_VERIFY_WITH_TIMEOUT(Shown().size() == 2, 20000);
  EXPECT_EQ(Shown().back(), TfrmWelcome::DownloadErrorText);
  // The bound is loose because `Sent` also counts bytes still in the socket buffers when the
  // client stops reading.
  EXPECT_LT(Server.Sent, 8 * TfrmWelcome::MaxNewsSize);
  EXPECT_FALSE(std::filesystem::exists(Page.NewsFile));
}

// The page goes while its download runs: the download ends first, nothing reaches the page after.
TEST_F(StartPage, ThePageGoesWhileItsDownloadRuns) {
  // The first pass destroys the page while it waits for an answer, the second while data is coming
  // in.
  for (bool endless : {false, true}) {
    Server.Silent = !endless;
    Server.Endless = endless;
    const int before = Server.Requests;
    // A page of its own, so that it can be destroyed in the middle of the test.
    auto page = std::make_unique<TfrmWelcome>("Velloran", "https://example.invalid/",
                                              "https://example.invalid/start");
    page->FeedUrl = Server.Url();
    page->NewsFile = Folder.Path() + "gone.xml";
    page->findChild<QTabWidget*>("StartPagePager")->setCurrentIndex(1);
    QTRY_COMPARE(Server.Requests, before + 1);
    // True at once for the silent pass. The endless pass waits for the first chunk; `Sent` is
    // still 0 before it because the silent pass writes nothing.
    QTRY_VERIFY(!endless || Server.Sent > 0);
    page.reset();
    // Delivers what was still queued when the page went, so a late call into it would happen here
    // and not after the test.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "gone.xml"));
  }
}

TEST_F(StartPage, RecentProjectsOfExistingFilesWithTheirDesignsInOrange) {
  const std::string plain = Folder.Write("Blink.vrprj", "");
  const std::string design = Folder.Write("Panel.vrprj", "");
  // An even number of seconds, so packing it in steps of two seconds loses nothing.
  const int32_t date = DateTimeToFileDate(1781000000);
  // Gone.vrprj was never written, so three entries give two rows.
  Page.RefreshProjectList({{"Blink.vrprj", plain, date, false},
                           {"Gone.vrprj", Folder.Path() + "Gone.vrprj", date, false},
                           {"Panel.vrprj", design, date, true}});
  auto& list = *Page.findChild<QListWidget*>("AdvSmoothImageListBox1");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(0)->text(), "Blink.vrprj");
  EXPECT_EQ(list.item(1)->text(), "Panel.vrprj");
  EXPECT_EQ(list.item(1)->foreground().color(), QColor(0xFF, 0x8C, 0x00));
  EXPECT_NE(list.item(0)->foreground().color(), QColor(0xFF, 0x8C, 0x00));
  const QString hint = list.item(0)->toolTip();
  EXPECT_TRUE(hint.startsWith("Location: " + ToQ(plain) + "\nDate: ")) << FromQ(hint);
  // Only the shape is checked, such as ", June 9,  2026 10:13:20" with two spaces before the year,
  // because the time shown depends on the local time zone.
  EXPECT_TRUE(hint.contains(QRegularExpression(", [A-Z][a-z]+ \\d+,  \\d{4} \\d\\d:\\d\\d:\\d\\d$"))) << FromQ(hint);
  // Filling the list must not select a project.
  EXPECT_FALSE(Page.Selection().has_value());
  std::string clicked;
  Page.OnProjectClicked = [&](const std::string& path) { clicked = path; };
  // The click goes to the viewport, which receives a list's mouse events and whose coordinates
  // visualItemRect uses.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
  EXPECT_EQ(clicked, design);
  EXPECT_EQ(Page.Selection(), design);
  Page.ClearSelection();
  EXPECT_FALSE(Page.Selection().has_value());
}

}  // namespace
}  // namespace vel::ide
