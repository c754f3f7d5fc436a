#include "platform/FileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/StringList.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace vel {

namespace {

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= path.size()) {
    const std::size_t slash = path.find('/', i);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.emplace_back(path.substr(i, end - i));
    if (slash == std::string_view::npos) break;
    i = slash + 1;
  }
  return parts;
}

// The position of the last "/" (npos when none); memrchr reads many bytes a step, and run
// look-ups ask it of long paths.
std::size_t LastSlash(std::string_view path) {
  const void* slash = path.empty() ? nullptr : ::memrchr(path.data(), '/', path.size());
  return slash ? static_cast<std::size_t>(static_cast<const char*>(slash) - path.data()) : std::string_view::npos;
}

// Where the extension of the file name starts (its last "."); the name's size when it has none.
// A scan from the end: the linker changes the extension of hundreds of names a run.
std::size_t ExtensionStart(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i) {
    if (name[i - 1] == '.') return i - 1;
    if (name[i - 1] == '/') break;
  }
  return name.size();
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The least of `names` equal to `part` but for case; null when there is none.
template <class TNames, class TName>
const std::string* LeastMatch(const TNames& names, std::string_view part, TName name) {
  const std::string* found = nullptr;
  for (const auto& entry : names)
    if (SameText(name(entry), part) && (!found || name(entry) < *found)) found = &name(entry);
  return found;
}

// A folder's entries, kept while the folder's inode and modification time stay the same. The
// kernel stamps folders with a coarse clock, so a listing read within a second of the folder's
// last change is not kept.
struct TFolderListing {
  ino_t Inode = 0;
  timespec Modified{};
  bool Settled = false;
  std::vector<std::string> Names;
};

bool StillValid(const TFolderListing& listing, const struct stat& st) {
  return listing.Settled && listing.Inode == st.st_ino && listing.Modified.tv_sec == st.st_mtim.tv_sec &&
         listing.Modified.tv_nsec == st.st_mtim.tv_nsec;
}

void ReadListing(const std::string& folder, TFolderListing& listing) {
  listing.Names.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") listing.Names.emplace_back(name);
  }
  ::closedir(dir);
}

std::mutex& LookupGuard() {
  static std::mutex guard;
  return guard;
}

// The entry of `dir` ("" for the working folder) whose name equals `part` but for case; "" when
// there is none. One listing per folder serves every lookup until the folder changes. A scan
// costs less than indexing a large folder for the few lookups a run makes in it.
std::string MatchInFolder(const std::string& dir, const std::string& part) {
  static std::map<std::string, TFolderListing> listings;
  const std::string folder = dir.empty() ? "." : dir;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  const std::lock_guard<std::mutex> lock(LookupGuard());
  TFolderListing& listing = listings[folder];
  if (!StillValid(listing, st)) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ReadListing(folder, listing);
    listing.Inode = st.st_ino;
    listing.Modified = st.st_mtim;
    listing.Settled = now.tv_sec > st.st_mtim.tv_sec + 1;
  }
  const std::string* found =
      LeastMatch(listing.Names, part, [](const std::string& n) -> const std::string& { return n; });
  return found ? *found : std::string();
}

// ---- Look-ups of one run (TFileLookupScope) ----

// A listed name that a look-up found (in its listing's blocks): its type from the listing, its
// status once asked for.
struct TRunEntry {
  std::string_view Name;
  unsigned char Type = DT_UNKNOWN;
  int Status = -1;  // index into TRunListing::Statuses; -2: stat failed
};

// A folder's records as read, and 8 bytes more, zeroed: the first 8 bytes of any name can be read
// at once.
struct TRunBlock {
  std::unique_ptr<char[]> Bytes;
  std::size_t Size = 0;
};

// A record ("." and ".." too) in its bucket of the index.
struct TRunSlot {
  const dirent64* Record = nullptr;
  uint32_t Next = 0;   // the next slot in the bucket + 1; 0 ends
  uint32_t Entry = 0;  // its entry + 1 once found
};

// A name changed since its folder was listed: its entry + 1 while it exists, else 0.
struct TRunChange {
  uint32_t Entry = 0;
};

