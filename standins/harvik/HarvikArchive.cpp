/*
 * Unpacks a zip package into a folder and writes a zip from files and folders under a root, both
 * through libarchive. Extraction takes two passes: the names in the zip's central directory are
 * checked from the file's own bytes, then libarchive walks the entries and writes them out under
 * one running byte total. Writing descends the named trees and adds their regular files and
 * folders. Errors travel as strings, where an empty one means success and other text tells what
 * failed. Output is written to a .part file and renamed once it is complete.
 */
#include "standins/harvik/HarvikArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>

namespace vel::harvik {

namespace {

namespace fs = std::filesystem;

using TReader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using TWriter = std::unique_ptr<archive, decltype(&archive_write_free)>;

// Copies libarchive's text, which belongs to the archive object, so call it before that object is
// freed. The text may be null; then only what is returned.
std::string ArchiveError(archive* a, std::string_view what) {
  const char* text = archive_error_string(a);
  return std::string(what) + (text ? std::string(": ") + text : std::string());
}

// Why the entry's name may not be extracted, or "".
std::string CheckEntryName(std::string_view name) {
  if (name.empty() || name.starts_with('/')) return "absolute or empty entry name";
  if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos)
    return "entry name with a backslash or a drive";
  // Compares whole segments, so "a/../b" is refused at its second segment while "a..b" passes. The
  // loop ends because the last segment sets start to name.size() + 1.
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return "entry name with \"..\"";
    start = end + 1;
  }
  return {};
}

// Little-endian: the bytes 50 4B 05 06 give 0x06054b50. The caller makes sure that at + bytes lies
// within data, and bytes is at most 4.
uint32_t Little(std::string_view data, std::size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
  return value;
}

// Reads `size` bytes at `offset` of the file; false when they are not all there.
bool ReadAt(std::ifstream& in, std::uint64_t offset, std::size_t size, std::string& bytes) {
  bytes.assign(size, '\0');
  // An earlier read that hit the end leaves the stream failed, and the seek would then do nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size);
}

// A name once: "a/" and "a" are one name.
std::string NameKey(std::string_view name) {
  while (name.ends_with('/')) name.remove_suffix(1);
  return std::string(name);
}

