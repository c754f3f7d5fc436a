// Byte layout of compiled library and debug files.
#include "compiler/frontend/library/VLBFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "compiler/frontend/symbols/Symbol.h"
#include "platform/Text.h"

namespace vel {

namespace {

// 3 + 4 + 5 * 4 = 27 bytes. The first section starts right behind them.
constexpr std::size_t HeaderSize = 27;  // magic, version, five section ends
// The end of section i lies at 7 + 4 * i, so the last one fills bytes 23 to 26.
constexpr std::size_t SectionEndsAt = 7;

// Carries no details: LoadFromBuffer and LoadMissingSections catch it and return 1. Any other
// caller of LoadSections has to catch it too.
struct EVlbDamaged {};

// Out of the readers' way: a fault is rare.
[[noreturn, gnu::noinline, gnu::cold]] void Damaged() {
  throw EVlbDamaged{};
}

// Appends a record; returns its index.
template <typename T>
int Append(TRecordList<T>& list, T rec) {
  // The list owns the record through a pointer, so the record's address stays the same when the
  // list grows.
  list.push_back(std::make_unique<T>(std::move(rec)));
  return static_cast<int>(list.size()) - 1;
}

// The first 0 byte in [from, end), else null. Names are short: eight bytes a step beats a call.
const char* FindZero(const char* from, const char* end) {
  // Subtracting 1 from a 0 byte sets its high bit, and "& ~word" drops bytes whose high bit was
  // set before. A borrow can raise false marks only above the first 0 byte, so the lowest mark is
  // right.
  constexpr uint64_t Ones = 0x0101010101010101u;
  constexpr uint64_t Highs = 0x8080808080808080u;
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  // If the third byte is the first 0, the lowest mark is bit 23, and 23 / 8 gives offset 2. The
  // step needs eight bytes left, so it does not read past the end.
  for (; end - from >= 8; from += 8) {
    uint64_t word = 0;
    // A name can start at any address, so the word is copied rather than read through a cast
    // pointer.
    std::memcpy(&word, from, sizeof word);
    // The lowest high bit set here marks the first 0 byte.
    if (const uint64_t zeros = (word - Ones) & ~word & Highs) return from + std::countr_zero(zeros) / 8;
  }
  // Fewer than eight bytes are left here; with none left the result is null.
  return static_cast<const char*>(std::memchr(from, 0, static_cast<std::size_t>(end - from)));
}

// Reads little-endian fields inside [pos, limit); anything beyond the limit is damage.
class TByteReader {
 public:
  explicit TByteReader(std::string_view data) : FData(data), FLimit(data.size()) {}

  std::size_t Pos = 0;

  std::size_t Size() const { return FData.size(); }
  // Cut to the data's size, because the code section's end may be given as larger than the file.
  // Reads past the data then count as damage.
  void SetLimit(std::size_t limit) { FLimit = std::min(limit, FData.size()); }
  bool Before(std::size_t end) const { return Pos < end; }
  void Seek(std::size_t pos) {
    // A position equal to the size is allowed, as an empty section may end the data. The limit is
    // not checked here, so Seek may come before SetLimit.
    if (pos > FData.size()) Damaged();
    Pos = pos;
  }

  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(FData[Pos++]);
  }
  uint16_t U16() {
    Need(2);
    // Byte counts from Pos, so Pos may move on only after the value is put together.
    const uint16_t v = static_cast<uint16_t>(Byte(0) | Byte(1) << 8);
    Pos += 2;
    return v;
  }
  uint32_t U32() {
    Need(4);
    // Byte returns an unsigned 32-bit value, so the shift by 24 does not run into a sign bit.
    const uint32_t v = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | Byte(3) << 24;
    Pos += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }

  // The next `n` bytes, checked at once: a record's fixed fields.
  const uint8_t* Take(std::size_t n) {
    Need(n);
    // Points into the caller's buffer and is usable only as long as that buffer lives.
    const auto* bytes = reinterpret_cast<const uint8_t*>(FData.data() + Pos);
    Pos += n;
    return bytes;
  }

