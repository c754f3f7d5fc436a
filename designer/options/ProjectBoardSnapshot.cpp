/*
 * Holds a clone of a project's board with its device, clock and modified flag, and can write them
 * back more than once.
 */
#include "designer/options/ProjectBoardSnapshot.h"

#include "designer/hardware/Board.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

// Defined here because the header only declares TBoard, which unique_ptr needs complete to delete.
TProjectBoardSnapshot::TProjectBoardSnapshot() = default;

TProjectBoardSnapshot::~TProjectBoardSnapshot() = default;

void TProjectBoardSnapshot::Take(const TProjectVistel& project) {
  FBoard = project.Board().Clone();
  FDevice = project.DeviceName;
  FClock = project.Clock;
  FModified = project.Modified;
}

bool TProjectBoardSnapshot::Restore(TProjectVistel& project) const {
  if (FBoard == nullptr) return false;
  TBoard& board = project.Board();
  const bool keep = board.KeepLoadedConnections;
  board.CopyFrom(*FBoard);
  board.KeepLoadedConnections = keep;
  if (project.DeviceName != FDevice) project.SetDeviceName(FDevice);
  if (project.Clock != FClock) project.SetClock(FClock);
  // Comes last, so the recorded flag stands whatever the copy and the setters did to it.
  project.SetModified(FModified);
  return true;
}

}  // namespace vel::designer
