// velloran's start-up sequence: one instance per user session, then the application, the splash
// screen, the main window and the message loop.
#pragma once

namespace vel::ide {

// The process's exit code.
int RunVelloran(int argc, char** argv);

}  // namespace vel::ide
