// Byte layout of compiled library and debug files.
#include "compiler/frontend/library/VLBFile.h"

#include <algorithm>
#include <array>

#include "platform/Text.h"

namespace vel {

namespace {

constexpr std::size_t HeaderSize = 27;  // magic, version, five section ends
constexpr std::size_t SectionEndsAt = 7;

struct EVlbDamaged {};

// Appends a record; returns its index.
template <typename T>
int Append(TRecordList<T>& list, T rec) {
  list.push_back(std::make_unique<T>(std::move(rec)));
  return static_cast<int>(list.size()) - 1;
}

// Reads little-endian fields inside [pos, limit); anything beyond the limit is damage.
class TByteReader {
 public:
  explicit TByteReader(std::string_view data) : FData(data), FLimit(data.size()) {}

  std::size_t Pos = 0;

  void SetLimit(std::size_t limit) { FLimit = std::min(limit, FData.size()); }
  bool Before(std::size_t end) const { return Pos < end; }
  void Seek(std::size_t pos) {
    if (pos > FData.size()) throw EVlbDamaged{};
    Pos = pos;
  }

  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(FData[Pos++]);
  }
  uint16_t U16() {
    Need(2);
    const uint16_t v = static_cast<uint16_t>(Byte(0) | Byte(1) << 8);
    Pos += 2;
    return v;
  }
  uint32_t U32() {
    Need(4);
    const uint32_t v = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | Byte(3) << 24;
    Pos += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }

  // The next `n` bytes, checked at once: a record's fixed fields.
  const uint8_t* Take(std::size_t n) {
    Need(n);
    const auto* bytes = reinterpret_cast<const uint8_t*>(FData.data() + Pos);
    Pos += n;
    return bytes;
  }

  // A string ends at its 0 byte, which must lie before the limit.
  void StrInto(std::string& s) {
    const std::size_t zero = FData.find('\0', Pos);
    if (zero == std::string_view::npos || zero >= FLimit) throw EVlbDamaged{};
    s.assign(FData.data() + Pos, zero - Pos);
    Pos = zero + 1;
  }
  std::string Str() {
    std::string s;
    StrInto(s);
    return s;
  }

 private:
  void Need(std::size_t n) const {
    if (Pos > FLimit || FLimit - Pos < n) throw EVlbDamaged{};
  }
  uint32_t Byte(std::size_t i) const { return static_cast<uint8_t>(FData[Pos + i]); }

  std::string_view FData;
  std::size_t FLimit;
};

class TByteWriter {
 public:
  std::string Out;
  bool Ok = true;

