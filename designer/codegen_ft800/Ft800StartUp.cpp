// InitVistelStack: the driver's start-up from the board code and the SPI link to the controller's
// core, clock, module configurations, touch, external memory, globals and the start screen.
#include <string>
#include <utility>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/BoardXml.h"
#include "designer/hardware/DisplayChipFT800.h"
#include "designer/hardware/TPControllerFT800.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Writes InitVistelStack, the Pascal start-up procedure, as a sequence whose order matters: MCU
// and SPI first, then the controller core, its modules, touch, external memory, the globals and at
// last the start screen. The board's settings decide which steps appear; a missing required
// setting is put in the generation report while the writing goes on. StartScreen chooses the
// screen that the calibration and the final DrawScreen call refer to.
std::string MissingSettingText(const TBoard& board, const std::string& name) {
  return "The board " + board.Name + " has no " + name + " setting for its controllers";
}

// A setting of the display controller's module connections; a missing one is a report error
// naming the board and the setting, and reads as the empty text.
std::string RequiredConnection(const TQnDisplayChip& display, const TBoard& board, const std::string& name,
                               TGenerationReport& report) {
  // A setting that is present but blank counts as missing too.
  if (display.Connections.IndexOfName(name) < 0 || Trim(display.Connections.Values(name)).empty()) {
    report.AddError(MissingSettingText(board, name));
    return {};
  }
  return Trim(display.Connections.Values(name));
}

// A frequency outside these three gives empty text, and the caller then writes no ClockPLL line.
std::string PllConstant(const std::string& frequency) {
  if (frequency == "48000000") return "48MHz";
  if (frequency == "36000000") return "36MHz";
  if (frequency == "24000000") return "24MHz";
  return {};
}

}  // namespace

// The first screen marked as start screen wins; without one, the first screen that exists is
// taken. The result is null when there is none, so callers must test it.
const TQnScreen* TCodeGeneratorFT800_Pascal::StartScreen() const {
  for (const TQnScreen* screen : Screens())
    if (screen != nullptr && screen->QnDiagram()->StartScreen) return screen;
  for (const TQnScreen* screen : Screens())
    if (screen != nullptr) return screen;
  return nullptr;
}