  // A string ends at its 0 byte, which must lie before the limit.
  std::string_view View() {
    // Also keeps the length handed to FindZero from becoming negative when the limit lies before
    // Pos.
    if (Pos >= FLimit) Damaged();
    const char* from = FData.data() + Pos;
    const char* zero = FindZero(from, FData.data() + FLimit);
    if (!zero) Damaged();
    // A view into the buffer, without the 0 byte. Whoever keeps the text longer than the buffer
    // must copy it, as Str does.
    const std::string_view text(from, static_cast<std::size_t>(zero - from));
    Pos += text.size() + 1;
    return text;
  }
  std::string Str() { return std::string(View()); }

 private:
  void Need(std::size_t n) const {
    // The first test has to come first: with Pos past the limit, the unsigned subtraction would
    // wrap to a huge number and let the read through.
    if (Pos > FLimit || FLimit - Pos < n) Damaged();
  }
  uint32_t Byte(std::size_t i) const { return static_cast<uint8_t>(FData[Pos + i]); }

  std::string_view FData;
  std::size_t FLimit;
};

// The low `bytes` bytes of `v`, least significant first.
void PutLittle(char* at, uint32_t v, std::size_t bytes) {
  // 0x1234 in two bytes is stored as 34 12.
  for (std::size_t i = 0; i < bytes; ++i) at[i] = static_cast<char>(v >> (8 * i));
}

// Writes into a buffer whose room is reserved ahead; its length grows by small steps, as filling
// a large length at once costs a step per byte.
class TByteWriter {
 public:
  explicit TByteWriter(std::size_t room) { FOut.reserve(room); }

  // Turns false when a text could not be read back as written. Writing still goes on to the end,
  // and the build functions return this flag.
  bool Ok = true;

  // The next `n` bytes of the image, for the caller to fill.
  char* Room(std::size_t n) {
    // FSize is the used length and FOut.size() the filled one, never smaller. The first call for 3
    // bytes fills 1027, so the next 1024 bytes need no resize.
    if (FOut.size() - FSize < n) FOut.resize(FSize + n + GrowStep);
    // Valid until the next call of Room, which may move the buffer.
    char* at = FOut.data() + FSize;
    FSize += n;
    return at;
  }
  void Bytes(const void* bytes, std::size_t n) { std::memcpy(Room(n), bytes, n); }
  void U8(uint8_t v) { *Room(1) = static_cast<char>(v); }
  void U16(uint16_t v) { PutLittle(Room(2), v, 2); }
  void U32(uint32_t v) { PutLittle(Room(4), v, 4); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Str(std::string_view s) { Text(Room(s.size() + 1), s); }
  // The text and its 0 byte at `at`, inside room taken before; returns the end. A 0 byte inside
  // the text would end it early on reading.
  char* Text(char* at, std::string_view s) {
    if (s.find('\0') != std::string_view::npos) Ok = false;
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!s.empty()) std::memcpy(at, s.data(), s.size());
    at[s.size()] = 0;
    return at + s.size() + 1;
  }
  void PatchEnd(int section) {
    // Stores the current length as the end of the section, so it must be called right after the
    // section's last record and after WriteHeader has made the space. Section 1 goes to offset 11.
    PutLittle(FOut.data() + SectionEndsAt + 4 * section, static_cast<uint32_t>(FSize), 4);
  }
  std::string Take() {
    // Cuts off the spare bytes past the used length. The buffer is moved out afterwards, so this
    // is the writer's last call.
    FOut.resize(FSize);
    return std::move(FOut);
  }

 private:
  static constexpr std::size_t GrowStep = 1024;

