/*
 * Builds watch nodes from compiler symbols and turns session memory into the texts, colours and
 * edits of a watch list. Append checks the index, makes a top node and has BuildChildren unfold
 * its type at once, with MakeChild and BuildChildren calling each other down the tree. Reading
 * runs the other way: Address climbs the parents, Value fetches bytes there, and a pointer's
 * target needs the pointer's own Value to get its address. The text methods and IsChanged rest on
 * those two, while an edit goes through ParseEdit and then WriteValue. The variable list must be
 * set before watches are added, because nodes keep the symbol pointers without owning them.
 */
#include "ide/debugger/WatchTree.h"

#include <algorithm>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/PicSimulator.h"
#include "ide/debugger/EditWatch.h"
#include "ide/debugger/ValueTexts.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

using K = TSymbolTypeKind;

// Pointers to records that hold pointers again unfold only this deep.
constexpr int kPointerDepth = 4;
constexpr uint32_t kSilver = 0xC0C0C0, kMoneyGreen = 0xC0DCC0;

// A pointer is marked either by its kind or by a flag on a symbol of another kind, so code that
// tests only TypeKind would take a flagged record for an aggregate.
bool IsPointerSymbol(const TSymbol* symbol) {
  return symbol != nullptr && (symbol->TypeKind == K::_tkPointer || symbol->IsPointer);
}

// Members of a bit-field container are fields; their names may be empty.
bool IsFieldKind(K kind) {
  return kind == K::_tkField;
}

// The element type's size wins; the division is the fallback for an element type without one, so
// 12 bytes over 4 elements give 3. An empty array gives 0 instead of dividing by zero.
int32_t ElementSize(TSymbol* arrayType) {
  if (arrayType->TypeLink != nullptr && arrayType->TypeLink->Size > 0) return arrayType->TypeLink->Size;
  const int32_t count = arrayType->ArrayPart->Count();
  return count > 0 ? arrayType->Size / count : 0;
}

// The const_cast is there because FindArrayType takes a mutable symbol; nothing is changed here.
bool IsCharArray(const TSymbol& symbol) {
  if (symbol.TypeKind != K::_tkArray) return false;
  TSymbol* array = FindArrayType(const_cast<TSymbol*>(&symbol));
  return array != nullptr && array->TypeLink != nullptr && array->TypeLink->TypeKind == K::_tkChar;
}

// Two digits at least, a leading zero shown as a blank.
std::string TwoPlaces(int32_t value) {
  return value < 10 && value >= 0 ? Joined(" ", std::to_string(value)) : std::to_string(value);
}

// Highest byte first with a blank between bytes: 0x1234 in two bytes becomes "0x12 34". ParseEdit
// drops blanks, so this text can be typed back.
std::string HexBytes(uint64_t value, int32_t size) {
  std::string text = "0x";
  for (int32_t k = size - 1; k >= 0; --k) {
    text += IntToHex(static_cast<int64_t>((value >> (8 * k)) & 0xFF), 2);
    if (k > 0) text += ' ';
  }
  return text;
}

// The blank after the prefix appears for whole groups of four bits, except for a zero of 8, 16, 32
// or 64 bits: the value 5 in 8 bits starts "0b ", zero in 8 bits or anything in 3 bits starts
// "0b".
std::string BinaryText(uint64_t value, int bits) {
  const bool zeroWord = value == 0 && (bits == 8 || bits == 16 || bits == 32 || bits == 64);
  return Joined(bits % 4 == 0 && !zeroWord ? "0b " : "0b", BinaryGroupsText(value, bits));
}

// Breaks a hint into lines: 50 characters, then up to the nearer "," or "}" when both follow.
std::string BrokenHint(const std::string& text) {
  std::string lines;
  std::size_t at = 0;
  while (text.size() - at > 50) {
    std::size_t end = at + 50;
    const std::size_t comma = text.find(',', end), brace = text.find('}', end);
    if (comma == std::string::npos || brace == std::string::npos) break;
    end = std::min(comma, brace) + 1;
    lines += text.substr(at, end - at) + "\n";
    at = end;
  }
  return lines + text.substr(at);
}

}  // namespace

