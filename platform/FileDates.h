// File dates as DOS packed date-time values (2-second resolution), as the class library's FileAge.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

//  bits 31..25 year-1980, 24..21 month, 20..16 day, 15..11 hour, 10..5 minute, 4..0 second/2
int32_t DateTimeToFileDate(std::time_t t);  // local time
std::time_t FileDateToDateTime(int32_t fileDate);
// Age of the file (after ResolvePathCase); -1 when it does not exist.
int32_t FileAge(std::string_view path);
// Sets the modification time of a file; false on failure.
bool FileSetDate(std::string_view path, int32_t fileDate);

// Tells one version of a file from another: a file rewritten or replaced gets another stamp.
struct TFileStamp {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = 0;
  int64_t ModifiedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};
// The stamp of an existing file (the name as given); none when it cannot be read.
std::optional<TFileStamp> FileStamp(const std::string& path);

}  // namespace vel