// A folder's names, kept compact: a folder of a few thousand devices is listed in every run. The
// index costs a few steps a record; only the records found get entries.
struct TRunListing {
  bool Readable = false;
  ino_t Inode = 0;                // of the folder, from its "." entry
  std::vector<TRunBlock> Blocks;  // the names stay there
  // Records by a hash of the start of their names without regard to case, built at the first
  // look-up: Buckets holds a bucket's first slot + 1; 0 ends.
  std::vector<uint32_t> Buckets;
  std::vector<TRunSlot> Slots;
  std::deque<TRunEntry> Entries;  // stay in place
  std::vector<struct stat> Statuses;
  // Names written or removed since the folder was listed, as lstat found them then: they stand
  // in for their records, so a write costs no new listing. By name, and by name in lower case.
  std::deque<std::string> ChangedNames;  // stay in place: the maps and entries view them
  std::unordered_map<std::string_view, TRunChange> Changes;
  std::unordered_map<std::string, std::vector<std::string_view>> ChangesByFolded;
};

// Lets a folder written as a view find its entry without a copy.
struct TViewHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Names compared without regard to case, as SameText.
struct TRunFoldedHash {
  std::size_t operator()(std::string_view s) const {
    uint64_t hash = 14695981039346656037u;
    for (const char c : s) hash = (hash ^ static_cast<unsigned char>(LoCase(c))) * 1099511628211u;
    return static_cast<std::size_t>(hash);
  }
};

struct TRunFoldedEqual {
  bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};

using TRunListed = std::pair<const std::string, TRunListing>;

// A position of a folder holding a name, in a chain of ascending positions.
struct TRunHolder {
  uint32_t Position = 0;
  uint32_t Next = 0;  // the next holder + 1; 0 ends
};

// Folders searched in order for a file name (a list under one stamp). For each name, folded to
// one case, the positions of the listed folders holding it, ascending: a name removed since stays
// in its chain, as each position is asked again. A file written joins the chains at once.
struct TRunSearch {
  struct TFolder {
    const std::string* Existing = nullptr;  // the folder as it exists
    TRunListing* Listing = nullptr;         // null: missing, or asked of the file system
  };
  struct TChain {
    uint32_t First = 0;  // holder + 1
    uint32_t Last = 0;
  };
  std::vector<TFolder> Folders;  // by position
  std::vector<uint32_t> Direct;  // positions the listings cannot answer, ascending
  std::vector<TRunHolder> Holders;
  std::unordered_map<std::string_view, TChain, TRunFoldedHash, TRunFoldedEqual> Names;
  std::unordered_map<const TRunListing*, std::vector<uint32_t>> Positions;  // of each listing
};

struct TRunLookups {
  // Folder as asked (ending in "/", "" for the working folder) -> as it exists; none when missing.
  std::unordered_map<std::string, std::optional<std::string>, TViewHash, std::equal_to<>> Folders;
  std::unordered_map<std::string, TRunListing> Listings;  // by folder as it exists
  // The readable listings by their folder's inode: a write finds its folder's listings at once.
  std::unordered_map<ino_t, std::vector<TRunListed*>> ByInode;
  std::unordered_map<uint64_t, TRunSearch> Searches;  // by the stamp of the folder list
  // The folder of the last look-up as asked, what it resolved to and its listing once used: most
  // look-ups in a row ask in one folder. Reset whenever listings are dropped.
  std::string LastAsked;
  const std::optional<std::string>* LastFolder = nullptr;
  TRunListing* LastListing = nullptr;

  void ForgetLast() {
    LastFolder = nullptr;
    LastListing = nullptr;
  }
  // Drops the listings and what refers to them; with `folders`, the resolved folders too.
  void ForgetListings(bool folders) {
    ForgetLast();
    Searches.clear();
    ByInode.clear();
    Listings.clear();
    if (folders) Folders.clear();
  }
};

TRunLookups* RunLookups = nullptr;  // under LookupGuard

const struct stat* StatusOf(TRunListing& listing, const std::string& folder, TRunEntry& entry) {
  if (entry.Status == -1) {
    struct stat st {};
    entry.Status = -2;
    if (::stat((folder + std::string(entry.Name)).c_str(), &st) == 0) {
      entry.Status = static_cast<int>(listing.Statuses.size());
      listing.Statuses.push_back(st);
    }
  }
  return entry.Status >= 0 ? &listing.Statuses[static_cast<std::size_t>(entry.Status)] : nullptr;
}

