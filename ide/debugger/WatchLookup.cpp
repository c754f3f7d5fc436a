/*
 * Finds watched variables and walks from them to members, in two ways. AddToWatchList follows a
 * path through the watch window's tree, expanding nodes as it goes. TWatchLookup builds detached
 * child watches instead: DereferenceWatch steps through a pointer and MemberWatch into a record,
 * union or bit field, both through MakeChildWatch, which keeps ownership of what it creates. Parts
 * whose assembly name starts with "?au?" are treated as transparent, so their members are found as
 * if they belonged to the enclosing type. The hint functions at the end only format text.
 */
#include "ide/debugger/WatchLookup.h"

#include <cstdio>

#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view HintColour = "4227140";
constexpr int MaxMemberDepth = 64;  // anonymous parts nested deeper than this are damage

// Null counts as no kind at all, so callers can pass a symbol they have not checked.
bool IsKind(const TSymbol* symbol, TSymbolTypeKind kind) {
  return symbol != nullptr && symbol->TypeKind == kind;
}

bool IsRecordOrUnion(const TSymbol* symbol) {
  return IsKind(symbol, TSymbolTypeKind::_tkRecord) || IsKind(symbol, TSymbolTypeKind::_tkUnion);
}

// Either a blank name or the "?au?" marker is enough: anywhere in the name, but only at the start
// of the assembly name.
bool IsAnonymous(const TSymbol& symbol) {
  return Trim(symbol.Name).empty() || symbol.Name.find("?au?") != std::string::npos ||
         StartsText("?au?", symbol.AsmName);
}

// The type a pointer points at, or a typed instance's own type.
TSymbol* PointerTarget(TSymbol* pointer) {
  TSymbol* definition = FindTypeDefinition(pointer);
  return definition != nullptr ? definition->TypeLink : nullptr;
}

TSymbol* FindBit(TSymbol* bitField, std::string_view name) {
  if (const TSymbolList* bits = GetMemberList(bitField))
    for (TSymbol* bit : *bits)
      if (SameText(bit->Name, name)) return bit;
  return nullptr;
}

// Searches the direct members first by name, and descends only into those marked "?au?". A named
// inner record is therefore not searched, as its members need their own path step.
bool HasMember(TSymbol* symbol, std::string_view name, int depth) {
  if (depth > MaxMemberDepth) return false;
  if (!IsRecordOrUnion(symbol) && !IsKind(symbol, TSymbolTypeKind::_tkBitfield)) return false;
  const TSymbolList* members = GetMemberList(symbol);
  if (members == nullptr) return false;
  for (TSymbol* member : *members) {
    if (SameText(member->Name, name)) return true;
    // A member list that contains its own symbol would recurse into itself; the comparison stops
    // that, and the depth limit ends longer cycles.
    if (member != symbol && StartsText("?au?", member->AsmName) && HasMember(member, name, depth + 1))
      return true;
  }
  return false;
}

int32_t AlignUp(int32_t offset, int32_t alignment) {
  // Rounds up to the next multiple: offset 5 with alignment 4 gives 8 / 4 * 4 = 8. Alignments of 0
  // and 1 return the offset as it is, which also avoids a division by zero.
  return alignment > 1 ? (offset + alignment - 1) / alignment * alignment : offset;
}

std::string HintHead(std::string_view label, std::string_view name) {
  std::string text = "\\color{";
  text.append(HintColour).append("}[").append(label).append("]\\color{-").append(HintColour);
  text.append("} \\style{+B}").append(name).append("\\style{-B} = ");
  return text;
}

}  // namespace

TWatchClass* FindVariableWatch(const IWatchValues& watches, const TSymbol& symbol) {
  const TVarStringList& variables = watches.Variables();
  for (int i = 0; i < variables.Count(); ++i) {
    TWatchClass* watch = variables.Watch(i);
    const TSymbol* watched = watch != nullptr ? watch->Symbol : nullptr;
    if (watched == nullptr) continue;
    // The assembly name decides when the symbol has one. Without it, declaration line and name
    // must both match.
    if (!symbol.AsmName.empty() ? SameText(watched->AsmName, symbol.AsmName)
                                : watched->DeclLine == symbol.DeclLine && watched->Name == symbol.Name)
      return watch;
  }
  return nullptr;
}

bool MemberInBitFields(TSymbol* symbol, std::string_view name) {
  return HasMember(symbol, name, 0);
}