// A symbol flagged as pointer is left out even when its kind is a record, so its own value is
// shown and not braces. Bit-field containers do not count either and show their raw bytes.
bool TWatchNode::IsAggregate() const {
  return (Kind == K::_tkArray || Kind == K::_tkRecord || Kind == K::_tkUnion) && !IsPointerSymbol(Symbol);
}

bool TWatchNode::IsBit() const {
  return Kind == K::_tkBit || Kind == K::_tkSbit;
}

// What is not named here is shown in hex and unsigned, apart from character arrays. Append and
// MakeChild ask for these only when no representation is handed down.
TWatchDefaults WatchDefaults(const TSymbol& symbol) {
  TWatchDefaults d;
  switch (symbol.TypeKind) {
    case K::_tkShort:
    case K::_tkInteger:
    case K::_tkLongint:
      d = {kShowDec, true};
      break;
    case K::_tkReal:
    case K::_tkDouble:
      d = {kShowFloat, true};
      break;
    case K::_tkPointer:
      d.ShowType = kShowHex;
      break;
    case K::_tkByte:
    case K::_tkWord:
    case K::_tkDword:
    case K::_tkSbit:
    case K::_tkBit:
      d.ShowType = kShowDec;
      break;
    case K::_tkChar:
      d.ShowType = kShowChar;
      break;
    default:
      d.ShowType = IsCharArray(symbol) ? kShowChar : kShowHex;
  }
  return d;
}

// The null makes each child look up the defaults of its own type instead of taking the top node's.
TWatchNode* TWatchTree::AddWatch(int32_t index) {
  return Append(index, nullptr);
}

TWatchNode* TWatchTree::AddWatch(int32_t index, int32_t showType, bool isSigned) {
  const TWatchDefaults given{showType, isSigned};
  return Append(index, &given);
}

// An index out of range gives null, which ApplyFileItems relies on for names it cannot find. The
// node is on the heap before its children are built, so their Parent pointers stay valid when it
// moves into the list.
TWatchNode* TWatchTree::Append(int32_t index, const TWatchDefaults* inherited) {
  if (index < 0 || index >= static_cast<int32_t>(FVariables.size())) return nullptr;
  TSymbol* symbol = FVariables[static_cast<std::size_t>(index)];
  auto node = std::make_unique<TWatchNode>();
  node->Name = symbol->Name;
  node->AsmName = symbol->AsmName;
  node->Symbol = symbol;
  node->Kind = symbol->TypeKind;
  node->Size = symbol->Size;
  node->ListIndex = index;
  // Decided once for the variable; MakeChild copies it down to elements and members.
  node->ProgramMemory = symbol->MemorySpace == TMemorySpace::_msCode || symbol->IsConst();
  const TWatchDefaults d = inherited ? *inherited : WatchDefaults(*symbol);
  node->ShowType = d.ShowType;
  node->Signed = d.Signed;
  BuildChildren(*node, inherited, 0);
  FNodes.push_back(std::move(node));
  Modified = true;
  return FNodes.back().get();
}

// Sets Parent and the inherited memory kind before unfolding, since BuildChildren passes them on
// to the next level. A null type gives a leaf of size 0.
std::unique_ptr<TWatchNode> TWatchTree::MakeChild(TWatchNode& parent, TSymbol* type, std::string name,
                                                  std::string asmName, int32_t offset,
                                                  const TWatchDefaults* inherited, int pointerDepth) {
  auto child = std::make_unique<TWatchNode>();
  child->Name = std::move(name);
  child->AsmName = std::move(asmName);
  child->Symbol = type;
  child->Kind = type ? type->TypeKind : K::_tkNone;
  child->Size = type ? type->Size : 0;
  child->Offset = offset;
  child->Parent = &parent;
  child->ProgramMemory = parent.ProgramMemory;
  const TWatchDefaults d = inherited ? *inherited : type ? WatchDefaults(*type) : TWatchDefaults{};
  child->ShowType = d.ShowType;
  child->Signed = d.Signed;
  BuildChildren(*child, inherited, pointerDepth);
  return child;
}

