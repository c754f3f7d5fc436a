/*
 * Builds the binary resource file and the matching source lines in one pass. GenerateResources
 * first registers the fonts, then the pictures, so that the table of entries, when the target
 * wants one, has its full size before any data is written. Data blocks follow in the same order,
 * and setting an entry's offset calls back into TResource to complete that resource's constant
 * line. Offsets count from the start of the generated file. The output goes into local buffers and
 * reaches the caller only after the last block has succeeded.
 */
#include "designer/resources/ResourceUtils.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "designer/resources/BmpImage.h"
#include "designer/resources/ImageUtils.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr uint8_t LastResource = 0x80;
// These limits keep a table record within its one-byte length: 12 + 200 + 10 = 222.
constexpr std::size_t MaxName = 200, MaxExtension = 10;

void PutU8(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
}
void PutU16(std::string& out, unsigned value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}
void PutU32(std::string& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}
// Overwrites four bytes already in the buffer, low byte first like PutU32; `at` + 3 must lie
// inside it.
void PatchU32(std::string& out, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Keeps the top 5, 6 and 5 bits: (255, 0, 0) gives 0xF800. Colours that differ only in the dropped
// low bits become equal.
uint16_t Rgb565(TRgb c) {
  return static_cast<uint16_t>(((c.R >> 3) << 11) | ((c.G >> 2) << 5) | (c.B >> 3));
}

// The bytes of a font's array: the lines between the declaration and the closing line.
std::optional<std::string> DataBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  // Written as i + 1 < size so that an empty list cannot wrap the unsigned bound; with fewer than
  // three lines there are no data lines and the result is an empty string.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    // "0x" reads as "$"; commas separate like blanks.
    const std::string_view source = std::string_view(lines[i]).substr(0, lines[i].find("//"));
    std::string line;
    for (std::size_t at = 0; at < source.size(); ++at)
      if (source.substr(at, 2) == "0x")
        line += '$', ++at;
      else
        line += source[at] == ',' ? ' ' : source[at];
    std::size_t start = 0;
    while ((start = line.find_first_not_of(" \t\r", start)) != std::string::npos) {
      // The last item on a line has no separator after it, so npos is cut to the line's length.
      const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
      int32_t value = 0;
      // One unreadable item rejects the whole array, and bytes gathered so far are dropped.
      if (!TryStrToInt(std::string_view(line).substr(start, end - start), value)) return std::nullopt;
      // Just the low eight bits are kept, so 0x101 is stored as 1.
      bytes.push_back(static_cast<char>(value & 0xFF));
      start = end;
    }
  }
  return bytes;
}

// The word before the first ":" of a declaration line, cut before "[".
std::string DeclaredIdentifier(const std::string& line) {
  // The line must hold a colon, which AddResource checks before calling. In "const Two: array[2]
  // of byte = (" the colon is at 9 and the last blank before it at 5, which leaves "Two".
  std::size_t end = line.find(':');
  while (end > 0 && line[end - 1] == ' ') --end;
  const std::size_t blank = line.rfind(' ', end == 0 ? 0 : end - 1);
  const std::size_t start = blank == std::string::npos || blank >= end ? 0 : blank + 1;
  std::string word = line.substr(start, end - start);
  return word.substr(0, word.find('['));
}

std::string FileExtension(const std::string& path) {
  std::string extension = ExtractFileExt(ExtractFileName(path));
  std::erase(extension, '.');
  return extension;
}

bool IsJpeg(const std::string& extension) {
  const std::string lower = LowerCase(extension);
  return lower == "jpg" || lower == "jpeg";
}

}  // namespace

// The offset is stored before the callback runs, because CompleteLine reads it back from the
// entry.
void TREntry::SetDataOffset(uint32_t offset) {
  FDataOffset = offset;
  if (OnOffset) OnOffset(*this);
}

TResource::TResource(TResourceTarget target) : FTarget(std::move(target)) {}