// The parts are a stack with the next step at the back: for p->x they are "x", "->". The result is
// the deepest node reached, so a path that cannot be followed to its end still yields the last
// node that matched; NoNode comes back only when the variable is not in the list.
IWatchValues::TNode AddToWatchList(IWatchValues& watches, const TSymbol& symbol,
                                   std::vector<std::string> parts) {
  TWatchClass* variable = FindVariableWatch(watches, symbol);
  if (variable == nullptr) return IWatchValues::NoNode;
  IWatchValues::TNode node = watches.AddWatch(*variable);
  watches.Expand(node);
  // A typed instance has its object as the first child, so the walk moves down to it before the
  // first part is used.
  if (IsTypedInstance(variable->Symbol)) {
    const IWatchValues::TNode object = watches.FirstChild(node);
    if (object != IWatchValues::NoNode) {
      node = object;
      watches.Expand(node);
    }
  }
  while (!parts.empty()) {
    const TWatchClass* watch = watches.NodeWatch(node);
    TSymbol* watched = watch != nullptr ? watch->Symbol : nullptr;
    const bool pointer = IsKind(watched, TSymbolTypeKind::_tkPointer);
    if (!pointer && !IsRecordOrUnion(watched)) break;
    std::string part = parts.back();
    parts.pop_back();
    if (pointer) {
      // A pointer uses up two parts, the operator and the member after it. With nothing behind the
      // operator the walk stops at the pointer's node.
      if ((part != "^" && part != "->") || parts.empty()) break;
      part = parts.back();
      parts.pop_back();
    }
    IWatchValues::TNode found = IWatchValues::NoNode;
    for (IWatchValues::TNode child = watches.FirstChild(node); child != IWatchValues::NoNode;) {
      const TWatchClass* childWatch = watches.NodeWatch(child);
      TSymbol* member = childWatch != nullptr ? childWatch->Symbol : nullptr;
      if (member != nullptr &&
          (SameText(member->Name, part) ||
           (IsKind(member, TSymbolTypeKind::_tkBitfield) && MemberInBitFields(member, part)))) {
        watches.Expand(child);
        found = child;
        break;
      }
      // The loop carries on among the children of the anonymous part and does not return to its
      // siblings. The member search has already confirmed that the name lies inside.
      if (member != nullptr && StartsText("?au?", member->AsmName) && MemberInBitFields(member, part)) {
        watches.Expand(child);
        child = watches.FirstChild(child);
        continue;
      }
      child = watches.NextSibling(child);
    }
    if (found == IWatchValues::NoNode) break;
    node = found;
  }
  return node;
}

// Makes a child watch on a copy of the member's symbol, so callers can change name, size or
// address without altering the type's own declaration. The copy and the watch are kept in FSymbols
// and FWatches; the returned pointer does not own the watch. The parent must not be null and must
// have a symbol.
TWatchClass* TWatchLookup::MakeChildWatch(TSymbol* member, TWatchClass* parent) {
  auto copy = std::make_unique<TSymbol>();
  copy->Assign(*member);
  if (member->StorageType == TStorageType::_stField) copy->TypeLink = member;
  const TSymbol* space = parent->Symbol;
  // For a pointer or typed instance the memory space comes from the type it leads to, since the
  // pointer itself may lie in a different one.
  if (IsKind(space, TSymbolTypeKind::_tkPointer) || IsTypedInstance(space))
    space = PointerTarget(parent->Symbol);
  if (space != nullptr) copy->MemorySpace = space->MemorySpace;
  auto watch = std::make_unique<TWatchClass>(copy.get());
  watch->Flag = parent->Flag;
  watch->ViewFlag = parent->ViewFlag;
  watch->ScopeStart = parent->ScopeStart;
  watch->ScopeEnd = parent->ScopeEnd;
  watch->DisplayFormat = parent->DisplayFormat;
  watch->Spare = parent->Spare;
  watch->Parent = parent;
  FSymbols.push_back(std::move(copy));
  FWatches.push_back(std::move(watch));
  return FWatches.back().get();
}

