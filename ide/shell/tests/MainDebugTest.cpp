// The main window's debug session over a small program built by tallix for each family: start,
// steps, breakpoints, run to the cursor, the disassembly listing and stop, with the editor, the
// stopwatch, the status bar and the session's views in step.
#include "ide/shell/MainDebug.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QCoreApplication>
#include <QDockWidget>
#include <QHelpEvent>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "compiler/frontend/project/Project.h"
#include "compiler/simulator/DisAssmList.h"
#include "compiler/simulator/PicSimulator.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/FocusWait.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/DebugView.h"
#include "ide/debugger/WatchClock.h"
#include "ide/debugger/WatchLookup.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/debugger/windows/WatchClock.h"
#include "ide/debugger/windows/WatchRAM.h"
#include "ide/debugger/windows/WatchValues.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/ProjectManager.h"
#include "ide/search/FindInFiles.h"
#include "ide/search/tests/ModalScript.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

const char* const kStepperSource =
    "program Stepper;\n"
    "\n"
    "var\n"
    "  counter: byte;\n"
    "  total: word;\n"
    "  big: longint;\n"
    "  flag: boolean;\n"
    "\n"
    "procedure Accumulate(step: byte);\n"
    "begin\n"
    "  total := total + step;\n"
    "  big := big + total;\n"
    "end;\n"
    "\n"
    "begin\n"
    "  counter := 0;\n"
    "  total := 0;\n"
    "  big := 0;\n"
    "  flag := false;\n"
    "  while true do\n"
    "  begin\n"
    "    Inc(counter);\n"
    "    Accumulate(counter);\n"
    "    flag := not flag;\n"
    "  end;\n"
    "end.\n";

const char* const kStepperDevices[] = {"P16F887", "P16F1825", "P18F4520"};

int StepperLine(const std::string& text) {
  std::istringstream in(kStepperSource);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.find(text) != std::string::npos) return n;
  }
  return -1;
}

// What the session tells its views, in order.
class TRecordingView final : public IDebugView {
 public:
  void SessionStarted(TAbstractDebuger&, const TProject& project) override {
    Calls.push_back("started " + ExtractFileName(project.ProjectFileName));
  }
  void BeginStep() override { Calls.push_back("begin"); }
  void AfterHalt() override { Calls.push_back("halt"); }
  void SessionEnded(const TProject& project) override {
    Calls.push_back("ended " + ExtractFileName(project.ProjectFileName));
  }
  std::vector<std::string> Calls;
};

class MainDebug : public ::testing::Test {
 protected:
  // The program built once for every device, each in its folder.
  static void SetUpTestSuite() {
    for (const char* device : kStepperDevices) {
      auto folder = std::make_unique<vel::testing::TScratchFolder>();
      folder->Write("Stepper.vrsc", kStepperSource);
      folder->Write("Stepper.vrprj", vel::testing::ProjectFileText(device, 8000000, {"Stepper.vrsc"}));
      const vel::testing::TTallixRun run =
          vel::testing::RunTallix({"-DBG", "-MSF", "-PF" + folder->Path() + "Stepper.vrprj"}, folder->Path());
      BuildErrors()[device] = run.ExitCode == 0 ? "" : run.Output;
      Builds()[device] = std::move(folder);
    }
  }
  static void TearDownTestSuite() { Builds().clear(); }
  static std::map<std::string, std::unique_ptr<vel::testing::TScratchFolder>>& Builds() {
    static std::map<std::string, std::unique_ptr<vel::testing::TScratchFolder>> builds;
    return builds;
  }
  static std::map<std::string, std::string>& BuildErrors() {
    static std::map<std::string, std::string> errors;
    return errors;
  }

