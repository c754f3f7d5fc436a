// The package plug-in (Wendle.so beside the program), told at each install which product
// installs which package. Without the plug-in nothing is sent and installs go on.
#pragma once

#include <memory>
#include <string>

class QLibrary;

namespace vel::ide {

class TWendleProvider {
 public:
  // `programFolder` with its trailing "/". A plug-in that does not load or lacks one of its four
  // entries is written to the debugger output and left out.
  explicit TWendleProvider(const std::string& programFolder);
  ~TWendleProvider();
  TWendleProvider(const TWendleProvider&) = delete;
  TWendleProvider& operator=(const TWendleProvider&) = delete;

  bool Loaded() const { return FSetCompiler && FSendPackageRequest; }
  // setCompiler with the title, then sendPackageRequest with the id in decimal.
  void SendPackageRequest(const std::string& productTitle, int id) const;

 private:
  using TSetText = void (*)(const char*);
  std::unique_ptr<QLibrary> FLibrary;
  TSetText FSetCompiler = nullptr;
  TSetText FSendPackageRequest = nullptr;
};

}  // namespace vel::ide
