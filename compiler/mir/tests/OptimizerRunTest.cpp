// Random programs run on a byte-level model of the MIR, as emitted and after optimisation at
// every level: the globals must end with the same values. The model runs the optimised MIR the
// way the code generators do: temporaries live where the allocation put them (working
// registers shared between temporaries, frames), and run-time operations leave their result
// in R0 without writing their destination. The MIR is taken as the optimiser leaves it, before
// the code generator works on it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

#include "compiler/core/tests/CompilerTestSupport.h"
#include "compiler/mir/OptimizerPIC.h"
#include "compiler/mir/OptimizerSymbols.h"

namespace vel {
namespace {

using testing::TCompileRun;
using O = TMirOperator;

// The copy shares its symbols with the compiler, so it is usable only while the compiler lives. A
// field that TMirRunner comes to read must be copied here as well.
std::unique_ptr<TinstMIR> CopyOf(const TinstMIR& i) {
  auto copy = std::make_unique<TinstMIR>();
  copy->FileIndex = i.FileIndex;
  copy->Line = i.Line;
  copy->Midx = i.Midx;
  copy->Value = i.Value;
  copy->OwnResult = i.OwnResult;
  copy->Kind = i.Kind;
  copy->Target = i.Target;
  copy->Dest = i.Dest;
  copy->Src1 = i.Src1;
  copy->Src2 = i.Src2;
  copy->PtrSym = i.PtrSym;
  copy->Src1Type = i.Src1Type;
  copy->Src2Type = i.Src2Type;
  copy->Op = i.Op;
  return copy;
}

// An enhanced PIC16 machine that keeps a copy of the MIR as it leaves the optimiser.
class TSnapshotMachine final : public TMIRmachine {
 public:
  explicit TSnapshotMachine(bool optimize) {
    if (optimize) Optimizer = std::make_unique<ToptimizerPIC>();
  }
  int32_t PointerSizeOf(const TSymbol* sym) const override {
    return GetPointerSpace(const_cast<TSymbol*>(sym)) == PointerSpaceFunction ? 4 : 2;
  }
  // Runs in both modes, so the reference run gets its snapshot of the MIR as emitted by the same
  // route. Items may change after this returns; the copied instructions do not.
  void Optimize() override {
    if (Optimizer) static_cast<ToptimizerPIC&>(*Optimizer).OptimizeUnit(Items);
    for (const auto& i : Items) Snapshot.push_back(CopyOf(*i));
  }
  TMirList Snapshot;
};

class TSnapshotCompiler : public testing::TRecordingCompiler {
 public:
  // Must be called before compiling. The new machine takes the source position hook and the
  // project info from the old one, which the move assignment destroys. The reference returned
  // belongs to the compiler.
  TSnapshotMachine& UseSnapshotMachine(bool optimize) {
    auto machine = std::make_unique<TSnapshotMachine>(optimize);
    machine->OnSourcePos = FMir->OnSourcePos;
    machine->ProjectInfo = FMir->ProjectInfo;
    FMir = std::move(machine);
    // Taken after the move, since the list must be that of the new machine; the old one's is gone.
    FSourceFiles = &FMir->SourceFiles;
    RawMir = false;  // the machine decides
    return static_cast<TSnapshotMachine&>(*FMir);
  }
};

class TMirRunner {
 public:
  TMirRunner(const TMirList& code, int32_t firstRx, bool optimized)
      : FCode(code), FFirstRx(firstRx), FOptimized(optimized) {}

  // Gives every global of that name its value before the run.
  void Set(const std::string& asmName, uint64_t value) { FInitial[asmName] = value; }

