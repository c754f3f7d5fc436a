// TfrmCompareList: the files of the last generation whose merge needs the user, each with the
// merge worker that keeps its comparison.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "designer/merge/MergeFiles.h"

class QListWidget;

namespace vel::designer {

class TfrmCompareList final : public QWidget {
 public:
  explicit TfrmCompareList(QWidget* parent = nullptr);
  ~TfrmCompareList() override;

  // Empties the list.
  void Clear();
  // Lists the file; the list keeps its worker.
  void AddFile(TMergedFile file);
  int Count() const { return static_cast<int>(FFiles.size()); }
  const TMergedFile& File(int index) const { return FFiles.at(static_cast<std::size_t>(index)); }
  // The row selected, -1 for none.
  int Selected() const;
  void Select(int index);

 private:
  QListWidget* FList;
  std::vector<TMergedFile> FFiles;
};

// The row text of a listed file: its name and the conflicts to merge, or why it was not merged.
std::string CompareListText(const TMergedFile& file);

}  // namespace vel::designer
