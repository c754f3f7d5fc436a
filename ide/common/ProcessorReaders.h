// Work that reads the active project's processor and device beside the event loop (a large
// unit's analysis on its own thread). Whoever reloads or frees them, or reads them on the GUI
// thread in a compile of its own, first waits for every such reader to finish.
#pragma once

#include <functional>

namespace vel::ide {

// `finish` joins the reader's thread and takes its results; called on the GUI thread.
void RegisterProcessorReader(const void* owner, std::function<void()> finish);
void UnregisterProcessorReader(const void* owner);
bool ProcessorReadersRunning();
void WaitForProcessorReaders();

}  // namespace vel::ide