// S_IFREG, S_IFDIR or another file type; 0 for a dangling link. The listing's type where it
// tells, else the status (a link is followed).
mode_t TypeOf(TRunListing& listing, const std::string& folder, TRunEntry& entry) {
  if (entry.Type == DT_REG) return S_IFREG;
  if (entry.Type == DT_DIR) return S_IFDIR;
  const struct stat* st = StatusOf(listing, folder, entry);
  return st ? st->st_mode & S_IFMT : 0;
}

const dirent64& RecordAt(const TRunBlock& block, std::size_t at) {
  return *reinterpret_cast<const dirent64*>(block.Bytes.get() + at);
}

// The records are read straight into blocks that the listing keeps, so no name is copied.
TRunListing& ListingOf(TRunLookups& run, const std::string& folder) {
  constexpr std::size_t kBlockSize = 32768;
  const auto [it, added] = run.Listings.try_emplace(folder);
  TRunListing& listing = it->second;
  if (!added) return listing;
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return listing;
  listing.Readable = true;
  for (;;) {
    std::unique_ptr<char[]> bytes(new char[kBlockSize + 8]);
    const ssize_t size = ::getdents64(fd, bytes.get(), kBlockSize);
    if (size <= 0) break;
    // A small folder keeps only what it holds: a run may list thousands of them.
    const auto used = static_cast<std::size_t>(size);
    if (used < kBlockSize / 4) {
      std::unique_ptr<char[]> fitted(new char[used + 8]);
      std::memcpy(fitted.get(), bytes.get(), used);
      bytes = std::move(fitted);
    }
    std::memset(bytes.get() + used, 0, 8);
    listing.Blocks.push_back({std::move(bytes), used});
  }
  ::close(fd);
  // The folder's own inode, from its "." entry (one of the first).
  for (const TRunBlock& block : listing.Blocks)
    for (std::size_t at = 0; at < block.Size; at += RecordAt(block, at).d_reclen) {
      const dirent64& d = RecordAt(block, at);
      if (d.d_name[0] == '.' && d.d_name[1] == 0) {
        listing.Inode = d.d_ino;
        run.ByInode[listing.Inode].push_back(&*it);
        return listing;
      }
    }
  return listing;
}

// The first eight bytes of a name (up to its end when shorter), every byte with bit 5 set: equal
// for names equal but for case, as that folds ASCII letters (it merges a few other pairs too,
// which the comparison after it tells apart). `bytes` holds the name's first eight bytes as read.
uint64_t FoldedHead(const char* bytes) {
  static_assert(std::endian::native == std::endian::little);
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  uint64_t head = 0;
  std::memcpy(&head, bytes, 8);
  // The lowest high bit marks the first NUL: the bytes up to it are kept.
  const uint64_t nul = (head - kOnes) & ~head & kHighs;
  const uint64_t kept = nul == 0 ? ~uint64_t{0} : nul ^ (nul - 1);
  return (head | kOnes * 0x20) & kept;
}

// The top bits of the product, which every byte of `head` reaches: a bucket of 2^(64 - shift).
std::size_t BucketOf(uint64_t head, int shift) {
  return static_cast<std::size_t>((head * 0x9E3779B97F4A7C15u) >> shift);
}

int BucketShift(const TRunListing& listing) {
  return 64 - std::countr_zero(listing.Buckets.size());
}

void IndexListing(TRunListing& listing) {
  std::size_t bytes = 0;
  for (const TRunBlock& block : listing.Blocks) bytes += block.Size;
  // A record takes at least 24 bytes.
  listing.Slots.resize(bytes / 24);
  listing.Buckets.assign(std::bit_ceil(bytes / 32 | 2), 0);
  const int shift = BucketShift(listing);
  uint32_t* const buckets = listing.Buckets.data();
  TRunSlot* const slots = listing.Slots.data();
  uint32_t count = 0;
  for (const TRunBlock& block : listing.Blocks) {
    const std::size_t size = block.Size;
    for (std::size_t at = 0; at < size;) {
      const dirent64& d = RecordAt(block, at);
      at += d.d_reclen;
      uint32_t& head = buckets[BucketOf(FoldedHead(d.d_name), shift)];
      slots[count] = {.Record = &d, .Next = head};
      head = ++count;
    }
  }
  listing.Slots.resize(count);
}

