// The terminal's log file: plain bytes, one line per receive line, each closed by CR LF when the
// next line starts; the current line's text waits in `Pending`.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace vel::ide {

class TTerminalLog {
 public:
  TTerminalLog() = default;
  ~TTerminalLog();
  TTerminalLog(const TTerminalLog&) = delete;
  TTerminalLog& operator=(const TTerminalLog&) = delete;

  // The terminal's messages.
  std::function<void(const std::string& text)> AddMessage;
  // Logging ended on its own after a write failure.
  std::function<void()> OnStopped;

  // An existing file is appended to or emptied; a missing one created. False with the message
  // when the file cannot be opened: logging stays off.
  bool Start(const std::string& fileName, bool append);
  // Writes what is pending, without a line end, and closes the file.
  void Stop();
  bool Active() const { return FFile != nullptr; }

  // The text of the current receive line not yet written.
  std::string Pending;
  // Pending and CR LF; Pending empties.
  void WriteLogLine();

 private:
  void Write(std::string_view bytes);
  void Fail();

  std::FILE* FFile = nullptr;
  std::string FFileName;
};

// A log file name the button may start: an existing file, or a new name in an existing folder.
bool CheckLogFileName(const std::string& fileName);

}  // namespace vel::ide