  // A first pass maps labels and routine names to positions and gives the globals their values;
  // then instructions run from _main until a return with no pending call. False means that a step
  // failed, the code ran off its end or the step limit was reached. One runner does one run, since
  // memory is not reset.
  bool Run() {
    std::map<std::string, size_t> routines;
    for (size_t k = 0; k < FCode.size(); ++k) {
      const TinstMIR& i = *FCode[k];
      // One table serves the whole program, so label numbers must be unique across routines.
      if (i.Kind == TMirInstKind::_mkLabel) FLabels[i.Target] = k;
      if (i.Kind == TMirInstKind::_mkRoutineBegin) routines[i.Src1->AsmName] = k;
      // A view of some of a global's bytes carries the global's name: the global is its owner.
      for (const TSymbol* s : {i.Dest, i.Src1, i.Src2}) {
        const TSymbol* global = s ? AliasOf(s) : nullptr;
        if (global && global->ScopeClass == TScopeClass::_scpGlobal && FInitial.count(global->AsmName) &&
            !FGlobals.count(global->AsmName)) {
          // Without an instruction the write is a plain store, not a run-time result. It keeps the
          // low bytes that fit the global's size.
          Write(global, nullptr, FInitial[global->AsmName]);
          FGlobals[global->AsmName] = global;
        }
      }
    }
    std::vector<const TinstMIR*> calls;
    size_t pc = routines.at("_main");
    // The generated loops end after at most three rounds, so the limit stops optimised code whose
    // loop no longer ends.
    for (int steps = 0; pc < FCode.size() && steps < 400000; ++steps) {
      const TinstMIR& x = *FCode[pc++];
      if (x.Kind == TMirInstKind::_mkCall) {
        // The callee may use every working register.
        if (FOptimized)
          for (int32_t k = 0; k < 16; ++k) FRam[static_cast<size_t>(FFirstRx + k)] = 0x5A;
        calls.push_back(&x);
        pc = routines.at(x.Src1->AsmName);
      } else if (x.Kind == TMirInstKind::_mkReturn || x.Kind == TMirInstKind::_mkRoutineEnd) {
        if (x.Kind == TMirInstKind::_mkReturn && x.Dest && !FOptimized) FResult = Read(x.Dest, nullptr);
        if (calls.empty()) return true;
        pc = Return(*calls.back());
        calls.pop_back();
      } else if (!Step(x, pc)) {
        return false;
      }
    }
    return false;
  }

  // A global that the code does not mention yields its full 64-bit initial value, not cut to its
  // size; the caller masks it.
  uint64_t Global(const std::string& asmName) {
    auto it = FGlobals.find(asmName);
    return it == FGlobals.end() ? FInitial[asmName] : Unsigned(Read(it->second, nullptr), it->second->Size);
  }

 private:
  // Points into FRam or into a vector of FObjects; std::map does not move its entries, so adding
  // an object leaves it valid.
  struct TPlace {
    std::vector<uint8_t>* Bytes;
    int32_t Offset;
  };

  // Eight bytes are a separate case because shifting a 64-bit value by 64 is undefined. With size
  // 2, -1 becomes 65535.
  static uint64_t Unsigned(int64_t v, int32_t size) {
    return size >= 8 ? static_cast<uint64_t>(v)
                     : static_cast<uint64_t>(v) & ((uint64_t{1} << (size * 8)) - 1);
  }
  // Cuts v to its size and, when the type is signed, copies the top bit upwards: 0xFE in one byte
  // gives -2 signed and 254 unsigned.
  static int64_t Extend(uint64_t v, int32_t size, bool isSigned) {
    v = Unsigned(static_cast<int64_t>(v), size);
    if (isSigned && size < 8 && (v >> (size * 8 - 1)) & 1) v |= ~((uint64_t{1} << (size * 8)) - 1);
    return static_cast<int64_t>(v);
  }

  // Back from a call: the result arrives in R0, which the optimised code reads as it is; the
  // MIR as emitted names the result in the call itself. The callee used the working registers.
  size_t Return(const TinstMIR& call) {
    if (!FOptimized && call.Dest) Write(call.Dest, nullptr, FResult);
    size_t k = 0;
    while (FCode[k].get() != &call) ++k;
    return k + 1;
  }