// The tree is built eagerly, so recursion has to end by itself: arrays and members shrink towards
// plain types, and pointers stop at the depth limit.
void TWatchTree::BuildChildren(TWatchNode& node, const TWatchDefaults* inherited, int pointerDepth) {
  TSymbol* symbol = node.Symbol;
  if (symbol == nullptr) return;
  if (IsPointerSymbol(symbol)) {
    // A record that points to its own type would unfold forever without this limit. The depth
    // grows only on a dereference, so at most four targets lie on one path, whatever the nesting
    // of records between them.
    if (pointerDepth >= kPointerDepth || symbol->TypeLink == nullptr) return;
    auto target = MakeChild(node, symbol->TypeLink, "[value]", "[value]", 0, inherited, pointerDepth + 1);
    target->PointerTarget = true;
    // The target is read from RAM even when the pointer itself lies in program memory, so the flag
    // copied by MakeChild is reset.
    target->ProgramMemory = false;
    node.Children.push_back(std::move(target));
    return;
  }
  switch (symbol->TypeKind) {
    case K::_tkArray: {
      TSymbol* array = FindArrayType(symbol);
      if (array == nullptr || array->TypeLink == nullptr) return;
      const int32_t size = ElementSize(array);
      for (int32_t k = 0; k < array->ArrayPart->Count(); ++k) {
        // The name counts from the declared lower bound while the offset counts from zero: with a
        // lower bound of 1 and 2-byte elements, "[1]" is at offset 0 and "[2]" at offset 2.
        const std::string name = Joined("[", std::to_string(array->ArrayPart->Low() + k)) + "]";
        node.Children.push_back(
            MakeChild(node, array->TypeLink, name, name, k * size, inherited, pointerDepth));
      }
      return;
    }
    case K::_tkRecord:
    case K::_tkUnion:
    case K::_tkBitfield: {
      const TSymbolList* members = GetMemberList(symbol);
      if (members == nullptr) return;
      const bool fields = symbol->TypeKind == K::_tkBitfield;
      // Members of a bit-field container ignore a handed-down representation; when a watch file is
      // loaded, ApplyItem sets theirs afterwards.
      const TWatchDefaults hexUnsigned{kShowHex, false};
      int32_t offset = 0;
      for (std::size_t k = 0; k < members->size(); ++k) {
        TSymbol* m = (*members)[k];
        // Rounds up to the member's alignment: offset 3 with alignment 2 gives (3 + 1) / 2 * 2 =
        // 4. Only records advance the offset; members of unions and bit fields all start at 0.
        if (symbol->TypeKind == K::_tkRecord && m->Alignment > 1)
          offset = (offset + m->Alignment - 1) / m->Alignment * m->Alignment;
        // Unnamed fields get their position as name, such as "_2", because ApplyItem finds
        // children by AsmName and takes the first match.
        std::string asmName = m->AsmName.empty() && fields ? Joined("_", std::to_string(k)) : m->AsmName;
        auto child = MakeChild(node, m, m->Name, asmName, symbol->TypeKind == K::_tkRecord ? offset : 0,
                               fields ? &hexUnsigned : inherited, pointerDepth);
        if (fields || IsFieldKind(m->TypeKind)) {
          child->FieldMember = true;
          // Counts bytes from the container's start to the field's last bit, since Value reads
          // from there and shifts: bit 5 with width 4 needs (5 + 4 + 7) / 8 = 2 bytes.
          child->Size = (m->BitNumber + m->BitWidth + 7) / 8;
        }
        if (symbol->TypeKind == K::_tkRecord) offset += m->Size;
        node.Children.push_back(std::move(child));
      }
      // Anonymous aggregates get a shown name only; AsmName, which the watch file stores, stays as
      // it was.
      if (node.Name.empty())
        node.Name = symbol->TypeKind == K::_tkRecord ? "struct" : fields ? "bitFields" : "union";
      return;
    }
    default:
      return;
  }
}

// Matches top nodes only; a child or an unknown pointer changes nothing. Erasing destroys the
// whole subtree, so pointers to the node or anything below it are invalid afterwards.
void TWatchTree::Remove(const TWatchNode* node) {
  const auto found =
      std::find_if(FNodes.begin(), FNodes.end(), [node](const auto& n) { return n.get() == node; });
  if (found == FNodes.end()) return;
  FNodes.erase(found);
  Modified = true;
}

void TWatchTree::Clear() {
  if (!FNodes.empty()) Modified = true;
  FNodes.clear();
}