// The names as the zip's central directory holds them: the reader turns a "\" into a folder
// separator, so the names are checked before it sees them. "" or why one is refused; a directory
// the reader will not find either is left for it to tell.
std::string CheckStoredNames(const std::string& file) {
  constexpr std::size_t EndRecordSize = 22;
  std::ifstream in(file, std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff fileSize = in.tellg();
  // A file that cannot be opened or is too short for an end record passes here, and opening or
  // reading it through libarchive reports the error.
  if (!in || fileSize < static_cast<std::streamoff>(EndRecordSize)) return {};
  // The end record is 22 bytes plus a comment of up to 0xFFFF, so the last 65557 bytes are enough
  // to find it.
  const std::size_t tailSize =
      static_cast<std::size_t>(std::min<std::streamoff>(fileSize, 0xFFFF + EndRecordSize));
  std::string tail;
  if (!ReadAt(in, static_cast<std::uint64_t>(fileSize) - tailSize, tailSize, tail)) return {};
  // Searches backwards from the last place the record fits. With a 1000-byte file the first offset
  // tested is 978, and offset 0 is tested last.
  for (std::size_t end = tail.size() - EndRecordSize + 1; end-- > 0;) {
    if (Little(tail, end, 4) != 0x06054b50U) continue;
    const std::size_t count = Little(tail, end + 10, 2);
    if (count > MaxArchiveEntries) return "archive has too many entries";
    const std::size_t directorySize = Little(tail, end + 12, 4);
    std::string directory;
    // The size comes from the file itself, so it is capped at 64 MiB before memory is reserved for
    // it.
    if (directorySize > std::size_t{64} << 20 ||
        !ReadAt(in, Little(tail, end + 16, 4), directorySize, directory))
      return {};
    std::set<std::string> names;
    for (std::size_t at = 0, i = 0; i < count; ++i) {
      if (at + 46 > directory.size() || Little(directory, at, 4) != 0x02014b50U)
        return {};  // the reader tells
      const std::size_t nameSize = Little(directory, at + 28, 2);
      if (at + 46 + nameSize > directory.size()) return {};
      const std::string_view name = std::string_view(directory).substr(at + 46, nameSize);
      if (std::string why = CheckEntryName(name); !why.empty()) return why + ": " + std::string(name);
      if (!names.insert(NameKey(name)).second) return "archive holds the entry twice: " + std::string(name);
      // Steps over the fixed 46 bytes, the name, the extra field and the comment. A 7-byte name
      // with neither of the others moves at by 53; a step past the end is caught by the next
      // round's size check.
      at += 46 + nameSize + Little(directory, at + 30, 2) + Little(directory, at + 32, 2);
    }
    return {};
  }
  return {};
}

// total runs on across the entries of one archive, so the limit holds for the unpacked sum and not
// for a single file.
std::string WriteEntryData(archive* reader, const fs::path& target, std::int64_t& total) {
  const fs::path part = target.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + target.filename().string();
    char block[65536];
    for (;;) {
      const la_ssize_t read = archive_read_data(reader, block, sizeof block);
      if (read < 0) return ArchiveError(reader, "damaged archive");
      if (read == 0) break;
      total += read;
      // Counts the bytes really unpacked, since the size an entry declares may be absent or wrong.
      // The block that crosses the limit is not written.
      if (total > MaxArchiveBytes) return "archive too large";
      out.write(block, read);
    }
    // A failed write leaves the stream failed, so this one test covers the loop's writes too. The
    // stream then closes at the end of the block, before the rename.
    if (!out.flush()) return "cannot write " + target.filename().string();
  }
  std::error_code error;
  fs::rename(part, target, error);
  return error ? "cannot write " + target.filename().string() : std::string();
}

std::string ExtractEntry(archive* reader, archive_entry* entry, const fs::path& root, std::int64_t& total) {
  const char* rawName = archive_entry_pathname(entry);
  std::string name = rawName ? rawName : "";
  if (std::string why = CheckEntryName(name); !why.empty()) return why + ": " + name;
  const auto type = archive_entry_filetype(entry);
  if (archive_entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR))
    return "entry is a link or device: " + name;
  // Refuses by the declared size before anything of the entry is unpacked.
  if (archive_entry_size_is_set(entry) && total + archive_entry_size(entry) > MaxArchiveBytes)
    return "archive too large: " + name;
  const fs::path target = (root / fs::path(name)).lexically_normal();
  // Compares path elements, not text: for root "pkg" and target "pkg/a", rootEnd reaches the end
  // and targetAt stands at "a".
  const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  if (rootEnd != root.end() || targetAt == target.end()) return "entry outside the package: " + name;
  std::error_code error;
  if (type == AE_IFDIR) {
    fs::create_directories(target, error);
    return error ? "cannot make folder " + name : std::string();
  }
  fs::create_directories(target.parent_path(), error);
  if (error) return "cannot make folder for " + name;
  return WriteEntryData(reader, target, total);
}

}  // namespace

// Give folder without a trailing slash: "pkg/" keeps an empty last path element, and files inside
// it would count as outside the package. After a failure the entries already extracted stay in the
// folder.
std::string ExtractArchive(const std::string& file, const std::string& folder) {
  if (std::string why = CheckStoredNames(file); !why.empty()) return why;
  TReader reader(archive_read_new(), &archive_read_free);
  archive_read_support_format_zip_seekable(reader.get());
  if (archive_read_open_filename(reader.get(), file.c_str(), 1 << 16) != ARCHIVE_OK)
    return ArchiveError(reader.get(), "not a package archive");
  const fs::path root = fs::path(folder).lexically_normal();
  std::int64_t total = 0;
  std::set<std::string> names;
  for (std::size_t count = 0;; ++count) {
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(reader.get(), &entry);
    if (result == ARCHIVE_EOF) return {};
    if (result != ARCHIVE_OK) return ArchiveError(reader.get(), "damaged archive");
    // Tested after the end of the archive, so exactly MaxArchiveEntries entries are still
    // accepted.
    if (count >= MaxArchiveEntries) return "archive has too many entries";
    const char* name = archive_entry_pathname(entry);
    // Repeated here for the names as libarchive gives them, which can differ from the stored ones.
    if (name != nullptr && !names.insert(NameKey(name)).second)
      return "archive holds the entry twice: " + std::string(name);
    if (std::string why = ExtractEntry(reader.get(), entry, root, total); !why.empty()) return why;
  }
}