  void TearDown() override {
    Window.reset();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
  }
  void Open(const std::string& projectFile) {
    Window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/", {projectFile});
    Window->show();
    Debug().AddView(View);
  }
  void OpenBuilt(const std::string& device) {
    ASSERT_EQ(BuildErrors()[device], "");
    Open(Builds()[device]->Path() + "Stepper.vrprj");
  }
  TMainDebug& Debug() const { return Window->Debug(); }
  TAbstractDebuger& Session() const { return *Debug().Debugger; }
  TfrmEditor* Editor() const { return Window->Files().GetActiveEditor(); }
  void Trigger(const char* id) {
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }
  void CaretTo(int line) { Editor()->SrcEditor()->SetCaret(line, 3); }
  std::string StatusRest() const { return FromQ(Window->StatusPanel(spRest)->text()); }
  std::string DeltaCycles() const {
    return FromQ(Debug().Stopwatch().CountEdit(TfrmWatchClock::ceDeltaCycles)->text());
  }
  // The step runs `id` and the stopwatch's delta is the cycles it took, PC in the status bar.
  void StepAndCheck(const char* id) {
    const int64_t before = Session().CycleTotal;
    Trigger(id);
    EXPECT_EQ(DeltaCycles(), TWatchClock::CountText(Session().CycleTotal - before)) << id;
    EXPECT_EQ(StatusRest(), "PC: 0x" + IntToHex(Session().PC, 4)) << id;
    EXPECT_FALSE(Session().Running);
  }
  int ExecutionLine() const { return Editor()->ExecutionLine; }
  int32_t CounterAddress() const {
    return static_cast<TPicSimulator&>(Session()).GetVariableAddress("_counter");
  }
  int32_t Counter() const { return static_cast<TPicSimulator&>(Session()).Ram.ReadByte(CounterAddress()); }
  // The session's variable of that second name among the watch window's.
  static TWatchClass* SessionVariable(const IWatchValues& watches, std::string_view name) {
    const TVarStringList& variables = watches.Variables();
    for (int k = 0; k < variables.Count(); ++k)
      if (variables.Watch(k)->Symbol->AsmName == name) return variables.Watch(k);
    return nullptr;
  }
  // The watch row and the RAM cell of `counter` show the value in red: the last step changed it.
  void ExpectCounterChanged(const IWatchValues& watches, const TWatchClass& counter) {
    const QTreeWidgetItem* row = Debug().WatchValues().TreeView()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(FromQ(row->text(1)), std::to_string(Counter()));
    EXPECT_EQ(row->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(watches.ValueText(counter), std::to_string(Counter()));
    const QTableWidgetItem* cell =
        Debug().WatchRam().Grid()->item(CounterAddress() / 16, 1 + CounterAddress() % 16);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(FromQ(cell->text()), IntToHex(Counter(), 2));
    EXPECT_EQ(cell->foreground().color(), QColor(Qt::red));
  }

  TRecordingView View;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

// Start, steps over, into and out of the routine, a breakpoint set at the caret, a run to the
// cursor and stop, on every family.
TEST_F(MainDebug, StepsFollowTheSourceOnEveryFamily) {
  const int first = StepperLine("counter := 0;");
  const int call = StepperLine("Accumulate(counter);");
  const int after = StepperLine("flag := not flag;");
  const int routineFirst = StepperLine("procedure Accumulate");
  const int routineLast = StepperLine("big := big + total;") + 1;
  for (const char* device : kStepperDevices) {
    SCOPED_TRACE(device);
    OpenBuilt(device);
    ASSERT_NE(Editor(), nullptr);
    Trigger("actStartDebugger");
    ASSERT_TRUE(Debug().DebugActive);
    EXPECT_TRUE(Window->DebugSessionActive);
    EXPECT_TRUE(DebugIdleEvent().IsSet());
    EXPECT_EQ(Session().CurrentLine, first);
    EXPECT_EQ(ExecutionLine(), first);
    EXPECT_EQ(Editor()->IsExecutableLine(first), first);
    EXPECT_EQ(Editor()->IsExecutableLine(call), call);
    EXPECT_EQ(Editor()->IsExecutableLine(StepperLine("var")), -1);
    EXPECT_EQ(StatusRest(), "PC: 0x" + IntToHex(Session().PC, 4));

    // The watch and RAM windows shown; the editor's look-ups add to the watch window.
    Trigger("actViewWatchWindow");
    Trigger("actViewRam");
    IWatchValues* watches = Window->CodeInsight().WatchValues;
    ASSERT_NE(watches, nullptr);
    TWatchClass* counter = SessionVariable(*watches, "_counter");
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(watches->AddWatch(*counter), IWatchValues::NoNode);
    ASSERT_EQ(Debug().WatchValues().TreeView()->topLevelItemCount(), 1);

    // A breakpoint on the call: the run stops there, and the next run leaves it and comes back
    // after one turn of the loop.
    CaretTo(call);
    Trigger("actToggleBreakpoint");
    ASSERT_TRUE(Debug().FindBreakpointItem("Stepper.vrsc", call));
    StepAndCheck("actPauseDebugger");
    EXPECT_EQ(ExecutionLine(), call);
    EXPECT_EQ(Counter(), 1);
    ExpectCounterChanged(*watches, *counter);
    StepAndCheck("actPauseDebugger");
    EXPECT_EQ(ExecutionLine(), call);
    EXPECT_EQ(Counter(), 2);
    const TWatchClass* total = SessionVariable(*watches, "_total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(watches->ValueText(*total), "1");  // a value hint of a variable not watched
    CaretTo(call);
    Trigger("actToggleBreakpoint");

    StepAndCheck("actStepOver");
    EXPECT_EQ(ExecutionLine(), after);
    // Closed, the stopwatch comes back through View > Debug Windows > Stopwatch; a clock typed
    // there times the same delta anew.
    Debug().StopwatchDock()->close();
    Trigger("actViewClock");
    EXPECT_TRUE(Debug().StopwatchDock()->isVisible());
    QLineEdit* delta = Debug().Stopwatch().CountEdit(TfrmWatchClock::ceDeltaCycles);
    const QString cycles = delta->text();
    EXPECT_NE(cycles, "0");
    QLineEdit& clock = *Debug().Stopwatch().ClockEdit();
    clock.setFocus();
    clock.selectAll();
    QTest::keyClicks(&clock, "1");
    QTest::keyClick(&clock, Qt::Key_Return);
    EXPECT_EQ(delta->text(), cycles);
    EXPECT_EQ(Debug().Stopwatch().Clock(), 1.0);
    CaretTo(call);
    StepAndCheck("actRunToCursor");
    EXPECT_EQ(ExecutionLine(), call);
    EXPECT_EQ(Counter(), 3);
    StepAndCheck("actStepInto");
    EXPECT_GT(ExecutionLine(), routineFirst);
    EXPECT_LE(ExecutionLine(), routineLast);
    StepAndCheck("actStepOut");
    EXPECT_TRUE(ExecutionLine() == call || ExecutionLine() == after) << ExecutionLine();

    View.Calls.clear();
    Trigger("actStopDebugger");
    EXPECT_FALSE(Debug().DebugActive);
    EXPECT_FALSE(Window->DebugSessionActive);
    EXPECT_EQ(ExecutionLine(), -1);
    EXPECT_EQ(Editor()->Markers().ExecutableLines.Count(), 0);
    EXPECT_EQ(View.Calls, std::vector<std::string>{"ended Stepper.vrprj"});
    EXPECT_EQ(StatusRest(), "");
    EXPECT_EQ(Window->CodeInsight().WatchValues, nullptr);
    // The watch added is kept in the project's watch file.
    const std::string watchFile = Builds()[device]->Path() + "Stepper.wch";
    std::ifstream in(watchFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("n=\"_counter\""), std::string::npos) << text;
    Window.reset();
    std::filesystem::remove(watchFile);
  }
}

// In disassembly mode the execution line is the listing line of PC and a step is one
// instruction; the mode ends on the source again.
TEST_F(MainDebug, DisassemblyStepsOneInstructionInTheListing) {
  OpenBuilt("P18F4520");
  Trigger("actStartDebugger");
  ASSERT_TRUE(Debug().DebugActive);
  Trigger("actDisAssembly");
  ASSERT_TRUE(Debug().DisassemblyMode);
  TfrmEditor* listing = Editor();
  ASSERT_NE(listing, nullptr);
  const TProject& project = *Window->Projects().ProjectManager().ActiveProject();
  ASSERT_TRUE(SameFileName(listing->FileName, project.LstFileName));
  // Instruction lines (address and opcode) are marked, the others, the symbol list's too, not.
  const TEditorControl& control = *listing->SrcEditor();
  int instructions = 0;
  for (int32_t line = 1; line <= control.LineCount(); ++line) {
    const std::string text = Trim(control.LineText(line));
    std::istringstream words(text);
    std::string address, opcode;
    words >> address >> opcode;
    const bool instruction = address.starts_with("0x") && opcode.starts_with("0x");
    instructions += instruction ? 1 : 0;
    ASSERT_EQ(listing->IsExecutableLine(line) == line, instruction) << text;
  }
  EXPECT_GT(instructions, 4);
  for (int i = 0; i < 3; ++i) {
    const int64_t pc = Session().PC;
    const int64_t cycles = Session().CycleTotal;
    StepAndCheck("actStepInto");
    EXPECT_NE(Session().PC, pc);
    EXPECT_GE(Session().CycleTotal - cycles, 1);
    EXPECT_LE(Session().CycleTotal - cycles, 2);
    const TDisAssmItem* item = Debug().DisasmList->FindByAddress(static_cast<int32_t>(Session().PC));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ExecutionLine(), item->Line);
    EXPECT_TRUE(StartsText("0x" + IntToHex(Session().PC, 4), Trim(control.LineText(item->Line))))
        << control.LineText(item->Line);
  }
  // Run to the caret's instruction.
  const TDisAssmItem* target = Debug().DisasmList->FindByAddress(static_cast<int32_t>(Session().PC) + 4);
  ASSERT_NE(target, nullptr);
  listing->SrcEditor()->SetCaret(target->Line, 1);
  StepAndCheck("actRunToCursor");
  EXPECT_EQ(ExecutionLine(), target->Line);
  const int64_t pcBefore = Session().PC;

  // A program counter without a listing line shows no execution line.
  Session().PC = 0x7FFE;
  Debug().UpdateDebugViews();
  EXPECT_EQ(ExecutionLine(), -1);
  Session().PC = pcBefore;
  Debug().UpdateDebugViews();
  EXPECT_EQ(ExecutionLine(), target->Line);

  Trigger("actDisAssembly");
  EXPECT_FALSE(Debug().DisassemblyMode);
  EXPECT_TRUE(EndsText("Stepper.vrsc", Editor()->FileName));
  EXPECT_EQ(ExecutionLine(), Session().CurrentLine);
  Trigger("actStopDebugger");
  EXPECT_EQ(listing->ExecutionLine, -1);
  EXPECT_EQ(listing->Markers().ExecutableLines.Count(), 0);

  // A step that leaves the program shows why and ends the session.
  Trigger("actStartDebugger");
  Session().SetPC(0x7FFE);
  Trigger("actStepInto");
  EXPECT_FALSE(Debug().DebugActive);
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_TRUE(Dialogs.Calls()[0].Content.starts_with("Simulator Error: PC out of scope"))
      << Dialogs.Calls()[0].Content;
}

// A breakpoint on an instruction of the listing, set from the source: the run halts there and
// at once shows the listing with the execution line, its markers and the caret on that line.
TEST_F(MainDebug, AHaltOnAListingBreakpointShowsItsLine) {
  OpenBuilt("P16F887");
  Trigger("actStartDebugger");
  ASSERT_TRUE(Debug().DebugActive);
  TfrmEditor* source = Editor();
  const TProject& project = *Window->Projects().ProjectManager().ActiveProject();
  // The instruction of the loop's call, in the listing opened as a file.
  ASSERT_EQ(Window->Files().OpenFile(project.LstFileName), 0);
  TfrmEditor* listing = Editor();
  ASSERT_TRUE(SameFileName(listing->FileName, project.LstFileName));
  const int64_t pc = Session().PC;
  const TDisAssmItem* first = Debug().DisasmList->FindByAddress(static_cast<int32_t>(pc));
  ASSERT_NE(first, nullptr);
  int32_t target = -1;
  const TEditorControl& control = *listing->SrcEditor();
  for (int32_t line = first->Line + 6; line <= control.LineCount() && target < 0; ++line) {
    const std::optional<int64_t> address = ListingLineAddress(control.LineText(line));
    if (address && *address > pc) target = line;
  }
  ASSERT_GT(target, 0);
  // A line of the symbol list names a variable's address: no breakpoint there.
  int32_t symbol = -1;
  for (int32_t line = control.LineCount(); line > 0 && symbol < 0; --line)
    if (control.LineText(line).find("_counter") != std::string::npos &&
        control.LineText(line).find('[') != std::string::npos)
      symbol = line;
  ASSERT_GT(symbol, 0);
  listing->SrcEditor()->SetCaret(symbol, 1);
  Trigger("actToggleBreakpoint");
  EXPECT_EQ(Window->Marks().BreakPoints().Rows().Count(), 0);
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Can not set break point at this line.");
  listing->SrcEditor()->SetCaret(target, 1);
  Trigger("actToggleBreakpoint");
  Window->Files().ActivateEditor(source->FileName);
  ASSERT_EQ(Editor(), source);
  listing->SrcEditor()->SetCaret(1, 1);

  Trigger("actPauseDebugger");
  ASSERT_EQ(Editor(), listing);
  EXPECT_EQ(ListingLineAddress(control.LineText(target)).value_or(-1), Session().PC);
  EXPECT_EQ(ExecutionLine(), target);
  EXPECT_EQ(control.CaretLine(), target);
  EXPECT_EQ(listing->IsExecutableLine(target), target);
  EXPECT_EQ(StatusRest(), "PC: 0x" + IntToHex(Session().PC, 4));
}

// The mouse resting on a variable of the halted program shows its value.
TEST_F(MainDebug, TheHintOverAVariableShowsItsValue) {
  OpenBuilt("P16F887");
  Trigger("actStartDebugger");
  ASSERT_TRUE(Debug().DebugActive);
  const int call = StepperLine("Accumulate(counter);");
  CaretTo(call);
  StepAndCheck("actRunToCursor");
  StepAndCheck("actStepOver");
  // The editor reads the unit's names a moment after it opened; then the mouse comes to rest.
  ASSERT_TRUE(vel::testing::WaitForState([this] { return Editor()->Analysed; }));
  TEditorControl& control = *Editor()->SrcEditor();
  const int column = static_cast<int>(control.LineText(call).find("counter"));
  const auto position = control.positionFromLineIndex(call - 1, column + 2);
  const QPoint at(static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, position)),
                  static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, position)) +
                      control.textHeight(call - 1) / 2);
  QTest::mouseMove(control.viewport(), at);
  QHelpEvent hover(QEvent::ToolTip, at, control.viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(control.viewport(), &hover);
  ASSERT_TRUE(QToolTip::isVisible());
  const std::string hint = FromQ(QToolTip::text());
  EXPECT_NE(hint.find("counter"), std::string::npos) << hint;
  EXPECT_NE(hint.find("1"), std::string::npos) << hint;
}

