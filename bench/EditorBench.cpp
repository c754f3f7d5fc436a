// The IDE on a long source (2,000,000 lines), as velloran opens it: the main window opens the
// file from its command line (until the editor is painted), the analysis that follows, a jump to
// the middle of the text, and one keystroke there (a character, a line break) until the editor
// is idle again. Wall time per phase.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/project/IdentifierChecker.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/IdentifierMarks.h"
#include "ide/editor/ProceduresList.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 2'000'000;

// A main program of `kLines` lines. Flat: one statement a line in one block. Nested: blocks of
// ten lines, each a fold region.
std::string LongSource(bool nested) {
  std::string text = "program long;\nvar a: byte;\nbegin\n";
  int lines = 4;
  while (lines + 10 <= kLines) {
    if (nested) {
      text += "begin\n;\n;\n;\n;\n;\n;\n;\n;\nend;\n";
    } else {
      text += ";\n;\n;\n;\n;\n;\n;\n;\n;\n;\n";
    }
    lines += 10;
  }
  for (; lines < kLines; ++lines) text += ";\n";
  return text + "end.\n";
}

class TScratch {
 public:
  TScratch() {
    std::string pattern = (fs::temp_directory_path() / "editor-bench-XXXXXX").string();
    FPath = mkdtemp(pattern.data());
    fs::create_directories(FPath + "/exe");
  }
  ~TScratch() { fs::remove_all(FPath); }
  std::string Path() const { return FPath + "/"; }

 private:
  std::string FPath;
};

void Idle() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The main window with the file open, painted once; its editor.
vel::ide::TfrmEditor* Open(std::unique_ptr<vel::ide::TfrmMain>& window, const TScratch& scratch,
                           const std::string& file) {
  window = vel::ide::CreateMainWindow(scratch.Path() + "exe/", {file});
  window->resize(1000, 700);
  window->show();
  Idle();
  vel::ide::TfrmEditor* editor = window->Files().GetActiveEditor();
  if (editor != nullptr) editor->SrcEditor()->viewport()->repaint();
  return editor;
}

bool WaitForAnalysis(vel::ide::TfrmEditor& editor) {
  QElapsedTimer waited;
  waited.start();
  while (!editor.Analysed && waited.elapsed() < 120'000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return editor.Analysed;
}

// The time of `step`, with the events it posts handled.
template <typename Step>
double Seconds(Step step) {
  QElapsedTimer timer;
  timer.start();
  step();
  Idle();
  return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

void BM_LongSource(benchmark::State& state) {
  const bool nested = state.range(0) != 0;
  const TScratch scratch;
  const std::string file = scratch.Path() + "Long.vrsc";
  std::ofstream(file, std::ios::binary) << LongSource(nested);
  double open = 0, analysis = 0, jump = 0, character = 0, lineBreak = 0;
  for (auto _ : state) {
    std::unique_ptr<vel::ide::TfrmMain> window;
    vel::ide::TfrmEditor* editor = nullptr;
    open += Seconds([&] { editor = Open(window, scratch, file); });
    if (editor == nullptr) {
      state.SkipWithError("the file did not open");
      return;
    }
    if (!WaitForAnalysis(*editor)) {
      state.SkipWithError("no analysis");
      return;
    }
    vel::ide::TEditorControl& control = *editor->SrcEditor();
    analysis += Seconds([&] {
      editor->Analysed = false;
      editor->Timer1Timer();
    });
    jump += Seconds([&] {
      control.SetCaret(kLines / 2, 1);
      control.viewport()->repaint();
    });
    character += Seconds([&] {
      control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, -1, "a");
      control.viewport()->repaint();
    });
    lineBreak += Seconds([&] {
      control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, -1, "\n");
      control.viewport()->repaint();
    });
    editor->SetModified(false);
  }
  const auto perRun = benchmark::Counter::kAvgIterations;
  state.counters["open_s"] = benchmark::Counter(open, perRun);
  state.counters["analysis_s"] = benchmark::Counter(analysis, perRun);
  state.counters["jump_s"] = benchmark::Counter(jump, perRun);
  state.counters["char_ms"] = benchmark::Counter(character * 1e3, perRun);
  state.counters["newline_ms"] = benchmark::Counter(lineBreak * 1e3, perRun);
}

BENCHMARK(BM_LongSource)->ArgName("nested")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A unit of 60,000 lines: a routine every ten lines, each with a local variable and a body.
std::string LongUnit() {
  std::string text = "unit long;\n\nimplementation\n";
  for (int i = 0; i < 6'000; ++i) {
    const std::string n = std::to_string(i);
    text += "procedure p" + n + "(a: byte);\nvar v" + n + ": byte;\nbegin\n  v" + n +
            " := a;\n  if v" + n + " > 3 then\n    v" + n + " := 0;\n  // note\n  a := v" + n +
            ";\nend;\n\n";
  }
  return text + "end.\n";
}