// Registers a resource without writing any of its data. The identifier is the one declared in the
// data's first line if that has a colon, else the variable name, else the plain name.
int TResource::AddResource(uint8_t flags, const std::string& name, const std::string& variableName,
                           const std::vector<std::string>& dataLines, const std::string& extension) {
  auto object = std::make_unique<TRObject>();
  object->Entry.Flags = flags;
  object->Entry.Extension = extension;
  if (!dataLines.empty()) {
    // Parsing comes before anything is appended, so a failure leaves FObjects and FLines the same
    // length.
    const std::optional<std::string> bytes = DataBytes(dataLines);
    if (!bytes) {
      Fail("The font \"" + name + "\" holds a data item that is not a number.");
      return -1;
    }
    object->Data = *bytes;
    object->Entry.DataSize = static_cast<uint32_t>(bytes->size());
  }
  std::string identifier = !variableName.empty() ? variableName : name;
  if (!dataLines.empty() && dataLines.front().find(':') != std::string::npos)
    identifier = DeclaredIdentifier(dataLines.front());
  object->Entry.Name = identifier;
  TLine line{"const " + identifier + ": dword", "const " + identifier + ": dword" + ": external;", {}, {}};
  // The widths must cover all lines before the first offset is set, since pad subtracts a line's
  // length from them; GenerateResources therefore adds every resource first.
  FLongestUnit = std::max(FLongestUnit, line.Unit.size());
  FLongestHeader = std::max(FLongestHeader, line.Header.size());
  const std::size_t index = FObjects.size();
  FLines.push_back(std::move(line));
  // The index is captured rather than a reference to the line, because FLines may move its
  // elements as it grows. The captured `this` ties the entry to this object; a copied TResource
  // would have callbacks into the old one.
  object->Entry.OnOffset = [this, index](TREntry& entry) { CompleteLine(index, entry); };
  FObjects.push_back(std::move(object));
  return static_cast<int>(index);
}

// The colons of all resource lines stand in one column.
void TResource::CompleteLine(std::size_t index, const TREntry& entry) {
  // Blanks go in before the first ": ". With a longest line of 32 characters, "const logo_bmp:
  // dword" has 21 and gets 11 blanks.
  const auto pad = [](std::string text, std::size_t longest) {
    text.insert(text.find(": "), longest - text.size(), ' ');
    return text;
  };
  TLine& line = FLines[index];
  char value[24];
  std::snprintf(value, sizeof value, " = 0x%08X;", static_cast<unsigned>(entry.DataOffset()));
  line.DoneUnit = pad(line.Unit, FLongestUnit) + value;
  line.DoneHeader = pad(line.Header, FLongestHeader);
}

// The first message wins, so later failures do not hide the cause. The constant false lets callers
// return the call directly.
bool TResource::Fail(std::string message) {
  if (FError.empty()) FError = std::move(message);
  return false;
}

