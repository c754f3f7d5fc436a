// The analysis tick of an editor and what it feeds: the first error, the project's unit list,
// the fold regions and the code explorer, and the explorer's jumps.
#include <QPushButton>
#include <QTimer>
#include <QtGlobal>
#include <utility>
#include <exception>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/symbols/ErrorStructure.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "ide/analysis/NoEmitCompilerDovra.h"
#include "ide/common/ProcessorReaders.h"
#include "ide/editor/AnalysisProject.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/SymbolUtils.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

std::vector<std::string> NamesOf(const TStringList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  return names;
}

}  // namespace

void TfrmEditor::Timer1Timer(bool inBackground) {
  FTimer1->stop();
  // One compile at a time reads the project's processor: a tick meets another unit's run
  // waiting for it, or tries again later.
  if (!inBackground) WaitForProcessorReaders();
  if (Analysing || Analysed || IsPicture || !GetProcessor || !FAnalyzer) return;
  if (ProcessorReadersRunning()) {
    FTimer1->start();
    return;
  }
  try {
    FNextAnalyzer->SetProcessor(GetProcessor());
  } catch (const std::exception&) {
    return;
  }
  HideCaretOffer();
  if (SkipWhileBusy()) {
    FinishTick(false);
    return;
  }
  SkippedTicks = 0;
  Analysing = true;
  const std::string ext = LowerCase(ExtractFileExt(FileName));
  bool analysed = false;
  if (ext == ".asm" || ext == ".lst") {
    ScanLabels();
  } else if (ext == ".vrsc") {
    // Leaving a slot with an exception would end the program: the tick still finishes.
    try {
      PrepareAnalysis();
      if (inBackground && FSrcEditor->LineCount() >= BackgroundAnalysisLines) {
        // The text is copied here; the thread touches nothing but the next analyzer.
        FAnalysisThread = std::thread([this, text = FSrcEditor->TextBytes(), name = FileName] {
          CompileAnalysis(text, name);
          QMetaObject::invokeMethod(this, [this] { BackgroundAnalysisDone(); }, Qt::QueuedConnection);
        });
        RegisterProcessorReader(this, [this] { WaitForBackgroundAnalysis(); });
        return;
      }
      CompileAnalysis(FSrcEditor->TextBytes(), FileName);
      PublishAnalysis();
      analysed = true;
    } catch (...) {
      AnalysisFailed();
    }
  }
  FinishTick(true);
  if (analysed) PlaceCaretOffer();
}

// A text changed while it was compiled gives results that no longer fit it: they are dropped
// and the text analysed again.
void TfrmEditor::BackgroundAnalysisDone() {
  if (!FAnalysisThread.joinable()) return;  // taken by WaitForBackgroundAnalysis
  FAnalysisThread.join();
  UnregisterProcessorReader(this);
  if (FAnalysedChanges != FChanges) {
    Analysing = false;
    FTimer1->start();
    return;
  }
  try {
    PublishAnalysis();
  } catch (...) {
    AnalysisFailed();
    FinishTick(true);
    return;
  }
  FinishTick(true);
  PlaceCaretOffer();
}

// Inside a catch: the explorer keeps no symbol of a run that did not finish.
void TfrmEditor::AnalysisFailed() {
  FCodeExplorer->ForgetSymbols();
  try {
    throw;
  } catch (const std::exception& e) {
    qWarning("The analysis of %s failed: %s", FileName.c_str(), e.what());
  } catch (...) {
    qWarning("The analysis of %s failed", FileName.c_str());
  }
}

void TfrmEditor::WaitForBackgroundAnalysis() {
  if (FAnalysisThread.joinable()) BackgroundAnalysisDone();
}

// While the main window builds a code-insight list the analysis waits and tries again; a busy
// flag that stays set for more than 100 ticks in a row is cleared.
bool TfrmEditor::SkipWhileBusy() {
  if (!CodeInsightBusy || !CodeInsightBusy()) return false;
  if (++SkippedTicks > 100 && ClearCodeInsightBusy) ClearCodeInsightBusy();
  FTimer1->start();
  return true;
}

void TfrmEditor::FinishTick(bool counted) {
  Analysing = false;
  if (counted) Analysed = true;
  if (OnAnalysedModified && IsModified()) OnAnalysedModified(*FSrcEditor);
}