void TWatchTree::SetExpanded(TWatchNode& node, bool expanded) {
  if (node.Expanded == expanded) return;
  node.Expanded = expanded;
  Modified = true;
}

// The pointer itself takes the new representation, but its target keeps its own.
void TWatchTree::SetShowType(TWatchNode& node, int32_t showType, bool isSigned) {
  node.ShowType = showType;
  node.Signed = isSigned;
  if (IsPointerSymbol(node.Symbol)) return;
  for (auto& child : node.Children) SetShowType(*child, showType, isSigned);
}

// Trying the hint first keeps the right one of several variables with the same assembly name, as
// long as the list has not shifted. An outdated or negative hint falls back to the search.
int32_t TWatchTree::FindVariable(std::string_view name, int32_t hint) const {
  if (hint >= 0 && hint < static_cast<int32_t>(FVariables.size()) &&
      SameText(FVariables[static_cast<std::size_t>(hint)]->AsmName, name))
    return hint;
  for (std::size_t k = 0; k < FVariables.size(); ++k)
    if (SameText(FVariables[k]->AsmName, name)) return static_cast<int32_t>(k);
  return -1;
}

// Gives 0 without a session or device information, so callers then take their general branch.
int32_t TWatchTree::Family() const {
  return FSession != nullptr && FSession->GetMcuInfo() != nullptr ? FSession->GetMcuInfo()->Family : 0;
}

// Sums offsets up to the variable or to the nearest pointer target, which starts afresh at the
// address its parent holds. If a pointer holds 0x2050, the member at offset 2 of its target is at
// 0x2052. A negative address anywhere above makes the result -1.
int64_t TWatchTree::Address(const TWatchNode& node) const {
  if (node.Parent == nullptr) return node.Symbol->Address;
  if (!node.PointerTarget) {
    const int64_t base = Address(*node.Parent);
    return base < 0 ? -1 : base + node.Offset;
  }
  if (Address(*node.Parent) < 0) return -1;
  // Reads the pointer as it is now, even when the caller wants a previous value, so Value with
  // previous set looks at the old bytes of the present target.
  const int64_t held = Value(*node.Parent);
  return Family() == 1 ? held & 0x7FFF : held;
}

// RAM reads need a session, which callers check beforehand. Program memory is read through a PIC
// simulator only; any other session gives 0xFF.
uint8_t TWatchTree::ReadByte(const TWatchNode& node, int64_t address, bool previous) const {
  if (node.ProgramMemory) {
    auto* simulator = dynamic_cast<TPicSimulator*>(FSession);
    if (simulator == nullptr) return 0xFF;
    const int32_t family = Family();
    // Turns the address into a byte index. Family 2 already counts bytes, the others count words
    // of two bytes: in family 1, 0x8010 loses its top bit and becomes 0x10 * 2 = 0x20.
    const int64_t index = family == 2 ? address : family == 1 ? (address & 0x7FFF) * 2 : address * 2;
    return static_cast<uint8_t>(simulator->ReadProgramByte(index));
  }
  const auto at = static_cast<int32_t>(address);
  return previous ? FSession->ReadPreviousRam(at) : FSession->ReadRamForInstruction(at);
}

// Little-endian, so the loop starts at the highest byte: 0x34 followed by 0x12 gives 0x1234.
// Beyond 8 bytes only the first 8 are read. The result is not sign-extended; the sign matters only
// when ValueText formats it.
int64_t TWatchTree::ReadBytes(const TWatchNode& node, int64_t address, int32_t size, bool previous) const {
  uint64_t value = 0;
  for (int32_t k = std::min(size, 8) - 1; k >= 0; --k)
    value = value << 8 | ReadByte(node, address + k, previous);
  return static_cast<int64_t>(value);
}

// An unreachable node gives 0, the same as a real zero, so callers that must tell them apart check
// Address first, as ValueText does.
int64_t TWatchTree::Value(const TWatchNode& node, bool previous) const {
  const int64_t address = Address(node);
  if (FSession == nullptr || address < 0) return 0;
  if (node.IsBit()) {
    const int32_t bit = node.Symbol->BitNumber;
    // Bit numbers may run past the first byte: bit 10 is bit 2 of the byte at address + 1.
    return (ReadByte(node, address + bit / 8, previous) >> (bit % 8)) & 1;
  }
  const int64_t value = ReadBytes(node, address, node.Size, previous);
  if (!node.FieldMember) return value;
  const int32_t width = node.Symbol->BitWidth;
  // A shift by 64 is undefined in C++, so full width gets its own mask. For width 3 at bit 2, a
  // container of 0xEB gives (0xEB >> 2) & 7 = 2.
  const uint64_t mask = width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
  return static_cast<int64_t>((static_cast<uint64_t>(value) >> node.Symbol->BitNumber) & mask);
}

