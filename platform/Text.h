// 8-bit text: ASCII-only case folding, forgiving Delphi-style string helpers, byte-exact file I/O.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// Case folding of ASCII letters only; every other byte passes unchanged.
inline char UpCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char LoCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Comparison without regard to ASCII case: <0, 0, >0 as CompareText.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Byte-wise comparison: <0, 0, >0.
int CompareStr(std::string_view a, std::string_view b);

// Blanks are bytes <= ' ', as the class library trims.
std::string Trim(std::string_view s);
std::string_view TrimmedView(std::string_view s);  // Trim without a copy
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// 1-based forgiving helpers: out-of-range arguments never fail.
// Pos returns 0 when not found; Copy clips index and count; Delete clips likewise.
std::size_t Pos(std::string_view sub, std::string_view s, std::size_t offset = 1);
// Whether `part` occurs in `text`.
inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
std::string Copy(std::string_view s, std::ptrdiff_t index, std::ptrdiff_t count);
void Delete(std::string& s, std::ptrdiff_t index, std::ptrdiff_t count);

bool StartsText(std::string_view prefix, std::string_view s);  // without regard to case
bool EndsText(std::string_view suffix, std::string_view s);    // without regard to case
std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to,
                             bool ignoreCase = false);
// `head` followed by `tail`. Text that begins with a literal is built through this rather than
// `"text" + std::string&&`, whose inlined insert at the front GCC 12 misreads at -O3 (-Wrestrict).
std::string Joined(std::string_view head, std::string_view tail);

// Calls `line(start, length)` for each line of `text`, in order; a line ends at CR LF, LF or CR,
// and the end of the text closes no further empty line.
template <class TLineFn>
void ForEachLine(std::string_view text, TLineFn&& line) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    // The line ends at the first CR before the next LF, else at that LF.
    const std::size_t lf = std::min(text.find('\n', i), text.size());
    i = std::min(text.substr(0, lf).find('\r', i), lf);
    line(start, i - start);
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
}

// Whole file as bytes. Read returns false when the file cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Writes to a temporary file beside the target, then renames it over the target. A symbolic link
// is written through only to a target in its own folder or below; any other link fails the write.
bool WriteFileBytes(const std::string& path, std::string_view bytes);
// The same for a document the user saves: a symbolic link is written through wherever it leads.
bool WriteDocumentBytes(const std::string& path, std::string_view bytes);
// Why the calling thread's last failed write of the two above failed, for a message: "a link
// leading outside its folder", "no space left on the device", the system's text of the error.
std::string LastWriteError();

// True when no process has the id: what a temporary name of that process holds is left over.
bool ProcessGone(long pid);
// Removes the temporary files "<name>.~<pid>.<n>" that the two writes above leave in the folder
// when their process is killed, only those whose process is gone.
void RemoveStaleTempFiles(const std::string& folder);

// True when `path` is a symbolic link to a place outside the folder that holds it, or to nothing
// (the rule of WriteFileBytes, for the writers and readers that do not go through it).
bool IsLinkLeadingOut(const std::string& path);
// `folder` itself, or the first of its files and folders (at any depth) that is such a link, or
// "" when there is none.
std::string FindLinkLeadingOut(const std::string& folder);

// The IDE edge: byte n <-> code point n.
std::string Latin1ToUtf8(std::string_view bytes);
// Code points above 255 become '?'; malformed UTF-8 bytes pass as themselves.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace vel