// Run/Pause during a run ends it at the next slice; Start and Stop pressed during a run end
// the loop before its session goes. The debug layout is taken at start when there is one and
// the earlier one comes back at stop.
TEST_F(MainDebug, RunLoopsEndOnPauseStartAndStop) {
  OpenBuilt("P16F887");
  std::vector<std::string> layouts{"Default"};
  std::string current = "Default";
  std::vector<std::string> applied;
  Debug().LayoutNames = [&layouts] { return layouts; };
  Debug().CurrentLayout = [&current] { return current; };
  Debug().ApplyLayout = [&](const std::string& name) {
    current = name;
    applied.push_back(name);
  };
  Trigger("actStartDebugger");
  ASSERT_TRUE(Debug().DebugActive);
  EXPECT_TRUE(applied.empty());

  // Pause: the loop sees Running cleared and ends.
  const int64_t before = Session().CycleTotal;
  QTimer::singleShot(0, Window.get(), [this] {
    EXPECT_TRUE(Session().Running);
    EXPECT_FALSE(DebugIdleEvent().IsSet());
    Window->Actions().Find("actPauseDebugger")->trigger();
  });
  Trigger("actPauseDebugger");
  EXPECT_TRUE(Debug().DebugActive);
  EXPECT_FALSE(Session().Running);
  EXPECT_GT(Session().CycleTotal, before);
  EXPECT_TRUE(DebugIdleEvent().IsSet());

  // A new start inside the run: the old session goes, the loop ends without touching it.
  layouts.push_back("DEBUG LAYOUT");
  View.Calls.clear();
  QTimer::singleShot(0, Window.get(), [this] { Window->Actions().Find("actStartDebugger")->trigger(); });
  Trigger("actPauseDebugger");
  ASSERT_TRUE(Debug().DebugActive);
  EXPECT_EQ(Session().CurrentLine, StepperLine("counter := 0;"));
  EXPECT_EQ(ExecutionLine(), StepperLine("counter := 0;"));
  EXPECT_EQ(applied, std::vector<std::string>{"DEBUG LAYOUT"});
  EXPECT_EQ(Debug().LayoutBeforeDebug, "Default");
  ASSERT_GE(View.Calls.size(), 4u);
  EXPECT_EQ(View.Calls[0], "begin");
  EXPECT_EQ(View.Calls[1], "ended Stepper.vrprj");
  EXPECT_EQ(View.Calls[2], "started Stepper.vrprj");
  EXPECT_EQ(View.Calls.back(), "halt");

  // A stop inside the run: nothing is marked afterwards.
  QTimer::singleShot(0, Window.get(), [this] { Window->Actions().Find("actStopDebugger")->trigger(); });
  Trigger("actPauseDebugger");
  EXPECT_FALSE(Debug().DebugActive);
  EXPECT_EQ(ExecutionLine(), -1);
  EXPECT_EQ(Editor()->Markers().ExecutableLines.Count(), 0);
  EXPECT_EQ(applied, (std::vector<std::string>{"DEBUG LAYOUT", "Default"}));
  EXPECT_TRUE(Dialogs.Calls().empty());

  // Closing the project during a run stops the session first.
  Trigger("actStartDebugger");
  QTimer::singleShot(0, Window.get(), [this] { Window->CloseActiveProject(); });
  Trigger("actPauseDebugger");
  EXPECT_FALSE(Debug().DebugActive);
}

