// Sets a flag for its lifetime and puts the earlier value back after: the panels' controls are
// set by the program without running the handlers of user changes.
#pragma once

namespace vel::ide {

class TProgrammaticChange {
 public:
  explicit TProgrammaticChange(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
  ~TProgrammaticChange() { FFlag = FWas; }
  TProgrammaticChange(const TProgrammaticChange&) = delete;
  TProgrammaticChange& operator=(const TProgrammaticChange&) = delete;

 private:
  bool& FFlag;
  bool FWas;
};

}  // namespace vel::ide
