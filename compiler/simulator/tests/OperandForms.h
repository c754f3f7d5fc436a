// Test utility: a program with register instructions in every operand form the simulators decode
// apart: the result in W and in the register, on a register the decoder fixes and on one it
// reaches through the bank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vel::testing {

struct TFormRegister {
  std::string Name;    // "0x70"
  std::string Access;  // follows the operands: ",A" or ",BANKED" on PIC18
};

struct TFormProgram {
  std::string Body;  // ends in a jump to itself
  int Steps = 0;     // instructions up to that jump
};

// On the register: each instruction of `withDest` with ",W" and with ",F", each of `others`
// ("R" stands for the register) once, each after the register is set to 0x35 and W to 0x5A.
inline TFormProgram OperandFormsProgram(const std::vector<std::string_view>& withDest,
                                        const std::vector<std::string_view>& others, const TFormRegister& r) {
  TFormProgram p;
  const auto add = [&p](const std::string& line) {
    p.Body += " " + line + "\n";
    ++p.Steps;
  };
  const auto run = [&](const std::string& instruction) {
    add("movlw 0x35");
    add("movwf " + r.Name + r.Access);
    add("movlw 0x5A");
    add(instruction + r.Access);
  };
  for (std::string_view op : withDest)
    for (const char* dest : {",W", ",F"}) run(std::string(op) + " " + r.Name + dest);
  for (std::string_view op : others) {
    std::string instruction(op);
    instruction.replace(instruction.find('R'), 1, r.Name);
    run(instruction);
  }
  add("nop");  // a skip may pass it
  add("goto $");
  return p;
}

}  // namespace vel::testing