// Typing into the middle of the unit: the longest time the GUI thread is held by one keystroke
// (with the paint), by the analysis tick that follows a pause and by taking its results.
void BM_LongUnitTyping(benchmark::State& state) {
  const bool background = state.range(0) != 0;  // as the timer runs the tick, or all of it at once
  const TScratch scratch;
  const std::string file = scratch.Path() + "Long.vrsc";
  std::ofstream(file, std::ios::binary) << LongUnit();
  double keyMax = 0, tickMax = 0, takeMax = 0;
  for (auto _ : state) {
    std::unique_ptr<vel::ide::TfrmMain> window;
    vel::ide::TfrmEditor* editor = Open(window, scratch, file);
    if (editor == nullptr || !WaitForAnalysis(*editor)) {
      state.SkipWithError("no analysis");
      return;
    }
    vel::ide::TEditorControl& control = *editor->SrcEditor();
    control.SetCaret(30'000, 6);
    for (int i = 0; i < 10; ++i) {
      keyMax = std::max(keyMax, Seconds([&] {
                          control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, -1, "x");
                          control.viewport()->repaint();
                        }));
      tickMax = std::max(tickMax, Seconds([&] { editor->Timer1Timer(background); }));
      // The results taken on the GUI thread once the run is done: its processor time, so that
      // the wait for the run does not count.
      while (!editor->Analysed) {
        const double before = ThreadSeconds();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        takeMax = std::max(takeMax, ThreadSeconds() - before);
      }
    }
    editor->SetModified(false);
  }
  state.counters["key_max_ms"] = keyMax * 1e3;
  state.counters["tick_max_ms"] = tickMax * 1e3;
  state.counters["take_max_ms"] = takeMax * 1e3;
}

// The identifier marks of the same unit: a whole refresh (what every change cost before) against
// one typed character.
void BM_LongUnitMarks(benchmark::State& state) {
  vel::TIdentifierChecker checker;
  vel::TStringList words;
  words.Add("byte");
  checker.AddWords(words);
  vel::ide::TEditorControl control;
  control.SetTextBytes(LongUnit());
  vel::ide::TIdentifierMarks& marks = vel::ide::TIdentifierMarks::Of(control);
  marks.SetChecker(&checker);
  double refresh = 0, key = 0;
  control.SetCaret(30'000, 6);  // inside a comment
  for (auto _ : state) {
    refresh += Seconds([&] { marks.Refresh(); });
    key += Seconds([&] { control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, -1, "x"); });
  }
  const auto perRun = benchmark::Counter::kAvgIterations;
  state.counters["refresh_ms"] = benchmark::Counter(refresh * 1e3, perRun);
  state.counters["key_ms"] = benchmark::Counter(key * 1e3, perRun);
}

BENCHMARK(BM_LongUnitMarks)->Iterations(3)->Unit(benchmark::kMillisecond);

// The routine list of a unit with 6,000 routines, refreshed as each analysis refreshes it (new
// symbols every time): unchanged, after a line break in the middle (the routines below move one
// line down) and after a routine was renamed.
std::vector<std::unique_ptr<vel::TSymbol>> Routines(int shiftFrom, int renamed) {
  static vel::TSymbol procedure;
  procedure.TypeKind = vel::TSymbolTypeKind::_tkVoid;
  std::vector<std::unique_ptr<vel::TSymbol>> routines;
  for (int i = 0; i < 6'000; ++i) {
    auto routine = std::make_unique<vel::TSymbol>();
    routine->Name = vel::Joined(i == renamed ? "q" : "p", std::to_string(i));
    routine->DeclLine = 4 + 10 * i + (i >= shiftFrom ? 1 : 0);
    routine->ScopeEndLine = routine->DeclLine + 8;
    routine->TypeLink = &procedure;
    routines.push_back(std::move(routine));
  }
  return routines;
}

void BM_RoutineList(benchmark::State& state) {
  vel::ide::TfrmProceduresList list;
  list.resize(500, 300);
  list.show();
  std::vector<std::unique_ptr<vel::TSymbol>> shown;
  const auto refresh = [&](int shiftFrom, int renamed) {
    std::vector<std::unique_ptr<vel::TSymbol>> routines = Routines(shiftFrom, renamed);
    const double seconds = Seconds([&] {
      list.Clear();
      for (const auto& routine : routines) list.AddRoutine(routine->Name, routine.get());
      list.RefreshTree();
      list.Tree()->viewport()->repaint();
    });
    shown = std::move(routines);
    return seconds;
  };
  constexpr int kNone = 1'000'000;
  double first = 0, same = 0, moved = 0, renamed = 0;
  for (auto _ : state) {
    list.Clear();
    list.RefreshTree();
    first += refresh(kNone, kNone);
    same += refresh(kNone, kNone);
    moved += refresh(3'000, kNone);
    renamed += refresh(3'000, 4'500);
  }
  const auto perRun = benchmark::Counter::kAvgIterations;
  state.counters["first_ms"] = benchmark::Counter(first * 1e3, perRun);
  state.counters["same_ms"] = benchmark::Counter(same * 1e3, perRun);
  state.counters["moved_ms"] = benchmark::Counter(moved * 1e3, perRun);
  state.counters["renamed_ms"] = benchmark::Counter(renamed * 1e3, perRun);
}

BENCHMARK(BM_RoutineList)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LongUnitTyping)->ArgName("timer")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
