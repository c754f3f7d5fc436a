// TfrmHelp "Help": the IDE's help window over Qt's compiled help files (".qch"), with contents,
// index and page view. It answers the five help requests (keyword, topic, context number,
// contents, close all); the help file of a request is the one it names, else the application's.
// A help file that does not exist or cannot be read makes the request do nothing. Esc closes it.
#pragma once

#include <QUrl>
#include <QWidget>
#include <memory>
#include <string>

class QHelpEngine;
class QLineEdit;
class QTabWidget;
class QTemporaryDir;
class QTextBrowser;
class QVBoxLayout;

namespace vel::ide {

class TfrmHelp : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmHelp(QWidget* parent = nullptr);
  ~TfrmHelp() override;

  // The application's help file, used by requests that name none.
  std::string ApplicationHelpFile;

  // The requested file when given, else the application's; "" when that file does not exist.
  std::string ResolveHelpFile(const std::string& name) const;

  // The keyword's page; a keyword the index lacks opens the index at it.
  void ShowKeyword(const std::string& keyword, const std::string& file = {});
  // A page of the file by its name ("terminal.html").
  void ShowTopic(const std::string& topic, const std::string& file = {});
  // The page whose keyword id is the number.
  void ShowContext(int id, const std::string& file = {});
  void ShowContents(const std::string& file = {});
  void CloseAll();

  QUrl CurrentPage() const;
  bool IndexShown() const;
  bool ContentsShown() const;
  QString IndexText() const;
  std::string CurrentFile() const { return FFile; }

 private:
  // Loads the file into the engine (kept when it is loaded already); false when it cannot.
  bool Load(const std::string& file);
  void ShowPage(const QUrl& url);
  void Present();
  void ShowFirstContentsPage();

  std::unique_ptr<QTemporaryDir> FCollections;
  QHelpEngine* FEngine = nullptr;
  std::string FFile;
  QString FNamespace;
  int FLoads = 0;
  bool FContentsPending = false;
  QTabWidget* FTabs = nullptr;
  QVBoxLayout* FContentsLayout = nullptr;
  QVBoxLayout* FIndexLayout = nullptr;
  QLineEdit* FIndexSearch = nullptr;
  QTextBrowser* FPage = nullptr;
};

}  // namespace vel::ide