  std::string FOut;
  std::size_t FSize = 0;
};

void WriteHeader(TByteWriter& w, std::string_view magic, int32_t version) {
  w.Bytes(magic.data(), magic.size());
  w.I32(version);
  // Holds the place of the section ends until PatchEnd fills them in.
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

// The record's fixed fields lie in memory as in the file: flags, kind, type code, alignment,
// memory space, A, line, column, size, value and link, little-endian without gaps.
constexpr std::size_t SymbolFixedBytes = 24;
static_assert(std::endian::native == std::endian::little && std::is_standard_layout_v<TSymbolVLBStruct>);
// WriteSymbols copies these 24 bytes in one piece, so a field that is moved, added or resized
// among them must stop the build here instead of changing the file format.
static_assert(offsetof(TSymbolVLBStruct, Flags) == 0 && offsetof(TSymbolVLBStruct, RecordKind) == 4 &&
              offsetof(TSymbolVLBStruct, TypeCode) == 5 && offsetof(TSymbolVLBStruct, Alignment) == 6 &&
              offsetof(TSymbolVLBStruct, MemorySpace) == 7 && offsetof(TSymbolVLBStruct, A) == 8 &&
              offsetof(TSymbolVLBStruct, Line) == 10 && offsetof(TSymbolVLBStruct, Column) == 12 &&
              offsetof(TSymbolVLBStruct, Size) == 14 && offsetof(TSymbolVLBStruct, Value) == 16 &&
              offsetof(TSymbolVLBStruct, Link) == 20 && sizeof(TSymbolVLBStruct::Link) == 4);

// 24 bytes, then name and second name.
void WriteSymbols(TByteWriter& w, const TRecordList<TSymbolVLBStruct>& recs) {
  for (const auto& p : recs) {
    const TSymbolVLBStruct& r = *p;
    // The 2 is for the 0 bytes after the names: "ab" with an empty second name takes 28 bytes.
    // Text takes no room of its own, so this sum has to be exact.
    char* at = w.Room(SymbolFixedBytes + r.Name.size() + r.Name2.size() + 2);
    std::memcpy(at, &r, SymbolFixedBytes);
    w.Text(w.Text(at + SymbolFixedBytes, r.Name), r.Name2);
  }
}

// Kind, value and a 0 byte at least.
constexpr std::size_t MinGeneralInfoRecord = 6;

std::unique_ptr<TGeneralInfoVlb> ReadGeneralInfo(TByteReader& r) {
  // Kind and value are read ahead of the text because each read moves the reader; the order must
  // be that of the file.
  const uint8_t kind = r.U8();
  const int32_t value = r.I32();
  return std::unique_ptr<TGeneralInfoVlb>(new TGeneralInfoVlb{.Kind = kind, .Value = value, .Text = r.Str()});
}

// 24 bytes and two 0 bytes at least.
constexpr std::size_t MinSymbolRecord = 26;

uint16_t Le16(const uint8_t* b) {
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}
uint32_t Le32(const uint8_t* b) {
  // The top byte is widened to unsigned first; as an int, a value of 0x80 or more would be shifted
  // into the sign bit.
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// A type kind minus 1 (0xFF for none): a code past the last kind marks a damaged file.
void CheckTypeCode(uint8_t code) {
  // The sum wraps to 0 for 0xFF, so "none" passes. The last code accepted is the number of
  // _tkString minus 1.
  if (static_cast<uint8_t>(code + 1) > static_cast<uint8_t>(TSymbolTypeKind::_tkString)) Damaged();
}

// Inline also in the loop over all symbols, the most frequent record.
[[gnu::always_inline]] inline std::unique_ptr<TSymbolVLBStruct> ReadSymbol(TByteReader& r) {
  const uint8_t* b = r.Take(24);
  // Byte 4 is the record kind. The type code in byte 5 is checked for these kinds; for the others
  // it is kept as read.
  switch (static_cast<TVlbSymKind>(b[4])) {
    case TVlbSymKind::Variable:
    case TVlbSymKind::Routine:
    case TVlbSymKind::TypedConst:
    case TVlbSymKind::Type:
    case TVlbSymKind::NamedType:
      CheckTypeCode(b[5]);
      break;
    default:
      break;
  }
  // The two names are read in file order, and copied into strings below, so the record does not
  // depend on the buffer.
  const std::string_view name = r.View();
  const std::string_view name2 = r.View();
  return std::unique_ptr<TSymbolVLBStruct>(new TSymbolVLBStruct{.Flags = Le32(b),
                                                                .RecordKind = static_cast<TVlbSymKind>(b[4]),
                                                                .TypeCode = b[5],
                                                                .Alignment = b[6],
                                                                .MemorySpace = b[7],
                                                                .A = Le16(b + 8),
                                                                .Line = Le16(b + 10),
                                                                .Column = Le16(b + 12),
                                                                .Size = Le16(b + 14),
                                                                .Value = static_cast<int32_t>(Le32(b + 16)),
                                                                .Link = static_cast<int32_t>(Le32(b + 20)),
                                                                .Name = std::string(name),
                                                                .Name2 = std::string(name2)});
}

// Six fixed bytes and the 0 bytes of two empty names.
constexpr std::size_t MinExternRecord = 8;

std::unique_ptr<TExternStruct> ReadExtern(TByteReader& r) {
  const uint8_t* b = r.Take(6);
  CheckTypeCode(b[0]);
  const std::string_view name = r.View();
  const std::string_view name2 = r.View();
  return std::unique_ptr<TExternStruct>(new TExternStruct{.TypeCode = b[0],
                                                          .Reserved = b[1],
                                                          .Size = Le16(b + 2),
                                                          .SourceIndex = Le16(b + 4),
                                                          .Name = std::string(name),
                                                          .Name2 = std::string(name2)});
}

constexpr std::size_t ConstValRecord = 6;

std::unique_ptr<TConstValVLBStruct> ReadConstVal(TByteReader& r) {
  const uint8_t* b = r.Take(ConstValRecord);
  auto c = std::make_unique<TConstValVLBStruct>();
  c->Kind = b[0];
  std::copy_n(b + 1, c->P.size(), c->P.begin());
  return c;
}

// 19 bytes: opcode, operand kinds and record kind, four 16-bit fields, two 32-bit values. That is
// the 18-byte payload with the record kind put in as the third byte.
constexpr std::size_t CodeRecord = 3 + 4 * 2 + 2 * 4;

std::unique_ptr<TCodeStruct> ReadCode(TByteReader& r) {
  const uint8_t* b = r.Take(CodeRecord);
  return std::unique_ptr<TCodeStruct>(new TCodeStruct{.Opcode = b[0],
                                                      .OperandKinds = b[1],
                                                      .RecordKind = static_cast<TCodeRecordKind>(b[2]),
                                                      .FileIndex = static_cast<int16_t>(Le16(b + 3)),
                                                      .Line = static_cast<int16_t>(Le16(b + 5)),
                                                      .Offset1 = static_cast<int16_t>(Le16(b + 7)),
                                                      .Offset2 = static_cast<int16_t>(Le16(b + 9)),
                                                      .Value1 = static_cast<int32_t>(Le32(b + 11)),
                                                      .Value2 = static_cast<int32_t>(Le32(b + 15))});
}

// One byte of count, four data bytes, the opcode and three 16-bit fields: 1 + 4 + 1 + 6 = 12.
constexpr std::size_t DebugCodeRecord = 12;
// Room for the names of a record when an image is laid out: most are short.
constexpr std::size_t NameRoom = 16;

std::unique_ptr<TDebugCodeStruct> ReadDebugCode(TByteReader& r) {
  const uint8_t* b = r.Take(DebugCodeRecord);
  auto d = std::make_unique<TDebugCodeStruct>();
  d->Count = b[0];
  std::copy_n(b + 1, d->Bytes.size(), d->Bytes.begin());
  d->Opcode = b[5];
  d->FileIndex = Le16(b + 6);
  d->Line = Le16(b + 8);
  d->Flags = Le16(b + 10);
  return d;
}

// The records from the reader to `end`, each at least `size` bytes and kept only when whole.
template <typename T, std::unique_ptr<T> (*Read)(TByteReader&)>
void ReadRecords(TRecordList<T>& list, TByteReader& r, std::size_t end, std::size_t size) {
  // The end comes from the file and may be far too large for the code section. Cut to the data's
  // size, it cannot make reserve ask for more records than the data could hold.
  const std::size_t room = std::min(end, r.Size());
  // Dividing by the smallest record size gives an upper bound, so the list need not grow while
  // reading. The test before it keeps the unsigned subtraction from wrapping.
  if (room > r.Pos) list.reserve(list.size() + (room - r.Pos) / size);
  while (r.Before(end)) list.push_back(Read(r));
}

bool SaveImage(const std::string& path, bool built, const std::string& image) {
  // An image that was not built properly is not written, so a file already at the path stays as it
  // is.
  if (!built) return false;
  return WriteFileBytes(path, image);
}

}  // namespace

int32_t TConstValVLBStruct::GetInt() const {
  // The value lies in the first four bytes of P, low byte first; SetInt is the inverse and leaves
  // any bytes after them unchanged.
  return static_cast<int32_t>(P[0] | P[1] << 8 | P[2] << 16 | static_cast<uint32_t>(P[3]) << 24);
}

void TConstValVLBStruct::SetInt(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) P[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The inverse of Payload. Missing bytes count as 0, bytes past PayloadSize are ignored, and
// RecordKind is left alone, so the caller sets it separately.
void TCodeStruct::Assign(std::span<const uint8_t> bytes) {
  std::array<uint8_t, PayloadSize> b{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), b.size()), b.begin());
  // The result is signed: FF FF is read as -1.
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

// Puts the fields at the offsets Assign reads them from, ending with Value2 in bytes 14 to 17. The
// two functions have to be changed together. RecordKind is not part of the payload.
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
  // Must be reset together with the lists; otherwise LoadMissingSections would take the emptied
  // sections as loaded and skip them.
  FSections = 0;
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
  // An estimate to avoid moving the buffer; a longer image still grows in Room. The last 5 bytes
  // are the 0 byte that ends the string table and the closing -1.
  TByteWriter w(HeaderSize + Symbols.size() * (MinSymbolRecord + NameRoom) +
                Externs.size() * (MinExternRecord + NameRoom) + ConstVals.size() * ConstValRecord +
                Codes.size() * CodeRecord + Strings.size() * NameRoom + 5);
  WriteHeader(w, "VLB", Version);
  WriteGeneralInfos(w, GeneralInfos);
  // Each section is closed before the next one starts, since the loader takes the end of one
  // section as the start of the next.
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
    w.Bytes(c.P.data(), c.P.size());
  }
  w.PatchEnd(3);
  // Opcode, operand kinds, record kind, then the rest of the payload.
  for (const auto& p : Codes) {
    const TCodeStruct& c = *p;
    const auto payload = c.Payload();
    char* record = w.Room(CodeRecord);
    // Payload bytes 0 and 1 keep their places, the record kind becomes byte 2, and payload bytes 2
    // to 17 move to 3 to 18. ReadCode expects this layout.
    std::memcpy(record, payload.data(), 2);
    record[2] = static_cast<char>(c.RecordKind);
    std::memcpy(record + 3, payload.data() + 2, payload.size() - 2);
  }
  w.PatchEnd(4);
  // An empty entry would end the table early on reading.
  for (const std::string& s : Strings) {
    // The image is still finished, but the function returns false and SaveToFile then writes
    // nothing.
    if (s.empty()) w.Ok = false;
    w.Str(s);
  }
  // An empty string ends the table, and the -1 after it lets the loader see that the file is
  // complete.
  w.U8(0);
  w.I32(-1);
  // The output is filled even when the result is false, so callers must test the result before
  // using it.
  out = w.Take();
  return w.Ok;
}

