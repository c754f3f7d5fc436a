// Core-register models of the three PIC families: instruction classes, unbanked addresses.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace vel {

class TSymbol;

/// Opcodes are positions in the family's instruction table.
class TAbstractChip {
 public:
  /// The symbol of a register by name, or nullptr.
  using TFindRegister = std::function<TSymbol*(std::string_view name)>;

  virtual ~TAbstractChip() = default;

  /// Looks the family's core registers up through FindRegister and keeps their symbols.
  virtual void ResolveRegisters() = 0;
  /// A jump, branch or return: control leaves other than by a call.
  // A return or a jump, in every family.
  virtual bool IsFlowChange(int32_t opcode) const { return IsReturn(opcode) || IsJump(opcode); }
  virtual bool IsReturn(int32_t opcode) const = 0;
  virtual bool HasFileOperand(int32_t opcode) const = 0;
  virtual bool IsCall(int32_t opcode) const = 0;
  virtual bool IsJump(int32_t opcode) const = 0;
  /// The register at the data address is reachable without a bank selection.
  virtual bool IsUnbankedAddress(int64_t address) const = 0;

  /// A resolved core register, or nullptr when it was not found (or not yet resolved).
  TSymbol* Register(std::string_view name) const;

  TFindRegister FindRegister;
  TSymbol* StatusReg = nullptr;

 protected:
  void Resolve(std::span<const std::string_view> names);

  std::vector<std::pair<std::string_view, TSymbol*>> FRegisters;
};

class TP16Chip final : public TAbstractChip {
 public:
  void ResolveRegisters() override;
  bool IsReturn(int32_t opcode) const override;
  bool HasFileOperand(int32_t opcode) const override;
  bool IsCall(int32_t opcode) const override;
  bool IsJump(int32_t opcode) const override;
  /// The address of FSR, PCL, STATUS, PCLATH, INTCON or INDF.
  bool IsUnbankedAddress(int64_t address) const override;
};

class TP16_EnhChip final : public TAbstractChip {
 public:
  void ResolveRegisters() override;
  bool IsReturn(int32_t opcode) const override;
  bool HasFileOperand(int32_t opcode) const override;
  bool IsCall(int32_t opcode) const override;
  bool IsJump(int32_t opcode) const override;
  /// Core registers (offsets 0 to 11) and common RAM (offsets 112 to 127) of every bank.
  bool IsUnbankedAddress(int64_t address) const override;
};

class TP18Chip final : public TAbstractChip {
 public:
  void ResolveRegisters() override;
  bool IsReturn(int32_t opcode) const override;
  bool HasFileOperand(int32_t opcode) const override;
  bool IsCall(int32_t opcode) const override;
  bool IsJump(int32_t opcode) const override;
  /// PIC18 code selects access or banked addressing per instruction: never asked; false.
  bool IsUnbankedAddress(int64_t address) const override;
};

}  // namespace vel
