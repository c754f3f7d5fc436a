/*
 * Renders instructions as listing text, cuts an instruction list into routines and basic blocks,
 * and merges queued insertions into a list. InstToMIRText chooses a layout by instruction kind and
 * gets its operands from SymbolToMIRText, while SplitIntoRoutines finds each begin and end pair
 * and hands it to BuildBasicBlocks. Blocks and queue positions are both plain indexes into the
 * list as it stood before any insertion. A merge that inserts something shifts later entries, so
 * routine and block indexes taken earlier no longer fit afterwards.
 */
#include "compiler/mir/Mir.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Indexed by operator 0..15, then 26 and 27 at 16 and 17.
constexpr std::array<std::string_view, 18> BinaryTexts{
    " %s + %s",   " %s - %s", " %s * %s", " %s / %s",  " %s mod %s", " %s = %s",
    " %s != %s",  " %s > %s", " %s < %s", " %s >= %s", " %s <= %s",  " %s shr %s",
    " %s shl %s", " %s & %s", " %s | %s", " %s ^ %s",  " %s.%s",     " %s->%s",
};

// Indexed by operator minus 16.
constexpr std::array<std::string_view, 10> UnaryTexts{
    "!%s", "~%s", "addr(%s)", "*%s", "(type cast)%s", "CHECK(%s)", "PUSH(%s)", "", "-%s", "setbit(%s)",
};

// The text tables and range tests here depend on the numeric values of TMirOperator; renumbering
// the enumeration means changing them too.
int OpIndex(TMirOperator op) {
  return static_cast<int>(op);
}

std::string BinaryText(TMirOperator op, const TinstMIR& instr) {
  int i = OpIndex(op);
  // Operators 26 and 27 map to 16 and 17. The operator must be binary: 16, for instance, would map
  // to 6 and print as a != comparison.
  std::string_view form = BinaryTexts[i <= 15 ? i : i - 10];
  return Format(form, {SymbolToMIRText(instr.Src1), SymbolToMIRText(instr.Src2)});
}

std::string UnaryText(TMirOperator op, const TinstMIR& instr) {
  // Valid for operators 16 to 25: 16 gives entry 0, the "!" form, and 24 gives entry 8, the minus
  // sign. Copy, 23, has an empty entry because OperationText writes it itself.
  return Format(UnaryTexts[OpIndex(op) - 16], {SymbolToMIRText(instr.Src1)});
}

std::string SizeText(const TSymbol* s) {
  return s ? std::to_string(s->Size) : "0";
}

std::string OperationText(const TinstMIR& instr) {
  std::string text = Joined("\t", SymbolToMIRText(instr.Dest)) + " <" + SizeText(instr.Dest) + ">";
  if (instr.Op == TMirOperator::_moPhi)
    text += " <-  Phi(" + SymbolListToMIRText(instr.PhiArgs) + ")";
  else if (instr.Op == TMirOperator::_moCopy)
    text += " <- " + SymbolToMIRText(instr.Src1);
  else if (IsUnaryOperator(instr.Op))
    text += " <- " + UnaryText(instr.Op, instr);
  else if (IsBinaryOperator(instr.Op))
    text += " <- " + BinaryText(instr.Op, instr);
  // An operator with none of these forms, such as _moOp28 or _moNone, shows just its destination
  // and size.
  return text;
}

std::string CondGotoText(const TinstMIR& instr) {
  std::string text = "\tif (";
  int op = OpIndex(instr.Op);
  // Not and copy stand for a jump on a false or a true condition and use Src1 alone. The numbers
  // below are the comparisons (5 to 10), and (13) and xor (15); any other operator leaves the
  // parentheses empty.
  if (instr.Op == TMirOperator::_moNot)
    (text += "!") += SymbolToMIRText(instr.Src1);
  else if ((op >= 5 && op <= 10) || op == 13 || op == 15)
    text += BinaryText(instr.Op, instr);
  else if (instr.Op == TMirOperator::_moCopy)
    text += SymbolToMIRText(instr.Src1);
  return text + ") then goto " + std::to_string(instr.Target);
}

std::string AsmNameOf(const TSymbol* s) {
  return s ? s->AsmName : std::string("nil");
}

}  // namespace

bool IsBinaryOperator(TMirOperator op) {
  int i = OpIndex(op);
  return i <= 15 || op == TMirOperator::_moMember || op == TMirOperator::_moPtrMember;
}

// Copy is in neither this set nor the binary one, so code that handles operators by group must
// test for it separately.
bool IsUnaryOperator(TMirOperator op) {
  int i = OpIndex(op);
  return (i >= 16 && i <= 22) || op == TMirOperator::_moNeg || op == TMirOperator::_moSetBit;
}

int32_t TinstMIR::GetMidx() const {
  // Once OwnResult is false the stored Midx is ignored in favour of the destination: an
  // EffectiveSize of 2 gives 1, and anything above 3 switches to Size, so a Size of 4 then gives
  // 3. An EffectiveSize of 0 gives -1.
  if (OwnResult || !Dest) return Midx;
  if (Dest->EffectiveSize <= 3) return Dest->EffectiveSize - 1;
  return Dest->Size - 1;
}