TRunEntry& EntryOf(TRunListing& listing, TRunSlot& slot) {
  if (slot.Entry == 0) {
    listing.Entries.push_back({.Name = slot.Record->d_name, .Type = slot.Record->d_type});
    slot.Entry = static_cast<uint32_t>(listing.Entries.size());
  }
  return listing.Entries[slot.Entry - 1];
}

// The entry for `name` ("." and ".." are not asked): the exact name, else the least equal to it
// but for case.
TRunEntry* FindEntry(TRunListing& listing, std::string_view name) {
  if (listing.Blocks.empty()) return nullptr;
  if (listing.Buckets.empty()) IndexListing(listing);
  char start[8] = {};
  std::memcpy(start, name.data(), std::min<std::size_t>(name.size(), 8));
  const bool changed = !listing.Changes.empty();
  if (changed) {
    const auto it = listing.Changes.find(name);
    if (it != listing.Changes.end() && it->second.Entry != 0) return &listing.Entries[it->second.Entry - 1];
  }
  TRunSlot* folded = nullptr;
  TRunEntry* foldedChange = nullptr;
  std::string_view least;
  for (uint32_t next = listing.Buckets[BucketOf(FoldedHead(start), BucketShift(listing))]; next != 0;) {
    TRunSlot& slot = listing.Slots[next - 1];
    next = slot.Next;
    const std::string_view listed = slot.Record->d_name;
    if (changed && listing.Changes.contains(listed)) continue;
    if (listed == name) return &EntryOf(listing, slot);
    if (SameText(listed, name) && (!folded || listed < least)) {
      folded = &slot;
      least = listed;
    }
  }
  if (changed) {
    if (const auto it = listing.ChangesByFolded.find(LowerCase(name)); it != listing.ChangesByFolded.end())
      for (const std::string_view other : it->second) {
        const uint32_t entry = listing.Changes.find(other)->second.Entry;
        if (entry != 0 && ((!folded && !foldedChange) || other < least)) {
          foldedChange = &listing.Entries[entry - 1];
          least = other;
        }
      }
  }
  if (foldedChange) return foldedChange;
  return folded ? &EntryOf(listing, *folded) : nullptr;
}

void AddHolder(TRunSearch& search, std::string_view name, uint32_t position) {
  TRunSearch::TChain& chain = search.Names.try_emplace(name).first->second;
  std::vector<TRunHolder>& holders = search.Holders;
  // Positions come in ascending order while the search is built: they join the end.
  uint32_t before = 0;  // the holder + 1 the new one follows; 0: first
  if (chain.Last != 0 && holders[chain.Last - 1].Position == position) return;
  if (chain.Last != 0 && holders[chain.Last - 1].Position < position) {
    before = chain.Last;
  } else {
    for (uint32_t at = chain.First; at != 0 && holders[at - 1].Position <= position;
         at = holders[at - 1].Next) {
      if (holders[at - 1].Position == position) return;
      before = at;
    }
  }
  const uint32_t next = before == 0 ? chain.First : holders[before - 1].Next;
  holders.push_back({.Position = position, .Next = next});
  const auto added = static_cast<uint32_t>(holders.size());
  (before == 0 ? chain.First : holders[before - 1].Next) = added;
  if (next == 0) chain.Last = added;
}

// `name` in the listed `folder` was written or removed: it is looked at once more, alone.
void NoteRunChange(TRunLookups& run, TRunListing& listing, const std::string& folder, std::string_view name) {
  auto it = listing.Changes.find(name);
  if (it == listing.Changes.end()) {
    const std::string& kept = listing.ChangedNames.emplace_back(name);
    it = listing.Changes.emplace(kept, TRunChange{}).first;
    listing.ChangesByFolded[LowerCase(kept)].push_back(kept);
  }
  it->second.Entry = 0;
  struct stat st {};
  if (::lstat((folder + std::string(name)).c_str(), &st) != 0) return;
  const unsigned char type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
  listing.Entries.push_back({.Name = it->first, .Type = type});
  it->second.Entry = static_cast<uint32_t>(listing.Entries.size());
  for (auto& searched : run.Searches) {
    TRunSearch& search = searched.second;
    if (const auto positions = search.Positions.find(&listing); positions != search.Positions.end())
      for (const uint32_t position : positions->second) AddHolder(search, it->first, position);
  }
}

