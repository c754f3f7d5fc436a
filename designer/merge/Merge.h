// TfrmMerge: the merge worker of one generated file (never shown). It merges three ways the
// previous generation (base), the user's copy and the new generation: the user's added lines
// are kept, the generator's changes win elsewhere, and a user's edit of a line the new file has
// otherwise is a conflict.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "designer/merge/Diff.h"
#include "platform/StringList.h"

namespace vel::designer {

// A merge result that cannot be written.
class EMergeWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TfrmMerge {
 public:
  using TFileMergedHandler = std::function<void(const std::string& path)>;

  // Merges the three files: writes the user-side result R2 over the user file and the proposed
  // merge R1 to newFile + "mg", both with CR LF. Then the handler gets the file the project takes:
  // newFile + "mg", or with a conflict userFile + "mg", which holds R2. True when no manual merge
  // is needed. Sets changed when the user's copy differs from the base, never clears it. With
  // importedProject a driver's "TFT module connections" block comes from the new file. Throws
  // EMergeWriteError when a result cannot be written.
  bool Merge(const std::string& baseFile, const std::string& userFile, const std::string& newFile, bool& changed,
             bool importedProject = false);
  // The merge editor's refresh: the second comparison of the two texts (left when either is
  // empty).
  void CompareLists(const TStringList& left, const TStringList& right);
  void SetFileMergedHandler(TFileMergedHandler handler) { FFileMerged = std::move(handler); }

  const TDiff& FirstDiff() const { return FDiff1; }
  // User copy against new file; after a merge the user-side result against the proposed one.
  const TDiff& SecondDiff() const { return FDiff2; }
  // The merge editor marks copied lines done in it.
  TDiff& SecondDiff() { return FDiff2; }
  const TStringList& LeftLines() const { return FLeft; }
  const TStringList& RightLines() const { return FRight; }
  const std::string& LeftFileName() const { return FLeftFileName; }
  const std::string& RightFileName() const { return FRightFileName; }
  // The conflicting lines of the last merge.
  int32_t Conflicts() const { return FConflicts; }

 private:
  void LoadLeft(const std::string& file);
  void LoadRight(const std::string& file);
  static void Save(const TStringList& lines, const std::string& file);

  TDiff FDiff1, FDiff2;
  TStringList FLeft, FRight;
  std::vector<uint32_t> FLeftHashes, FRightHashes;
  std::string FLeftFileName, FRightFileName;
  TFileMergedHandler FFileMerged;
  int32_t FConflicts = 0;
};

}  // namespace vel::designer
