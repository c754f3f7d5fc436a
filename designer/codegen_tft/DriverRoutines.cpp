/*
 * Decides which routines go into the generated driver unit and in what order, while the text comes
 * from the functions it calls. Both entry points ask ControllerBoard first: without a display and
 * a touch controller the set-up writes nothing and the routine section shrinks to the draw
 * procedures. Touch routines also need the touch panel to be enabled.
 */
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

namespace {

// The board with both controllers, or null: a driver without them has no set-up or touch routines.
const TBoard* ControllerBoard(const TCodeGeneratorBase& generator) {
  const TBoard* board = generator.Board();
  return board == nullptr || board->DisplayController == nullptr || board->TouchController == nullptr
             ? nullptr
             : board;
}

}  // namespace

void AddDriverSetup(TStringList& lines, TCodeGeneratorBase& generator, TBoardSettings& settings) {
  if (ControllerBoard(generator) == nullptr) return;
  CheckExternMemoryCode(generator);
  CheckCustomTftRoutines(generator);
  AddInitializeTouchPanel(lines, generator, settings);
}

void AddDriverRoutines(TStringList& lines, TCodeGeneratorBase& generator, TBoardSettings& settings) {
  const TBoard* board = ControllerBoard(generator);
  AddDrawRoutines(lines, generator);
  if (board == nullptr) {
    // Start_TP, which otherwise closes the unit, is not written on this path, so the final line
    // has to be added here.
    lines.Add("end.");
    return;
  }
  const bool touch = generator.TouchPanelEnabled();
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
    // A controller that is neither of these two types gets no configuration routine.
    if (board->IsSTMPE610())
      AddSTMPE610Config(generator, settings, lines);
    else if (board->IsFT5XTouchController())
      AddFT5XX6Config(generator, lines);
  }
  // Outside the touch condition because the driver head declares Start_TP with or without touch,
  // unlike Check_TP and Process_TP_Press.
  AddStartTP(generator, lines);
}

}  // namespace vel::designer