  void U8(uint8_t v) { Out.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Little(v, 2); }
  void U32(uint32_t v) { Little(v, 4); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  // A 0 byte inside the text would end it early on reading.
  void Str(std::string_view s) {
    if (s.find('\0') != std::string_view::npos) Ok = false;
    Out.append(s);
    U8(0);
  }
  // The low `bytes` bytes of `v`, least significant first, in one append.
  void Little(uint32_t v, std::size_t bytes) {
    std::array<char, 4> b{};
    for (std::size_t i = 0; i < bytes; ++i) b[i] = static_cast<char>(v >> (8 * i));
    Out.append(b.data(), bytes);
  }
  void PatchEnd(int section) {
    const uint32_t pos = static_cast<uint32_t>(Out.size());
    for (int i = 0; i < 4; ++i) Out[SectionEndsAt + 4 * section + i] = static_cast<char>(pos >> (8 * i));
  }
};

void WriteHeader(TByteWriter& w, std::string_view magic, int32_t version) {
  w.Out.append(magic);
  w.I32(version);
  for (int i = 0; i < 5; ++i) w.U32(0);
}

void WriteGeneralInfos(TByteWriter& w, const TRecordList<TGeneralInfoVlb>& recs) {
  for (const auto& p : recs) {
    const TGeneralInfoVlb& r = *p;
    w.U8(r.Kind);
    w.I32(r.Value);
    w.Str(r.Text);
  }
}

// 24 bytes in one append, then name and second name.
void WriteSymbols(TByteWriter& w, const TRecordList<TSymbolVLBStruct>& recs) {
  std::array<char, 24> fixed{};
  const auto put = [&fixed](std::size_t at, uint32_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) fixed[at + i] = static_cast<char>(v >> (8 * i));
  };
  for (const auto& p : recs) {
    const TSymbolVLBStruct& r = *p;
    put(0, r.Flags, 4);
    put(4, static_cast<uint8_t>(r.RecordKind), 1);
    put(5, r.TypeCode, 1);
    put(6, r.Alignment, 1);
    put(7, r.MemorySpace, 1);
    put(8, r.A, 2);
    put(10, r.Line, 2);
    put(12, r.Column, 2);
    put(14, r.Size, 2);
    put(16, static_cast<uint32_t>(r.Value), 4);
    put(20, static_cast<uint32_t>(r.Link), 4);
    w.Out.append(fixed.data(), fixed.size());
    w.Str(r.Name);
    w.Str(r.Name2);
  }
}

void ReadGeneralInfo(TByteReader& r, TGeneralInfoVlb& g) {
  g.Kind = r.U8();
  g.Value = r.I32();
  g.Text = r.Str();
}

// 24 bytes and two 0 bytes at least.
constexpr std::size_t MinSymbolRecord = 26;

uint16_t Le16(const uint8_t* b) {
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}
uint32_t Le32(const uint8_t* b) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void ReadSymbol(TByteReader& r, TSymbolVLBStruct& s) {
  const uint8_t* b = r.Take(24);
  s.Flags = Le32(b);
  s.RecordKind = static_cast<TVlbSymKind>(b[4]);
  s.TypeCode = b[5];
  s.Alignment = b[6];
  s.MemorySpace = b[7];
  s.A = Le16(b + 8);
  s.Line = Le16(b + 10);
  s.Column = Le16(b + 12);
  s.Size = Le16(b + 14);
  s.Value = static_cast<int32_t>(Le32(b + 16));
  s.Link = static_cast<int32_t>(Le32(b + 20));
  r.StrInto(s.Name);
  r.StrInto(s.Name2);
}

constexpr std::size_t MinExternRecord = 8;

void ReadExtern(TByteReader& r, TExternStruct& e) {
  const uint8_t* b = r.Take(6);
  e.TypeCode = b[0];
  e.Reserved = b[1];
  e.Size = Le16(b + 2);
  e.SourceIndex = Le16(b + 4);
  r.StrInto(e.Name);
  r.StrInto(e.Name2);
}

constexpr std::size_t ConstValRecord = 6;

void ReadConstVal(TByteReader& r, TConstValVLBStruct& c) {
  c.Kind = r.U8();
  for (uint8_t& b : c.P) b = r.U8();
}

constexpr std::size_t CodeRecord = 3 + 4 * 2 + 2 * 4;

void ReadCode(TByteReader& r, TCodeStruct& c) {
  const uint8_t* b = r.Take(CodeRecord);
  c.Opcode = b[0];
  c.OperandKinds = b[1];
  c.RecordKind = static_cast<TCodeRecordKind>(b[2]);
  c.FileIndex = static_cast<int16_t>(Le16(b + 3));
  c.Line = static_cast<int16_t>(Le16(b + 5));
  c.Offset1 = static_cast<int16_t>(Le16(b + 7));
  c.Offset2 = static_cast<int16_t>(Le16(b + 9));
  c.Value1 = static_cast<int32_t>(Le32(b + 11));
  c.Value2 = static_cast<int32_t>(Le32(b + 15));
}

constexpr std::size_t DebugCodeRecord = 12;
// Room for the names of a record when an image is laid out: most are short.
constexpr std::size_t NameRoom = 16;

void ReadDebugCode(TByteReader& r, TDebugCodeStruct& d) {
  d.Count = r.U8();
  for (uint8_t& b : d.Bytes) b = r.U8();
  d.Opcode = r.U8();
  d.FileIndex = r.U16();
  d.Line = r.U16();
  d.Flags = r.U16();
}

// The record at the reader, built in place and kept only when whole.
template <typename T>
T& ReadRecord(TRecordList<T>& list, TByteReader& r, void (*read)(TByteReader&, T&)) {
  auto record = std::make_unique<T>();
  read(r, *record);
  list.push_back(std::move(record));
  return *list.back();
}

// Room for the records that may lie between the reader and `end`, each at least `size` bytes.
template <typename T>
void ReserveRecords(TRecordList<T>& list, const TByteReader& r, std::size_t end, std::size_t size) {
  if (end > r.Pos) list.reserve(list.size() + (end - r.Pos) / size);
}

bool SaveImage(const std::string& path, bool built, const std::string& image) {
  if (!built) return false;
  return WriteFileBytes(path, image);
}

}  // namespace

int32_t TConstValVLBStruct::GetInt() const {
  return static_cast<int32_t>(P[0] | P[1] << 8 | P[2] << 16 | static_cast<uint32_t>(P[3]) << 24);
}

void TConstValVLBStruct::SetInt(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) P[i] = static_cast<uint8_t>(v >> (8 * i));
}