// Program memory never counts as changed. Fields compare their extracted values, so a change to a
// neighbour in the same container does not mark them.
bool TWatchTree::IsChanged(const TWatchNode& node) const {
  const int64_t address = Address(node);
  if (FSession == nullptr || address < 0 || node.ProgramMemory) return false;
  if (node.FieldMember) return Value(node, true) != Value(node);
  if (node.IsBit()) return FSession->IsRamChanged(static_cast<int32_t>(address + node.Symbol->BitNumber / 8));
  for (int32_t k = 0; k < node.Size; ++k)
    if (FSession->IsRamChanged(static_cast<int32_t>(address + k))) return true;
  return false;
}

bool TWatchTree::IsFunctionType(const TWatchNode& node) {
  return node.Symbol != nullptr && node.Kind != K::_tkPointer && IsFunctionTyped(node.Symbol);
}

// The order of checks matters: aggregates are answered before any read, and unreachable nodes
// before Value can turn them into 0.
std::string TWatchTree::ValueText(const TWatchNode& node) const {
  if (node.IsAggregate()) return "{...}";
  if (FSession == nullptr || Address(node) < 0) return "Inaccessible";
  const int64_t value = Value(node);
  if (IsFunctionType(node)) {
    const TSymbol* routine = FSession->FindRoutineAt(value & 0xFFFF);
    return routine != nullptr ? routine->Name : "Not Found";
  }
  const int32_t size = node.IsBit() ? 1 : std::min(node.Size, 8);
  const int32_t width = node.FieldMember ? node.Symbol->BitWidth : 8 * size;
  // A symbol flagged as pointer is shown in hex whatever representation the node carries.
  const int32_t showType = node.Symbol != nullptr && node.Symbol->IsPointer ? kShowHex : node.ShowType;
  switch (showType) {
    case kShowHex:
      // One digit per started group of four bits, so a 5-bit field shows two digits.
      if (node.FieldMember) return Joined("0x", IntToHex(value, (width + 3) / 4));
      return HexBytes(static_cast<uint64_t>(value), size);
    case kShowBin:
      return BinaryText(static_cast<uint64_t>(value), width);
    case kShowFloat:
      return Format("%.7e", {PicFloatToReal(static_cast<uint32_t>(value))});
    case kShowChar: {
      std::string text = "'";
      // Highest byte first, so 0x4142 shows as 'AB'.
      for (int32_t k = (node.FieldMember ? (width + 7) / 8 : size) - 1; k >= 0; --k)
        text += static_cast<char>((static_cast<uint64_t>(value) >> (8 * k)) & 0xFF);
      return text + "'";
    }
    default:
      return node.IsBit() || node.FieldMember ? std::to_string(value)
                                              : WatchDecimalText(value, size, node.Signed);
  }
}

// Fields show their place in the container instead of an address, and therefore need neither a
// session nor a reachable parent.
std::string TWatchTree::AddressText(const TWatchNode& node) const {
  if (node.FieldMember)
    return Joined("pos: ", TwoPlaces(node.Symbol->BitNumber)) + ", size: " + TwoPlaces(node.Symbol->BitWidth);
  int64_t address = Address(node);
  if (address < 0) return "Inaccessible";
  if (IsFunctionType(node)) address &= 0xFFFF;
  // Data addresses above 0x1FFF are in the enhanced family's linear range and are shown as the
  // banked address of the same byte.
  if (Family() == 1 && address > 0x1FFF && !node.ProgramMemory)
    address = TPIC16_Enh_Simulator::LinearToBanked(static_cast<int32_t>(address));
  std::string text = Joined("0x", IntToHex(address, 4));
  if (node.IsBit()) text += Joined(".", std::to_string(node.Symbol->BitNumber));
  return text;
}