// The keys as the user presses them in the editor: F5 sets a breakpoint, F6 runs to it; without
// it F6 starts a run that goes on across many windows' turns, and F6 pressed meanwhile pauses it.
TEST_F(MainDebug, RunKeyStopsAtTheBreakpointAndPausesALongRun) {
  const int call = StepperLine("Accumulate(counter);");
  OpenBuilt("P18F4520");
  Window->activateWindow();
  TEditorControl& control = *Editor()->SrcEditor();
  ASSERT_TRUE(testing::WaitForFocus(control));
  const auto press = [&control](Qt::Key key) { QTest::keyClick(&control, key); };

  press(Qt::Key_F9);
  ASSERT_TRUE(Debug().DebugActive);
  CaretTo(call);
  press(Qt::Key_F5);
  ASSERT_TRUE(Debug().FindBreakpointItem("Stepper.vrsc", call));
  press(Qt::Key_F6);
  EXPECT_FALSE(Session().Running);
  EXPECT_EQ(ExecutionLine(), call);
  EXPECT_EQ(Counter(), 1);
  // "Reset To Zero" starts the stopwatch anew; the watch window's status bar goes on showing the
  // time since the start.
  TfrmWatchClock& stopwatch = Debug().Stopwatch();
  ASSERT_TRUE(stopwatch.ResetButton()->isVisible());
  QTest::mouseClick(stopwatch.ResetButton(), Qt::LeftButton);
  EXPECT_EQ(stopwatch.CountEdit(TfrmWatchClock::ceStopwatchCycles)->text(), "0");
  press(Qt::Key_F8);
  const QString sinceStart = stopwatch.CountEdit(TfrmWatchClock::ceCurrentTime)->text();
  EXPECT_NE(sinceStart, stopwatch.CountEdit(TfrmWatchClock::ceStopwatchTime)->text());
  EXPECT_EQ(FromQ(Debug().WatchValues().StatusPanel(1)->text()), FromQ(sinceStart));
  CaretTo(call);
  press(Qt::Key_F5);
  ASSERT_FALSE(Debug().FindBreakpointItem("Stepper.vrsc", call));

  // While the run goes on, the window's timers fire again and again; the third turn of the
  // 20 ms timer presses F6. The loop visits the windows once a slice, not once a call.
  const int64_t before = Session().CycleTotal;
  int turns = 0, visits = 0;
  QTimer ticks, everyVisit;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (turns == 3) return;
    EXPECT_TRUE(Session().Running);
    if (++turns == 3) press(Qt::Key_F6);
  });
  QObject::connect(&everyVisit, &QTimer::timeout, [&] { visits += Session().Running ? 1 : 0; });
  ticks.start(20);
  everyVisit.start(0);
  press(Qt::Key_F6);
  ticks.stop();
  everyVisit.stop();
  EXPECT_EQ(turns, 3);
  EXPECT_TRUE(Debug().DebugActive);
  EXPECT_FALSE(Session().Running);
  EXPECT_TRUE(DebugIdleEvent().IsSet());
  ASSERT_GT(visits, 0);
  EXPECT_GT((Session().CycleTotal - before) / visits, 20 * (TPicSimulator::kRunQuota + 1));
  EXPECT_EQ(StatusRest(), "PC: 0x" + IntToHex(Session().PC, 4));
  EXPECT_GT(ExecutionLine(), 0);
}