  // pc already points at the next instruction, so only a taken jump sets it. Labels and routine
  // starts fall to the default and do nothing.
  bool Step(const TinstMIR& x, size_t& pc) {
    switch (x.Kind) {
      case TMirInstKind::_mkOperation:
        Operate(x);
        return true;
      case TMirInstKind::_mkGoto:
        pc = FLabels.at(x.Target);
        return true;
      case TMirInstKind::_mkCondGoto:
        if (Holds(x)) pc = FLabels.at(x.Target);
        return true;
      case TMirInstKind::_mkAsm:
        ADD_FAILURE() << "the model does not run " << InstToMIRText(x);
        return false;
      default:
        return true;
    }
  }

  // An address that is set, or a name made of R and digits, leads into FRam, so temporaries given
  // the same register really overwrite each other. With FFirstRx 112, R4 is byte 116. Anything
  // else gets a zeroed buffer of its own, 64 bytes long.
  TPlace Place(const TSymbol* s) {
    const TSymbol* root = AliasOf(s);
    // A view starts at its distance from the owner: the high byte of a word has offset 1.
    const int32_t offset = root == s ? 0 : s->MemberOffset - root->MemberOffset;
    if (root->Address >= 0) return {&FRam, root->Address + offset};
    // PIC16 binds a temporary to the symbol of its working register, which carries its name.
    if (root->Name.size() > 1 && root->Name[0] == 'R' &&
        root->Name.find_first_not_of("0123456789", 1) == std::string::npos)
      return {&FRam, FFirstRx + std::stoi(root->Name.substr(1)) + offset};
    auto& bytes = FObjects[root];
    if (bytes.size() < 64) bytes.resize(64, 0);
    return {&bytes, offset};
  }

  // readAs changes the width and signedness, not the place. Size 0 counts as one byte.
  int64_t Read(const TSymbol* s, const TSymbol* readAs) {
    const TSymbol* type = readAs ? readAs : s;
    if (IsConstant(s))
      return Extend(static_cast<uint64_t>(s->Value), std::max(1, type->Size), IsSignedType(type));
    const TPlace p = Place(s);
    uint64_t v = 0;
    // The low byte comes first in memory, so the loop starts at the top: bytes 34 12 (hex) give
    // 0x1234.
    for (int32_t k = std::max(1, type->Size) - 1; k >= 0; --k)
      v = (v << 8) | (*p.Bytes)[static_cast<size_t>(p.Offset + k)];
    return Extend(v, std::max(1, type->Size), IsSignedType(type));
  }

  void Write(const TSymbol* s, const TinstMIR* x, int64_t v) {
    // Run-time routines use the working registers, leave their result in R0 and do not write
    // the destination.
    const bool runtime = FOptimized && x && CallsCode(*x);
    // The operands were read before this call, so they are not affected; any other temporary still
    // held in these registers is lost.
    if (runtime)
      for (int32_t k = 0; k < RuntimeRegisters; ++k) FRam[static_cast<size_t>(FFirstRx + k)] = 0xA5;
    // The result goes to R0 in the width of the destination, and the destination keeps its old
    // value until the code copies R0 there.
    const TPlace p = runtime ? TPlace{&FRam, FFirstRx} : Place(s);
    for (int32_t k = 0; k < std::max(1, s->Size); ++k)
      (*p.Bytes)[static_cast<size_t>(p.Offset + k)] =
          static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * k));
  }

  static bool CallsCode(const TinstMIR& x) { return IsRuntimeOperator(x.Op); }

  // Midx 0 to 2 are unsigned and 3 to 5 signed, each group in the order 1, 2, 4 bytes; any other
  // value counts as an unsigned byte.
  static int32_t Width(int32_t midx) { return midx == 1 || midx == 4 ? 2 : midx == 2 || midx == 5 ? 4 : 1; }
  static bool Signed(int32_t midx) { return midx >= 3 && midx <= 5; }