void TCodeGeneratorFT800_Pascal::AddInitVistelStack(TStringList& lines) {
  if (FBoard == nullptr || FProject == nullptr) return;
  const TBoard& board = *FBoard;
  const auto* display = dynamic_cast<const TQnDisplayChip_FT800*>(board.DisplayController);
  const auto* touch = dynamic_cast<const TQnTPController_FT800*>(board.TouchController);
  // The casts also give null when the board has no such controller. Returning here, before a line
  // is added, leaves no half-written procedure behind.
  if (display == nullptr || touch == nullptr) {
    Report().AddError("The board " + board.Name + " has no FT8xx " +
                      (display == nullptr ? "display" : "touch") + " controller");
    return;
  }
  const std::string& p = FT8xxName();
  const std::string i = "  ";
  const bool touchEnabled = TouchPanelEnabled();
  const bool binary = FProject->UsesBinaryResources();
  const TQnScreen* start = StartScreen();
  const std::string startName = start != nullptr ? start->QnDiagram()->GetName() : std::string();

  lines.Add("");
  lines.Add("procedure InitVistelStack();");
  lines.Add("type T" + p + "PWMPtr            = ^T" + p + "PWM;");
  for (const char* module : {"GPIO", "Audio", "Sound", "Touch", "Display", "Interrupt", "TouchTransform"}) {
    const std::string name(module);
    // This pointer type and the next are declared under the touch conditions that their later use
    // depends on.
    if (name == "Touch" && !(touchEnabled && board.IsFT80xTouchModel())) continue;
    if (name == "TouchTransform" && !(touchEnabled && board.CalibrationPreset)) continue;
    // The width 17 is the length of TouchTransformPtr, the longest name, so the equal signs line
    // up.
    lines.Add("     T" + p + PadRight(name + "Ptr", 17) + " = ^T" + p + name + ";");
  }
  lines.Add("");
  // One RAM buffer of the display record's size serves each module configuration in turn, so no
  // record copied into it may be larger than that one.
  lines.Add("var   cfgBuff: array[sizeof(T" + p + "Display)] of byte;");
  // Typed, so that its address can be taken.
  const std::string calText = "Touch blinking point on the screen!";
  lines.Add("const calText: string[" + std::to_string(calText.size()) + "] = '" + calText + "';");
  lines.Add("begin");

  const std::string spiNo = RequiredConnection(*display, board, "SPI_No", Report());
  bool spiByBoardCode = false;
  if (board.McuInit.Count() > 0) {
    lines.Add(i + "Init_MCU();");
    lines.Add("");
    // The board code is searched without regard to case: with SPI_No 2 the text is "spi2_init",
    // which a line calling SPI2_Init_Advanced also matches. The driver then only makes that SPI
    // active instead of initialising it a second time.
    const std::string call = "spi" + LowerCase(spiNo) + "_init";
    for (int n = 0; n < board.McuInit.Count() && !spiByBoardCode; ++n)
      spiByBoardCode = Contains(LowerCase(board.McuInit[n]), call);
  }
  // Only binary resources are read from external memory, so other projects skip its set-up.
  if (binary && board.ExtMem.INIT.Count() > 0) {
    lines.Add(i + "Init_Ext_Mem();");
    lines.Add("");
  }
  lines.Add(spiByBoardCode ? i + "SPI_Set_Active(@SPI" + spiNo + "_Read, @SPI" + spiNo + "_Write);"
                           : i + "SPI" + spiNo + "_Init();");
  lines.Add("");
  lines.Add(i + "// Init all dynamic objects");
  lines.Add(i + "InitObjects();");
  lines.Add("");
  lines.Add(i + "// Init " + p + " controller core and library stack");
  lines.Add(i + p + "_Init();");
  lines.Add("");

  lines.Add(i + p + "_Core_ClockSource(_" + p + "_CLK_SOURCE_" +
            RequiredConnection(*display, board, "OSCILLATOR", Report()) + ");");
  // Controllers other than the FT800 and FT801 take their frequency from the display
  // configuration; those two get a PLL constant.
  if (!board.IsFT800Or801())
    lines.Add(i + p + "_Core_SetFrequency(VISTEL_" + p + "_CONFIG_DISPLAY.Frequency);");
  else if (const std::string pll = PllConstant(display->CLOCK_FREQUENCY); !pll.empty())
    lines.Add(i + p + "_Core_ClockPLL(_" + p + "_CLK_PLL_" + pll + ");");
  lines.Add("");

  lines.Add(i + "// Internal modules setup");
  // Copies the constant record into cfgBuff and passes the buffer's address on. Both lines must
  // stay together, because the next module overwrites the buffer.
  const auto configure = [&](const std::string& module, const std::string& record) {
    lines.Add(i + "T" + p + module + "Ptr(@cfgBuff)^ := VISTEL_" + p + "_CONFIG_" + record + ";");
    lines.Add(i + p + "_" + module + "_SetConfig(T" + p + module + "Ptr(@cfgBuff));");
  };
  const std::pair<const char*, const char*> modules[] = {{"Display", "DISPLAY"}, {"Audio", "AUDIO"},
                                                         {"Sound", "SOUND"},     {"Interrupt", "INTERRUPT"},
                                                         {"PWM", "PWM"},         {"GPIO", "GPIO"}};
  for (const auto& [module, record] : modules) {
    configure(module, record);
    // GPIO is last and gets no blank line, as the code after the loop adds its own.
    if (std::string(module) != "GPIO") lines.Add("");
  }

  if (touchEnabled) {
    lines.Add("");
    const bool capacitive = board.IsFT81xTouchModel();
    if (capacitive) {
      // "EXTENDED(MULTI-TOUCH)" names the mode EXTENDED.
      const std::string& text = touch->TOUCH_OPERATION_MODE;
      // Without a parenthesis find returns npos and substr keeps the whole text.
      const std::string operation = Trim(text.substr(0, text.find('(')));
      if (operation.empty()) Report().AddError(MissingSettingText(board, "TOUCH_OPERATION_MODE"));
      lines.Add(i + p + "_Touch_Mode(_" + p + "_TOUCH_SMPL_MODE_" + touch->TouchMode + ", _" + p +
                "_TOUCH_OP_MODE_" + operation + ");");
    } else {
      configure("Touch", "TOUCH");
    }
    // A preset calibration is loaded from a constant; otherwise the generated program asks the
    // user to calibrate on the panel at start-up.
    if (board.CalibrationPreset) {
      lines.Add("");
      if (capacitive)
        lines.Add(i + p + "_TouchTransform_SetConfig(@VISTEL_" + p + "_CONFIG_TOUCHTRANSFORM);");
      else
        configure("TouchTransform", "TOUCHTRANSFORM");
    } else {
      lines.Add("");
      if (board.IsFT800Or801()) {
        lines.Add(i + p + "_Touch_Calibrate(_" + p + "_FONT_ROBOTO_SIZE_10,  @calText);");
      } else {
        // Orientation 0 counts as portrait, which takes the smaller font and a quarter of the
        // height: for a 272 by 480 screen the last two arguments come to 136 and 120. A missing
        // start screen counts as landscape.
        const bool portrait = start != nullptr && start->QnDiagram()->Orientation() == 0;
        lines.Add(i + p + "_Touch_Calibrate(_" + p +
                  (portrait ? "_FONT_ROBOTO_SIZE_8" : "_FONT_ROBOTO_SIZE_10") + ",  @calText, " + startName +
                  ".Width/2, " + startName + (portrait ? ".Height/4);" : ".Height/2);"));
      }
    }
  }
  lines.Add("");

  if (binary && board.ExtMem.READ.Count() > 0) {
    lines.Add(i + "// External memory setup");
    const std::string shared = RequiredConnection(*display, board, "SHARED_SPI_LINES", Report());
    bool sharedLines = false;
    // An empty setting was already reported by RequiredConnection, so only text that does not
    // parse is reported here.
    if (!shared.empty() && !TryStrToBool(shared, sharedLines))
      Report().AddError("The board " + board.Name + " has the SHARED_SPI_LINES setting \"" + shared +
                        "\", which is neither True nor False");
    if (sharedLines) lines.Add(i + p + "_SPI_SharedWithExtMem();");
    // The callback has to be registered before the start screen is drawn, since drawing may need
    // resources from external memory.
    lines.Add(i + p + "_Register_GetExtData(@VISTEL_GetExtData);");
    lines.Add("");
  }

  lines.Add(i + "// Init globals");
  // Clearing the touch state makes the first pass start as not pressed and with no active object.
  lines.Add(i + "memset(@TouchS, 0, sizeof(TTouchStat));");
  if (HasConstScreens()) {
    lines.Add(i + "memset(@CurrentQnScreen, 0, sizeof(TQnScreen));");
    lines.Add(i + "CurrentScreenID := 0xFFFF;");
  } else {
    lines.Add(i + "CurrentScreen := 0;");
  }
  lines.Add("");
  lines.Add(i + "// Draw start screen");
  // This comes last because drawing needs the controller, the objects and the globals set up
  // above. Programs with constant screens name a screen by its ID, others by its address.
  lines.Add(HasConstScreens() ? i + "DrawScreen(" + startName + "ScreenID);"
                              : i + "DrawScreen(@" + startName + ");");
  lines.Add("end;");
}

}  // namespace vel::designer
