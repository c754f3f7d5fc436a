// IDebugView: a window that follows the debug session of the main window: told when a session
// starts and stops, before the session runs and after it halted.
#pragma once

namespace vel {
class TAbstractDebuger;
class TProject;
}  // namespace vel

namespace vel::ide {

class IDebugView {
 public:
  virtual ~IDebugView() = default;
  // A new session of the project was set up; the view takes it (not owned; it lives until the
  // next session starts).
  virtual void SessionStarted(TAbstractDebuger& session, const TProject& project) = 0;
  // The session is about to run: edits the view holds go to the session first.
  virtual void BeginStep() = 0;
  // The session halted: the view shows its new state.
  virtual void AfterHalt() = 0;
  // The session of the project stopped.
  virtual void SessionEnded(const TProject& project) = 0;
};

}  // namespace vel::ide
