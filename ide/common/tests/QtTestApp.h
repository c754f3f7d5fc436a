// One QApplication on Qt's offscreen platform for a GUI test program; include this header in
// exactly one test file of the program.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/support/StateWait.h"

namespace vel::ide::testing {

class TQtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FApp = std::make_unique<QApplication>(FArgc, FArgv);
  }
  void TearDown() override {
    FApp.reset();
    WaitForOtherThreads();
  }

 private:
  // Qt's pool threads are detached: the application's end waits for their work, not for their exit.
  // The leak check at exit must not run while one of them still holds its thread data (its
  // tracer failed once on a loaded machine after half a second's wait).
  static void WaitForOtherThreads() {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + vel::testing::StateWait;
    while (std::chrono::steady_clock::now() < until) {
      std::error_code error;
      std::filesystem::directory_iterator tasks("/proc/self/task", error);
      if (error || std::distance(tasks, std::filesystem::directory_iterator()) <= 1) return;
      std::this_thread::sleep_for(1ms);
    }
  }

  int FArgc = 1;
  char FName[16] = "velloran_tests";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QApplication> FApp;
};

inline const bool QtEnvironmentRegistered = (::testing::AddGlobalTestEnvironment(new TQtEnvironment), true);

}  // namespace vel::ide::testing