// Finds a member by name and returns its watch, or null. When the name lies inside a bit field or
// an anonymous part, a watch for that container is made first and the search repeats in it, so the
// Parent chain holds each level and every offset is relative to the level above.
TWatchClass* TWatchLookup::MemberWatch(TWatchClass* watch, std::string_view name) {
  TSymbol* symbol = watch != nullptr ? watch->Symbol : nullptr;
  if (symbol == nullptr) return nullptr;
  if (IsKind(symbol, TSymbolTypeKind::_tkBitfield)) {
    TSymbol* bit = FindBit(symbol, name);
    if (bit == nullptr) return nullptr;
    TWatchClass* child = MakeChildWatch(bit, watch);
    child->Symbol->Name = bit->Name;
    // Counts the bytes from the start of the bit field to the end of this bit: number 6 with width
    // 3 gives (6 + 3 + 7) / 8 = 2.
    child->Symbol->Size = (bit->BitNumber + bit->BitWidth + 7) / 8;
    child->Symbol->StorageType = TStorageType::_stField;
    child->OffsetInParent = 0;
    return child;
  }
  if (!IsRecordOrUnion(symbol)) return nullptr;
  const TSymbolList* members = GetMemberList(symbol);
  if (members == nullptr) return nullptr;
  const bool isUnion = IsKind(symbol, TSymbolTypeKind::_tkUnion);
  int32_t offset = 0;
  for (TSymbol* member : *members) {
    const bool matches = SameText(member->Name, name) ||
                         (IsKind(member, TSymbolTypeKind::_tkBitfield) && FindBit(member, name) != nullptr) ||
                         (IsRecordOrUnion(member) && IsAnonymous(*member) && MemberInBitFields(member, name));
    if (!matches) {
      // Skipped members still move the offset. After a 1-byte member at 0, a member with alignment
      // 2 lands at AlignUp(1, 2) = 2. For a union the sum is ignored below, as its members all
      // start at 0.
      offset = AlignUp(offset, member->Alignment) + member->Size;
      continue;
    }
    TWatchClass* child = MakeChildWatch(member, watch);
    child->OffsetInParent = isUnion ? 0 : AlignUp(offset, member->Alignment);
    if (Trim(child->Symbol->Name).empty() || IsAnonymous(*member)) {
      if (IsKind(member, TSymbolTypeKind::_tkBitfield))
        child->Symbol->Name = "bitFields";
      else
        child->Symbol->Name = IsKind(member, TSymbolTypeKind::_tkUnion) ? "union" : "struct";
    }
    // Compares the declared name, because the copy may just have been renamed to "struct", "union"
    // or "bitFields".
    return SameText(member->Name, name) ? child : MemberWatch(child, name);
  }
  return nullptr;
}

TWatchClass* TWatchLookup::DereferenceWatch(TWatchClass* watch, std::string_view name) {
  TSymbol* symbol = watch != nullptr ? watch->Symbol : nullptr;
  if (!IsKind(symbol, TSymbolTypeKind::_tkPointer) && !IsTypedInstance(symbol)) return nullptr;
  TSymbol* target = PointerTarget(symbol);
  if (target == nullptr) return nullptr;
  TWatchClass* child = MakeChildWatch(target, watch);
  child->Symbol->Name = "[value]";
  // The copy carries the address and member offset of the target symbol, which do not say where
  // the pointer leads, so both are replaced.
  child->Symbol->Address = -1;
  child->Symbol->MemberOffset = 0;
  child->OffsetInParent = 0;
  // The target's own name or "[value]" asks for the whole object; another name is looked up among
  // its members.
  if (SameText(target->Name, name) || name == "[value]") return child;
  return MemberWatch(child, name);
}

std::string VariableHintText(std::string_view name, std::string_view address, std::string_view value) {
  std::string text = HintHead(address, name);
  text.append(value);
  return text;
}

std::string ConstantHintText(const TSymbol& constant) {
  // The extern case comes first, so an external array or record shows this label instead of an
  // address.
  if (constant.StorageClass == TStorageClass::_scExtern)
    return HintHead("extern const", constant.Name) + "{...}";
  if (IsKind(&constant, TSymbolTypeKind::_tkArray) || IsRecordOrUnion(&constant))
    return HintHead(std::to_string(constant.Address), constant.Name) + "{...}";
  std::string value;
  if (constant.IsRealType()) {
    // A sign, eight digits and an exponent fit easily: 1.5 prints as "1.5000000e+00".
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7e", GetSymbolRealValue(constant));
    value = buffer;
  } else {
    value = std::to_string(constant.Value);
  }
  return HintHead("const", constant.Name) + value;
}

}  // namespace vel::ide