// Descends only into aggregates. A pointer is written as its own value, so its target does not
// appear and the text stays finite.
std::string TWatchTree::AggregateText(const TWatchNode& node) const {
  if (!node.IsAggregate()) return ValueText(node);
  std::string text = "{ ";
  for (std::size_t k = 0; k < node.Children.size(); ++k) {
    if (k > 0) text += ", ";
    text += AggregateText(*node.Children[k]);
  }
  return text + " }";
}

// For arrays shown as characters, the quotes and commas between elements are removed and one pair
// is put inside the braces: "{ 'a', 'b' }" becomes "{' a b '}".
std::string TWatchTree::HintText(const TWatchNode& node) const {
  if (!node.IsAggregate()) return {};
  std::string text = AggregateText(node);
  const bool chars = node.Kind == K::_tkArray && !node.Children.empty() && node.Children[0]->Size == 1 &&
                     node.Children[0]->ShowType == kShowChar;
  if (chars) {
    std::string plain;
    for (const char c : text)
      if (c != '\'' && c != ',') plain += c;
    plain = StringReplaceAll(StringReplaceAll(plain, "{", "{'"), "}", "'}");
    // Ends the text at the first zero character, as for a C string, and closes quote and brace
    // again because the cut removed them.
    if (const std::size_t nul = plain.find('\0'); nul != std::string::npos)
      plain = plain.substr(0, nul) + "'}";
    text = plain;
  }
  return BrokenHint(text);
}

// Below a pointer the climb stops at the target, which has a parent, so symbol stays null and the
// general colour is used: the variable's memory space says nothing about where the pointer leads.
uint32_t TWatchTree::Background(const TWatchNode& node) const {
  const TSymbol* symbol = node.Parent == nullptr ? node.Symbol : nullptr;
  const TWatchNode* top = &node;
  while (top->Parent != nullptr && !top->PointerTarget) top = top->Parent;
  if (top->Symbol != nullptr && top->Parent == nullptr) symbol = top->Symbol;
  if (node.ProgramMemory || IsFunctionType(node)) return kSilver;
  if (symbol == nullptr) return 0xD8E8DE;
  switch (symbol->MemorySpace) {
    case TMemorySpace::_msSfr:
      return 0x00F0F0;
    case TMemorySpace::_msRx:
      return 0xD2D8DF;
    case TMemorySpace::_msLdm:
      return kMoneyGreen;
    case TMemorySpace::_msCode:
      return kSilver;
    default:
      return 0xD8E8DE;
  }
}

// The prefix is tested before the node's type, so hex or binary typed into a float node is taken
// as its raw bits. Caption is filled in on success too; callers tell failure by an empty Value.
TWatchEditResult TWatchTree::ParseEdit(const TWatchNode& node, std::string_view typed) const {
  TWatchEditResult result;
  result.Caption = "Conversion error";
  const std::string text(typed);
  std::string bare;
  for (const char c : text)
    if (c != ' ') bare += c;
  int64_t value = 0;
  if (StartsText("0b", text)) {
    try {
      result.Value = BinaryTextToInt64(bare.substr(2));
    } catch (const EInvalidBinaryNumber& e) {
      result.Content = "Number format was not recognized as binary";
      result.Details = e.what();
    }
  } else if (StartsText("0x", text) || text.starts_with('$')) {
    // Both hex spellings are brought to the "$" form with blanks removed: "0x12 34" becomes
    // "$1234", which is 4660.
    const std::string digits = bare.starts_with('$') ? bare : Joined("$", bare.substr(2));
    if (TryStrToInt64(digits, value)) {
      result.Value = value;
    } else {
      result.Content = "Number format was not recognized as hexadecimal";
      result.Details = Joined("This is not a valid HEX number: ", text);
    }
  } else if (node.Kind == K::_tkReal || node.Kind == K::_tkDouble) {
    long double x = 0;
    if (TryStrToFloat(Trim(text), x)) {
      // The value carries the bit pattern of the PIC float, not the number, because WriteValue
      // copies plain bytes.
      result.Value = static_cast<int64_t>(static_cast<int32_t>(RealToPicFloat(x)));
    } else {
      result.Content = "Number format was not recognized as float";
      result.Details = Joined("This is not a valid floating point number: ", text);
    }
  } else if (node.ShowType == kShowChar) {
    const bool quoted = text.size() >= 3 && text.front() == '\'' && text.back() == '\'';
    result.Value = quoted ? static_cast<uint8_t>(text[1]) : 0;
  } else if (TryStrToInt64(Trim(text), value)) {
    result.Value = value;
  } else {
    result.Content = "Number format was not recognized as longint";
    result.Details = Joined("This is not a valid longint number: ", text);
  }
  return result;
}