// The folder (ending in "/", or "") as it exists: one stat when it exists as written, else its
// name found in its parent's listing. Each folder is resolved once a run. A loop, not recursion:
// a path may have thousands of parts.
const std::optional<std::string>& ResolveRunFolder(TRunLookups& run, std::string_view folder) {
  // A path longer than the system takes names nothing, and is not kept: thousands of parts would
  // keep thousands of long prefixes.
  static const std::optional<std::string> kTooLong;
  if (folder.size() >= PATH_MAX) return kTooLong;
  // The folders from `folder` up to the first one known or found by stat, resolved top down.
  std::vector<std::string_view> pending;
  const std::optional<std::string>* parent = nullptr;
  for (std::string_view at = folder;;) {
    if (const auto it = run.Folders.find(at); it != run.Folders.end()) {
      parent = &it->second;
      break;
    }
    struct stat st {};
    if (at.empty() || at == "/" || (::stat(std::string(at).c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
      parent = &run.Folders.emplace(std::string(at), std::string(at)).first->second;
      break;
    }
    pending.push_back(at);
    const std::string_view bare = at.substr(0, at.size() - 1);
    const std::size_t slash = LastSlash(bare);
    at = slash == std::string_view::npos ? std::string_view() : bare.substr(0, slash + 1);
  }
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    const std::string_view bare = it->substr(0, it->size() - 1);
    const std::size_t slash = LastSlash(bare);
    const std::string_view part = slash == std::string_view::npos ? bare : bare.substr(slash + 1);
    std::optional<std::string> resolved;
    if (*parent && (part.empty() || part == "." || part == "..")) {
      resolved = **parent + std::string(part) + "/";
    } else if (*parent) {
      TRunListing& listing = ListingOf(run, **parent);
      TRunEntry* entry = FindEntry(listing, part);
      if (entry && TypeOf(listing, **parent, *entry) == S_IFDIR)
        resolved = **parent + std::string(entry->Name) + "/";
    }
    parent = &run.Folders.emplace(std::string(*it), std::move(resolved)).first->second;
  }
  return *parent;
}

// What the run knows of `path`: its folder as it exists (none when missing) and, for a name in
// it, the entry (null when missing). False when the run cannot tell (no scope, an unreadable
// folder, "." or ".." as the name): the caller asks the file system itself. A path that names
// its folder itself (ends in "/") has no listing.
struct TRunFind {
  const std::string* Folder = nullptr;
  TRunListing* Listing = nullptr;
  TRunEntry* Entry = nullptr;
};

bool FindInRun(std::string_view path, TRunFind& found) {
  if (!RunLookups) return false;
  const std::size_t slash = LastSlash(path);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "." || name == "..") return false;
  TRunLookups& run = *RunLookups;
  const std::string_view asked =
      slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
  if (!run.LastFolder || asked != run.LastAsked) {
    run.LastFolder = &ResolveRunFolder(run, asked);
    run.LastAsked.assign(asked);
    run.LastListing = nullptr;
  }
  const std::optional<std::string>& folder = *run.LastFolder;
  if (!folder) return true;
  found.Folder = &*folder;
  if (name.empty()) return true;
  if (!run.LastListing) run.LastListing = &ListingOf(run, *found.Folder);
  TRunListing& listing = *run.LastListing;
  if (!listing.Readable) return false;
  found.Listing = &listing;
  found.Entry = FindEntry(listing, name);
  return true;
}

// The type of what `path` names (S_IFREG, S_IFDIR, ...; 0 when missing) and, when `status` is
// given, its status; inside a scope from the run's listings, else from the file system.
mode_t PathType(std::string_view path, struct stat* status) {
  {
    const std::lock_guard<std::mutex> lock(LookupGuard());
    TRunFind found;
    if (FindInRun(path, found)) {
      if (!found.Folder) return 0;
      if (!found.Listing) {
        struct stat st {};
        if (!status) status = &st;
        return ::stat(found.Folder->empty() ? "." : found.Folder->c_str(), status) == 0
                   ? status->st_mode & S_IFMT
                   : 0;
      }
      if (!found.Entry) return 0;
      if (!status) return TypeOf(*found.Listing, *found.Folder, *found.Entry);
      const struct stat* st = StatusOf(*found.Listing, *found.Folder, *found.Entry);
      if (!st) return 0;
      *status = *st;
      return st->st_mode & S_IFMT;
    }
  }
  struct stat st {};
  if (!status) status = &st;
  return ::stat(ResolvePathCase(path).c_str(), status) == 0 ? status->st_mode & S_IFMT : 0;
}

