// The project's breakpoint file (the project file name with ".brk"): an XML document with the
// root BREAKS and one BP per source or listing row, each holding UnitName, Line, Enabled and
// Type. Advanced breakpoints are never stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

class TBreakPoints;

// The message box shown when the file's folder is gone.
inline constexpr std::string_view kBreakpointsNotSavedCaption = "Brakpoints not saved";
inline constexpr std::string_view kBreakpointsNotSavedText =
    "Could not save brakpoints. Project directory renamed or does not exists.";

enum class TBreakpointSave { Saved, NoFileName, NotSaved };

// Writes the rows through a temporary file. Nothing is written without a file name or when the
// file's folder does not exist or cannot take it (NotSaved: the caller shows the message box).
TBreakpointSave SaveBreakpoints(const TBreakPoints& rows, const std::string& fileName);

struct TBreakpointLoad {
  int32_t Result = -1;               // 0 once an entry was taken, duplicates included
  std::vector<std::string> Damaged;  // entries left out for a value that does not read
};

// Empties the rows, then reads the file's entries in order; a missing file, or one that is no
// XML document, leaves them empty. An entry without one of its four elements ends the reading.
// A listing-line entry takes its address from the first token of its line of the listing file;
// without the listing, past its end or with a token that is no number it is dropped. An entry
// whose line, enabled flag or type does not read, whose type is neither 0 nor 1, or a listing
// entry whose line is below 1, is left out and named in Damaged. A file and line listed already
// (the file compared exactly) are not listed again.
TBreakpointLoad LoadBreakpoints(TBreakPoints& rows, const std::string& fileName,
                                const std::string& listingFileName);

}  // namespace vel::ide
