/*
 * Merges generated text line by line with two comparisons over line hashes. The first, base
 * against user, yields the numbers of the lines the user added or modified; the second, user
 * against new file, drives the output and looks those numbers up. The output grows as two parallel
 * lists, proposed and userSide, which differ only at conflicts. Both are written to disk, read
 * back and compared with each other for the final verdict.
 */
#include "designer/merge/Merge.h"

#include <set>

#include "designer/merge/LineHash.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

std::vector<uint32_t> Hashes(const TStringList& lines) {
  std::vector<uint32_t> hashes;
  hashes.reserve(static_cast<std::size_t>(lines.Count()));
  for (int i = 0; i < lines.Count(); ++i) hashes.push_back(LineHash(lines[i]));
  return hashes;
}

bool Load(const std::string& file, TStringList& lines) {
  if (!FileExists(file)) return false;
  // Reading into a separate list keeps the caller's text intact when the read fails.
  TStringList loaded;
  if (!loaded.LoadFromFile(file)) return false;
  lines = loaded;
  return true;
}

// The first and second line that holds the marker of the display connections; -1 when missing.
std::pair<int, int> ConnectionsBlock(const TStringList& lines) {
  int first = -1;
  for (int i = 0; i < lines.Count(); ++i)
    if (Contains(LowerCase(lines[i]), "tft module connections")) {
      if (first >= 0) return {first, i};
      first = i;
    }
  return {first, -1};
}

// The block of `lines` between its markers becomes the new file's block, padded with empty lines
// when shorter; nothing changes when the new block is longer or a marker is missing or first.
void TakeConnectionsBlock(TStringList& lines, const TStringList& fresh) {
  const auto [s, e] = ConnectionsBlock(lines);
  const auto [s2, e2] = ConnectionsBlock(fresh);
  if (s <= 0 || e <= 0 || s2 <= 0 || e2 <= 0 || e - s < e2 - s2) return;
  for (int k = s; k <= e; ++k) lines.Put(k, k - s + s2 <= e2 ? fresh[k - s + s2] : std::string());
}

}  // namespace

void TfrmMerge::LoadLeft(const std::string& file) {
  if (!Load(file, FLeft)) return;
  FLeftHashes = Hashes(FLeft);
  FLeftFileName = file;
}

void TfrmMerge::LoadRight(const std::string& file) {
  if (!Load(file, FRight)) return;
  FRightHashes = Hashes(FRight);
  FRightFileName = file;
}

void TfrmMerge::Save(const TStringList& lines, const std::string& file) {
  if (!lines.SaveToFile(file)) throw EMergeWriteError("Cannot write " + file);
}

bool TfrmMerge::Merge(const std::string& baseFile, const std::string& userFile, const std::string& newFile,
                      bool& changed, bool importedProject) {
  FLeftFileName = userFile;
  FRightFileName = newFile;
  FConflicts = 0;
  FDiff1.Clear();
  FDiff2.Clear();
  if (!FileExists(userFile)) return true;  // nothing of the user's to keep
  std::set<int32_t> userAdded, userModified;
  const bool withBase = FileExists(baseFile);
  if (withBase) {
    LoadLeft(baseFile);
    LoadRight(userFile);
    if (FLeft.Count() == 0 || FRight.Count() == 0) return true;
    FDiff1.Compare(FLeftHashes, FRightHashes);
    // All lines of both sides matched by hash, so the merge ends before anything is written and
    // changed keeps the caller's value.
    if (FDiff1.Matches() == FRight.Count() && FDiff1.Matches() == FLeft.Count()) return true;
    changed = true;
    for (int i = 0; i < FDiff1.Count(); ++i) {
      const TCompareRec& r = FDiff1.Record(i);
      if (r.Kind == TChangeKind::ckAdd) userAdded.insert(r.Index2);
      if (r.Kind == TChangeKind::ckModify) userModified.insert(r.Index2);
    }
  }
  LoadLeft(userFile);
  LoadRight(newFile);
  FDiff2.Compare(FLeftHashes, FRightHashes);
  // Copies, because FLeft and FRight are reloaded with the results below.
  const TStringList user = FLeft, fresh = FRight;
  TStringList proposed, userSide;
  const auto both = [&](const std::string& line) {
    proposed.Add(line);
    userSide.Add(line);
  };
  for (int i = 0; i < FDiff2.Count(); ++i) {
    const TCompareRec& r = FDiff2.Record(i);
    // Index1 here and Index2 of the first comparison both number the user's lines. In a ckAdd
    // record Index1 is merely the position reached in the user's text, so added is not read for
    // that kind.
    const bool added = !withBase || userAdded.contains(r.Index1);
    if (r.Kind == TChangeKind::ckDelete) {
      if (added) both(user[r.Index1]);
      continue;
    }
    // A line the user added, paired with a generator change beside it, stays before that change.
    if (r.Kind == TChangeKind::ckModify && withBase && added) both(user[r.Index1]);
    // Matched lines take the new file's spelling, and a line the user deleted but the new file
    // still has comes back.
    both(fresh[r.Index2]);
    if (r.Kind == TChangeKind::ckModify && (!withBase || userModified.contains(r.Index1))) {
      ++FConflicts;
      // Overwriting the line that both lists just received keeps them equally long.
      userSide.Put(userSide.Count() - 1, user[r.Index1]);
    }
  }
  if (importedProject && Contains(newFile, "_driver")) {
    TakeConnectionsBlock(proposed, fresh);
    TakeConnectionsBlock(userSide, fresh);
  }
  const bool compared = FDiff2.Count() > 0;
  const std::string merged = newFile + "mg";
  Save(userSide, userFile);
  Save(proposed, merged);
  LoadLeft(userFile);
  LoadRight(merged);
  FDiff2.Compare(FLeftHashes, FRightHashes);
  // Replacing the connections block can remove a counted conflict, so a modify record must also
  // remain between the two results.
  const bool merges = !(FDiff2.Modifies() > 0 && FConflicts > 0);
  if (!merges) Save(userSide, userFile + "mg");
  if (compared && FFileMerged) FFileMerged(merges ? merged : userFile + "mg");
  return merges;
}

void TfrmMerge::CompareLists(const TStringList& left, const TStringList& right) {
  FLeft = left;
  FLeftHashes = Hashes(FLeft);
  FRight = right;
  FRightHashes = Hashes(FRight);
  FDiff1.Clear();
  FDiff2.Clear();
  // With one side empty, TDiff would report all lines of the other as adds or deletes; skipping it
  // leaves no records.
  if (FLeft.Count() > 0 && FRight.Count() > 0) FDiff2.Compare(FLeftHashes, FRightHashes);
}

}  // namespace vel::designer