  // Both operands are first brought to the instruction's width. The result is not cut here: byte
  // 200 + 100 gives 300, and Write stores 44 into a byte.
  int64_t Compute(const TinstMIR& x, int64_t a, int64_t b) {
    const int32_t width = Width(x.GetMidx());
    const bool isSigned = Signed(x.GetMidx());
    a = Extend(static_cast<uint64_t>(a), width, isSigned);
    b = Extend(static_cast<uint64_t>(b), width, isSigned);
    // Adding, subtracting, multiplying and shifting left go through unsigned values, where
    // overflow wraps instead of being undefined.
    const auto ua = static_cast<uint64_t>(a);
    const auto ub = static_cast<uint64_t>(b);
    const auto count = static_cast<uint32_t>(ub & 0xFF);
    switch (x.Op) {
      case O::_moAdd:
        return static_cast<int64_t>(ua + ub);
      case O::_moSub:
        return static_cast<int64_t>(ua - ub);
      case O::_moMul:
        return static_cast<int64_t>(ua * ub);
      case O::_moDiv:
        return b == 0 ? 0 : a / b;
      case O::_moMod:
        return b == 0 ? 0 : a % b;
      case O::_moEq:
        return a == b ? 255 : 0;
      case O::_moNe:
        return a != b ? 255 : 0;
      case O::_moGt:
        return a > b ? 255 : 0;
      case O::_moLt:
        return a < b ? 255 : 0;
      case O::_moGe:
        return a >= b ? 255 : 0;
      case O::_moLe:
        return a <= b ? 255 : 0;
      case O::_moAnd:
        return a & b;
      case O::_moOr:
        return a | b;
      case O::_moXor:
        return a ^ b;
      case O::_moShl:
        return count >= 64 ? 0 : static_cast<int64_t>(ua << count);
      case O::_moShr:
        // A marked shift stands for a signed division by two, which rounds towards zero: -3 gives
        // -1, where an arithmetic shift by one gives -2.
        if (Halves(x)) return a / 2;
        if (isSigned) return count >= 64 ? (a < 0 ? -1 : 0) : a >> count;
        return count >= 64 ? 0 : static_cast<int64_t>(Unsigned(a, width) >> count);
      case O::_moNot:
        return a == 0 ? 255 : 0;
      case O::_moBitNot:
        return ~a;
      case O::_moCopy:
      case O::_moCast:
        return a;
      default:
        ADD_FAILURE() << "the model does not run " << InstToMIRText(x);
        return 0;
    }
  }

  bool Halves(const TinstMIR& x) const {
    return x.Src2 && (x.Src2->Marker == SignedHalvingShiftMark || FHalvingCounts.count(x.Src2));
  }

  // Both operands are read before the write, because the destination may be one of them.
  void Operate(const TinstMIR& x) {
    const int64_t a = Read(x.Src1, x.Src1Type);
    const int64_t b = ReadsSrc2(x) ? Read(x.Src2, x.Src2Type) : 0;
    // A copy bypasses Compute, so the value is not cut to the Midx width. Overwriting a symbol
    // with an unmarked value removes its mark.
    if (x.Op == O::_moCopy) {
      // A loaded count keeps the mark of the constant it came from.
      if (x.Src1->Marker == SignedHalvingShiftMark || FHalvingCounts.count(x.Src1))
        FHalvingCounts.insert(x.Dest);
      else
        FHalvingCounts.erase(x.Dest);
      Write(x.Dest, &x, a);
      return;
    }
    Write(x.Dest, &x, Compute(x, a, b));
  }

  // A plain value holds when it is not zero. And tests for a set bit, Xor for a clear one: with
  // mask 4, And holds for a = 5 and Xor for a = 3. Other operators are computed as usual and hold
  // when the result is not zero.
  bool Holds(const TinstMIR& x) {
    const int64_t a = Read(x.Src1, x.Src1Type);
    switch (x.Op) {
      case O::_moNot:
        return a == 0;
      case O::_moCopy:
        return a != 0;
      case O::_moAnd:
        return (a & Read(x.Src2, x.Src2Type)) != 0;
      case O::_moXor:
        return (a & Read(x.Src2, x.Src2Type)) == 0;
      default:
        return Compute(x, a, Read(x.Src2, x.Src2Type)) != 0;
    }
  }

  static constexpr int32_t RuntimeRegisters = 12;

