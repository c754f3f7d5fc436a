// Test utility: a simulator of one family over its description, collecting the errors it shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/simulator/PicSimulator.h"
#include "compiler/simulator/tests/GpasmProgram.h"

namespace vel::testing {

template <typename TSimulator, typename TMcu>
struct TFamilySession {
  std::unique_ptr<TMcu> Mcu;
  std::unique_ptr<TSimulator> Sim;
  std::vector<std::string> Errors;
  TGpasmProgram Program;

  explicit TFamilySession(std::unique_ptr<TMcu> mcu)
      : Mcu(std::move(mcu)), Sim(std::make_unique<TSimulator>(Mcu.get())) {
    Sim->OnError = [this](const std::string& e) { Errors.push_back(e); };
  }

  // Loads an assembled program; PC 0, running.
  void LoadProgram(TGpasmProgram program) {
    Program = std::move(program);
    ASSERT_EQ(Program.Error, "");
    Start(Program.DebugFile, {Program.UnitName});
  }

  // Loads a debug file; PC 0, running.
  void Start(const TVLBFile& file, const std::vector<std::string>& units) {
    Sim->LoadDebugModel(file, units);
    Sim->SetPC(0);
    Sim->Running = true;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) Sim->Step();
  }
};

// `runs` Run commands (each its quota of instructions in one run of slots) in `run` leave the
// same PC and cycle counts (the total and the last instruction's) after each, and the same data
// image (addresses below `size`), as single steps in `step`; both sessions hold the same program.
template <typename TSession>
void ExpectRunsMatchSteps(TSession& run, TSession& step, int runs, int32_t size) {
  for (int i = 0; i < runs; ++i) {
    SCOPED_TRACE(i);
    run.Sim->Running = true;
    run.Sim->Run();
    step.Steps(TPicSimulator::kRunQuota + 1);
    EXPECT_EQ(run.Sim->PC, step.Sim->PC);
    EXPECT_EQ(run.Sim->CycleTotal, step.Sim->CycleTotal);
    EXPECT_EQ(run.Sim->LastCycles, step.Sim->LastCycles);
  }
  for (int32_t a = 0; a < size; ++a)
    ASSERT_EQ(run.Sim->Ram.ReadByte(a), step.Sim->Ram.ReadByte(a)) << "address " << a;
  EXPECT_EQ(run.Errors, step.Errors);
}

// A program left by its last instructions (past the end, a skip, a branch, a jump, a call or a
// return): one Run stops at `Pc` with the one error naming it (`Hex`).
struct TOutOfScopeCase {
  const char* Body;
  int64_t Pc;
  const char* Hex;
};

template <typename TSession>
void ExpectRunsStopOutOfScope(std::initializer_list<TOutOfScopeCase> cases) {
  for (const TOutOfScopeCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TSession s;
    s.Load(c.Body);
    EXPECT_EQ(s.Sim->Run(), 0);
    EXPECT_FALSE(s.Sim->Running);
    EXPECT_EQ(s.Sim->PC, c.Pc);
    ASSERT_EQ(s.Errors.size(), 1u);
    EXPECT_EQ(s.Errors[0], std::string("Simulator Error: PC out of scope [0x") + c.Hex + "]");
  }
}

}  // namespace vel::testing