// The settings of the run, read on this thread; the next analyzer's previous symbols and
// regions are no longer shown anywhere.
void TfrmEditor::PrepareAnalysis() {
  FAnalysedChanges = FChanges;
  FFirstError.reset();
  TNoEmitCompilerDovra& analyzer = *FNextAnalyzer;
  analyzer.SetOnMessage([this](std::unique_ptr<TErrorStructure> m) {
    // Only the first error of a run is kept.
    if (m->Kind == TMessageKind::Error && FNextAnalyzer->ErrorCount == 1) FFirstError = *m;
  });
  IAnalysisProject* project = GetActiveProject ? GetActiveProject() : nullptr;
  FPreviousUnits = project != nullptr && project->IsProjectUnit(FileName) ? NamesOf(FAnalyzer->UsedUnits())
                                                                          : std::vector<std::string>{};
  analyzer.Reset();
  analyzer.SetProjectInfo(&FProjectInfo);
  FProjectInfo.ProgramFolder = ProgramFolder;
  if (project != nullptr) {
    const TProject& p = project->Project();
    analyzer.SetMcuInfo(p.McuInfo());
    analyzer.SearchPaths = p.SearchPaths;
    TStringList defines;
    p.GetDefines(&defines);
    for (int i = 0; i < defines.Count(); ++i) analyzer.AddDefine(defines[i]);
  }
  analyzer.SetFileName(FileName);
}

// The compiler run, the symbols' hint texts and the comment links: what may run beside the event
// loop. Leaving a slot or a thread with an exception would end the program: a failed run counts
// as one with an error.
void TfrmEditor::CompileAnalysis(const std::string& text, const std::string& name) {
  try {
    TNoEmitCompilerDovra& analyzer = *FNextAnalyzer;
    analyzer.LoadSource(text, true);
    analyzer.Compile(false);
    BuildSymbolHints(&analyzer.Globals(), &analyzer.Routines(), &analyzer.Types());
    for (const TStringList* list :
         {static_cast<const TStringList*>(&analyzer.ExternalGlobals()),
          static_cast<const TStringList*>(&analyzer.ExternalRoutines()), &analyzer.UsedUnits()})
      BuildListHints(*list);
    ScanCommentLinks(text, ExtractFileName(name), *FNextLinks);
  } catch (const std::exception& e) {
    qWarning("The analysis of %s failed: %s", name.c_str(), e.what());
    ++FNextAnalyzer->ErrorCount;
  } catch (...) {
    qWarning("The analysis of %s failed", name.c_str());
    ++FNextAnalyzer->ErrorCount;
  }
}

// The run's symbols and regions take the place of the last ones.
void TfrmEditor::PublishAnalysis() {
  TFoldModel& folds = FSrcEditor->Folds();
  FCodeExplorer->ForgetSymbols();
  folds.BeginHandOver(FMarkers.CollapsedLines);
  std::swap(FAnalyzer, FNextAnalyzer);
  std::swap(FLinks, FNextLinks);
  ErrorCount = FAnalyzer->ErrorCount;
  if (FFirstError) {
    FErrorSymbol.Name = std::string(ErrorSymbolPrefix) + FFirstError->Text;
    FErrorSymbol.HintText = FErrorSymbol.Name;
    FErrorSymbol.DeclLine = FFirstError->Line;
    FErrorSymbol.DeclColumn = FFirstError->Column;
    FErrorSymbol.DeclFile = FFirstError->FileName;
  }
  IAnalysisProject* project = GetActiveProject ? GetActiveProject() : nullptr;
  if (project != nullptr && project->IsProjectUnit(FileName)) UpdateProjectUnits(*project, FPreviousUnits);
  BuildCodeExplorer();
  folds.EndHandOver(FAnalyzer->FoldRegions(), FMarkers.CollapsedLines);
  FSrcEditor->ApplyFolds();
  if (OnCodeExplorerUpdated) OnCodeExplorerUpdated(*FCodeExplorer);
}

// A unit dropped from the uses clause may leave units the project no longer reaches: the whole
// list is recomputed. Otherwise each used unit adds what it reaches.
void TfrmEditor::UpdateProjectUnits(IAnalysisProject& project, const std::vector<std::string>& previous) {
  const TStringList& used = FAnalyzer->UsedUnits();
  for (const std::string& unit : previous)
    if (used.IndexOf(unit) < 0) {
      project.UpdateUnitList();
      return;
    }
  for (int i = 0; i < used.Count(); ++i) project.UpdateUnitList(used[i]);
}