  const TMirList& FCode;
  int32_t FFirstRx;
  // Used only for MIR as emitted; optimised code passes results in R0.
  int64_t FResult = 0;
  std::unordered_map<int32_t, size_t> FLabels;
  bool FOptimized;
  std::vector<uint8_t> FRam = std::vector<uint8_t>(65536, 0);
  std::map<const TSymbol*, std::vector<uint8_t>> FObjects;
  std::map<std::string, uint64_t> FInitial;
  std::map<std::string, const TSymbol*> FGlobals;
  // Symbols that hold a copy of a marked count; the mark itself sits on the constant.
  std::set<const TSymbol*> FHalvingCounts;
};

// Random statements over a few globals of every integer width.
class TProgramMaker {
 public:
  // Routines that the statements call: a leaf with a local, a function with a multiplication,
  // a procedure that changes a global.
  static constexpr const char* Routines =
      "function F(X: byte): byte;\nvar L: byte;\nbegin\n  L := X + 3;\n  Result := (L shl 1) xor X;\nend;\n"
      "function G(X: word; Y: byte): word;\nbegin\n  Result := X - Y * c;\nend;\n"
      "procedure P;\nbegin\n  inc(a);\n  w := w + b;\nend;\n";

  explicit TProgramMaker(uint32_t seed) : FRandom(seed) {}

  std::string Program() {
    std::string body;
    const int statements = Pick(4, 9);
    for (int k = 0; k < statements; ++k) body += Statement(2);
    return WithDeclarations(body);
  }
  // Assignments in a row, each operand no wider than its target: one long basic block.
  std::string StraightProgram(int statements) {
    static const char* const bytes[] = {"a", "b", "c", "k"};
    static const char* const words[] = {"w", "v", "a", "b"};
    static const char* const dwords[] = {"d", "w", "v", "a", "c"};
    static const char* const ops[] = {" + ", " - ", " and ", " or ", " xor "};
    std::string body;
    for (int k = 0; k < statements; ++k) {
      const int width = Pick(0, 2);
      body += width == 0 ? One(bytes) : width == 1 ? std::string(Pick(0, 1) ? "w" : "v") : std::string("d");
      body += " := ";
      body += width == 0 ? One(bytes) : width == 1 ? One(words) : One(dwords);
      body += One(ops);
      body += width == 0 ? Operand(bytes, 255) : width == 1 ? Operand(words, 65535) : Operand(dwords, 100000);
      body += ";\n";
    }
    return WithDeclarations(body);
  }

  // The globals and routines around a program's statements.
  static std::string WithDeclarations(const std::string& body) {
    return "program p;\nvar a, b, c, k: byte; w, v: word; d: dword; s: short; i: integer;\n" +
           std::string(Routines) + "begin\n" + body + "end.\n";
  }

