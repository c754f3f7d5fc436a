// The watch window's model: chosen variables of the debug file as a tree whose aggregates,
// bit fields and pointers unfold into children, their values read and written through the
// session, and the texts the window shows for them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/debugger/WatchFile.h"

namespace vel {
class TAbstractDebuger;
class TSymbol;
enum class TSymbolTypeKind : uint8_t;
}  // namespace vel

namespace vel::ide {

// One node of the tree: a variable, an element, a member or a pointer's target.
struct TWatchNode {
  std::string Name;           // shown
  std::string AsmName;        // what the watch file stores
  TSymbol* Symbol = nullptr;  // the variable, member or element type; not owned
  TSymbolTypeKind Kind{};
  int32_t Size = 0;
  int32_t Offset = 0;          // bytes inside the parent
  bool PointerTarget = false;  // "[value]": at the address its parent holds
  bool FieldMember = false;    // a member of a bit-field container
  bool ProgramMemory = false;  // read from code memory
  int32_t ShowType = 1;
  bool Signed = false;
  bool Expanded = false;
  int32_t ListIndex = -1;  // position in the variable list; -1 below the top
  TWatchNode* Parent = nullptr;
  std::vector<std::unique_ptr<TWatchNode>> Children;

  bool IsAggregate() const;  // array, record or union
  bool IsBit() const;        // a bit variable or a named bit: no bytes of its own
};

// The representation and signedness a variable of the type gets when first watched.
struct TWatchDefaults {
  int32_t ShowType = 1;
  bool Signed = false;
};
TWatchDefaults WatchDefaults(const TSymbol& symbol);

// The text the in-place editor's commit reads; an error leaves the value untouched.
struct TWatchEditResult {
  std::optional<int64_t> Value;
  std::string Caption;  // "Conversion error"
  std::string Content;
  std::string Details;
};

class TWatchTree {
 public:
  // The session reads and writes; none between sessions (every value then "Inaccessible").
  void SetSession(TAbstractDebuger* session) { FSession = session; }
  TAbstractDebuger* Session() const { return FSession; }
  // The variables the watches are taken from, in the debug file's order; not owned.
  void SetVariables(std::vector<TSymbol*> variables) { FVariables = std::move(variables); }
  const std::vector<TSymbol*>& Variables() const { return FVariables; }

  const std::vector<std::unique_ptr<TWatchNode>>& Nodes() const { return FNodes; }
  bool Modified = false;

  // Appends a watch of the variable at that position with its children; nil when none.
  // Children take the defaults of their own types.
  TWatchNode* AddWatch(int32_t index);
  // Appends a watch whose representation and signedness come from elsewhere (the watch file);
  // its children take them too.
  TWatchNode* AddWatch(int32_t index, int32_t showType, bool isSigned);
  void Remove(const TWatchNode* node);
  void Clear();
  void SetExpanded(TWatchNode& node, bool expanded);
  // Representation and signedness for the node and every node below it, not below a pointer.
  static void SetShowType(TWatchNode& node, int32_t showType, bool isSigned);

  // The variable's position: `hint` when its assembly name is `name` (without regard to case),
  // else the first that has it; -1 when none does.
  int32_t FindVariable(std::string_view name, int32_t hint) const;

  // The node's address: -1 when it cannot be reached.
  int64_t Address(const TWatchNode& node) const;
  // Its value now, or in the image before the last step.
  int64_t Value(const TWatchNode& node, bool previous = false) const;
  bool IsChanged(const TWatchNode& node) const;
  std::string ValueText(const TWatchNode& node) const;
  std::string AddressText(const TWatchNode& node) const;
  // The hint over the value of an aggregate, broken into lines; empty for the others.
  std::string HintText(const TWatchNode& node) const;
  // Row colour as 0x00BBGGRR.
  uint32_t Background(const TWatchNode& node) const;
  // Function types and routines show their value in italics.
  static bool IsFunctionType(const TWatchNode& node);

  // Reads a text committed in the value cell.
  TWatchEditResult ParseEdit(const TWatchNode& node, std::string_view text) const;
  // Writes the value into the node's bytes (bits and bit-field members into their container).
  void WriteValue(const TWatchNode& node, int64_t value);

  // The watch file's items: every node, depth first.
  std::vector<TWatchFileItem> FileItems() const;
  // Adds the items' variables and applies their representation and expansion; items naming no
  // variable are skipped.
  void ApplyFileItems(const std::vector<TWatchFileItem>& items);

 private:
  TWatchNode* Append(int32_t index, const TWatchDefaults* inherited);
  void BuildChildren(TWatchNode& node, const TWatchDefaults* inherited, int pointerDepth);
  std::unique_ptr<TWatchNode> MakeChild(TWatchNode& parent, TSymbol* type, std::string name,
                                        std::string asmName, int32_t offset, const TWatchDefaults* inherited,
                                        int pointerDepth);
  uint8_t ReadByte(const TWatchNode& node, int64_t address, bool previous) const;
  int64_t ReadBytes(const TWatchNode& node, int64_t address, int32_t size, bool previous) const;
  int32_t Family() const;
  std::string AggregateText(const TWatchNode& node) const;

  TAbstractDebuger* FSession = nullptr;
  std::vector<TSymbol*> FVariables;
  std::vector<std::unique_ptr<TWatchNode>> FNodes;
};

}  // namespace vel::ide
