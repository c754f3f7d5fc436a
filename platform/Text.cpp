/*
 * Folds, compares, trims, slices and converts strings of 8-bit bytes, and reads and replaces whole
 * files. Case folding touches ASCII letters alone, so other bytes compare by value. Both public
 * writes pass through WriteThroughLinks, which settles the real target, fills a temporary file
 * beside it and renames that over the target. A failed write leaves its reason in the thread's
 * WriteError, which LastWriteError hands out until the next write on that thread clears it. The
 * temporary name carries the process id, and RemoveStaleTempFiles relies on that form to tell
 * leftovers from files still being written.
 */
#include "platform/Text.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/FileBuffer.h"
#include "platform/FileNames.h"

namespace vel {

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpCase(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LoCase(c);
  return r;
}

// Folds to upper case, which decides where the characters between 'Z' and 'a' sort: "a_" against
// "ab" compares 95 with 66 ('B'), so the underscore comes after the letters.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  // Eight bytes equal as they stand are equal folded too: they are passed a word at a time.
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t wa = 0;
    uint64_t wb = 0;
    // memcpy reads the word whatever the alignment of the two strings.
    std::memcpy(&wa, a.data() + i, 8);
    std::memcpy(&wb, b.data() + i, 8);
    // Leaves i at the start of the differing word, so the byte loop below compares those eight
    // bytes again with folding; they may differ in case alone.
    if (wa != wb) break;
  }
  for (; i < n; ++i) {
    const int ca = static_cast<unsigned char>(UpCase(a[i]));
    const int cb = static_cast<unsigned char>(UpCase(b[i]));
    if (ca != cb) return ca - cb;
  }
  // With equal common bytes the shorter string sorts first: "ab" against "abcd" gives -2.
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(std::string_view a, std::string_view b) {
  // Folding keeps the length, so strings of different length are rejected without looking at a
  // byte.
  return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The unsigned cast makes bytes from 0x80 up sort after ASCII even where char is signed.
    const int ca = static_cast<unsigned char>(a[i]);
    const int cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

namespace {
bool IsBlank(char c) {
  // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and would
  // be trimmed as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

std::string Trim(std::string_view s) {
  return std::string(TrimmedView(s));
}

// The result points into the bytes of s and is valid only as long as they are. For text of blanks
// alone first reaches the end, last stops there too, and the view is empty.
std::string_view TrimmedView(std::string_view s) {
  std::size_t first = 0;
  while (first < s.size() && IsBlank(s[first])) ++first;
  std::size_t last = s.size();
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

std::string TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::size_t Pos(std::string_view sub, std::string_view s, std::size_t offset) {
  // An empty sub is never found. The offset is checked before 1 is taken from it, since 0 would
  // wrap around.
  if (sub.empty() || offset < 1 || offset > s.size()) return 0;
  const std::size_t at = s.find(sub, offset - 1);
  // Turns the 0-based position into a 1-based one, leaving 0 free for "not found": "b" in "abcb"
  // from offset 3 is searched from index 2, found at 3 and returned as 4.
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string Copy(std::string_view s, std::ptrdiff_t index, std::ptrdiff_t count) {
  // An index below 1 moves to 1 without shortening count: index -2 with count 2 on "abcd" gives
  // "ab". Delete differs and does nothing for such an index.
  if (index < 1) index = 1;
  const auto size = static_cast<std::ptrdiff_t>(s.size());
  if (count <= 0 || index > size) return {};
  // Compares with what remains rather than adding index and count, which could overflow for a huge
  // count. On "abcd" with index 3 and count 9, 2 characters remain.
  if (count > size - index + 1) count = size - index + 1;
  return std::string(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

std::string Joined(std::string_view head, std::string_view tail) {
  std::string text;
  text.reserve(head.size() + tail.size());
  text.append(head).append(tail);
  return text;
}

void Delete(std::string& s, std::ptrdiff_t index, std::ptrdiff_t count) {
  const auto size = static_cast<std::ptrdiff_t>(s.size());
  if (index < 1 || index > size || count <= 0) return;
  if (count > size - index + 1) count = size - index + 1;
  s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

bool StartsText(std::string_view prefix, std::string_view s) {
  // The length test must come first, as a shorter s can't hold the prefix; in EndsText it also
  // keeps the subtraction from wrapping.
  return prefix.size() <= s.size() && SameText(prefix, s.substr(0, prefix.size()));
}

bool EndsText(std::string_view suffix, std::string_view s) {
  return suffix.size() <= s.size() && SameText(suffix, s.substr(s.size() - suffix.size()));
}

// Goes once from left to right and doesn't search the replaced text again, so replacing "a" by
// "aa" ends. Matches don't overlap: "aaa" with "aa" replaced by "b" becomes "ba".
std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to,
                             bool ignoreCase) {
  // An empty from would match everywhere without moving i forward, and the loop would not end.
  if (from.empty()) return std::string(s);
  std::string r;
  std::size_t i = 0;
  while (i < s.size()) {
    const bool hit = s.size() - i >= from.size() && (ignoreCase ? SameText(s.substr(i, from.size()), from)
                                                                : s.substr(i, from.size()) == from);
    if (hit) {
      r += to;
      i += from.size();
    } else {
      r += s[i++];
    }
  }
  return r;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  TFileBuffer buffer;
  if (!buffer.Read(path)) return false;
  // Copies the bytes out, since the view belongs to a buffer that ends with this function. When
  // the read fails, bytes keeps its old content.
  bytes.assign(buffer.View());
  return true;
}

namespace {
// Shared by the threads of the process; atomic, so that two writes at once draw different numbers
// for their temporary names.
std::atomic<unsigned> TempCounter{0};
thread_local std::string WriteError;

// Returns false so that a failing step can store its reason and leave in one statement.
bool Refuse(std::string why) {
  WriteError = std::move(why);
  return false;
}

// The reason of errno, for LastWriteError.
bool RefuseErrno() {
  // errno is copied first because later library calls may change it.
  const int error = errno;
  return Refuse(error == ENOSPC   ? "no space left on the device"
                : error == EDQUOT ? "the disk quota is used up"
                                  : std::strerror(error));
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A call
// interrupted by a signal is repeated; another error ends the loop with errno still set for
// RefuseErrno.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

namespace {

// True when `target` (a resolved path) lies in the folder that holds `link`, or below it.
bool InLinkFolder(const std::string& link, const std::string& target) {
  const std::size_t slash = link.rfind('/');
  // A bare name lies in the working folder, and a link directly below the root lies in "/", where
  // cutting at the slash would leave an empty name.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : link.substr(0, slash);
  char real[PATH_MAX];
  if (!::realpath(folder.c_str(), real)) return false;
  // The closing slash keeps a sibling out: with base "/a/b/" the target "/a/bc" does not match.
  // The root already ends in one.
  const std::string base = std::string(real) == "/" ? "/" : std::string(real) + "/";
  return target.starts_with(base);
}

// A symbolic link stays: its target gets the new bytes. Unless `anyLink`, only a target in the
// link's folder or below is written; a link leading elsewhere fails the write.
bool WriteThroughLinks(const std::string& name, std::string_view bytes, bool anyLink) {
  WriteError.clear();
  std::string path = name;
  char real[PATH_MAX];
  struct stat link {};
  // lstat looks at the link itself, where stat would report on its target.
  if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && ::realpath(name.c_str(), real)) {
    path = real;
    if (!anyLink && !InLinkFolder(name, path)) return Refuse("a link leading outside its folder");
  }
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return Refuse("a folder has that name");
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The temporary file is beside the target so that the rename stays within one file system and
    // replaces the old file in one step.
    temp = path + ".~" + std::to_string(::getpid()) + "." + std::to_string(TempCounter++);
    // O_EXCL refuses a name that exists, so another file is not overwritten; such a clash draws
    // the next counter value, up to 100 times.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return RefuseErrno();
  }
  if (fd < 0) return Refuse("no temporary file can be made beside it");
  bool ok = WriteAll(fd, bytes);
  // The old permissions stay, except that the owner can always read what was just written.
  if (ok && existed) ok = ::fchmod(fd, (old.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
  // close can be the call that reports a failed write, so its result counts as well.
  if (::close(fd) != 0) ok = false;
  if (!ok) RefuseErrno();
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0 || RefuseErrno();
  // On failure the half-made file goes and the target keeps its old bytes, as the rename is the
  // last step.
  if (!ok) ::unlink(temp.c_str());
  ForgetFileLookups(path);
  if (path != name) ForgetFileLookups(name);  // the link's status follows its target
  return ok;
}

}  // namespace

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  return WriteThroughLinks(path, bytes, false);
}

bool WriteDocumentBytes(const std::string& path, std::string_view bytes) {
  return WriteThroughLinks(path, bytes, true);
}

std::string LastWriteError() {
  return WriteError;
}

bool ProcessGone(long pid) {
  // Signal 0 tests for the process without sending anything. Failure alone is not enough: EPERM
  // means that the process exists but belongs to someone else. Ids of 0 and below address process
  // groups and are refused.
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveStaleTempFiles(const std::string& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Takes the last mark, as the file's own name may contain one. "a.pas.~123.4" leaves "123.4",
    // read as process 123 and counter 4.
    const std::size_t mark = name.rfind(".~");
    if (mark == std::string::npos || !it->is_regular_file(error)) continue;
    const std::string_view rest = std::string_view(name).substr(mark + 2);
    const std::size_t dot = rest.find('.');
    long pid = 0;
    const auto [end, bad] = std::from_chars(rest.data(), rest.data() + std::min(dot, rest.size()), pid);
    unsigned counter = 0;
    // The digits must reach exactly up to the dot, and the counter below exactly up to the end; a
    // name with anything else in it is not a temporary one and stays. The missing dot is tested
    // first, since the last comparison needs a real position.
    if (dot == std::string_view::npos || bad != std::errc() || end != rest.data() + dot) continue;
    const auto [last, badCounter] =
        std::from_chars(rest.data() + dot + 1, rest.data() + rest.size(), counter);
    if (badCounter == std::errc() && last == rest.data() + rest.size() && ProcessGone(pid))
      std::filesystem::remove(it->path(), error);
  }
}

bool IsLinkLeadingOut(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  char real[PATH_MAX];
  const std::string trimmed = path.size() > 1 && path.ends_with('/') ? path.substr(0, path.size() - 1) : path;
  // A target that can't be resolved counts as leading out.
  return !::realpath(trimmed.c_str(), real) || !InLinkFolder(trimmed, real);
}

std::string FindLinkLeadingOut(const std::string& folder) {
  const std::string trimmed =
      folder.size() > 1 && folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder;
  if (IsLinkLeadingOut(trimmed)) return trimmed;
  struct stat status {};
  // lstat again, so that a link to a folder inside is not walked; the iterator below doesn't
  // follow folder links by default either.
  if (::lstat(trimmed.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return {};
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(trimmed, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (IsLinkLeadingOut(it->path().string())) return it->path().string();
  return {};
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string r;
  r.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      r += ch;
    } else {
      // Code points 0x80 to 0xFF take two bytes: 0xE9 becomes 0xC3 (0xC0 with the top two bits, 3)
      // and 0xA9 (0x80 with the low six bits, 0x29).
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return r;
}

// Decodes one sequence at a time: the lead byte gives the number of following bytes and the first
// bits, and each following byte adds six. 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
std::string Utf8ToLatin1(std::string_view utf8) {
  std::string r;
  r.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    uint32_t cp = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    }
    // ASCII bytes also have extra 0 and so take the same way out as malformed ones: copied as they
    // stand.
    bool valid = extra > 0;
    if (valid) {
      for (int k = 1; k <= extra; ++k) {
        if (i + static_cast<std::size_t>(k) >= utf8.size()) {
          valid = false;
          break;
        }
        const auto t = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
        if ((t & 0xC0) != 0x80) {
          valid = false;
          break;
        }
        cp = (cp << 6) | (t & 0x3F);
      }
    }
    // The least code point for each number of following bytes. It rejects overlong forms: 0xE0
    // 0x80 0x80 decodes to 0, below 0x800.
    static constexpr uint32_t MinOf[] = {0, 0x80, 0x800, 0x10000};
    if (valid && (cp < MinOf[extra] || cp > 0x10FFFF)) valid = false;
    if (!valid) {
      // Passes a single byte, so a valid sequence starting right after a broken lead byte is still
      // decoded.
      r += utf8[i++];
      continue;
    }
    r += cp <= 0xFF ? static_cast<char>(cp) : '?';
    i += static_cast<std::size_t>(extra) + 1;
  }
  return r;
}

}  // namespace vel