 private:
  // The parts in order: each draw from the generator happens left to right whatever the C++
  // compiler, which leaves the operands of + unsequenced.
  static std::string Joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) text += part;
    return text;
  }
  // The engine's numbers follow from the seed, but how the distribution maps them to a range is
  // left to the library, so a seed names the same program only with the same standard library.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }
  template <size_t N>
  std::string One(const char* const (&items)[N]) {
    return items[Pick(0, static_cast<int>(N) - 1)];
  }
  template <size_t N>
  std::string Operand(const char* const (&items)[N], int largest) {
    return Pick(0, 1) ? One(items) : std::to_string(Pick(0, largest));
  }

  // At depth 0, and otherwise one time in four, a leaf is drawn: a call, a number or a variable.
  // Above that each operator lowers the depth by one, which bounds the tree.
  std::string Expression(int depth) {
    static const char* const vars[] = {"a", "b", "c", "w", "v", "d", "s", "i"};
    if (depth == 0 || Pick(0, 3) == 0) {
      switch (Pick(0, 9)) {
        case 0:
          // At depth 0 the argument stays at depth 0, so calls may nest; this ends because only
          // two leaf draws in ten make a call.
          return "F(" + Expression(depth > 0 ? depth - 1 : 0) + ")";
        case 1:
          return Joined({"G(", Expression(0), ", ", Expression(0), ")"});
        case 2:
        case 3:
          return std::to_string(Pick(0, 100));
        default:
          return One(vars);
      }
    }
    const std::string left = Expression(depth - 1);
    switch (Pick(0, 9)) {
      case 0:
        return "(" + left + " * " + Expression(depth - 1) + ")";
      case 1:
        // The divisor starts at 1, so no generated expression divides by zero.
        return "(" + left + " div " + std::to_string(Pick(1, 9)) + ")";
      case 2:
        return "(" + left + " mod " + std::to_string(Pick(1, 9)) + ")";
      case 3:
        return "(" + left + " shl " + std::to_string(Pick(0, 9)) + ")";
      case 4:
        return "(" + left + " shr " + std::to_string(Pick(0, 9)) + ")";
      default: {
        static const char* const ops[] = {" + ", " - ", " and ", " or ", " xor "};
        return Joined({"(", left, One(ops), Expression(depth - 1), ")"});
      }
    }
  }

  std::string Condition() {
    static const char* const relations[] = {" < ", " > ", " = ", " <> ", " <= ", " >= "};
    const std::string simple = Joined({"(", Expression(1), One(relations), Expression(1), ")"});
    switch (Pick(0, 5)) {
      case 0:
        return Joined({simple, " and (", Expression(1), One(relations), Expression(1), ")"});
      case 1:
        return Joined({simple, " or (", Expression(1), One(relations), Expression(1), ")"});
      case 2:
        return "not " + simple;
      default:
        return simple;
    }
  }

  std::string Statement(int depth) {
    static const char* const targets[] = {"a", "b", "c", "w", "v", "d", "s", "i"};
    const int kind = depth == 0 ? 0 : Pick(0, 7);
    if (kind == 4) {
      std::string text = Joined({"if ", Condition(), " then\nbegin\n", Statement(depth - 1), "end"});
      if (Pick(0, 1)) text += "\nelse\nbegin\n" + Statement(depth - 1) + "end";
      return text + ";\n";
    }
    // Loops come only at the outermost depth because they share the counter k, and an inner loop
    // would change the outer one's count. The start is at least 1, since repeat tests after the
    // body: from 0, the byte k would wrap to 255.
    if (kind == 5 && depth == 2)
      return Joined({"k := ", std::to_string(Pick(1, 3)), ";\nrepeat\n", Statement(depth - 1),
                     "k := k - 1;\nuntil k = 0;\n"});
    // While tests first, so a start of 0 is allowed and skips the body.
    if (kind == 6 && depth == 2)
      return Joined({"k := ", std::to_string(Pick(0, 3)), ";\nwhile k > 0 do\nbegin\n", Statement(depth - 1),
                     "k := k - 1;\nend;\n"});
    if (kind == 7) return Joined({Pick(0, 1) ? "inc(" : "dec(", One(targets), ");\n"});
    if (kind == 3 && Pick(0, 2) == 0) return "P;\n";
    return Joined({One(targets), " := ", Expression(3), ";\n"});
  }

  std::mt19937 FRandom;
};

struct TRun {
  std::map<std::string, uint64_t> Globals;
  bool Compiled = false;
};

// Each device's description, loaded once for the thousands of compiles (which only read it).
const std::shared_ptr<TMcuInfoPIC>& SharedDefinition(const std::string& device) {
  static std::map<std::string, std::shared_ptr<TMcuInfoPIC>> loaded;
  std::shared_ptr<TMcuInfoPIC>& mcu = loaded[device];
  if (!mcu) mcu = testing::LoadDeviceDefinition(device);
  return mcu;
}

