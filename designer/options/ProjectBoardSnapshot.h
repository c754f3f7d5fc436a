// TProjectBoardSnapshot: the project's own board, device, clock and modified flag as the settings
// found them when shown. Choosing a pattern loads its file into the project; a cancelled or
// refused edit puts the project back as it was, also where its board differed from the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vel::designer {

class TBoard;
class TProjectVistel;

class TProjectBoardSnapshot {
 public:
  TProjectBoardSnapshot();
  ~TProjectBoardSnapshot();

  void Take(const TProjectVistel& project);
  // False, and nothing changed, when no snapshot was taken. The board keeps its
  // KeepLoadedConnections flag.
  bool Restore(TProjectVistel& project) const;

 private:
  std::unique_ptr<TBoard> FBoard;
  std::string FDevice;
  int32_t FClock = 0;
  bool FModified = false;
};

}  // namespace vel::designer