// Does nothing when there is no session or the address cannot be reached, and Modified then stays
// as it was.
void TWatchTree::WriteValue(const TWatchNode& node, int64_t value) {
  int64_t address = Address(node);
  if (FSession == nullptr || address < 0) return;
  const bool enhanced = Family() == 1;
  const auto write = [&](int64_t at, uint8_t byte) {
    // Translated byte by byte, because neighbours in linear memory can land in different banks.
    if (enhanced && at > 0x1FFF) at = TPIC16_Enh_Simulator::LinearToBanked(static_cast<int32_t>(at));
    FSession->WriteRam(static_cast<int32_t>(at), byte);
  };
  if (node.IsBit()) {
    const int32_t bit = node.Symbol->BitNumber;
    const int64_t at = address + bit / 8;
    const uint8_t old = FSession->ReadRamForInstruction(static_cast<int32_t>(at));
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    // The byte is read first and only one bit replaced, so the other bits sharing it survive.
    write(at, (value & 1) != 0 ? old | mask : old & ~mask);
  } else {
    uint64_t bytes = static_cast<uint64_t>(value);
    const int32_t size = std::min(node.Size, 8);
    if (node.FieldMember) {
      const int32_t width = node.Symbol->BitWidth, position = node.Symbol->BitNumber;
      // Merges the field into its container and drops value bits beyond its width. Width 3 at bit
      // 2 gives mask 0x1C; writing 2 into 0xFF gives 0xE3 | 0x08 = 0xEB.
      const uint64_t mask = (width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1) << position;
      const auto container = static_cast<uint64_t>(ReadBytes(node, address, size, false));
      bytes = (container & ~mask) | ((static_cast<uint64_t>(value) << position) & mask);
    }
    for (int32_t k = 0; k < size; ++k) write(address + k, static_cast<uint8_t>(bytes >> (8 * k)));
  }
  Modified = true;
}

namespace {

// Keeps AsmName as the key that FindVariable and ApplyItem look for when the items are loaded.
// Children are stored even when the node is collapsed.
TWatchFileItem ItemOf(const TWatchNode& node) {
  TWatchFileItem item{node.AsmName, node.ShowType, node.Signed, node.Expanded, node.ListIndex, {}};
  for (const auto& child : node.Children) item.Children.push_back(ItemOf(*child));
  return item;
}

// Children in the file that the type no longer has are skipped, and new ones keep what they were
// built with.
void ApplyItem(TWatchNode& node, const TWatchFileItem& item) {
  for (const TWatchFileItem& sub : item.Children) {
    for (auto& child : node.Children) {
      if (child->AsmName != sub.Name) continue;
      child->ShowType = sub.ShowType;
      child->Signed = sub.Signed;
      child->Expanded = sub.Expanded;
      // Below a collapsed child the stored settings are not applied; its descendants keep the
      // representation they got when the tree was built.
      if (sub.Expanded) ApplyItem(*child, sub);
      break;
    }
  }
}

}  // namespace

std::vector<TWatchFileItem> TWatchTree::FileItems() const {
  std::vector<TWatchFileItem> items;
  for (const auto& node : FNodes) items.push_back(ItemOf(*node));
  return items;
}

// Adds to the present watches without clearing them. AddWatch first spreads the item's
// representation over the whole subtree, then ApplyItem overrides it child by child, so the order
// cannot be swapped.
void TWatchTree::ApplyFileItems(const std::vector<TWatchFileItem>& items) {
  for (const TWatchFileItem& item : items) {
    TWatchNode* node = AddWatch(FindVariable(item.Name, item.Index), item.ShowType, item.Signed);
    if (node == nullptr) continue;
    node->Expanded = item.Expanded;
    ApplyItem(*node, item);
  }
}

}  // namespace vel::ide