// Lists each of `folders` once and puts each name it holds in its chain.
void IndexSearch(TRunLookups& run, TRunSearch& search, const TStringList& folders) {
  search.Folders.resize(static_cast<std::size_t>(folders.Count()));
  for (int i = 0; i < folders.Count(); ++i) {
    const std::string& asked = folders[i];
    const auto position = static_cast<uint32_t>(i);
    // A folder without its "/" runs into the file name: the file system answers for it.
    if (!asked.empty() && asked.back() != '/') {
      search.Direct.push_back(position);
      continue;
    }
    const std::optional<std::string>& existing = ResolveRunFolder(run, asked);
    if (!existing) continue;
    TRunListing& listing = ListingOf(run, *existing);
    if (!listing.Readable) {
      search.Direct.push_back(position);
      continue;
    }
    search.Folders[position] = {.Existing = &*existing, .Listing = &listing};
    search.Positions[&listing].push_back(position);
    for (const TRunBlock& block : listing.Blocks)
      for (std::size_t at = 0; at < block.Size; at += RecordAt(block, at).d_reclen) {
        const std::string_view listed = RecordAt(block, at).d_name;
        if (listed != "." && listed != "..") AddHolder(search, listed, position);
      }
    for (const auto& [changed, change] : listing.Changes)
      if (change.Entry != 0) AddHolder(search, changed, position);
  }
}

// The search of the list under `stamp`, built at its first use. A run keeps a few: each list
// that changes leaves one behind.
TRunSearch& SearchOf(TRunLookups& run, const TStringList& folders, uint64_t stamp) {
  constexpr std::size_t kKeptSearches = 4;
  if (const auto it = run.Searches.find(stamp); it != run.Searches.end()) return it->second;
  if (run.Searches.size() >= kKeptSearches) run.Searches.clear();
  TRunSearch& search = run.Searches[stamp];
  IndexSearch(run, search, folders);
  return search;
}

// The file `name` in the search's listed folder at `position`, as ExistingFile answers; "" when
// it holds none.
std::string FoundAt(const TRunSearch& search, uint32_t position, std::string_view name) {
  const TRunSearch::TFolder& folder = search.Folders[position];
  TRunEntry* entry = FindEntry(*folder.Listing, name);
  if (!entry || TypeOf(*folder.Listing, *folder.Existing, *entry) != S_IFREG) return {};
  return *folder.Existing + std::string(entry->Name);
}

// Resolves the components of `path` while they exist; `resolved` gets the resolved prefix and
// the unresolved rest unchanged. True when every component was found.
bool ResolvePrefix(std::string_view path, std::string& resolved) {
  const bool absolute = !path.empty() && path[0] == '/';
  const std::vector<std::string> parts = SplitPath(absolute ? path.substr(1) : path);
  std::string dir = absolute ? "/" : "";
  bool found = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    std::string name = part;
    if (found && !part.empty() && part != "." && part != ".." && !Exists(dir + part)) {
      const std::string match = MatchInFolder(dir, part);
      found = !match.empty();
      if (found) name = match;
    }
    dir += name;
    if (!last) dir += '/';
  }
  resolved = dir;
  return found;
}

// A name to create: the folder resolved as far as it exists, the file name as given.
std::string TargetName(std::string_view name) {
  std::string folder;
  ResolvePrefix(ExtractFilePath(name), folder);
  return folder + ExtractFileName(name);
}

}  // namespace