void TCodeStruct::Assign(std::span<const uint8_t> bytes) {
  std::array<uint8_t, PayloadSize> b{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), b.size()), b.begin());
  auto u16 = [&](int at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); };
  auto i32 = [&](int at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                static_cast<uint32_t>(b[at + 3]) << 24);
  };
  Opcode = b[0];
  OperandKinds = b[1];
  FileIndex = u16(2);
  Line = u16(4);
  Offset1 = u16(6);
  Offset2 = u16(8);
  Value1 = i32(10);
  Value2 = i32(14);
}

std::array<uint8_t, TCodeStruct::PayloadSize> TCodeStruct::Payload() const {
  std::array<uint8_t, PayloadSize> b{};
  auto put16 = [&](int at, int16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  };
  auto put32 = [&](int at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  };
  b[0] = Opcode;
  b[1] = OperandKinds;
  put16(2, FileIndex);
  put16(4, Line);
  put16(6, Offset1);
  put16(8, Offset2);
  put32(10, Value1);
  put32(14, Value2);
  return b;
}

void TVLBFile::Clear() {
  GeneralInfos.clear();
  Symbols.clear();
  Externs.clear();
  ConstVals.clear();
  Codes.clear();
  DebugCodes.clear();
  Strings.clear();
}

int TVLBFile::AddGeneralInfo(TGeneralInfoVlb rec) {
  return Append(GeneralInfos, std::move(rec));
}
int TVLBFile::AddSymbol(TSymbolVLBStruct rec) {
  return Append(Symbols, std::move(rec));
}
int TVLBFile::AddExtern(TExternStruct rec) {
  return Append(Externs, std::move(rec));
}
int TVLBFile::AddConstVal(TConstValVLBStruct rec) {
  return Append(ConstVals, std::move(rec));
}
int TVLBFile::AddCode(TCodeStruct rec) {
  return Append(Codes, std::move(rec));
}
int TVLBFile::AddDebugCode(TDebugCodeStruct rec) {
  return Append(DebugCodes, std::move(rec));
}

bool TVLBFile::BuildLibraryImage(std::string& out) const {
  TByteWriter w;
  w.Out.reserve(HeaderSize + Symbols.size() * (MinSymbolRecord + NameRoom) +
                Externs.size() * (MinExternRecord + NameRoom) + ConstVals.size() * ConstValRecord +
                Codes.size() * CodeRecord + Strings.size() * NameRoom);
  WriteHeader(w, "VLB", Version);
  WriteGeneralInfos(w, GeneralInfos);
  w.PatchEnd(0);
  WriteSymbols(w, Symbols);
  w.PatchEnd(1);
  for (const auto& p : Externs) {
    const TExternStruct& e = *p;
    w.U8(e.TypeCode);
    w.U8(e.Reserved);
    w.U16(e.Size);
    w.U16(e.SourceIndex);
    w.Str(e.Name);
    w.Str(e.Name2);
  }
  w.PatchEnd(2);
  for (const auto& p : ConstVals) {
    const TConstValVLBStruct& c = *p;
    w.U8(c.Kind);
    for (uint8_t b : c.P) w.U8(b);
  }
  w.PatchEnd(3);
  for (const auto& p : Codes) {
    const TCodeStruct& c = *p;
    w.U8(c.Opcode);
    w.U8(c.OperandKinds);
    w.U8(static_cast<uint8_t>(c.RecordKind));
    const auto payload = c.Payload();
    for (std::size_t i = 2; i < payload.size(); ++i) w.U8(payload[i]);
  }
  w.PatchEnd(4);
  // An empty entry would end the table early on reading.
  for (const std::string& s : Strings) {
    if (s.empty()) w.Ok = false;
    w.Str(s);
  }
  w.U8(0);
  w.I32(-1);
  out = std::move(w.Out);
  return w.Ok;
}

bool TVLBFile::BuildDebugImage(std::string& out) const {
  TByteWriter w;
  w.Out.reserve(HeaderSize + Symbols.size() * (MinSymbolRecord + NameRoom) +
                DebugCodes.size() * DebugCodeRecord);
  WriteHeader(w, "QDG", Version);
  WriteGeneralInfos(w, GeneralInfos);
  w.PatchEnd(0);
  WriteSymbols(w, Symbols);
  w.PatchEnd(1);
  w.PatchEnd(2);
  w.PatchEnd(3);
  // Count, four bytes, opcode, file index, line and flags (low byte first): one append each.
  std::array<char, DebugCodeRecord> record{};
  for (const auto& p : DebugCodes) {
    const TDebugCodeStruct& d = *p;
    record[0] = static_cast<char>(d.Count);
    std::copy(d.Bytes.begin(), d.Bytes.end(), record.begin() + 1);
    record[5] = static_cast<char>(d.Opcode);
    std::size_t at = 6;
    for (const uint16_t v : {d.FileIndex, d.Line, d.Flags}) {
      record[at++] = static_cast<char>(v & 0xFF);
      record[at++] = static_cast<char>(v >> 8);
    }
    w.Out.append(record.data(), record.size());
  }
  w.PatchEnd(4);
  w.I32(-1);
  out = std::move(w.Out);
  return w.Ok;
}

