// Wendle.so, the package plug-in velloran loads from its folder: it is told which product
// installs which package and logs "<title> <id>" per request to wendle.log in the user's data
// folder (velloran/).
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/PackagesFolder.h"

namespace {

using TErrorHandler = void (*)(const char* text);

struct TPlugin {
  std::mutex Lock;
  std::string Compiler;
  TErrorHandler Error = nullptr;
};

TPlugin& Plugin() {
  static TPlugin plugin;
  return plugin;
}

}  // namespace

#define WENDLE_EXPORT extern "C" __attribute__((visibility("default")))

WENDLE_EXPORT void initDLL() {}

WENDLE_EXPORT void setErrorHandler(TErrorHandler handler) {
  std::lock_guard lock(Plugin().Lock);
  Plugin().Error = handler;
}

WENDLE_EXPORT void setCompiler(const char* title) {
  std::lock_guard lock(Plugin().Lock);
  Plugin().Compiler = title ? title : "";
}

WENDLE_EXPORT void sendPackageRequest(const char* id) {
  std::lock_guard lock(Plugin().Lock);
  const std::string folder = vel::UserDataFolder() + "velloran/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::ofstream log(folder + "wendle.log", std::ios::app);
  log << Plugin().Compiler << ' ' << (id ? id : "") << '\n';
  if (!log && Plugin().Error) Plugin().Error("Cannot write wendle.log");
}
