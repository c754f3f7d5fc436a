// The main window's in-circuit set over the stand-in library: the start's checks and answers,
// steps that return at once and halts reported later, and the stop.
#include "ide/shell/MainIcd.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "compiler/simulator/PicSimulator.h"
#include "ide/common/Utils.h"
#include "ide/common/tests/FocusWait.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/icd/FormDbg.h"
#include "ide/debugger/windows/WatchCode.h"
#include "ide/debugger/windows/WatchEeprom.h"
#include "ide/debugger/windows/WatchValues.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/PowerOptions.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainIcdMemory.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainTools.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/StateWait.h"

namespace vel::ide {
namespace {

const char* const kIcdMainSource =
    "program OnTarget;\n"
    "var\n"
    "  count: byte;\n"
    "begin\n"
    "  count := 1;\n"
    "  count := count + 2;\n"
    "  while true do\n"
    "    count := count + 1;\n"
    "end.\n";

class MainIcd : public ::testing::Test {
 protected:
  // One in-circuit build and one release build of the program, in a program folder of their own.
  static void SetUpTestSuite() {
    Programs = std::make_unique<vel::testing::TProgramFolder>(
        std::vector<std::string>{"P18F4520", "P16F887", "P18F26K42"});
    const std::map<std::string, std::string> devices = {
        {"icd", "P18F4520"}, {"release", "P18F4520"}, {"icd16", "P16F887"}, {"icd42", "P18F26K42"}};
    for (const auto& [kind, device] : devices) {
      const std::string folder = Programs->Path() + kind + "/";
      std::filesystem::create_directories(folder);
      WriteFileBytes(folder + "OnTarget.vrsc", kIcdMainSource);
      WriteFileBytes(folder + "OnTarget.vrprj",
                     vel::testing::ProjectFileText(device, 8000000, {"OnTarget.vrsc"}));
      std::vector<std::string> args = {"-DBG", "-MSF", "-PF" + folder + "OnTarget.vrprj"};
      if (kind != "release") args.push_back("-UICD");
      const vel::testing::TTallixRun run = Programs->Run(args, folder);
      BuildError += run.ExitCode == 0 ? "" : run.Output;
    }
    // The stand-in target's memory of these tests: unprogrammed unless a test programs it.
    std::filesystem::create_directories(Programs->Path() + "target");
    setenv("VEL_ICD_TARGET_FLASH", (Programs->Path() + "target").c_str(), 1);
  }
  static void TearDownTestSuite() {
    unsetenv("VEL_ICD_TARGET_FLASH");
    Programs.reset();
  }

  void TearDown() override {
    Window.reset();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
  }
  void Open(const char* kind) {
    Folder = Programs->Path() + kind + "/";
    Window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/", {Folder + "OnTarget.vrprj"});
    Window->show();
    Window->Tools().LastProgrammed = Folder + "OnTarget.hex";
    // As read back from the settings, which keep ten significant digits of the day.
    char kept[32];
    std::snprintf(kept, sizeof kept, "%.10f", GetFileLastWriteTime(Folder + "OnTarget.hex"));
    Window->Tools().LastProgrammedTime = std::stod(kept);
    Trigger("actPindrel");
  }
  void Trigger(const char* id) {
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }
  // Waits until the target halted and the window showed it.
  bool Settle() {
    vel::testing::WaitForState([this] { return !(Debug().DebugActive && Debug().Debugger->Running); });
    vel::testing::ProcessPendingEvents();
    return !Debug().Debugger->Running;
  }
  TMainDebug& Debug() const { return Window->Debug(); }
  int ExecutionLine() const { return Window->Files().GetActiveEditor()->ExecutionLine; }
  std::string LastError() const {
    for (auto call = Dialogs.Calls().rbegin(); call != Dialogs.Calls().rend(); ++call)
      if (call->Kind == "ShowError" || call->Kind == "AskWarning") return call->Instruction;
    return "";
  }