int TVLBFile::SaveToFile(const std::string& path) const {
  std::string image;
  return SaveImage(path, BuildLibraryImage(image), image) ? 0 : 1;
}

int TVLBFile::SaveDebugFile(const std::string& path) const {
  std::string image;
  return SaveImage(path, BuildDebugImage(image), image) ? 0 : 1;
}

int TVLBFile::LoadFromFile(const std::string& path, TVlbLoadMode mode) {
  std::string data;
  if (!ReadFileBytes(path, data)) return 1;
  return LoadFromBuffer(data, mode);
}

int TVLBFile::LoadFromBuffer(std::string_view data, TVlbLoadMode mode) {
  try {
    LoadSections(data, mode);
    return 0;
  } catch (const EVlbDamaged&) {
    return 1;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

void TVLBFile::LoadSections(std::string_view data, TVlbLoadMode mode) {
  if (data.size() < HeaderSize) throw EVlbDamaged{};
  const std::string_view magic = data.substr(0, 3);
  const bool magicOk = mode == TVlbLoadMode::Debug         ? magic == "QDG"
                       : mode == TVlbLoadMode::GeneralInfo ? magic == "QDG" || magic == "VLB"
                                                           : magic == "VLB";
  if (!magicOk) throw EVlbDamaged{};
  TByteReader r(data);
  r.Seek(3);
  LoadedVersion = r.I32();
  if (LoadedVersion == 0) throw EVlbDamaged{};
  std::array<std::size_t, 5> ends{};
  for (std::size_t& e : ends) e = r.U32();
  // The sections follow the header in order; only the code section may claim more than the file.
  std::size_t prev = HeaderSize;
  for (int i = 0; i < 4; ++i) {
    if (ends[i] < prev || ends[i] > data.size()) throw EVlbDamaged{};
    prev = ends[i];
  }
  if (ends[4] < prev) throw EVlbDamaged{};
  const auto [genEnd, symEnd, extEnd, constEnd, codeEnd] = ends;

  r.SetLimit(genEnd);
  while (r.Before(genEnd)) ReadRecord(GeneralInfos, r, ReadGeneralInfo);

  const bool symbols = mode == TVlbLoadMode::All || mode == TVlbLoadMode::Symbols ||
                       mode == TVlbLoadMode::Debug || mode == TVlbLoadMode::UnitNames;
  if (symbols) {
    r.SetLimit(symEnd);
    if (mode != TVlbLoadMode::UnitNames) ReserveRecords(Symbols, r, symEnd, MinSymbolRecord);
    while (r.Before(symEnd)) {
      const TVlbSymKind kind = ReadRecord(Symbols, r, ReadSymbol).RecordKind;
      if (mode == TVlbLoadMode::UnitNames && kind != TVlbSymKind::SourceName &&
          kind != TVlbSymKind::LibraryName)
        return;
    }
    if (mode == TVlbLoadMode::UnitNames) return;
    r.Seek(symEnd);
    r.SetLimit(extEnd);
    ReserveRecords(Externs, r, extEnd, MinExternRecord);
    while (r.Before(extEnd)) ReadRecord(Externs, r, ReadExtern);
  }

  if (mode == TVlbLoadMode::All || mode == TVlbLoadMode::Symbols || mode == TVlbLoadMode::ConstValues) {
    r.Seek(extEnd);
    r.SetLimit(constEnd);
    ReserveRecords(ConstVals, r, constEnd, ConstValRecord);
    while (r.Before(constEnd)) ReadRecord(ConstVals, r, ReadConstVal);
  }

  if (mode == TVlbLoadMode::All || mode == TVlbLoadMode::Code) {
    r.Seek(constEnd);
    r.SetLimit(codeEnd);
    ReserveRecords(Codes, r, std::min(codeEnd, data.size()), CodeRecord);
    while (r.Before(codeEnd)) ReadRecord(Codes, r, ReadCode);
    r.SetLimit(data.size());
    for (std::string s = r.Str(); !s.empty(); s = r.Str()) Strings.push_back(std::move(s));
    if (r.I32() != -1) throw EVlbDamaged{};
  } else if (mode == TVlbLoadMode::Debug) {
    r.Seek(constEnd);
    r.SetLimit(codeEnd);
    while (r.Before(codeEnd)) ReadRecord(DebugCodes, r, ReadDebugCode);
    r.SetLimit(data.size());
    if (r.I32() != -1) throw EVlbDamaged{};
  }
}

}  // namespace vel
