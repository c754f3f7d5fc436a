// One QApplication on Qt's offscreen platform for a GUI test program; include this header in
// exactly one test file of the program.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace vel::ide::testing {

class TQtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FApp = std::make_unique<QApplication>(FArgc, FArgv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  int FArgc = 1;
  char FName[16] = "velloran_tests";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QApplication> FApp;
};

inline const bool QtEnvironmentRegistered = (::testing::AddGlobalTestEnvironment(new TQtEnvironment), true);

}  // namespace vel::ide::testing