namespace {

// Permissions are stored as 0644 whatever the file on disk has.
std::string AddFile(archive* writer, const fs::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (!in || error) return "cannot read " + name;
  std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), &archive_entry_free);
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0644);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
  if (archive_write_header(writer, entry.get()) != ARCHIVE_OK) return ArchiveError(writer, "cannot write archive");
  char block[65536];
  // The last, short read fails but still delivers bytes, hence the gcount test: 70000 bytes go out
  // as 65536 and then 4464.
  while (in.read(block, sizeof block) || in.gcount() > 0)
    if (archive_write_data(writer, block, static_cast<std::size_t>(in.gcount())) < 0)
      return ArchiveError(writer, "cannot write archive");
  return {};
}

// name is relative to root and becomes the entry name. A folder is written as "name/" ahead of its
// children, so empty folders are kept too.
std::string AddTree(archive* writer, const fs::path& root, const std::string& name) {
  const fs::path path = root / name;
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  if (error) return "cannot read " + name;
  if (fs::is_regular_file(status)) return AddFile(writer, path, name);
  if (!fs::is_directory(status)) return {};  // links and devices stay out of a backup
  std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), &archive_entry_free);
  archive_entry_set_pathname(entry.get(), (name + "/").c_str());
  archive_entry_set_filetype(entry.get(), AE_IFDIR);
  archive_entry_set_perm(entry.get(), 0755);
  if (archive_write_header(writer, entry.get()) != ARCHIVE_OK) return ArchiveError(writer, "cannot write archive");
  std::vector<std::string> children;
  // An error while opening or advancing ends the loop, so it is looked at only afterwards.
  for (fs::directory_iterator it(path, error); !error && it != fs::directory_iterator(); it.increment(error))
    children.push_back(name + "/" + it->path().filename().string());
  if (error) return "cannot read " + name;
  // Directory order is unspecified; sorting gives the same entry order for the same tree.
  std::sort(children.begin(), children.end());
  for (const std::string& child : children)
    if (std::string why = AddTree(writer, root, child); !why.empty()) return why;
  return {};
}

}  // namespace

// The entries must not repeat or contain one another, since ExtractArchive refuses an archive that
// holds a name twice. An existing fileName is replaced only by the final rename.
std::string WriteArchive(const std::string& root, const std::vector<std::string>& entries, const std::string& fileName) {
  const std::string part = fileName + ".part";
  std::string why;
  {
    TWriter writer(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(writer.get());
    if (archive_write_open_filename(writer.get(), part.c_str()) != ARCHIVE_OK) return "cannot write " + fileName;
    for (const std::string& name : entries)
      if (why = AddTree(writer.get(), root, name); !why.empty()) break;
    // Closing writes the central directory, so its failure counts as well. It runs even after
    // AddTree failed, but the first error is the one kept.
    if (archive_write_close(writer.get()) != ARCHIVE_OK && why.empty()) why = ArchiveError(writer.get(), "cannot write archive");
  }
  std::error_code error;
  if (why.empty()) fs::rename(part, fileName, error);
  if (!why.empty() || error) {
    // Reuses error, so the message below is chosen by why alone.
    fs::remove(part, error);
    return why.empty() ? "cannot write " + fileName : why;
  }
  return {};
}

}  // namespace vel::harvik
