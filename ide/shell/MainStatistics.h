// "Statistics" (View menu, Ctrl+Alt+S): the statistics window of the active project's last build,
// reloaded after every build and after the project's options while it is shown.
#pragma once

#include <QObject>
#include <memory>

namespace vel {
class TProject;
}  // namespace vel

namespace vel::ide {

class TfrmMain;
class TStatGeneratorPIC;

class TMainStatistics final : public QObject {
 public:
  // Creates the action.
  explicit TMainStatistics(TfrmMain& main);
  ~TMainStatistics() override;
  TMainStatistics(const TMainStatistics&) = delete;
  TMainStatistics& operator=(const TMainStatistics&) = delete;

  // 1 without an active project or without its debug file (then with an error), else 0. Without
  // `reuse` a new window replaces the old one.
  int ShowStatistics(bool reuse);
  // After a build: a shown window (or one `shown` before the build's project became active) is
  // reloaded, or hidden when that fails.
  void AfterBuild(bool shown = false);
  // True while the window is shown.
  bool Visible() const;
  // After OK in the project's options: a shown window follows the heap option and reloads.
  void AfterProjectOptions();
  // The window; nullptr before the first "Statistics".
  TStatGeneratorPIC* Window() const { return FWindow.get(); }

 private:
  // Another active project (or none): a shown window shows its last build, or hides without one.
  void ActiveProjectChanged(const TProject* project);

  TfrmMain& FMain;
  std::unique_ptr<TStatGeneratorPIC> FWindow;
};

}  // namespace vel::ide
