/*
 * Runs compiled test programs in a simulator and checks what the watch window, the RAM grid and
 * the editor's look-ups show and write. A helper loads a program for a device and brings it to a
 * source line or to the end of main; the window then starts a session on that simulator, and
 * watches are added through its picker or its tree. Values typed into the window are checked in
 * the simulator's RAM and through the OnWrite callback. Builds are shared between tests, while the
 * simulator and its breakpoints belong to one helper object.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/debugger/EditWatch.h"
#include "ide/debugger/WatchLookup.h"
#include "ide/debugger/windows/EditWatch.h"
#include "ide/debugger/windows/WatchRAM.h"
#include "ide/debugger/windows/WatchValues.h"
#include "ide/debugger/windows/WatchValuesLookup.h"
#include "platform/Text.h"
#include "tests/support/ProgramBuild.h"

namespace vel::ide {
namespace {

// One device for each of the three simulator classes, so a test looping over them covers plain
// PIC16, enhanced PIC16 and PIC18.
const char* const kWatchDevices[] = {"P16F887", "P16F1825", "P18F4520"};

// The downcasts are unchecked: Family decides the type, and a device whose Family does not match
// its class would be read wrongly.
std::unique_ptr<TPicSimulator> WatchSimulator(const TMcuInfoPIC& mcu) {
  if (mcu.Family == 2) return std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(&mcu));
  if (mcu.Family == 1) return std::make_unique<TPIC16_Enh_Simulator>(static_cast<const TMcuInfoPIC16*>(&mcu));
  return std::make_unique<TPic16Simulator>(static_cast<const TMcuInfoPIC16*>(&mcu));
}

// Each program is built once per device for all the tests of the process.
const vel::testing::TProgramBuild& WatchedBuild(const std::string& name, const std::string& device) {
  static std::map<std::pair<std::string, std::string>, std::unique_ptr<vel::testing::TProgramBuild>> builds;
  // The first request for a key creates a null entry, which the next line fills. Later requests
  // find the finished build. The builds are held by pointer and not removed, so the returned
  // references stay valid until the process ends.
  auto& build = builds[{name, device}];
  if (!build) build = std::make_unique<vel::testing::TProgramBuild>(name, device);
  return *build;
}

// A program of tests/programs built by tallix, loaded into the simulator of its device's family.
struct TWatchedProgram {
  TWatchedProgram(const std::string& name, const std::string& device)
      : Name(name), Build(WatchedBuild(name, device)) {
    Sim = WatchSimulator(*Build.Mcu);
    // The simulator gets the address of Breaks, so RunToEnd can fill and clear the list later
    // without setting it again.
    Sim->SetBreakpointList(&Breaks);
    Sim->LoadDebugInfo(Build.File(".dbg"));
    Sim->Reset();
    Sim->Running = true;  // as the debugger runs its commands
  }
  // Runs to main's endless loop (the instruction after "L_end_main:" in the listing).
  bool RunToEnd() {
    std::string listing;
    ReadFileBytes(Build.File(".lst"), listing);
    const std::size_t label = listing.find("\nL_end_main:");
    // Both results are checked together below. With no label found, npos + 1 wraps to 0 and this
    // search merely starts at the beginning.
    const std::size_t next = listing.find("\n0x", label + 1);
    if (label == std::string::npos || next == std::string::npos) return false;
    TBreakPoint end;
    // Skips the line break and takes up to ten characters, "0x" and at most eight digits. In base
    // 16 stoll accepts the prefix and stops at the first character that is no hex digit, so
    // "0x0012" followed by a space gives 0x12.
    end.Address = std::stoll(listing.substr(next + 1, 10), nullptr, 16);
    end.Type = 1;
    Breaks = {end};
    // Run can return before the address is reached, so it is repeated until PC matches, at most
    // 100 times; a program that does not get there makes the method return false.
    for (int k = 0; k < 100 && Sim->PC != end.Address; ++k) Sim->Run();
    // The list is emptied so that the temporary breakpoint does not stop later runs.
    Breaks.clear();
    return Sim->PC == end.Address;
  }
  bool RunToLine(const std::string& text) {
    // A result other than 0 means the run has not finished and is continued. Once it is 0, the
    // current line is compared too, since a halt alone does not prove that the wanted line was
    // reached.
    for (int k = 0; k < 100; ++k)
      if (Sim->RunToCursor(Name + ".vrsc", Build.SourceLine(text)) == 0)
        return Sim->CurrentLine == Build.SourceLine(text);
    return false;
  }
  void StepOver() {
    // Repeats until the step reports its end with 0, at most 100 times.
    for (int k = 0; k < 100 && Sim->StepOver() != 0; ++k) {
    }
  }
  // name = text lines of expected.txt.
  std::vector<std::pair<std::string, std::string>> Expected() const {
    std::string text;
    ReadFileBytes(std::string(VEL_SOURCE_DIR) + "/tests/programs/" + Name + "/expected.txt", text);
    std::vector<std::pair<std::string, std::string>> values;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      // The text is split at the first "=" and both halves are trimmed, so "a = 1 2" gives "a" and
      // "1 2". Comment lines starting with "#" and lines without "=" are skipped.
      const std::size_t equals = line.find('=');
      if (line.starts_with('#') || equals == std::string::npos) continue;
      values.emplace_back(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return values;
  }

  std::string Name;
  // Refers to the shared build, which other tests of the process use as well; it is const for that
  // reason.
  const vel::testing::TProgramBuild& Build;
  // Declared before Sim and therefore destroyed after it, so the address held by the simulator
  // stays valid for the simulator's whole life.
  TBreakPointList Breaks;
  std::unique_ptr<TPicSimulator> Sim;
};

// The decimal texts of an expected value: "$hex" as decimal, a list item by item.
std::string ExpectedDecimal(const std::string& text) {
  std::istringstream in(text);
  std::string all;
  // Words are separated by any white space and joined again with one blank: "$10  5" becomes "16
  // 5". Words without "$" are taken over unchanged, so a minus sign survives.
  for (std::string word; in >> word;) {
    if (!all.empty()) all += ' ';
    all += word.starts_with('$') ? std::to_string(std::stoll(word.substr(1), nullptr, 16)) : word;
  }
  return all;
}

// Gives a node's value in the same form as ExpectedDecimal. The node is left in decimal
// representation afterwards. For an array or record the direct children are joined with blanks,
// one level deep, so a child that is itself an aggregate contributes its own ValueText.
std::string ShownDecimal(TWatchTree& tree, TWatchNode& node) {
  TWatchTree::SetShowType(node, kShowDec, node.Signed);
  if (!node.IsAggregate()) return tree.ValueText(node);
  std::string all;
  for (const auto& child : node.Children) {
    if (!all.empty()) all += ' ';
    all += tree.ValueText(*child);
  }
  return all;
}

// After main's end the watches of the globals show what the program computed.
TEST(WatchWindows, WatchesShowTheProgramsResults) {
  for (const char* device : kWatchDevices) {
    for (const char* program : {"Records", "Pointers", "Bits"}) {
      SCOPED_TRACE(std::string(program) + " on " + device);
      TWatchedProgram p(program, device);
      ASSERT_EQ(p.Build.Error, "");
      ASSERT_TRUE(p.RunToEnd());
      TfrmWatchValues window;
      window.StartSession(*p.Sim, "");
      for (const auto& [name, text] : p.Expected()) {
        SCOPED_TRACE(name);
        // The session's variables carry a leading underscore that the names in expected.txt lack.
        // A negative index means that the variable was not found.
        const int32_t index = window.Tree().FindVariable("_" + name, -1);
        ASSERT_GE(index, 0);
        // The entry is found by the variable index stored as its data, so the test does not depend
        // on the order of the picker.
        window.Picker()->setCurrentIndex(window.Picker()->findData(index));
        window.AddSelected();
        // A new watch is appended, so the last node is the one just added.
        TWatchNode& node = *window.Tree().Nodes().back();
        EXPECT_EQ(ShownDecimal(window.Tree(), node), ExpectedDecimal(text));
      }
      window.UpdateValues();
      // One top-level row for each expected value: updating the values neither adds nor drops
      // rows.
      EXPECT_EQ(window.TreeView()->topLevelItemCount(), static_cast<int>(p.Expected().size()));
    }
  }
}

// Constant tables are read from program memory, at the address each family maps them to.
TEST(WatchWindows, ConstantsComeFromProgramMemory) {
  for (const char* device : kWatchDevices) {
    SCOPED_TRACE(device);
    TWatchedProgram p("ConstTables", device);
    ASSERT_EQ(p.Build.Error, "");
    ASSERT_TRUE(p.RunToEnd());
    TfrmWatchValues window;
    window.StartSession(*p.Sim, "");
    TWatchTree& tree = window.Tree();
    TWatchNode* powers = tree.AddWatch(tree.FindVariable("_Powers", -1));
    ASSERT_NE(powers, nullptr);
    EXPECT_TRUE(powers->ProgramMemory);
    EXPECT_EQ(ShownDecimal(tree, *powers), "1 10 100 1000 10000 60000");
    TWatchNode* entries = tree.AddWatch(tree.FindVariable("_Entries", -1));
    ASSERT_NE(entries, nullptr);
    // Checks the third entry alone; its two members are joined by ShownDecimal.
    EXPECT_EQ(ShownDecimal(tree, *entries->Children[2]), "9 65535");
    TWatchNode* copy = tree.AddWatch(tree.FindVariable("_copy1", -1));
    ASSERT_NE(copy, nullptr);
    // The copy is a variable in RAM, in contrast to the constant table above.
    EXPECT_FALSE(copy->ProgramMemory);
    EXPECT_EQ(tree.HintText(*copy), "{' H i    P I C ! '}");  // quotes and commas go
  }
}

// Selects the row, types over the value in its editor and ends with the key.
void TypeInPlace(TfrmWatchValues& window, QTreeWidgetItem* item, const QString& text, Qt::Key key) {
  // Qt reports a current item only when it changes. Clearing it first makes the selection count as
  // new, so the editor opens again for a row that was current already.
  window.TreeView()->setCurrentItem(nullptr);
  window.TreeView()->setCurrentItem(item);
  // QPointer turns null when the editor is deleted, which the last check of this function uses.
  QPointer<QLineEdit> line = window.TreeView()->viewport()->findChild<QLineEdit*>("valueLine");
  ASSERT_NE(line, nullptr);
  line->setText(text);
  EXPECT_TRUE(line->hasFocus());
  // "Remove" has to be off while a value is being typed, since the row under the editor must not
  // go away.
  EXPECT_FALSE(window.Action("Remove")->isEnabled());
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(line, &press);
  // An editor released with deleteLater is destroyed only when its event is delivered, so those
  // events are sent here without returning to an event loop.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(line.isNull());
}

// A value typed over a global reaches RAM, and the next step computes with it.
TEST(WatchWindows, TypedValueIsComputedWith) {
  for (const char* device : kWatchDevices) {
    SCOPED_TRACE(device);
    TWatchedProgram p("Records", device);
    ASSERT_EQ(p.Build.Error, "");
    // Halts before the assignment is executed, so that a value typed into pt.px is still read by
    // it.
    ASSERT_TRUE(p.RunToLine("cornerX := pt.px + pt.py;"));
    TfrmWatchValues window;
    window.StartSession(*p.Sim, "");
    std::vector<std::pair<int32_t, int64_t>> writes;
    window.OnWrite = [&writes](int32_t address, int64_t value) { writes.emplace_back(address, value); };
    window.Picker()->setCurrentIndex(window.Picker()->findData(window.Tree().FindVariable("_pt", -1)));
    window.AddSelected();
    TWatchNode& pt = *window.Tree().Nodes().back();
    TWatchNode& px = *pt.Children[0];
    EXPECT_EQ(window.Tree().ValueText(px), "1110");
    window.show();
    // The editor must take the keyboard focus, which needs a shown and active window; the pending
    // events let this take effect.
    window.activateWindow();
    QApplication::processEvents();
    // The row of px lies under pt, which has to be unfolded before an editor can open over it.
    window.TreeView()->topLevelItem(0)->setExpanded(true);
    // Selecting the row opens the editor over its value; Escape keeps the value, Enter writes.
    TypeInPlace(window, window.ItemOf(&px), "77", Qt::Key_Escape);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(window.ItemOf(&px)->text(1), "1110");
    TypeInPlace(window, window.ItemOf(&px), "1000", Qt::Key_Return);
    const int64_t address = window.Tree().Address(px);
    // 1000 is 0x03E8 and is stored with the low byte first: 0xE8 at the address and 0x03 one above
    // it.
    EXPECT_EQ(p.Sim->ReadRamForInstruction(static_cast<int32_t>(address)), 1000 & 0xFF);
    EXPECT_EQ(p.Sim->ReadRamForInstruction(static_cast<int32_t>(address + 1)), 1000 >> 8);
    // A value of two bytes gives one call with the whole number, not one call per byte.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], std::make_pair(static_cast<int32_t>(address), int64_t{1000}));
    EXPECT_EQ(window.ItemOf(&px)->text(1), "1000");
    EXPECT_TRUE(window.Tree().Modified);
    // Executes the assignment with the typed value.
    p.StepOver();
    p.Sim->PreviousRam.CopyFrom(p.Sim->Ram);
    window.Picker()->setCurrentIndex(window.Picker()->findData(window.Tree().FindVariable("_cornerX", -1)));
    window.AddSelected();
    EXPECT_EQ(window.Tree().ValueText(*window.Tree().Nodes().back()), "730");  // 1000 + -270
  }
}

// Answers the modal "Edit Value" dialog once it shows.
void AnswerEditValue(int32_t showType, const QString& text) {
  // Has to be called before the dialog is opened: the timer fires in the event loop of the modal
  // dialog, when activeModalWidget can find it. Without it the dialog would wait for a user.
  QTimer::singleShot(0, [showType, text] {
    auto* dialog = dynamic_cast<TfrmEditWatch*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The representation is chosen before the text is set, because switching it can rewrite the
    // text in the edit.
    dialog->ChooseRepresentation(showType);
    dialog->Edit()->setText(text);
    dialog->Confirm();
  });
}

// "Properties": a new value is written with its representation; for a record only the
// representation is taken, by every member.
TEST(WatchWindows, EditValueDialog) {
  TWatchedProgram p("Records", "P16F1825");
  ASSERT_EQ(p.Build.Error, "");
  ASSERT_TRUE(p.RunToEnd());
  TfrmWatchValues window;
  window.StartSession(*p.Sim, "");
  TWatchTree& tree = window.Tree();
  std::vector<std::pair<int32_t, int64_t>> writes;
  window.OnWrite = [&writes](int32_t address, int64_t value) { writes.emplace_back(address, value); };
  for (const char* name : {"_moved", "_boxB"}) {
    window.Picker()->setCurrentIndex(window.Picker()->findData(tree.FindVariable(name, -1)));
    window.AddSelected();
  }
  // Cleared after the watches were added, so that the check further down sees the flag set by the
  // edit and not by the adding.
  tree.Modified = false;
  window.TreeView()->setCurrentItem(window.TreeView()->topLevelItem(0));
  AnswerEditValue(kShowHex, "0x1234");
  window.EditSelected();
  const TWatchNode& moved = *tree.Nodes()[0];
  EXPECT_EQ(moved.ShowType, kShowHex);
  // The two bytes of 0x1234 are shown as separate groups.
  EXPECT_EQ(window.TreeView()->topLevelItem(0)->text(1), "0x12 34");
  EXPECT_EQ(writes,
            (std::vector<std::pair<int32_t, int64_t>>{{p.Sim->GetVariableAddress("_moved"), 0x1234}}));
  EXPECT_TRUE(tree.Modified);

  window.TreeView()->setCurrentItem(window.TreeView()->topLevelItem(1));
  // A record has no single number to type, so its text stays "{...}"; only the chosen
  // representation matters here.
  AnswerEditValue(kShowBin, "{...}");
  window.EditSelected();
  const TWatchNode& box = *tree.Nodes()[1];
  // Looks two levels down to show that the representation reaches members of members. No second
  // write follows, since the record's bytes stay as they are.
  EXPECT_EQ(box.Children[1]->Children[0]->ShowType, kShowBin);
  EXPECT_EQ(writes.size(), 1u);
}

// The watches go into the watch file at session end and come back at the next start; a file
// that does not read gives the error dialog and keeps what was read.
TEST(WatchWindows, WatchFileAcrossSessions) {
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TWatchedProgram p("Records", "P18F4520");
  ASSERT_EQ(p.Build.Error, "");
  const std::string file = p.Build.File(".wch");
  {
    // This window lives in its own block and is gone before the next one starts, so what the
    // second window shows can only come from the file.
    TfrmWatchValues window;
    window.StartSession(*p.Sim, file);
    window.Picker()->setCurrentIndex(window.Picker()->findData(window.Tree().FindVariable("_boxA", -1)));
    window.AddSelected();
    QTreeWidgetItem* box = window.TreeView()->topLevelItem(0);
    box->setExpanded(true);
    box->child(1)->setExpanded(true);
    // Set on the nested record; after reloading, the check is made on its first member, which must
    // have taken the representation over.
    TWatchTree::SetShowType(*TfrmWatchValues::NodeOf(box->child(1)), kShowBin, false);
    window.EndSession();
    EXPECT_FALSE(window.Tree().Modified);
  }
  TfrmWatchValues window;
  window.StartSession(*p.Sim, file);
  ASSERT_EQ(window.TreeView()->topLevelItemCount(), 1);
  QTreeWidgetItem* box = window.TreeView()->topLevelItem(0);
  EXPECT_TRUE(box->isExpanded());
  EXPECT_TRUE(box->child(1)->isExpanded());
  // This row was not unfolded before saving, which shows that the state is kept row by row.
  EXPECT_FALSE(box->child(2)->isExpanded());
  EXPECT_EQ(TfrmWatchValues::NodeOf(box->child(1)->child(0))->ShowType, kShowBin);
  EXPECT_TRUE(dialogs.Calls().empty());

  vel::testing::TScratchFolder folder;
  // The file breaks off inside its first item, before the tag is closed.
  const std::string broken = folder.Write("broken.wch", "<WCH v=\"2\">\r\n<item n=\"_pt\" r=\"1\"");
  window.StartSession(*p.Sim, broken);
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "File not accessible for reading.");
  window.Tree().Modified = true;
  // The folder does not exist, yet starting a session there shows no message: the next dialog
  // counted is the one for writing.
  window.StartSession(*p.Sim, folder.Path() + "gone/x.wch");
  // Gives the session watches to save, so that ending it tries to write the file.
  window.AddAll();
  window.EndSession();
  ASSERT_EQ(dialogs.Calls().size(), 2u);
  EXPECT_EQ(dialogs.Calls()[1].Instruction, "File not accessible for writing.");
  EXPECT_EQ(dialogs.Calls()[1].Details, "Check the file name and path.");
  // A failed save leaves the flag set, so the changes still count as unsaved.
  EXPECT_TRUE(window.Tree().Modified);
}

// Status bar, sorting and the clipboard of the window.
TEST(WatchWindows, StatusBarSortingAndClipboard) {
  TWatchedProgram p("Bits", "P16F887");
  ASSERT_EQ(p.Build.Error, "");
  ASSERT_TRUE(p.RunToEnd());
  TfrmWatchValues window;
  window.CurrentCountTime = [] { return std::string("12.5 us"); };
  window.StartSession(*p.Sim, "");
  for (const char* name : {"_ored", "_fa", "_flags"}) {
    window.Picker()->setCurrentIndex(window.Picker()->findData(window.Tree().FindVariable(name, -1)));
    window.AddSelected();
  }
  const int fa = window.Picker()->findData(window.Tree().FindVariable("_fa", -1));
  // The picker shows the address before the name, and the name without its leading underscore.
  EXPECT_EQ(window.Picker()->itemText(fa), "[0x0020]  fa");
  EXPECT_TRUE(window.StatusPanel(0)->text().startsWith("PC= 0x00"));
  // "PC= 0x" and six digits make twelve characters, so the address is padded to a fixed width.
  EXPECT_EQ(window.StatusPanel(0)->text().size(), 12);
  EXPECT_EQ(window.StatusPanel(1)->text(), "12.5 us");
  window.SetHardwareState(TfrmWatchValues::THardwareState::Running);
  window.UpdateStatusBar();
  // In the running state the mode text takes the place of the time from CurrentCountTime.
  EXPECT_EQ(window.StatusPanel(1)->text(), "Real Time Mode");
  window.SortByColumn(0);
  EXPECT_EQ(window.TreeView()->topLevelItem(0)->text(0), "fa");
  // The same column again reverses the order: fa comes first when ascending, ored when descending.
  window.SortByColumn(0);
  EXPECT_EQ(window.TreeView()->topLevelItem(0)->text(0), "ored");
  // Another column starts ascending again. "0x0020.0" is a bit address, the bit number standing
  // behind the dot.
  window.SortByColumn(2);
  EXPECT_EQ(window.TreeView()->topLevelItem(0)->text(2), "0x0020.0");
  window.CopyToClipboard(true);
  // Rows follow the sorted order, with tabs between the columns and a line break between rows but
  // none after the last.
  EXPECT_EQ(QApplication::clipboard()->text(), "fa\t1\t0x0020.0\r\nflags\t137\t0x0021\r\nored\t3\t0x0029");
}

// The grid's rows by device, the character column, typed bytes and the changed marking.
TEST(WatchWindows, RamGrid) {
  TWatchedProgram p16("Bits", "P16F887");
  ASSERT_EQ(p16.Build.Error, "");
  TfrmWatchRAM ram;
  std::vector<std::pair<int32_t, int64_t>> writes;
  ram.OnWrite = [&writes](int32_t address, int64_t value) { writes.emplace_back(address, value); };
  ram.SetDebugger(p16.Sim.get());
  ram.show();
  QTableWidget* grid = ram.Grid();
  // An address column, sixteen bytes and a character column make 18.
  EXPECT_EQ(grid->columnCount(), 18);
  ASSERT_EQ(grid->rowCount(), 32);
  // 32 rows of 16 bytes cover 512 addresses; row 31 starts at 31 * 16 = 0x1F0.
  EXPECT_EQ(grid->item(31, 0)->text(), "01F0");
  EXPECT_EQ(ram.Pages()->count(), 5);

  // The cell of an address is in row address / 16 and column address % 16 + 1, so 0x70 is at (7,
  // 1) and 0x71 at (7, 2).
  p16.Sim->WriteRam(0x70, 0x0D);
  p16.Sim->WriteRam(0x71, 0x00);
  // Brings the comparison copy level with RAM, so the bytes set by hand do not count as changes of
  // a step.
  p16.Sim->PreviousRam.CopyFrom(p16.Sim->Ram);
  ram.RefreshGrid();
  EXPECT_TRUE(grid->item(7, 17)->text().startsWith(" <CR> . "));
  // A byte cell keeps the low eight bits: 0x1FF becomes 0xFF, both in RAM and in the cell's text.
  grid->item(7, 2)->setText("1FF");
  EXPECT_EQ(p16.Sim->ReadRam(0x71), 0xFF);
  EXPECT_EQ(grid->item(7, 2)->text(), "FF");
  EXPECT_EQ(writes, (std::vector<std::pair<int32_t, int64_t>>{{0x71, 0xFF}}));
  // A text that is not hexadecimal is dropped: the cell returns to the byte in RAM and OnWrite is
  // not called.
  grid->item(7, 3)->setText("zz");
  EXPECT_EQ(grid->item(7, 3)->text(), "00");
  EXPECT_EQ(writes.size(), 1u);

  // A step's changes show red once the step has halted.
  ASSERT_TRUE(p16.RunToLine("fc := fa;"));
  // Between BeginUpdate and EndUpdate the grid holds its marking back, so the changed byte is not
  // red until the step is over.
  ram.BeginUpdate();
  p16.StepOver();
  const int32_t flag = p16.Sim->GetVariableAddress("_fc");
  EXPECT_NE(grid->item(flag / 16, flag % 16 + 1)->foreground().color(), QColor(Qt::red));
  ram.EndUpdate();
  EXPECT_EQ(grid->item(flag / 16, flag % 16 + 1)->foreground().color(), QColor(Qt::red));
  // Address 0 was not changed by the step and must stay unmarked.
  EXPECT_NE(grid->item(0, 1)->foreground().color(), QColor(Qt::red));

  // Core registers of the enhanced core are in every bank.
  TWatchedProgram enh("Bits", "P16F1825");
  ram.SetDebugger(enh.Sim.get());
  EXPECT_EQ(grid->rowCount(), 256);
  // Column 10 of row 0 is address 0x09. Banks are 0x80 bytes apart, so the same register appears
  // at 0x89 in bank 1 and at 0xF89 in bank 31.
  grid->item(0, 10)->setText("5A");
  EXPECT_EQ(enh.Sim->ReadRamForInstruction(0x09), 0x5A);
  EXPECT_EQ(grid->item(0x89 / 16, 0x89 % 16 + 1)->text(), "5A");
  EXPECT_EQ(grid->item(0xF89 / 16, 0xF89 % 16 + 1)->text(), "5A");

  // PIC18: 0x000-0xFFF, or up to the last bank's end above that.
  for (const auto& [lastBankEnd, rows] : {std::pair{0x0FFF, 256}, {0x1FFF, 512}, {0x3FFF, 1024}}) {
    auto mcu = CreateMcuInfo("P18F4520");
    mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/P18F4520.vdev");
    // Moves the last bank so that it ends at the wanted address. The rows follow from that end:
    // (0x1FFF + 1) / 16 = 512 and (0x3FFF + 1) / 16 = 1024.
    mcu->Banks.back().SetRange(lastBankEnd - 0xFF, lastBankEnd);
    TPic18Simulator sim18(static_cast<const TMcuInfoPIC18*>(mcu.get()));
    ram.SetDebugger(&sim18);
    EXPECT_EQ(grid->rowCount(), rows);
    // The grid outlives this simulator, which is destroyed at the end of the pass, so it is
    // detached first.
    ram.SetDebugger(nullptr);
  }
}

// The editor's look-ups through the watch window: "boxB.lowCorner.py" adds boxB unfolded down to
// the member, and a hint's member watch shows what the window's row shows.
TEST(WatchWindows, LookUpsAddAndReadThroughTheWindow) {
  TWatchedProgram p("Records", "P18F4520");
  ASSERT_EQ(p.Build.Error, "");
  ASSERT_TRUE(p.RunToEnd());
  TfrmWatchValues window;
  window.StartSession(*p.Sim, "");
  TWatchValuesLookup lookup(window);
  TWatchClass* box = lookup.Variables().Watch(window.Tree().FindVariable("_boxB", -1));
  ASSERT_NE(box, nullptr);

  // The member names run from the innermost outwards: "py" comes before "lowCorner", the reverse
  // of how the expression is written.
  const IWatchValues::TNode node = AddToWatchList(lookup, *box->Symbol, {"py", "lowCorner"});
  ASSERT_NE(lookup.NodeWatch(node), nullptr);
  EXPECT_EQ(lookup.NodeWatch(node)->Symbol->Name, "py");
  ASSERT_EQ(window.TreeView()->topLevelItemCount(), 1);
  const QTreeWidgetItem* top = window.TreeView()->topLevelItem(0);
  EXPECT_EQ(FromQ(top->text(0)), "boxB");
  EXPECT_TRUE(top->isExpanded());
  const QTreeWidgetItem* corner = nullptr;
  // The row is searched by name, so the test does not rely on the position of lowCorner in the
  // record.
  for (int k = 0; k < top->childCount(); ++k)
    if (top->child(k)->text(0) == "lowCorner") corner = top->child(k);
  ASSERT_NE(corner, nullptr);
  EXPECT_TRUE(corner->isExpanded());
  const QTreeWidgetItem* py = corner->child(1);
  EXPECT_EQ(FromQ(py->text(0)), "py");
  ASSERT_FALSE(py->text(1).isEmpty());

  // This look-up makes member watches of its own, apart from the nodes of the window. The texts
  // must agree all the same, so the window has to find the member from its variable and names.
  TWatchLookup hint;
  const TWatchClass* member = hint.MemberWatch(hint.MemberWatch(box, "lowCorner"), "py");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(lookup.ValueText(*member), FromQ(py->text(1)));
  EXPECT_EQ(lookup.AddressText(*member), FromQ(py->text(2)));
  EXPECT_EQ(lookup.ValueText(*lookup.NodeWatch(node)), FromQ(py->text(1)));

  // With the rows removed the member is found again from its variable.
  const std::string shown = FromQ(py->text(1));
  // Removing the rows destroys the tree items, so `py` must not be used from here on; its text was
  // copied beforehand.
  window.RemoveAll();
  EXPECT_EQ(lookup.ValueText(*lookup.NodeWatch(node)), shown);
}

}  // namespace
}  // namespace vel::ide