  static inline std::unique_ptr<vel::testing::TProgramFolder> Programs;
  static inline std::string BuildError;
  std::string Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

// F11 programs the target through the programmer entry shipped beside velloran (the stand-in
// programmer writes the HEX into the stand-in target) and remembers the file; F9 then debugs on
// the target. The watch window's status follows the target: starting, stepping, paused, real time.
TEST_F(MainIcd, ProgramKeyProgramsTheTargetThenF9DebugsIt) {
  ASSERT_EQ(BuildError, "");
  namespace fs = std::filesystem;
  const fs::path bin = VEL_BIN_DIR;
  const vel::testing::TScratchFolder exe;
  for (const char* name : {"Defs", "Uses", "QuarnexDLL.so", "registry.ini", "StandInProgrammer", "Layouts"})
    fs::create_symlink(bin / name, exe.Path() + name);
  Folder = Programs->Path() + "icd/";
  const std::string hex = Folder + "OnTarget.hex";
  const std::string flash = Programs->Path() + "target/P18F4520.hex";
  fs::remove(flash);
  Window = CreateMainWindow(exe.Path(), {Folder + "OnTarget.vrprj"});
  Window->show();
  Window->activateWindow();
  Trigger("actPindrel");
  TEditorControl& control = *Window->Files().GetActiveEditor()->SrcEditor();
  ASSERT_TRUE(testing::WaitForFocus(control));

  QTest::keyClick(&control, Qt::Key_F11);
  ASSERT_EQ(LastError(), "");
  EXPECT_EQ(Window->Tools().LastProgrammed, hex);
  EXPECT_EQ(TIniFile(exe.Path() + "settings.ini").ReadString("frmMain", "Last_Programmed", ""), hex);
  ASSERT_TRUE(vel::testing::WaitForState([&] {
    return vel::testing::ReadFileText(flash) == vel::testing::ReadFileText(hex);
  })) << "the target was not programmed";

  const QLabel& state = *Debug().WatchValues().StatusPanel(1);
  QTest::keyClick(&control, Qt::Key_F9);
  ASSERT_EQ(LastError(), "");
  ASSERT_TRUE(Debug().DebugActive);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ExecutionLine(), 5);
  EXPECT_EQ(state.text(), "Paused");
  EXPECT_FALSE(Debug().StopwatchDock()->isVisible());
  QTest::keyClick(&control, Qt::Key_F8);
  EXPECT_EQ(state.text(), "Stepping Mode");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ExecutionLine(), 6);
  EXPECT_EQ(state.text(), "Paused");
  QTest::keyClick(&control, Qt::Key_F6);
  EXPECT_EQ(state.text(), "Real Time Mode");
  QTest::keyClick(&control, Qt::Key_F2, Qt::ControlModifier);
  EXPECT_FALSE(Debug().DebugActive);
  for (const char* shown : {"Starting HW debugger", "Stepping Mode", "Real Time Mode", "Paused"})
    EXPECT_NE(state.text(), shown);
  Window.reset();
  fs::remove(flash);
}

// Start runs the target to the first line; a step over halts on the next; stop ends the session.
TEST_F(MainIcd, StartsStepsAndStopsOnTheTarget) {
  ASSERT_EQ(BuildError, "");
  Open("icd");
  Trigger("actStartDebugger");
  ASSERT_EQ(LastError(), "");
  ASSERT_TRUE(Debug().DebugActive);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ExecutionLine(), 5);
  Trigger("actStepOver");
  EXPECT_FALSE(Window->Icd().DebugBusy);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ExecutionLine(), 6);
  EXPECT_EQ(
      Debug().Debugger->ReadRam(static_cast<TPicSimulator&>(*Debug().Debugger).GetVariableAddress("_count")),
      1);
  Trigger("actStopDebugger");
  EXPECT_FALSE(Debug().DebugActive);
  EXPECT_EQ(ExecutionLine(), -1);
}

