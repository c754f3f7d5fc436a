#include "designer/codegen_tft/DriverRoutines.h"

#include "designer/codegen_tft/BoardSettings.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/DrawRoutines.h"
#include "designer/codegen_tft/ScreenDrawing.h"
#include "designer/codegen_tft/TouchDispatch.h"
#include "designer/codegen_tft/TouchPolling.h"
#include "designer/codegen_tft/TouchSetup.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

void AddDriverRoutines(TStringList& lines, TCodeGeneratorBase& generator) {
  const TBoard* board = generator.Board();
  if (board == nullptr || board->DisplayController == nullptr || board->TouchController == nullptr) {
    AddDrawRoutines(lines, generator);
    lines.Add("end.");
    return;
  }
  CheckExternMemoryCode(generator);
  CheckCustomTftRoutines(generator);
  TBoardSettings settings(generator.Report(), generator.ShowSettingDialogs());
  const bool touch = generator.TouchPanelEnabled();
  // Ahead of the routines that call them: the board's controller routines and InitializeTouchPanel.
  AddInitializeTouchPanel(lines, generator, settings);
  AddDrawRoutines(lines, generator);
  if (generator.HasConstScreens()) AddSetCurrentScreenByIndex(lines, generator);
  AddDrawScreen(lines, generator);
  if (touch) {
    AddGetObject(lines, generator);
    AddProcessTPPress(lines, generator);
    AddProcessTPUp(lines, generator);
    AddProcessTPDown(lines, generator);
    if (board->IsFT5XTouchController()) AddProcessTPGesture(lines, generator);
    AddCheckTP(lines, generator);
  }
  generator.AddBoardMcuInit(&lines);
  generator.AddExternMemoryInit(&lines);
  if (touch) {
    if (board->IsSTMPE610())
      AddSTMPE610Config(generator, settings, lines);
    else if (board->IsFT5XTouchController())
      AddFT5XX6Config(generator, lines);
  }
  AddStartTP(generator, lines);
}

}  // namespace vel::designer
