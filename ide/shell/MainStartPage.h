// "Start Page" (View menu, Ctrl+Alt+W): the start page on a tab of the editor area, shown at
// start while "Show Page On Startup" is ticked; its recent projects follow the main window's list,
// its box the options window's, its buttons and menu the main window's project commands.
#pragma once

#include <QObject>
#include <string>

namespace vel::ide {

class TfrmMain;
class TfrmWelcome;

class TMainStartPage final : public QObject {
 public:
  static constexpr const char* Caption = "Start Page";
  static constexpr const char* NewsFileName = "rssFeed.xml";

  // After the projects, the options, the tools and the help: creates the action and the wiring.
  explicit TMainStartPage(TfrmMain& main);
  ~TMainStartPage() override;
  TMainStartPage(const TMainStartPage&) = delete;
  TMainStartPage& operator=(const TMainStartPage&) = delete;

  // The page in front, created when missing.
  void Show();
  TfrmWelcome* Page() const { return FPage; }
  // The options window's box changed.
  void SetShowOnStartup(bool show);

 private:
  void RefreshProjectList();
  void SaveShowOnStartup(bool show);

  TfrmMain& FMain;
  TfrmWelcome* FPage = nullptr;  // owned by its tab while it exists
};

}  // namespace vel::ide