void TDefUsesObjs::AddUse(TinstMIR* instr, int32_t index) {
  // An instruction that reads the symbol through both operands counts once and keeps the position
  // first given. The two pushes belong together, since Positions is matched to Uses by index.
  if (std::find(Uses.begin(), Uses.end(), instr) != Uses.end()) return;
  Uses.push_back(instr);
  Positions.push_back(index);
}

TInsertItem::~TInsertItem() = default;

TSortedInsertList::~TSortedInsertList() {
  Clear();
}

void TSortedInsertList::Add(std::unique_ptr<TInsertItem> item) {
  // The upper bound places the new item after those of equal position; a lower bound would reverse
  // the order in which they were queued. The item is dereferenced here, so it must not be null.
  auto at = std::upper_bound(
      Items.begin(), Items.end(), item->Position,
      [](int32_t pos, const std::unique_ptr<TInsertItem>& it) { return pos < it->Position; });
  Items.insert(at, std::move(item));
}

namespace {

// The list with each queued item before the entry at its position (clamped to the list), items
// of one position in the order queued: one pass, however many items.
template <class T, class TTake>
void MergeInsertions(std::vector<T>& list, const std::vector<std::unique_ptr<TInsertItem>>& items,
                     TTake take) {
  std::vector<T> merged;
  merged.reserve(list.size() + items.size());
  auto item = items.begin();
  // Runs one step past the last entry so that items positioned exactly at the end are placed too.
  // Entries a, b with x at 0 and y, z at 1 become x, a, y, z, b.
  for (std::size_t pos = 0; pos <= list.size(); ++pos) {
    // Negative positions count as 0. An item whose payload is missing yields nothing and is passed
    // over.
    for (; item != items.end() && static_cast<std::size_t>(std::max(0, (*item)->Position)) <= pos; ++item)
      if (std::optional<T> inserted = take(**item)) merged.push_back(std::move(*inserted));
    if (pos < list.size()) merged.push_back(std::move(list[pos]));
  }
  // Items past the end were placed highest position first, each at the end as it then stood.
  std::vector<T> tail;
  const std::size_t end = list.size();
  // With two entries and items at 3 and 5, the one at 5 goes in first at min(3, 0) = 0 and the one
  // at 3 follows at min(1, 1) = 1, so the item at 5 ends up ahead. Positions here are greater than
  // the list size, so the subtraction cannot wrap.
  for (auto last = items.end(); last != item;) {
    --last;
    if (std::optional<T> inserted = take(**last)) {
      const std::size_t at = std::min(static_cast<std::size_t>((*last)->Position) - end, tail.size());
      tail.insert(tail.begin() + static_cast<std::ptrdiff_t>(at), std::move(*inserted));
    }
  }
  merged.insert(merged.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
  list = std::move(merged);
}

}  // namespace

void TSortedInsertList::InsertInto(std::vector<TCodeStruct*>& list) {
  MergeInsertions(list, Items, [](TInsertItem& item) -> std::optional<TCodeStruct*> {
    // The queue holds base-class items, so those of another type or without a record are skipped.
    // Just the pointer is copied into the list; ownership does not change.
    auto* base = dynamic_cast<TInsertItemBase*>(&item);
    if (!base || !base->Code) return std::nullopt;
    return base->Code;
  });
}

void TSortedInsertList::InsertIntoMIR(TMirList& list) {
  MergeInsertions(list, Items, [](TInsertItem& item) -> std::optional<std::unique_ptr<TinstMIR>> {
    if (!item.Item) return std::nullopt;
    // The queued item is left empty by the move, so a second call before Clear would insert
    // nothing from it.
    return std::move(item.Item);
  });
}

void TSortedInsertList::Clear() {
  while (!Items.empty()) Items.pop_back();
}

std::string SymbolToMIRText(const TSymbol* s) {
  if (!s) return "nil";
  if (IsConstant(s)) {
    if (s->Kind == TSymbolKind::_skLiteralConstant && s->TypeLink) {
      // A literal with a linked type prints as the name of that type's symbol if it has one, else
      // as its own name in brackets.
      if (!s->TypeLink->AsmName.empty()) return "#" + s->TypeLink->AsmName;
      return "#[" + s->AsmName + "]";
    }
    if (s->IsRealType()) return Format("%.7e", {static_cast<long double>(s->GetRealValue())});
    return std::to_string(s->GetValue());
  }
  // A symbol reached through a pointer is shown as the pointer's name in brackets, in preference
  // to any name of its own.
  if (s->PointerBase) return "[" + s->PointerBase->AsmName + "]";
  if (!s->AsmName.empty()) return s->AsmName;
  // The alias target supplies the name when the symbol has none; without a target the text is
  // empty. The cast is there because ResolveAliasTarget takes a non-const pointer.
  const TSymbol* target = ResolveAliasTarget(const_cast<TSymbol*>(s));
  return target ? target->AsmName : std::string();
}

std::string SymbolListToMIRText(const std::vector<TSymbol*>& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ", ";
    text += SymbolToMIRText(list[i]);
  }
  return text;
}