bool TVLBFile::BuildDebugImage(std::string& out) const {
  TByteWriter w(HeaderSize + Symbols.size() * (MinSymbolRecord + NameRoom) +
                DebugCodes.size() * DebugCodeRecord + 4);
  WriteHeader(w, "QDG", Version);
  WriteGeneralInfos(w, GeneralInfos);
  w.PatchEnd(0);
  WriteSymbols(w, Symbols);
  w.PatchEnd(1);
  // Sections 2 and 3 are empty in a debug image: their ends equal the end of the symbols, which
  // satisfies the loader's check that ends do not decrease.
  w.PatchEnd(2);
  w.PatchEnd(3);
  // Count, four bytes, opcode, file index, line and flags (low byte first).
  for (const auto& p : DebugCodes) {
    const TDebugCodeStruct& d = *p;
    char* record = w.Room(DebugCodeRecord);
    record[0] = static_cast<char>(d.Count);
    std::memcpy(record + 1, d.Bytes.data(), d.Bytes.size());
    record[5] = static_cast<char>(d.Opcode);
    PutLittle(record + 6, d.FileIndex, 2);
    PutLittle(record + 8, d.Line, 2);
    PutLittle(record + 10, d.Flags, 2);
  }
  w.PatchEnd(4);
  w.I32(-1);
  out = w.Take();
  return w.Ok;
}

