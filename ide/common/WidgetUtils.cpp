/*
 * Helpers that act on widgets handed in by the caller, plus a download that blocks until it ends.
 * A hint travels from a mouse position through ShowTreeNodeHint to the node under it and the
 * caller's mark-up, which TreeNodeHintText reduces to the text of the tool tip. The last mouse
 * position belongs to the caller and is updated by reference.
 */
#include "ide/common/WidgetUtils.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "ide/common/QtText.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int DownloadTimeoutMs = 60000;

}  // namespace

void SetComboDropDownWidth(QComboBox* combo, int width) {
  if (combo == nullptr) return;
  if (width < combo->width()) {
    const QFontMetrics metrics(combo->font());
    // The search starts from the width asked for, so items can raise it but not lower it.
    for (int i = 0; i < combo->count(); ++i)
      width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
    width += combo->style()->pixelMetric(QStyle::PM_ScrollBarSliderMin) +
             combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  }
  combo->view()->setMinimumWidth(width);
}

void CheckButton(QButtonGroup& group, int id) {
  if (QAbstractButton* button = group.button(id)) button->setChecked(true);
}

std::string TreeNodeHintText(std::string_view markup) {
  std::string text(markup);
  // The 9 below is the length of "\column{}", which goes together with all that precedes it.
  const std::size_t column = text.find("\\column{}");
  if (column != std::string::npos) text.erase(0, column + 9);
  text = StringReplaceAll(StringReplaceAll(text, "\\style{+B}", ""), "\\style{-B}", "");
  // Searched in the mark-up as given, since the text before "\column{}" is already cut from the
  // copy: "{x}Led\color{-1}\column{}Hint" gives "Led" + "Hint".
  const std::size_t colour = markup.find("\\color{-");
  if (colour != std::string_view::npos) {
    const std::size_t brace = markup.rfind('}', colour == 0 ? 0 : colour - 1);
    const std::size_t from = brace == std::string_view::npos || colour == 0 ? 0 : brace + 1;
    text.insert(0, markup.substr(from, colour - from));
  }
  return text;
}

void ShowTreeNodeHint(QAbstractItemView* tree, int x, int y,
                      const std::function<std::string(const QModelIndex&)>& hintOf, int& lastX, int& lastY) {
  // A move along one axis leaves lastX and lastY as they were, so the next call still compares
  // with the older position.
  if (tree == nullptr || x == lastX || y == lastY) return;
  tree->setToolTip({});
  const QModelIndex index = tree->indexAt(QPoint(x, y));
  const std::string hint = index.isValid() ? TreeNodeHintText(hintOf(index)) : std::string();
  if (hint.empty())
    QToolTip::hideText();
  else
    QToolTip::showText(tree->viewport()->mapToGlobal(QPoint(x, y)), ToQ(hint), tree);
  lastX = x;
  lastY = y;
  tree->viewport()->update();
}

bool DownloadFile(std::string_view address, std::string_view fileName) {
  const QUrl url(ToQ(address));
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return false;
  QNetworkAccessManager manager;
  QNetworkReply* reply = manager.get(QNetworkRequest(url));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // With the loop as its context the timer cannot fire once the loop is gone.
  QTimer::singleShot(DownloadTimeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  // After a timeout the reply carries no error yet, so isFinished() is what tells it from a
  // success.
  const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
  const QByteArray bytes = ok ? reply->readAll() : QByteArray();
  reply->abort();
  reply->deleteLater();
  return ok && WriteFileBytes(std::string(fileName), std::string_view(bytes.constData(), bytes.size()));
}

}  // namespace vel::ide