// Compiles the source with the snapshot machine and runs the snapshot. The machine is put in
// before Compile, because the snapshot is taken while compiling.
TRun RunProgram(const std::string& source, const char* device, int level, bool optimize, uint32_t seed) {
  static const auto folder = std::make_shared<const testing::TCompileFolder>();
  TCompileRun<TSnapshotCompiler> run(SharedDefinition(device), folder, device);
  TSnapshotMachine& machine = run.Compiler.UseSnapshotMachine(optimize);
  run.Compiler.SetOptimizationLevel(level);
  run.Compile(source);
  TRun result;
  result.Compiled = run.CompileErrors().empty() && !machine.Snapshot.empty();
  if (!result.Compiled) return result;
  TMirRunner runner(machine.Snapshot, run.Mcu->GetRxStart(), optimize);
  // The same seed gives each global the same first value in the reference and optimised runs,
  // which makes their final values comparable.
  std::mt19937_64 values(seed);
  static const char* const names[] = {"_a", "_b", "_c", "_k", "_w", "_v", "_d", "_s", "_i"};
  for (const char* n : names) runner.Set(n, values());
  EXPECT_TRUE(runner.Run()) << source;
  const std::map<std::string, int32_t> sizes = {{"_a", 1}, {"_b", 1}, {"_c", 1}, {"_w", 2},
                                                {"_v", 2}, {"_d", 4}, {"_s", 1}, {"_i", 2}};
  // The mask cuts the 64-bit first value that Global returns for a global the code does not name.
  for (const auto& [n, size] : sizes)
    result.Globals[n] = runner.Global(n) & ((uint64_t{1} << (8 * size)) - 1);
  return result;
}

// Runs the program as emitted and optimised at each level, the globals starting from the seed's
// values; false when it does not compile.
bool KeepsResults(const std::string& source, const char* device, uint32_t seed) {
  SCOPED_TRACE(source);
  const TRun reference = RunProgram(source, device, 0, false, seed);
  // A program that does not compile is left out; once the reference compiles, every level has to.
  if (!reference.Compiled) return false;
  for (int level : {0, 1, 4, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const TRun optimized = RunProgram(source, device, level, true, seed);
    EXPECT_TRUE(optimized.Compiled);
    EXPECT_EQ(optimized.Globals, reference.Globals);
  }
  return true;
}

TEST(OptimizerRun, RandomProgramsKeepTheirResults) {
  for (const char* device : {"P16F1937", "P16F877A"}) {
    SCOPED_TRACE(device);
    int compiled = 0;
    for (uint32_t seed = 1; seed <= 1200; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      if (KeepsResults(TProgramMaker(seed).Program(), device, seed)) ++compiled;
    }
    // Keeps the test from passing when hardly any program compiled.
    EXPECT_GE(compiled, 30);
  }
}

// Programs of a known shape, each with the seed of the globals' first values: a global's high byte
// read in place through a view of the global, after a write on one branch and in a straight block.
TEST(OptimizerRun, FixedProgramsKeepTheirResults) {
  struct TCase {
    const char* Body;
    uint32_t Seed;
  };
  static const TCase cases[] = {
      {"if not (v < (d xor F(b))) then\nbegin\ninc(w);\nend\nelse\nbegin\n"
       "if (b >= (F(b) and G(v, v))) then\nbegin\nv := (((s and b) shr 0) + (v div 2));\nend;\nend;\n"
       "i := (G(i, 58) div 8);\nc := (v shr 8);\ni := (F(19) shl 6);\n",
       662},
      {"c := (v shr 8) + a;\nb := (w shr 8) xor c;\n", 7},
  };
  for (const char* device : {"P16F1937", "P16F877A"}) {
    SCOPED_TRACE(device);
    // Here each program must compile, unlike the random ones, which are merely counted.
    for (const TCase& c : cases)
      EXPECT_TRUE(KeepsResults(TProgramMaker::WithDeclarations(c.Body), device, c.Seed));
  }
}

TEST(OptimizerRun, LongStraightBlocksKeepTheirResults) {
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    const std::string source = TProgramMaker(seed).StraightProgram(400);
    SCOPED_TRACE(source);
    const TRun reference = RunProgram(source, "P16F1937", 0, false, seed);
    // Two runs that did not compile would have equal, empty Globals, so the test stops here
    // instead of passing.
    ASSERT_TRUE(reference.Compiled);
    const TRun optimized = RunProgram(source, "P16F1937", 4, true, seed);
    ASSERT_TRUE(optimized.Compiled);
    EXPECT_EQ(optimized.Globals, reference.Globals);
  }
}

}  // namespace
}  // namespace vel