int TVLBFile::SaveToFile(const std::string& path) const {
  std::string image;
  // SaveImage takes the image by reference, so it sees the built bytes whatever order the
  // arguments are evaluated in. The result is 0 for success and 1 for failure, as in the load
  // functions.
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
    // Records are added to those already in the lists, and after a failure the ones read before
    // the fault remain. Clear removes them.
    LoadSections(data, mode);
    return 0;
  } catch (const EVlbDamaged&) {
    return 1;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

int TVLBFile::LoadMissingSections(std::string_view data, TVlbLoadMode mode) {
  // UnitNames would stop after the first symbols and not mark their section as loaded, so the
  // whole symbol section is read instead.
  const TVlbLoadMode wanted = mode == TVlbLoadMode::UnitNames ? TVlbLoadMode::Symbols : mode;
  // Serves twice: as the set of sections to skip and as the state to go back to after a failure.
  const uint8_t before = FSections;
  const std::array<std::size_t, 6> sizes{GeneralInfos.size(), Symbols.size(), Externs.size(),
                                         ConstVals.size(),    Codes.size(),   Strings.size()};
  const int32_t version = LoadedVersion;
  const int result = [&] {
    try {
      LoadSections(data, wanted, before);
      return 0;
    } catch (const EVlbDamaged&) {
      return 1;
    } catch (const std::bad_alloc&) {
      return 1;
    }
  }();
  if (result != 0) {
    // Loading only adds at the end, so cutting the lists to their old lengths removes exactly the
    // new records. The caller keeps what it had before the call.
    GeneralInfos.resize(sizes[0]);
    Symbols.resize(sizes[1]);
    Externs.resize(sizes[2]);
    ConstVals.resize(sizes[3]);
    Codes.resize(sizes[4]);
    Strings.resize(sizes[5]);
    LoadedVersion = version;
    FSections = before;
  }
  return result;
}

void TVLBFile::LoadSections(std::string_view data, TVlbLoadMode mode, uint8_t skipped) {
  if (data.size() < HeaderSize) Damaged();
  const std::string_view magic = data.substr(0, 3);
  // General information is laid out alike in library and debug files, so that mode takes either
  // magic.
  const bool magicOk = mode == TVlbLoadMode::Debug         ? magic == "QDG"
                       : mode == TVlbLoadMode::GeneralInfo ? magic == "QDG" || magic == "VLB"
                                                           : magic == "VLB";
  if (!magicOk) Damaged();
  TByteReader r(data);
  r.Seek(3);
  LoadedVersion = r.I32();
  // Zero is refused; any other version is kept in LoadedVersion without being compared with
  // Version here.
  if (LoadedVersion == 0) Damaged();
  std::array<std::size_t, 5> ends{};
  for (std::size_t& e : ends) e = r.U32();
  // The sections follow the header in order; only the code section may claim more than the file.
  std::size_t prev = HeaderSize;
  for (int i = 0; i < 4; ++i) {
    // An end before the previous one would give a section of negative length. Equal ends are fine
    // and mean an empty section.
    if (ends[i] < prev || ends[i] > data.size()) Damaged();
    prev = ends[i];
  }
  if (ends[4] < prev) Damaged();
  const auto [genEnd, symEnd, extEnd, constEnd, codeEnd] = ends;

  // A set bit in the mask means that the section is already in memory and must not be added again.
  const auto wants = [&](uint8_t section) { return (skipped & section) == 0; };
  if (wants(GeneralSection)) {
    // No Seek is needed: the reader stands at 3 + 4 + 20 = 27, just behind the header.
    r.SetLimit(genEnd);
    ReadRecords<TGeneralInfoVlb, ReadGeneralInfo>(GeneralInfos, r, genEnd, MinGeneralInfoRecord);
    FSections |= GeneralSection;
  }

  const bool symbols = mode == TVlbLoadMode::All || mode == TVlbLoadMode::Symbols ||
                       mode == TVlbLoadMode::Debug || mode == TVlbLoadMode::UnitNames;
  if (symbols && wants(SymbolSection)) {
    r.Seek(genEnd);
    r.SetLimit(symEnd);
    if (mode == TVlbLoadMode::UnitNames) {
      while (r.Before(symEnd)) {
        Symbols.push_back(ReadSymbol(r));
        const TVlbSymKind kind = Symbols.back()->RecordKind;
        // The source and library names are expected at the front of the section. The first symbol
        // of another kind ends the reading but stays in the list, and the section is not marked as
        // loaded.
        if (kind != TVlbSymKind::SourceName && kind != TVlbSymKind::LibraryName) return;
      }
      return;
    }
    ReadRecords<TSymbolVLBStruct, ReadSymbol>(Symbols, r, symEnd, MinSymbolRecord);
    // Externs have no mark of their own; they are read together with the symbols and share theirs.
    r.Seek(symEnd);
    r.SetLimit(extEnd);
    ReadRecords<TExternStruct, ReadExtern>(Externs, r, extEnd, MinExternRecord);
    if (mode != TVlbLoadMode::Debug) FSections |= SymbolSection;
  }

  const bool constants =
      mode == TVlbLoadMode::All || mode == TVlbLoadMode::Symbols || mode == TVlbLoadMode::ConstValues;
  if (constants && wants(ConstSection)) {
    r.Seek(extEnd);
    r.SetLimit(constEnd);
    ReadRecords<TConstValVLBStruct, ReadConstVal>(ConstVals, r, constEnd, ConstValRecord);
    FSections |= ConstSection;
  }

  if (mode == TVlbLoadMode::All || mode == TVlbLoadMode::Code) {
    // The string table is read only along with the code, so one mark covers both.
    if (!wants(CodeSection)) return;
    r.Seek(constEnd);
    r.SetLimit(codeEnd);
    ReadRecords<TCodeStruct, ReadCode>(Codes, r, codeEnd, CodeRecord);
    // The string table lies behind the last section end, so the limit is opened up to the end of
    // the data.
    r.SetLimit(data.size());
    // Ends at the first empty string. If the data runs out before it, View reports damage.
    for (std::string_view s = r.View(); !s.empty(); s = r.View()) Strings.emplace_back(s);
    // A file cut off anywhere before its end fails here at the latest. The section is marked as
    // loaded only once this has passed.
    if (r.I32() != -1) Damaged();
    FSections |= CodeSection;
  } else if (mode == TVlbLoadMode::Debug) {
    r.Seek(constEnd);
    r.SetLimit(codeEnd);
    // Debug records have no mark, so a repeated load adds them again unless Clear is called in
    // between.
    ReadRecords<TDebugCodeStruct, ReadDebugCode>(DebugCodes, r, codeEnd, DebugCodeRecord);
    r.SetLimit(data.size());
    if (r.I32() != -1) Damaged();
  }
}

}  // namespace vel