std::string ExtractFilePath(std::string_view name) {
  const std::size_t slash = LastSlash(name);
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::string ExtractFileDir(std::string_view name) {
  const std::size_t slash = LastSlash(name);
  if (slash == std::string_view::npos) return {};
  if (slash == 0 || name[slash - 1] == '/') return std::string(name.substr(0, slash + 1));
  return std::string(name.substr(0, slash));
}

std::string ExtractFileName(std::string_view name) {
  const std::size_t slash = LastSlash(name);
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view name) {
  return std::string(name.substr(ExtensionStart(name)));
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
  const std::size_t cut = ExtensionStart(name);
  std::string changed;
  changed.reserve(cut + ext.size());
  changed.append(name.data(), cut).append(ext);
  return changed;
}

std::string ExtractBareFileName(std::string_view name) {
  std::string file = ExtractFileName(name);
  const std::size_t dot = file.find('.');
  if (dot != std::string::npos) file.erase(dot);
  return file;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  if (path.empty() || path.back() == '/') return std::string(path);
  return std::string(path) + '/';
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string ExpandFileName(std::string_view name) {
  if (name.empty()) return {};
  std::string full =
      name[0] == '/' ? std::string(name) : IncludeTrailingPathDelimiter(GetCurrentDir()) + std::string(name);
  const bool trailing = full.back() == '/';
  std::vector<std::string> out;
  for (std::string& part : SplitPath(std::string_view(full).substr(1))) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(std::move(part));
  }
  std::string r;
  for (const std::string& part : out) r += "/" + part;
  if (r.empty()) return "/";
  if (trailing) r += '/';
  return r;
}

std::string ExtractRelativePath(std::string_view baseDir, std::string_view name) {
  const std::string basePath = ExtractFilePath(baseDir);
  const std::string destPath = ExtractFilePath(name);
  const bool baseAbsolute = !basePath.empty() && basePath[0] == '/';
  const bool destAbsolute = !destPath.empty() && destPath[0] == '/';
  if (baseAbsolute != destAbsolute) return std::string(name);
  std::vector<std::string> base = SplitPath(basePath);
  std::vector<std::string> dest = SplitPath(destPath);
  // Both end with "/" or are empty: drop the empty last part.
  base.pop_back();
  dest.pop_back();
  std::size_t common = 0;
  while (common < base.size() && common < dest.size() && SameFileName(base[common], dest[common])) ++common;
  std::string r;
  for (std::size_t i = common; i < base.size(); ++i) r += "../";
  for (std::size_t i = common; i < dest.size(); ++i) r += dest[i] + "/";
  return r + ExtractFileName(name);
}

bool SameFileName(std::string_view a, std::string_view b) {
  return SameText(a, b);
}

int CompareFileName(std::string_view a, std::string_view b) {
  return CompareText(a, b);
}

TFileLookupScope::TFileLookupScope() {
  const std::lock_guard<std::mutex> lock(LookupGuard());
  if (RunLookups) return;
  RunLookups = new TRunLookups;
  FOwner = true;
}

TFileLookupScope::~TFileLookupScope() {
  if (!FOwner) return;
  const std::lock_guard<std::mutex> lock(LookupGuard());
  delete RunLookups;
  RunLookups = nullptr;
}

void ForgetFileLookups(std::string_view path, bool folders) {
  const std::lock_guard<std::mutex> lock(LookupGuard());
  if (!RunLookups) return;
  TRunLookups& run = *RunLookups;
  run.ForgetLast();
  if (folders) {
    run.ForgetListings(true);
    return;
  }
  // The folder may be listed under another spelling or through a link: it goes by its inode (a
  // folder of another device with the same number is listed again too, which does no harm).
  const std::string folder = ExtractFilePath(path);
  const std::string_view name = path.substr(std::min(folder.size(), path.size()));
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) {
    run.ForgetListings(false);
    return;
  }
  const auto same = run.ByInode.find(st.st_ino);
  if (same == run.ByInode.end()) return;
  if (!name.empty() && name != "." && name != "..") {
    for (TRunListed* listed : same->second) NoteRunChange(run, listed->second, listed->first, name);
    return;
  }
  for (const TRunListed* listed : same->second) run.Listings.erase(listed->first);
  run.ByInode.erase(same);
  run.Searches.clear();
}

bool StatPath(std::string_view path, struct stat& status) {
  return !path.empty() && PathType(path, &status) != 0;
}

std::string ResolvePathCase(std::string_view path) {
  if (path.empty()) return {};
  {
    const std::lock_guard<std::mutex> lock(LookupGuard());
    TRunFind found;
    if (FindInRun(path, found)) {
      if (!found.Folder) return std::string(path);
      if (!found.Listing) return *found.Folder;
      return found.Entry ? *found.Folder + std::string(found.Entry->Name)
                         : std::string(path);
    }
  }
  const std::string whole(path);
  if (Exists(whole)) return whole;
  std::string resolved;
  return ResolvePrefix(path, resolved) ? resolved : whole;
}

bool FileExists(std::string_view path) {
  return !path.empty() && PathType(path, nullptr) == S_IFREG;
}

