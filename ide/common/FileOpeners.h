// How the main window opens a file: by extension, through the opener that the folder owning
// that kind of file registered (projects, project groups, designer files), else through the
// default opener (source editors).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

class TFileOpeners {
 public:
  using TOpener = std::function<void(const std::string& fileName)>;

  // `extension` with its "."; compared without regard to case. A later registration of the
  // same extension replaces the earlier one.
  void Register(std::string_view extension, TOpener opener);
  void SetDefault(TOpener opener) { FDefault = std::move(opener); }
  // False when no opener takes the file's kind.
  bool Open(const std::string& fileName) const;

 private:
  struct TEntry {
    std::string Extension;
    TOpener Opener;
  };
  std::vector<TEntry> FEntries;
  TOpener FDefault;
};

}  // namespace vel::ide