bool TResource::GenerateResources(TStringList& unitLines, TStringList& headerLines, std::string& stream) {
  FError.clear();
  std::string out = "RSC";
  PutU8(out, 1);
  PutU8(out, 0), PutU8(out, 0), PutU8(out, 0);
  for (int i = 0; i < static_cast<int>(Fonts.size()); ++i)
    AddResource(0, TFontUtils::GetFontName(Fonts, i), "", TFontUtils::GetFontData(Fonts, i), "fnt");
  // Fonts take empty paths here and each picture appends its own, so an index means the same
  // resource in `paths` and in FObjects.
  std::vector<std::string> paths(FObjects.size());  // the picture file of each resource
  for (int i = 0; i < Images.Count(); ++i) {
    const TImageInfo& image = Images.Items(i);
    std::string extension = FileExtension(image.Path);
    // The entry is announced as a bitmap, while the path keeps its JPEG extension; WritePicture
    // relies on that difference to know it must decode.
    if (FTarget.JpegToBmp && IsJpeg(extension)) extension = "bmp";
    const std::string file = ExtractFileName(image.Path);
    AddResource(0, file.substr(0, file.find('.')), image.Name, {}, extension);
    paths.push_back(image.Path);
  }
  // A bad font is reported here, before any picture file is opened.
  if (!FError.empty()) return false;
  // The mark can be set only now, when it is known which resource comes last.
  if (!FObjects.empty()) FObjects.back()->Entry.Flags |= LastResource;
  if (FTarget.FileSystem)
    for (const auto& object : FObjects) {
      TREntry& entry = object->Entry;
      entry.Name.resize(std::min(entry.Name.size(), MaxName));
      entry.Extension.resize(std::min(entry.Extension.size(), MaxExtension));
      entry.RecordPosition = static_cast<int64_t>(out.size());
      // The 12 fixed bytes are the length, the flags, offset and size of four bytes each, and the
      // two string lengths. "logo_bmp" with "bmp" gives 12 + 8 + 3 = 23.
      entry.RecordLength = static_cast<uint8_t>(12 + entry.Name.size() + entry.Extension.size());
      PutU8(out, entry.RecordLength);
      PutU8(out, entry.Flags);
      // Offset and size are not known yet; these zeros hold their places until the data loop
      // patches them.
      PutU32(out, 0);
      PutU32(out, 0);
      PutU8(out, static_cast<unsigned>(entry.Name.size()));
      out += entry.Name;
      PutU8(out, static_cast<unsigned>(entry.Extension.size()));
      out += entry.Extension;
    }
  for (std::size_t i = 0; i < FObjects.size(); ++i) {
    TRObject& object = *FObjects[i];
    TREntry& entry = object.Entry;
    if (!object.Data.empty()) {
      entry.SetDataOffset(static_cast<uint32_t>(out.size()));
      entry.DataSize = static_cast<uint32_t>(object.Data.size());
      out += object.Data;
    } else if (std::string("bmp jpg jpeg").find(LowerCase(entry.Extension)) != std::string::npos &&
               !entry.Extension.empty()) {
      if (!WritePicture(entry, paths[i], out)) return false;
    } else {
      return Fail("The picture \"" + paths[i] + "\" is neither a BMP nor a JPEG file.");
    }
    if (FTarget.FileSystem) {
      // The offset field follows the length and flags bytes at +2, and the size follows it at +6.
      PatchU32(out, static_cast<std::size_t>(entry.RecordPosition) + 2, entry.DataOffset());
      PatchU32(out, static_cast<std::size_t>(entry.RecordPosition) + 6, entry.DataSize);
    }
  }
  const std::string project = ExtractFileName(FTarget.ProjectFileName);
  TStringList units, headers;
  // The project name is cut at its first dot: "Demo.v1.vrprj" gives "unit Demo_resources;".
  units.Add("unit " + project.substr(0, project.find('.')) + "_resources;");
  for (const TLine& line : FLines) {
    units.Add(line.DoneUnit.empty() ? line.Unit : line.DoneUnit);
    headers.Add(line.DoneHeader.empty() ? line.Header : line.DoneHeader);
  }
  units.Add("implementation");
  units.Add("");
  units.Add("end.");
  // Nothing can fail from here on. The line lists are replaced, whereas the stream is appended to.
  unitLines.Assign(units);
  headerLines.Assign(headers);
  stream += out;
  return true;
}

