// "Build All Projects" and "Stop Build All": every project of the group built in group order,
// each made the active project first; a stop request takes effect between two builds.
#pragma once

#include <QObject>

namespace vel::ide {

class TfrmMain;

class TMainBuildAll final : public QObject {
 public:
  explicit TMainBuildAll(TfrmMain& main);

  void actBuildAllExecute();
  bool BuildingAll() const { return FBuildingAll; }
  // Set by "Stop Build All"; the batch stops after the project being built.
  bool StopBuildAll = false;

 private:
  TfrmMain& FMain;
  bool FBuildingAll = false;
};

}  // namespace vel::ide
