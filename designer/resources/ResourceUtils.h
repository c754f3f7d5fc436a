// The resources of a design as the code generator hands them over: the resources unit, one
// constant per font or picture holding its offset, and the binary resource file ("RSC", version 1,
// an optional table of entries when the board keeps resources as a small file system, then the
// data blocks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/resources/ImageUtils.h"
#include "platform/StringList.h"

namespace vel::designer {

class TBmpImage;

// What the board and the project say about the resources.
struct TResourceTarget {
  std::string ProjectFileName;  // the unit is named after it
  bool FileSystem = false;      // RSRC_FILESYS: a table of entries leads the data
  bool JpegToBmp = false;       // RSRC_JPEG2BMP: JPEG pictures are stored as bitmap blocks
  bool Eve = false;             // the design's display controller is an FT8xx
};

struct TREntry {
  int64_t RecordPosition = 0;
  uint8_t RecordLength = 0;
  uint8_t Flags = 0;  // bit 7 on the last resource
  uint32_t DataSize = 0;
  std::string Name, Extension;
  uint32_t DataOffset() const { return FDataOffset; }
  void SetDataOffset(uint32_t offset);  // completes the resource's unit line
  std::function<void(TREntry& entry)> OnOffset;

 private:
  uint32_t FDataOffset = 0;
};

struct TRObject {
  TREntry Entry;
  std::string Data;  // empty for pictures, written from the picture file
};

class TResource {
 public:
  explicit TResource(TResourceTarget target);
  TResource(const TResource&) = delete;
  TResource& operator=(const TResource&) = delete;

  TFontList Fonts;
  TMyImageList Images;

  // Answers the resource's position; a data item that is not an integer fails the generation.
  int AddResource(uint8_t flags, const std::string& name, const std::string& variableName,
                  const std::vector<std::string>& dataLines, const std::string& extension);
  // Fills the unit and header lines and appends the resource file to `stream`. On failure neither
  // is touched and ErrorMessage says why.
  bool GenerateResources(TStringList& unitLines, TStringList& headerLines, std::string& stream);
  const std::string& ErrorMessage() const { return FError; }

 private:
  struct TLine {
    std::string Unit, Header;          // as added
    std::string DoneUnit, DoneHeader;  // aligned, with the offset; empty until it is known
  };
  void CompleteLine(std::size_t index, const TREntry& entry);
  bool WritePicture(TREntry& entry, const std::string& path, std::string& out);
  bool WriteBitmapBlock(TREntry& entry, const TBmpImage& image, std::string& out) const;
  bool Fail(std::string message);

  TResourceTarget FTarget;
  std::vector<std::unique_ptr<TRObject>> FObjects;
  std::vector<TLine> FLines;  // one per resource, in order
  std::size_t FLongestUnit = 0, FLongestHeader = 0;
  std::string FError;
};

}  // namespace vel::designer