std::string InstToMIRText(const TinstMIR& instr) {
  std::string text;
  switch (instr.Kind) {
    case TMirInstKind::_mkOperation:
      text = OperationText(instr);
      break;
    case TMirInstKind::_mkGoto:
      text = "\tgoto\t" + std::to_string(instr.Target);
      break;
    case TMirInstKind::_mkCondGoto:
      text = CondGotoText(instr);
      break;
    case TMirInstKind::_mkCall:
      if (instr.Src1 && instr.Src1->PointerBase)
        text = "\tCALL (*" + instr.Src1->PointerBase->AsmName + ")";
      else
        text = "\tCALL " + AsmNameOf(instr.Src1);
      break;
    case TMirInstKind::_mkReturn:
      text = "\treturn";
      break;
    case TMirInstKind::_mkLabel:
      text = std::to_string(instr.Target) + ":";
      break;
    case TMirInstKind::_mkRoutineBegin:
      text = AsmNameOf(instr.Src1) + ":\r\n  begin";
      // The text contains a line break, so one returned string can fill more than one line of the
      // listing.
      break;
    case TMirInstKind::_mkRoutineEnd:
      text = "  end\r\n";
      break;
    case TMirInstKind::_mkAsm:
      text = "\tasm: " + std::to_string(instr.Target);
      break;
    case TMirInstKind::_mkLogicalEnd:
      text = "tmi: LogicalEnd";
      break;
    case TMirInstKind::_mkPop:
      text = "\t" + SymbolToMIRText(instr.Dest) + " <" + SizeText(instr.Dest) + "> <- POP";
      break;
    case TMirInstKind::_mkInitialize: {
      // Shows the first initial value at most; with none, the null pointer prints as nil.
      const TSymbol* init = instr.Dest && instr.Dest->InitValues && !instr.Dest->InitValues->empty()
                                ? (*instr.Dest->InitValues)[0]
                                : nullptr;
      text = "\t" + SymbolToMIRText(instr.Dest) + " <-initialize(" + SymbolToMIRText(init) + ")";
      break;
    }
    // Kinds without a case, such as boundaries and trailers, still get the midx suffix below.
    default:
      break;
  }
  if (!instr.OwnResult) text += "  [Optimized To Dest]";
  return text + "   (midx: " + std::to_string(instr.GetMidx()) + ")";
}

void BuildBasicBlocks(TOptimRoutine& routine) {
  const TMirList& code = *routine.Code;
  // Trailers at the end are passed over so that they cannot open a block of their own; the last
  // block takes them in below.
  int32_t last = routine.EndIndex - 1;
  while (last > routine.BeginIndex && code[last]->Kind == TMirInstKind::_mkTrailer) --last;

  // The entry block holds the routine-begin instruction; each block ends before the next starts.
  std::vector<TBasicBlock>& blocks = routine.Blocks;
  // Starts true so that the first instruction after routine-begin opens a block. With begin at 0,
  // a goto at 2, a label at 3 and end at 5, the blocks are 0-0, 1-2 and 3-4.
  bool startNext = true;
  for (int32_t i = routine.BeginIndex + 1; i <= last; ++i) {
    TMirInstKind kind = code[i]->Kind;
    if (startNext || kind == TMirInstKind::_mkLabel) {
      if (blocks.empty())
        blocks.push_back({.FirstIndex = routine.BeginIndex, .LastIndex = routine.BeginIndex});
      else
        blocks.back().LastIndex = i - 1;
      blocks.push_back({.FirstIndex = i, .LastIndex = i});
    }
    // The instruction that transfers control closes its block, and whatever follows opens the
    // next. Calls are not in this set, so a block can run on past a call.
    startNext = kind == TMirInstKind::_mkGoto || kind == TMirInstKind::_mkCondGoto ||
                kind == TMirInstKind::_mkReturn || kind == TMirInstKind::_mkBoundary ||
                kind == TMirInstKind::_mkBlockEnd;
  }
  // A routine with nothing but trailers between begin and end gets no blocks at all, not even the
  // entry block.
  if (!blocks.empty()) blocks.back().LastIndex = routine.EndIndex - 1;
}

std::vector<std::unique_ptr<TOptimRoutine>> SplitIntoRoutines(TMirList& code) {
  std::vector<std::unique_ptr<TOptimRoutine>> routines;
  std::unique_ptr<TOptimRoutine> open;
  for (size_t i = 0; i < code.size(); ++i) {
    const TinstMIR& instr = *code[i];
    if (instr.Kind == TMirInstKind::_mkRoutineBegin) {
      open = std::make_unique<TOptimRoutine>();
      open->RoutineSym = instr.Src1;
      // The routine points at the caller's list, which must outlive it.
      open->Code = &code;
      open->BeginIndex = static_cast<int32_t>(i);
    } else if (instr.Kind == TMirInstKind::_mkRoutineEnd && open) {
      open->EndIndex = static_cast<int32_t>(i);
      BuildBasicBlocks(*open);
      routines.push_back(std::move(open));
    }
  }
  return routines;
}

}  // namespace vel