// The vector-table device on the target: a breakpoint on the loop's line, Run/Pause runs to it,
// and again round the loop to it once more.
TEST_F(MainIcd, RunsToABreakpointOnTheVectorTableDevice) {
  ASSERT_EQ(BuildError, "");
  Open("icd42");
  Trigger("actStartDebugger");
  ASSERT_EQ(LastError(), "");
  ASSERT_TRUE(Debug().DebugActive);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ExecutionLine(), 5);
  Window->Files().GetActiveEditor()->SrcEditor()->SetCaret(8, 1);
  Trigger("actToggleBreakpoint");
  const int32_t count = static_cast<TPicSimulator&>(*Debug().Debugger).GetVariableAddress("_count");
  for (const int expected : {3, 4}) {
    Trigger("actPauseDebugger");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ExecutionLine(), 8);
    EXPECT_EQ(Debug().Debugger->ReadRam(count), expected);
  }
  Trigger("actStopDebugger");
  EXPECT_FALSE(Debug().DebugActive);
}

// A breakpoint on an instruction of the listing, set while the source is in front: the target
// halts there and the listing shows at once the execution line, its markers and the caret.
TEST_F(MainIcd, AHaltOnAListingBreakpointShowsItsLine) {
  ASSERT_EQ(BuildError, "");
  Open("icd");
  Trigger("actStartDebugger");
  ASSERT_TRUE(Debug().DebugActive);
  ASSERT_TRUE(Settle());
  TfrmEditor* source = Window->Files().GetActiveEditor();
  ASSERT_EQ(Window->Files().OpenFile(Folder + "OnTarget.lst"), 0);
  TfrmEditor* listing = Window->Files().GetActiveEditor();
  const TEditorControl& control = *listing->SrcEditor();
  // The loop's increment.
  int32_t target = -1;
  for (int32_t line = 1; line <= control.LineCount() && target < 0; ++line)
    if (control.LineText(line).find("INCF") != std::string::npos &&
        ListingLineAddress(control.LineText(line)))
      target = line;
  ASSERT_GT(target, 0);
  listing->SrcEditor()->SetCaret(target, 1);
  Trigger("actToggleBreakpoint");
  Window->Files().ActivateEditor(source->FileName);
  listing->SrcEditor()->SetCaret(1, 1);

  Trigger("actPauseDebugger");
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Window->Files().GetActiveEditor(), listing);
  EXPECT_EQ(ExecutionLine(), target) << control.LineText(target);
  EXPECT_EQ(control.CaretLine(), target);
  EXPECT_EQ(listing->IsExecutableLine(target), target);
  Trigger("actStopDebugger");
}

// The EEPROM actions belong to an active in-circuit session: a byte edited in the window's image,
// written and read back from the target keeps its value.
TEST_F(MainIcd, WritesTheEepromOnlyInAnInCircuitSession) {
  ASSERT_EQ(BuildError, "");
  Open("icd");
  const auto enabled = [this](const char* id) {
    Window->Actions().UpdateAll();
    return Window->Actions().Find(id)->isEnabled();
  };
  EXPECT_FALSE(enabled("actWatchEeprom"));
  EXPECT_FALSE(enabled("actWriteToEepromICD"));
  Trigger("actStartDebugger");
  ASSERT_TRUE(Settle());
  Trigger("actWatchEeprom");
  EXPECT_TRUE(Window->Docking().Page("EEPROM Watch")->isVisible());
  EXPECT_TRUE(Window->Actions().Find("actWatchEeprom")->isChecked());
  TEepromImage& eeprom = Window->Icd().Memory().Eeprom;
  ASSERT_EQ(eeprom.Size(), 256);
  Trigger("actReadEepromICD");
  EXPECT_EQ(eeprom.ReadByte(3), 0xFF);
  TfrmWatchEeprom& window = *Window->Icd().Memory().EepromWindow;
  ASSERT_EQ(window.Grid->rowCount(), 16);
  EXPECT_EQ(window.Grid->item(0, 3)->text(), "FF");
  window.Grid->item(0, 2)->setText("5A");
  EXPECT_EQ(eeprom.Mark(2), TEepromImage::EditedByUser);
  Trigger("actWriteToEepromICD");
  EXPECT_EQ(window.StatusBar->text(), "STATUS: Idle");
  EXPECT_FALSE(Debug().Debugger->Running);
  eeprom.SetByte(2, 0);
  Trigger("actReadEepromICD");
  EXPECT_EQ(eeprom.ReadByte(2), 0x5A);
  EXPECT_EQ(window.Grid->item(0, 2)->text(), "5A");
  EXPECT_EQ(eeprom.ReadByte(3), 0xFF);
  Trigger("actStopDebugger");
  EXPECT_FALSE(enabled("actWatchEeprom"));
  EXPECT_FALSE(enabled("actWriteToEepromICD"));
}