void TfrmEditor::BuildCodeExplorer() {
  ModuleName = FAnalyzer->ModuleName;
  ModuleEndLine = FAnalyzer->ModuleEndLine;
  FCodeExplorer->WriteNodes(CodeExplorerGroups(*FAnalyzer, *FLinks, ErrorCount, &FErrorSymbol));
}

// An assembly or listing file: its labels, without folding.
void TfrmEditor::ScanLabels() {
  FSrcEditor->SetFoldingEnabled(false);
  FAsmLabels = std::make_unique<TAsmContainer>();
  ScanAsmLabels(FSrcEditor->TextBytes(), *FAsmLabels);
  ShowAsmLabels();
}

void TfrmEditor::ShowAsmLabels() {
  FCodeExplorer->ReplaceNodes(AsmLabelNodes(*FAsmLabels));
  if (OnCodeExplorerUpdated) OnCodeExplorerUpdated(*FCodeExplorer);
}

// The symbol's file is this one: a routine holds the caret between its first and last line, any
// other symbol has the caret on its name.
bool TfrmEditor::IsBoldNode(const TSymbol& symbol) const {
  if (symbol.DeclFile.empty() || !SameText(ExtractFileName(symbol.DeclFile), ExtractFileName(FileName)))
    return false;
  const int32_t line = FSrcEditor->CaretLine();
  const bool routine =
      symbol.Kind == TSymbolKind::_skFunction ||
      (symbol.Kind == TSymbolKind::_skNone && symbol.TypeKind == TSymbolTypeKind::_tkFunction);
  if (routine) return symbol.DeclLine <= line && line <= symbol.ScopeEndLine;
  const int32_t column = FSrcEditor->CaretColumn();
  return line == symbol.DeclLine && symbol.DeclColumn <= column &&
         column <= symbol.DeclColumn + static_cast<int32_t>(symbol.Name.size()) - 1;
}

void TfrmEditor::CETreeDblClicked() {
  if (PushNavigationPoint)
    PushNavigationPoint(TNavigationDesc(FileName, FSrcEditor->CaretLine(), FSrcEditor->CaretColumn()));
  GotoCodeExplorerNode();
}

// A symbol below the top level that names a file opens there (a file name without folder that
// names this editor's file is this file); any other goes to its place in this text. The tree's
// own double click has toggled the node's expansion already.
void TfrmEditor::GotoCodeExplorerNode() {
  QTreeWidgetItem* node = FCodeExplorer->currentItem();
  const TSymbol* symbol = TCodeExplorerTree::NodeSymbol(node);
  if (symbol == nullptr) return;
  try {
    if (node->parent() != nullptr && !symbol->DeclFile.empty() && SelectInFile) {
      std::string file = symbol->DeclFile;
      if (ExtractFilePath(file).empty() && SameText(file, ExtractFileName(FileName))) file = FileName;
      QTreeWidgetItem* group = node;
      while (group->parent() != nullptr) group = group->parent();
      SelectInFile(file, symbol->DeclLine, symbol->DeclColumn,
                   TCodeExplorerTree::NodeIcon(group) == ciErrorGroup);
      return;
    }
    FSrcEditor->setFocus();
    FSrcEditor->SetCaret(symbol->DeclLine, std::max(symbol->DeclColumn, 1));
  } catch (const std::exception&) {
  }
}

int32_t TfrmEditor::FindActiveCommentLine(std::string_view name) const {
  const std::string wanted = "ac:" + std::string(name);
  for (int i = 0; i < FCodeExplorer->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* group = FCodeExplorer->topLevelItem(i);
    if (group->text(0) != "Active Comments") continue;
    for (int k = 0; k < group->childCount(); ++k) {
      const QTreeWidgetItem* child = group->child(k);
      const TSymbol* symbol = TCodeExplorerTree::NodeSymbol(child);
      if (symbol != nullptr && child->text(0) == QString::fromLatin1(wanted.c_str()))
        return symbol->DeclLine - 1;
    }
  }
  return -1;
}

}  // namespace vel::ide
