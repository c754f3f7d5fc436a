#include "ide/tools/TerminalLog.h"

#include <filesystem>
#include <system_error>

namespace vel::ide {

TTerminalLog::~TTerminalLog() {
  if (FFile != nullptr) std::fclose(FFile);
}

bool TTerminalLog::Start(const std::string& fileName, bool append) {
  if (FFile != nullptr) Stop();
  FFileName = fileName;
  Pending.clear();
  std::error_code error;
  const bool exists = std::filesystem::exists(fileName, error);
  FFile = std::fopen(fileName.c_str(), exists && append ? "r+b" : "wb");
  if (FFile != nullptr && std::fseek(FFile, 0, SEEK_END) != 0) {
    std::fclose(FFile);
    FFile = nullptr;
  }
  if (FFile == nullptr) {
    if (AddMessage) AddMessage("Log file " + fileName + " cannot be opened/created.");
    return false;
  }
  std::setvbuf(FFile, nullptr, _IONBF, 0);
  return true;
}

void TTerminalLog::Stop() {
  if (FFile == nullptr) return;
  if (!Pending.empty()) Write(Pending);
  Pending.clear();
  if (FFile == nullptr) return;  // the write failed and said so
  const bool closed = std::fclose(FFile) == 0;
  FFile = nullptr;
  if (AddMessage) AddMessage("Log file " + FFileName + (closed ? " closed." : " closing error."));
}

void TTerminalLog::WriteLogLine() {
  if (FFile == nullptr) return;
  Pending += "\r\n";
  Write(Pending);
  Pending.clear();
}

void TTerminalLog::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), FFile) != bytes.size() || std::fflush(FFile) != 0) Fail();
}

void TTerminalLog::Fail() {
  std::fclose(FFile);
  FFile = nullptr;
  Pending.clear();
  if (AddMessage) AddMessage("Log file " + FFileName + " cannot be written: logging stopped.");
  if (OnStopped) OnStopped();
}

bool CheckLogFileName(const std::string& fileName) {
  if (fileName.empty()) return false;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path(fileName);
  if (fs::is_directory(path, error)) return false;
  if (fs::exists(path, error)) return true;
  const fs::path folder = path.parent_path();
  return !path.filename().empty() && (folder.empty() || fs::is_directory(folder, error));
}

}  // namespace vel::ide