std::string ExistingFile(std::string_view path) {
  if (path.empty()) return {};
  {
    const std::lock_guard<std::mutex> lock(LookupGuard());
    TRunFind found;
    if (FindInRun(path, found)) {
      if (!found.Entry || TypeOf(*found.Listing, *found.Folder, *found.Entry) != S_IFREG) return {};
      return *found.Folder + std::string(found.Entry->Name);
    }
  }
  return FileExists(path) ? ResolvePathCase(path) : std::string();
}

std::string FindInFolders(const TStringList& folders, std::string_view name) {
  const auto askEach = [&folders, name](int from) {
    for (int i = from; i < folders.Count(); ++i) {
      std::string found = ExistingFile(folders[i] + std::string(name));
      if (!found.empty()) return found;
    }
    return std::string();
  };
  // A name that ExistingFile takes apart is asked of each folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
    return askEach(0);
  constexpr uint32_t kNone = UINT32_MAX;
  for (uint32_t from = 0;;) {
    std::unique_lock<std::mutex> lock(LookupGuard());
    if (!RunLookups) {
      lock.unlock();
      return askEach(static_cast<int>(from));
    }
    const TRunSearch& search = SearchOf(*RunLookups, folders, folders.Stamp());
    // The folders holding the name and those asked of the file system, merged in order.
    const auto chain = search.Names.find(name);
    uint32_t held = chain == search.Names.end() ? 0 : chain->second.First;
    const auto direct = std::lower_bound(search.Direct.begin(), search.Direct.end(), from);
    const uint32_t directAt = direct == search.Direct.end() ? kNone : *direct;
    for (; held != 0; held = search.Holders[held - 1].Next) {
      const uint32_t heldAt = search.Holders[held - 1].Position;
      if (heldAt < from) continue;
      if (heldAt > directAt) break;
      std::string found = FoundAt(search, heldAt, name);
      if (!found.empty()) return found;
    }
    if (directAt == kNone) return {};
    lock.unlock();
    std::string found = ExistingFile(folders[static_cast<int>(directAt)] + std::string(name));
    if (!found.empty()) return found;
    from = directAt + 1;
  }
}

bool DirectoryExists(std::string_view path) {
  return !path.empty() && PathType(path, nullptr) == S_IFDIR;
}

bool ForceDirectories(std::string_view path) {
  if (path.empty()) return false;
  std::string resolved;
  ResolvePrefix(ExcludeTrailingPathDelimiter(path), resolved);
  std::error_code ec;
  fs::create_directories(resolved, ec);
  ForgetFileLookups(resolved, true);
  return !ec && fs::is_directory(resolved, ec);
}

bool DeleteFile(std::string_view path) {
  if (path.empty()) return false;
  const std::string resolved = ResolvePathCase(path);
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(resolved, ec))) return false;
  const bool deleted = ::unlink(resolved.c_str()) == 0;
  if (deleted) ForgetFileLookups(resolved);
  return deleted;
}

bool RenameFile(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  const std::string source = ResolvePathCase(from);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(source, ec))) return false;
  const std::string existing = ResolvePathCase(to);
  std::string target = TargetName(to);
  if (fs::exists(fs::symlink_status(existing, ec))) {
    // Only a change of case may rename onto an existing name.
    if (!fs::equivalent(source, existing, ec)) return false;
  }
  fs::rename(source, target, ec);
  ForgetFileLookups(target, true);
  return !ec;
}

bool CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
  if (from.empty() || to.empty()) return false;
  const std::string source = ResolvePathCase(from);
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return false;
  std::string target = ResolvePathCase(to);
  if (fs::exists(target, ec)) {
    if (failIfExists || fs::equivalent(source, target, ec)) return false;
  } else {
    target = TargetName(to);
  }
  std::string bytes;
  if (!ReadFileBytes(source, bytes) || !WriteFileBytes(target, bytes)) return false;
  // The copy keeps the source's modification time and permissions.
  const auto time = fs::last_write_time(source, ec);
  if (!ec) fs::last_write_time(target, time, ec);
  const auto perms = fs::status(source, ec).permissions();
  if (!ec) fs::permissions(target, perms, ec);
  ForgetFileLookups(target);
  return true;
}

std::string GetCurrentDir() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : cwd.string();
}

}  // namespace vel