// Only in-circuit sessions show the watch window's switches: the peripheral freeze on every family,
// the advanced breakpoints on PIC18, switched off on PIC16. The device box is locked during the
// session.
TEST_F(MainIcd, ShowsTheWatchSwitchesOfTheFamily) {
  ASSERT_EQ(BuildError, "");
  struct TCase {
    const char* Kind;
    bool Advanced;
  };
  for (const TCase& c : {TCase{"icd", true}, TCase{"icd16", false}}) {
    SCOPED_TRACE(c.Kind);
    Open(c.Kind);
    TfrmWatchValues& watch = Debug().WatchValues();
    QCheckBox& freeze = *watch.PeripheralsFreeze();
    QCheckBox& advanced = *watch.AdvancedBreakpoints();
    EXPECT_TRUE(freeze.isHidden());
    EXPECT_TRUE(advanced.isHidden());
    advanced.setChecked(true);
    ASSERT_EQ(Window->EditProject().FormDbg().AdvancedBreakpointsOn, 1);
    QWidget& deviceBox = *Window->Projects().Settings().cbDeviceName;
    Trigger("actStartDebugger");
    ASSERT_TRUE(Debug().DebugActive);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(freeze.isHidden());
    EXPECT_TRUE(freeze.isChecked());
    EXPECT_EQ(advanced.isHidden(), !c.Advanced);
    EXPECT_EQ(advanced.isChecked(), c.Advanced);
    EXPECT_EQ(Window->EditProject().FormDbg().AdvancedBreakpointsOn, c.Advanced ? 1 : 0);
    EXPECT_FALSE(deviceBox.isEnabled());
    Trigger("actStopDebugger");
    EXPECT_TRUE(deviceBox.isEnabled());
    Window.reset();
  }
}

// A halt the session cannot place in the program says so and ends the session.
TEST_F(MainIcd, StopsWhenTheTargetHaltsOutsideTheProgram) {
  ASSERT_EQ(BuildError, "");
  Open("icd");
  Trigger("actStartDebugger");
  ASSERT_TRUE(Settle());
  setenv("VEL_ICD_BREAK_ADDRESS", "0x7F00", 1);
  Trigger("actStepOver");
  Settle();
  unsetenv("VEL_ICD_BREAK_ADDRESS");
  EXPECT_EQ(LastError(), "Debug error: PC out of scope. Please reprogram chip and restart debugger. ");
  EXPECT_FALSE(Debug().DebugActive);
  EXPECT_FALSE(Debug().Debugger->Running);
  EXPECT_EQ(ExecutionLine(), -1);
}

// Stop gives up waiting for a library that never reports the detach: it returns after its rounds
// with the session still marked active, and a second stop is not shut out.
TEST_F(MainIcd, StopReturnsWhenTheLibraryNeverDetaches) {
  ASSERT_EQ(BuildError, "");
  Open("icd");
  Trigger("actStartDebugger");
  ASSERT_TRUE(Settle());
  int pauses = 0;
  Window->Icd().StopWaitPause = [&pauses] { ++pauses; };
  setenv("VEL_ICD_NO_DETACH", "1", 1);
  Window->Icd().IcdStop();
  unsetenv("VEL_ICD_NO_DETACH");
  EXPECT_EQ(pauses, TMainIcd::StopWaitRounds);
  EXPECT_TRUE(Debug().DebugActive);
  EXPECT_FALSE(Window->Icd().DebugStopping);
  EXPECT_FALSE(Window->Icd().DebugBusy);
  pauses = 0;
  Window->Icd().IcdStop();
  EXPECT_EQ(pauses, TMainIcd::StopWaitRounds);
}

