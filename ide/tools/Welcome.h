// TfrmWelcome "Start Page": greetings and links, the latest news of the feed, and the recent
// projects with buttons bound to the main window's project commands. The news is downloaded in
// the background with a time and a size limit over HTTPS (plain HTTP only to 127.0.0.1) into NewsFile and
// shown as text; only http and https links open.
#pragma once

#include <QIcon>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QListWidget;
class QNetworkAccessManager;
class QNetworkReply;
class QTabWidget;

namespace vel::ide {

// One entry of the recent-project list.
struct TWelcomeProject {
  std::string FileName;  // without folder
  std::string Path;
  int32_t FileDate = -1;  // packed file date
  bool Design = false;    // the project has a display design
};

class TfrmWelcome final : public QWidget {
 public:
  static constexpr const char* DownloadingText = "Downloading online content.";
  static constexpr const char* DownloadErrorText =
      "Error downloading online conetent.Check your internet connection.";
  static constexpr int DownloadTimeLimit = 20000;  // ms, the whole download
  static constexpr qint64 MaxNewsSize = 1 << 20;   // a longer feed is refused as it comes

  // `title`: the application's title; `homePage` and `quickStart`: web addresses (may be "").
  TfrmWelcome(const std::string& title, const std::string& homePage, const std::string& quickStart,
              QWidget* parent = nullptr);
  ~TfrmWelcome() override;

  std::function<void()> OnHelp;
  std::function<void(const QUrl& url)> OpenUrl;  // http and https only reach it
  std::function<void(const std::string& path)> OnProjectClicked;
  std::function<void(bool show)> OnShowOnStartupChanged;
  // The feed's address and the file it is saved to.
  std::string FeedUrl;
  std::string NewsFile;

  // Buttons and pop-up menu bound to the main window's actions; the program icon of the entries.
  void BindActions(QAction* openProject, QAction* newProject, QAction* examples, const QList<QAction*>& popup);
  void SetProjectIcon(const QIcon& icon);
  void RefreshProjectList(const std::vector<TWelcomeProject>& projects);
  std::optional<std::string> Selection() const;
  void ClearSelection();
  void SetShowOnStartup(bool show);

  // "Latest News" shown: downloads the feed and shows it.
  void DownloadNews();
  // Shows the saved feed.
  void RenderNews();
  // A link of a page or of the news.
  void LinkActivated(const QString& link);

 private:
  // Ends a running download without a word: before the page goes.
  void StopDownload();
  QWidget* CreateWelcomePage(const std::string& title, const std::string& homePage, const std::string& quickStart);
  QWidget* CreateLinksPage(const std::string& homePage);
  QWidget* CreateSidePanel();
  QFrame* LinkPanel(const QString& title, const QString& text, const QString& html);
  void AddNewsItem(const QString& html);
  void Highlight(QFrame* panel);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QTabWidget* FPager = nullptr;
  QListWidget* FNews = nullptr;
  QListWidget* FProjects = nullptr;
  QCheckBox* FShowOnStartup = nullptr;
  QIcon FIcon;
  QFrame* FHighlighted = nullptr;
  QNetworkAccessManager* FNetwork = nullptr;
  QNetworkReply* FReply = nullptr;
  std::vector<QWidget*> FButtons;
};

}  // namespace vel::ide
