/*
 * Converts between Unix times and packed 32-bit DOS dates in local time, and reads or sets a
 * file's modification time in that form. The packed form keeps only even seconds; FileStamp
 * bypasses it and keeps nanoseconds, with device, inode and size.
 */
#include "platform/FileDates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/FileNames.h"

namespace vel {

int32_t DateTimeToFileDate(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  const int year = tm.tm_year + 1900;
  // Seven bits hold the year, 0 to 127 from 1980. From 2044 the top bit is set and the result is
  // negative.
  if (year < 1980 || year > 2107) return 0;
  // Seconds are halved to fit five bits: 31 is stored as 15 and reads back as 30.
  const uint32_t packed =
      (static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(tm.tm_mon + 1) << 21) |
      (static_cast<uint32_t>(tm.tm_mday) << 16) | (static_cast<uint32_t>(tm.tm_hour) << 11) |
      (static_cast<uint32_t>(tm.tm_min) << 5) | (static_cast<uint32_t>(tm.tm_sec / 2));
  return static_cast<int32_t>(packed);
}

std::time_t FileDateToDateTime(int32_t fileDate) {
  const auto packed = static_cast<uint32_t>(fileDate);
  std::tm tm{};
  tm.tm_year = static_cast<int>(packed >> 25) + 80;
  tm.tm_mon = static_cast<int>((packed >> 21) & 0xF) - 1;
  tm.tm_mday = static_cast<int>((packed >> 16) & 0x1F);
  tm.tm_hour = static_cast<int>((packed >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((packed >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>(packed & 0x1F) * 2;
  // Rejects a packed 0 as well, since its month becomes -1.
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 59) {
    return -1;
  }
  // Lets mktime work out whether daylight saving applied on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

int32_t FileAge(std::string_view path) {
  if (path.empty()) return -1;
  struct stat st {};
  if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return -1;
  return DateTimeToFileDate(st.st_mtime);
}

bool FileSetDate(std::string_view path, int32_t fileDate) {
  if (path.empty()) return false;
  const std::time_t t = FileDateToDateTime(fileDate);
  if (t == -1) return false;
  const std::string resolved = ResolvePathCase(path);
  struct timespec times[2] = {};
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = t;
  const bool set = ::utimensat(AT_FDCWD, resolved.c_str(), times, 0) == 0;
  ForgetFileLookups(resolved);
  return set;
}

std::optional<TFileStamp> FileStamp(const std::string& path) {
  struct stat st {};
  if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return TFileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                    static_cast<int64_t>(st.st_size),
                    static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace vel