// A watch row edits its value only: the name and the address stay as they are whatever keys
// reach the row, and Ctrl+F2 there stops the session as it does everywhere.
TEST_F(MainDebug, WatchRowsEditTheirValueOnly) {
  OpenBuilt("P18F4520");
  Window->activateWindow();
  TEditorControl& control = *Editor()->SrcEditor();
  ASSERT_TRUE(testing::WaitForFocus(control));
  QTest::keyClick(&control, Qt::Key_F9);
  ASSERT_TRUE(Debug().DebugActive);
  // Shift+F5 shows the watch window; "counter" chosen in its list is added with Enter.
  if (!Debug().WatchValues().isVisible()) QTest::keyClick(&control, Qt::Key_F5, Qt::ShiftModifier);
  ASSERT_TRUE(Debug().WatchValues().isVisible());
  QComboBox& picker = *Debug().WatchValues().Picker();
  for (int i = 0; i < picker.count(); ++i)
    if (picker.itemText(i).endsWith(" counter")) picker.setCurrentIndex(i);
  picker.setFocus();
  QTest::keyClick(&picker, Qt::Key_Return);
  QTreeWidget& tree = *Debug().WatchValues().TreeView();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* row = tree.topLevelItem(0);
  const std::string name = FromQ(row->text(0)), address = FromQ(row->text(2));
  EXPECT_EQ(name, "counter");
  const auto typeOver = [&] {
    QTest::keyClicks(QApplication::focusWidget(), "zz");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(FromQ(row->text(0)), name);
    EXPECT_EQ(FromQ(row->text(2)), address);
  };
  // F2 over the name or the address opens no editor there.
  for (const int column : {0, 2}) {
    SCOPED_TRACE(column);
    tree.setCurrentItem(row, column);
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_F2);
    typeOver();
  }

  // A double click on the name opens "Edit Value"; after its OK, Ctrl+F2 stops the session.
  testing::TModalScript script;
  script.Then([](QDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "OK") button->click();
  });
  const QRect cell = tree.visualItemRect(row);
  const QPoint at(cell.left() + 20, cell.center().y());
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(script.Done());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ControlModifier);
  EXPECT_FALSE(Debug().DebugActive);
  typeOver();
}