// A JPEG that cannot be read ends only itself: it keeps the offset it reached and size 0.
bool TResource::WritePicture(TREntry& entry, const std::string& path, std::string& out) {
  // Judged by the path and not by entry.Extension, which already says "bmp" for a JPEG that is to
  // be converted.
  const std::string extension = LowerCase(FileExtension(path));
  if (extension == "bmp") {
    std::string bytes;
    const std::optional<TBmpImage> image =
        ReadPictureBytes(path, bytes) ? TBmpImage::Parse(bytes) : std::optional<TBmpImage>();
    if (!image) return Fail("The picture \"" + path + "\" cannot be read as a bitmap.");
    return WriteBitmapBlock(entry, *image, out);
  }
  if (!IsJpeg(extension)) return Fail("The picture \"" + path + "\" is neither a BMP nor a JPEG file.");
  // Set before the file is read, so that the constant's line is completed even if reading or
  // decoding fails.
  entry.SetDataOffset(static_cast<uint32_t>(out.size()));
  entry.DataSize = 0;
  std::string bytes;
  if (!ReadPictureBytes(path, bytes)) return true;
  if (!FTarget.JpegToBmp) {
    entry.DataSize = static_cast<uint32_t>(bytes.size());
    out += bytes;
    return true;
  }
  const std::optional<TBmpImage> decoded = TBmpImage::Decode(bytes);
  // WriteBitmapBlock sets the offset a second time, since its pad byte may move the start, for
  // instance from 31 to 32.
  return !decoded || WriteBitmapBlock(entry, *decoded, out);
}

// Writes a six-byte header, then either a palette with packed indices or one 16-bit colour per
// pixel. An empty `palette` selects the second form.
bool TResource::WriteBitmapBlock(TREntry& entry, const TBmpImage& image, std::string& out) const {
  int bits = image.BitsPerPixel();
  if (bits == 15) bits = 16;
  std::vector<uint16_t> palette;
  if (bits <= 8) {
    for (const TRgb& c : image.Palette()) palette.push_back(Rgb565(c));
    // An EVE target takes only grey palettes.
    if (FTarget.Eve && std::any_of(image.Palette().begin(), image.Palette().end(),
                                   [](const TRgb& c) { return c.R != c.G || c.G != c.B; })) {
      palette.clear();
      bits = 16;
    }
  }
  // Blocks of 16-bit colours start at an even offset. The pad byte comes before `start`, so it
  // counts neither in the offset nor in the size.
  if (bits >= 16 && out.size() % 2 != 0) PutU8(out, 0);
  const std::size_t start = out.size();
  entry.SetDataOffset(static_cast<uint32_t>(start));
  uint8_t format = 0;
  if (FTarget.Eve)
    format = bits == 1 ? 1 : bits == 4 ? 2 : bits == 8 ? 3 : 7;
  else
    format = static_cast<uint8_t>(bits >= 24 ? 16 : bits);
  PutU8(out, 0);
  PutU8(out, format);
  PutU16(out, static_cast<unsigned>(image.Height()));
  PutU16(out, static_cast<unsigned>(image.Width()));
  for (uint16_t colour : palette) PutU16(out, colour);
  for (int y = 0; y < image.Height(); ++y) {
    if (palette.empty()) {
      for (int x = 0; x < image.Width(); ++x) PutU16(out, Rgb565(image.Pixel(x, y)));
      continue;
    }
    unsigned byte = 0;
    int filled = 0;
    for (int x = 0; x < image.Width(); ++x) {
      const uint16_t colour = Rgb565(image.Pixel(x, y));
      // Pixels are matched by their 16-bit colour. If two palette entries shrink to the same
      // value, the first index is used, which shows the same colour.
      const auto index =
          static_cast<unsigned>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
      // Earlier pixels land in the higher bits: the 4-bit indices 1 and 2 make 0x12.
      byte = (byte << bits) | index;
      filled += bits;
      if (filled == 8) {
        PutU8(out, byte);
        byte = 0;
        filled = 0;
      }
    }
    // A row ends on a byte boundary, its leftover bits moved to the top: a single index 3 at 4
    // bits becomes 0x30.
    if (filled > 0) PutU8(out, byte << (8 - filled));
  }
  entry.DataSize = static_cast<uint32_t>(out.size() - start);
  return true;
}

}  // namespace vel::designer