// The program bytes of an Intel HEX file by byte address.
std::map<int64_t, uint8_t> IcdHexBytes(const std::string& text) {
  std::map<int64_t, uint8_t> bytes;
  std::istringstream lines(text);
  int64_t upper = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 11 || line[0] != ':') continue;
    const auto field = [&line](std::size_t at, std::size_t digits) {
      return std::stoll(line.substr(at, digits), nullptr, 16);
    };
    const int64_t count = field(1, 2);
    const int64_t type = field(7, 2);
    if (type == 4) upper = field(9, 4) << 16;
    if (type != 0) continue;
    for (int64_t k = 0; k < count; ++k)
      bytes[upper + field(3, 4) + k] = static_cast<uint8_t>(field(9 + 2 * static_cast<std::size_t>(k), 2));
  }
  return bytes;
}

// "Read Code" in the code window reads the program memory over the whole scope: the entries are
// the HEX file's bytes, the status and progress follow the read, and the grid reaches the last
// entry. A second read changes nothing and marks nothing.
TEST_F(MainIcd, ReadsTheProgramIntoTheCodeWindow) {
  ASSERT_EQ(BuildError, "");
  Open("icd");
  Trigger("actStartDebugger");
  ASSERT_TRUE(Settle());
  Trigger("actWatchCode");
  EXPECT_TRUE(Window->Docking().Page("CODE Watch")->isVisible());
  TfrmWatchCode& window = *Window->Icd().Memory().CodeWindow;
  const TCodeImage& code = Window->Icd().Memory().Code;
  ASSERT_EQ(code.Size(), 0x8000);
  EXPECT_EQ(window.LowEdit->text(), "000000");
  EXPECT_EQ(window.HighEdit->text(), "007FFF");
  std::vector<std::pair<int, QString>> progress;
  QObject::connect(window.Progress, &QProgressBar::valueChanged, &window,
                   [&](int value) { progress.emplace_back(value, window.StatusBar->text()); });
  Trigger("actReadCode");
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), std::make_pair(100, QString("STATUS: READING CODE")));
  EXPECT_EQ(window.StatusBar->text(), "STATUS: Idle");
  const std::map<int64_t, uint8_t> hex = IcdHexBytes(vel::testing::ReadFileText(Folder + "OnTarget.hex"));
  int compared = 0;
  for (const auto& [address, byte] : hex)
    if (address < code.Size()) {
      ASSERT_EQ(code.ReadWord(static_cast<int32_t>(address)), byte) << address;
      ++compared;
    }
  EXPECT_EQ(compared, 16);  // the GOTO at the reset vector and the program
  const QAbstractItemModel& grid = *window.Grid->model();
  ASSERT_EQ(grid.rowCount(), 0x1000);
  EXPECT_EQ(grid.data(grid.index(0, 0)).toString(),
            QString("%1").arg(code.ReadWord(0), 4, 16, QChar('0')).toUpper());
  EXPECT_EQ(grid.data(grid.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(grid.headerData(0x0FFF, Qt::Vertical).toString(), "7FF8");
  window.Grid->scrollToBottom();
  const QModelIndex last = grid.index(0x0FFF, 7);
  EXPECT_EQ(grid.data(last).toString(), "00FF");
  EXPECT_TRUE(window.Grid->viewport()->rect().contains(window.Grid->visualRect(last).center()));
  Trigger("actReadCode");
  EXPECT_FALSE(grid.data(grid.index(0, 0), Qt::ForegroundRole).isValid());
  Trigger("actStopDebugger");
}

// The debug windows added to a session never push the main window past the screen's room: its
// status bar stays in sight.
TEST_F(MainIcd, AddedDebugWindowsKeepTheMainWindowOnTheScreen) {
  ASSERT_EQ(BuildError, "");
  Open("icd");
  const QRect room = Window->screen()->availableGeometry();
  const auto text = [](const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  };
  ASSERT_TRUE(room.contains(Window->frameGeometry()))
      << text(Window->frameGeometry()) << " in " << text(room);
  Trigger("actStartDebugger");
  ASSERT_TRUE(Settle());
  for (const char* id : {"actWatchEeprom", "actWatchCode", "actViewRam", "actViewWatchWindow"}) {
    Window->Actions().UpdateAll();
    if (!Window->Actions().Find(id)->isChecked()) Trigger(id);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(room.contains(Window->frameGeometry()))
      << text(Window->frameGeometry()) << " in " << text(room);
  const QRect bar(Window->statusBar()->mapTo(Window.get(), QPoint(0, 0)), Window->statusBar()->size());
  EXPECT_TRUE(Window->rect().contains(bar));
  Trigger("actStopDebugger");
}

// "Show this form every time on debugger start" shows the power options before the session
// starts; unticked, the start asks nothing.
TEST_F(MainIcd, ShowsThePowerOptionsOnStartWhenAsked) {
  ASSERT_EQ(BuildError, "");
  Open("icd");
  TfrmPowerOptions& power = Window->EditProject().PowerOptions();
  int shown = 0;
  bool activeWhenShown = true;
  power.ExecDialog = [&](QDialog&) {
    ++shown;
    activeWhenShown = Debug().DebugActive;
    return static_cast<int>(QDialog::Rejected);
  };
  Trigger("actStartDebugger");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shown, 0);
  Trigger("actStopDebugger");
  power.ShowEveryTimeBox->setChecked(true);
  Trigger("actStartDebugger");
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(activeWhenShown);
  EXPECT_TRUE(Debug().DebugActive);
  ASSERT_TRUE(Settle());
  Trigger("actStopDebugger");
}

// Every refused start tells why and leaves no session active.
TEST_F(MainIcd, RefusedStartsTellWhy) {
  ASSERT_EQ(BuildError, "");
  struct TCase {
    const char* Kind;
    const char* StartCode;
    double TimeShift;
    std::string Text;
  };
  const std::vector<TCase> cases = {
      {"release", "", 0, "Build type Release,ICD build required for debugging"},
      {"icd", "-1", 0, "Can not open USB Driver"},
      {"icd", "-6", 0, "Programming in progress"},
      {"icd", "-4", 0, "Old Firmware (ICD not supported)"},
      {"icd", "-9", 0, "Quarnex ICD \r\nhardware not found"},
      {"icd", "", 1.0 / 86400,
       "Could not start debugger\r\nLast known programmed file is not \r\nup to date\r\nPlease reprogram "
       "mcu"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    setenv("VEL_ICD_START_CODE", c.StartCode, 1);
    Open(c.Kind);
    Window->Tools().LastProgrammedTime += c.TimeShift;
    Trigger("actStartDebugger");
    EXPECT_EQ(LastError(), c.Text);
    EXPECT_FALSE(Debug().DebugActive);
    EXPECT_FALSE(Window->Icd().DebugBusy);
    Window.reset();
  }
  unsetenv("VEL_ICD_START_CODE");
  Open("icd");
  Window->Tools().LastProgrammed = Folder + "Other.hex";
  Trigger("actStartDebugger");
  EXPECT_EQ(LastError(), "Could not start debugger\r\nLast known programmed file is not: \r\n" + Folder +
                             "OnTarget.hex\r\nPlease reprogram mcu");
  EXPECT_FALSE(Debug().DebugActive);
}

}  // namespace
}  // namespace vel::ide