// A start that cannot go on shows why and leaves no session active.
TEST_F(MainDebug, StartFailuresShowWhy) {
  vel::testing::TScratchFolder folder;
  folder.Write("Stepper.vrsc", kStepperSource);
  const std::string projectFile =
      folder.Write("Stepper.vrprj", vel::testing::ProjectFileText("P16F887", 8000000, {"Stepper.vrsc"}));
  Open(projectFile);
  const std::string dbg = folder.Path() + "Stepper.dbg";
  Trigger("actStartDebugger");
  EXPECT_FALSE(Debug().DebugActive);
  ASSERT_EQ(Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(Dialogs.Calls()[0].Instruction, "File not accessible");
  EXPECT_EQ(Dialogs.Calls()[0].Content, "Failed to start debugger - DBG file is missing");
  EXPECT_EQ(Dialogs.Calls()[0].Details, "Error occured in attempt to read \"" + dbg +
                                            "\". Rebuilding project may help to recreate the file.");

  ASSERT_EQ(BuildErrors()["P18F4520"], "");
  std::filesystem::copy_file(Builds()["P18F4520"]->Path() + "Stepper.dbg", dbg);
  Trigger("actStartDebugger");
  EXPECT_FALSE(Debug().DebugActive);
  ASSERT_EQ(Dialogs.Calls().size(), 2u);
  EXPECT_EQ(Dialogs.Calls()[1].Instruction, "Project was compiled for a different MCU.");
  EXPECT_EQ(Dialogs.Calls()[1].Content, "Debugger could not be started.");
  EXPECT_EQ(Dialogs.Calls()[1].Details,
            "Debug file \"" + dbg + "\" was made for P18F4520. Selected MCU is P16F887.");

  Window->Projects().ProjectManager().ActiveProject()->SetClock(0);
  Trigger("actStartDebugger");
  EXPECT_FALSE(Debug().DebugActive);
  ASSERT_EQ(Dialogs.Calls().size(), 3u);
  EXPECT_EQ(Dialogs.Calls()[2].Instruction, "Project setup error");
  EXPECT_EQ(Dialogs.Calls()[2].Content, "Incorrect settings for project");
  EXPECT_EQ(Dialogs.Calls()[2].Details, "Device clock can not be zero");
  Window->Actions().UpdateAll();
  EXPECT_FALSE(Window->Actions().Find("actStepOver")->isEnabled());
  EXPECT_FALSE(Window->Actions().Find("actStopDebugger")->isEnabled());
}

// The debug layout at the size of a common screen keeps every docked window at least at the size
// its content needs, also once Find In Files has shown its results at the bottom: no window is
// drawn over another.
TEST_F(MainDebug, TheDebugLayoutLeavesEveryWindowItsRoom) {
  OpenBuilt("P16F887");
  Window->resize(1280, 800);
  Window->activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == Window.get(), vel::testing::StateWaitMs);
  Window->Actions().UpdateAll();
  QTest::keyClick(Window.get(), Qt::Key_F9);
  ASSERT_TRUE(Debug().DebugActive);
  ASSERT_EQ(FromQ(Window->findChild<QComboBox*>("ComboBox2")->currentText()), "Debug layout");
  // The watch window's status bar shows the whole program counter, also in a large desktop font.
  TfrmWatchValues& watch = Debug().WatchValues();
  const QLabel& pc = *watch.StatusPanel(0);
  EXPECT_EQ(FromQ(pc.text()), "PC= 0x" + IntToHex(Session().PC, 6));
  const QFont desktop = watch.font();
  for (const int points : {9, 14}) {
    QFont font = desktop;
    font.setPointSize(points);
    watch.setFont(font);
    QCoreApplication::processEvents();
    EXPECT_GE(pc.contentsRect().width(), pc.fontMetrics().horizontalAdvance(pc.text())) << points;
  }
  watch.setFont(desktop);
  testing::TModalScript script;
  script.Then([](QDialog& dialog) {
    QComboBox& text = *dynamic_cast<TfrmFindInFiles&>(dialog).ComboBoxTextToFind;
    text.lineEdit()->selectAll();
    QTest::keyClicks(text.lineEdit(), "counter");
    QTest::keyClick(text.lineEdit(), Qt::Key_Return);
  });
  Window->Actions().UpdateAll();
  QTest::keyClick(Window.get(), Qt::Key_F3, Qt::AltModifier);
  ASSERT_TRUE(script.Done());
  QCoreApplication::processEvents();
  QDockWidget* results = Window->findChild<QDockWidget*>("FindResultsDock");
  ASSERT_TRUE(results->isVisible());
  // The docks settle over a few layout passes once the results have been added.
  for (int pass = 0; pass < 5; ++pass) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
  std::vector<QDockWidget*> shown;
  for (QDockWidget* dock : Window->findChildren<QDockWidget*>())
    if (dock->isVisible() && !dock->isFloating() && dock->widget() != nullptr && !dock->visibleRegion().isEmpty())
      shown.push_back(dock);
  for (QDockWidget* dock : shown) {
    const QWidget& content = *dock->widget();
    const int needed = content.minimumHeight() > 0 ? content.minimumHeight() : content.minimumSizeHint().height();
    EXPECT_GE(content.height(), needed) << FromQ(dock->windowTitle());
    for (QDockWidget* other : shown) {
      if (other == dock) continue;
      EXPECT_FALSE(dock->geometry().intersects(other->geometry()))
          << FromQ(dock->windowTitle()) << " and " << FromQ(other->windowTitle());
    }
  }
}

}  // namespace
}  // namespace vel::ide
