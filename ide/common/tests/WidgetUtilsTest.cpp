/*
 * Tests the tree hint text, the drop-down width, the file download and the unrolling picture
 * against real Qt objects. The download talks to a small HTTP server living in the test's own
 * thread, so it needs no outside network. The picture's timer steps are called by hand, which
 * makes the heights independent of the clock.
 */
#include "ide/common/WidgetUtils.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "ide/common/ActiveImage.h"
#include "ide/common/tests/QtTestApp.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

TEST(WidgetUtils, TreeNodeHintText) {
  struct TCase {
    const char* Markup;
    const char* Hint;
  };
  // Style marks vanish from the hint, and in the third row so does the word before the column
  // mark. In the fourth row the hint gains a leading "var ", while the text after the closing
  // style mark, colour mark included, stays as it is.
  constexpr TCase cases[] = {
      {"plain", "plain"},
      {"\\style{+B}Delay_ms\\style{-B}", "Delay_ms"},
      {"procedure\\column{}\\style{+B}Delay_ms\\style{-B}(time: word)", "Delay_ms(time: word)"},
      {"\\style{+B}Led\\style{-B}}var \\color{-16777208}: byte", "var Led}var \\color{-16777208}: byte"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Markup);
    EXPECT_EQ(TreeNodeHintText(c.Markup), c.Hint);
  }
}

TEST(WidgetUtils, ComboDropDownWidensToItsWidestItem) {
  QComboBox combo;
  combo.resize(80, 24);
  combo.addItems({"P16F84A", "A device with a very long name indeed, wider than the box"});
  // 50 is less than the box's width of 80, so the width is worked out from the items instead.
  SetComboDropDownWidth(&combo, 50);
  const int widest = QFontMetrics(combo.font()).horizontalAdvance(combo.itemText(1));
  EXPECT_GT(combo.view()->minimumWidth(), widest);
  SetComboDropDownWidth(&combo, 500);  // not below the box's width: taken as it is
  EXPECT_EQ(combo.view()->minimumWidth(), 500);
  // A null box must be tolerated; the call passes if it returns.
  SetComboDropDownWidth(nullptr, 10);
}

TEST(WidgetUtils, DownloadWritesTheFileOnlyOnSuccess) {
  vel::testing::TScratchFolder folder;
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  // The server answers from this thread's event loop, so a request is served only while
  // DownloadFile lets events run. Blocking the thread there would leave the request unanswered.
  QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
    QTcpSocket* socket = server.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
      const bool found = socket->readAll().startsWith("GET /feed.xml");
      // Content-Length has to equal the seven bytes of the body.
      socket->write(found ? "HTTP/1.0 200 OK\r\nContent-Length: 7\r\n\r\n<news/>"
                          : "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
      socket->disconnectFromHost();
    });
  });
  // No port was given to listen, so the system picked a free one, which is read back here.
  const std::string base = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/";
  std::string bytes;
  EXPECT_TRUE(DownloadFile(base + "feed.xml", folder.Path() + "feed.xml"));
  EXPECT_TRUE(ReadFileBytes(folder.Path() + "feed.xml", bytes));
  EXPECT_EQ(bytes, "<news/>");
  EXPECT_FALSE(DownloadFile(base + "missing.xml", folder.Path() + "missing.xml"));
  // A failed download must not leave a file behind, not even an empty one.
  EXPECT_FALSE(FileExists(folder.Path() + "missing.xml"));
  EXPECT_FALSE(DownloadFile("ftp://127.0.0.1/x", folder.Path() + "x"));
  EXPECT_FALSE(DownloadFile("not an address", folder.Path() + "x"));
  // After this nothing listens on the port, which tests a refused connection as opposed to an
  // error answer.
  server.close();
  EXPECT_FALSE(DownloadFile(base + "feed.xml", folder.Path() + "closed.xml"));
}

TEST(ActiveImage, UnrollsInStepsOfTen) {
  QPixmap picture(40, 35);
  picture.fill(Qt::red);
  TactiveImage image;
  image.LoadPicture(picture);
  // Unrolling starts from a height of 1, so steps of ten give 11, 21 and 31.
  image.resize(picture.width(), 1);
  image.show();
  EXPECT_TRUE(image.Unrolling());
  image.Timer1Timer();
  EXPECT_EQ(image.height(), 11);
  image.Timer1Timer();
  EXPECT_EQ(image.height(), 21);
  image.Timer1Timer();
  EXPECT_EQ(image.height(), 31);
  image.Timer1Timer();  // 31 is not below 35 - 10: the whole picture
  EXPECT_EQ(image.height(), 35);
  EXPECT_FALSE(image.Unrolling());
}

}  // namespace
}  // namespace vel::ide
