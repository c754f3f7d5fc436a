// Board-definition folders for the hardware tests: a temporary folder with small catalogues (or
// the shipped one), the board folder pointed at it, and dialogs that record what they showed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "designer/hardware/Controllers.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer::testing {

// A small display catalogue: HX8347-D, SSD1963_8Bit, ILI9341 and FT812 with one parameter block.
inline constexpr std::string_view SmallDisplayCatalogue = R"(<?xml version="1.0"?>
<DISPLAY_CONTROLLERS>
  <HX8347-D>
    <TFT_MODULE_CONNECTIONS>
      <TFT_RST>LATC.1</TFT_RST>
      <TFT_RST_Direction>TRISC.1</TFT_RST_Direction>
      <TFT_CS>LATE.2</TFT_CS>
    </TFT_MODULE_CONNECTIONS>
    <MAX_DISP_WIDTH>320</MAX_DISP_WIDTH>
    <MAX_DISP_HEIGHT>240</MAX_DISP_HEIGHT>
  </HX8347-D>
  <SSD1963_8Bit>
    <TFT_MODULE_CONNECTIONS>
      <TFT_CS>LATE.2</TFT_CS>
    </TFT_MODULE_CONNECTIONS>
  </SSD1963_8Bit>
  <ILI9341>
    <TFT_MODULE_CONNECTIONS>
      <TFT_CS>LATE.2</TFT_CS>
    </TFT_MODULE_CONNECTIONS>
  </ILI9341>
  <FT812>
    <TFT_MODULE_CONNECTIONS>
      <FT800_CS>LATC.0</FT800_CS>
    </TFT_MODULE_CONNECTIONS>
    <TFT_PARAMETERS>
      <VSIZE>480</VSIZE>
      <OUT_BITS_RED>6</OUT_BITS_RED>
    </TFT_PARAMETERS>
  </FT812>
  <FT813 />
</DISPLAY_CONTROLLERS>
)";

// Only Default and FT5X06 carry settings: pins and one calibration bound for Default, a nested I2C
// block for FT5X06. The empty elements list a controller by name without any settings, so a test
// can choose one and meet the case where nothing is given.
inline constexpr std::string_view SmallTouchCatalogue = R"(<?xml version="1.0"?>
<TP_CONTROLLERS>
  <Default>
    <TOUCH_PANEL_MODULE_CONNECTIONS>
      <DriveX_Left>LATB.0</DriveX_Left>
      <DriveX_Left_Direction>TRISB.0</DriveX_Left_Direction>
    </TOUCH_PANEL_MODULE_CONNECTIONS>
    <X_MIN>120</X_MIN>
  </Default>
  <FT80x />
  <FT81x />
  <TSC2006 />
  <FT5X06>
    <TOUCH_PANEL_MODULE_FT5X>
      <I2C_ADDR>0x38</I2C_ADDR>
      <I2C_NO>1</I2C_NO>
      <ROTATION>0</ROTATION>
    </TOUCH_PANEL_MODULE_FT5X>
  </FT5X06>
</TP_CONTROLLERS>
)";

// Redirects the board folder setting for as long as the object lives. The setting is shared by the
// whole process, so two of these must be nested, the inner one ending first, or the wrong folder
// is put back.
class THardwareFolder {
 public:
  // With no texts the folder holds no catalogues.
  THardwareFolder(std::string_view displays = SmallDisplayCatalogue,
                  std::string_view touches = SmallTouchCatalogue)
      : FPrevious(BoardDefinitionFolder()), FScope(Dialogs) {
    // FPrevious was filled in the initialiser list, before this line overwrites the setting it
    // saves.
    SetBoardDefinitionFolder(FFolder.Path() + "/");
    // An empty text writes no file, so the test meets a missing catalogue rather than an empty
    // one.
    if (!displays.empty()) Write(std::string(DisplayCatalogueFile), displays);
    if (!touches.empty()) Write(std::string(TouchCatalogueFile), touches);
  }
  // Runs before the members are destroyed, so the setting has left the temporary folder by the
  // time FFolder goes.
  ~THardwareFolder() { SetBoardDefinitionFolder(FPrevious); }
  THardwareFolder(const THardwareFolder&) = delete;
  THardwareFolder& operator=(const THardwareFolder&) = delete;

  std::string File(std::string_view name) const { return FFolder.Path() + "/" + std::string(name); }
  // A failed write marks the test as failed but does not stop it, and the path is returned either
  // way.
  std::string Write(const std::string& name, std::string_view text) const {
    const std::string file = File(name);
    EXPECT_TRUE(WriteFileBytes(file, text));
    return file;
  }
  std::string Read(std::string_view name) const {
    std::string bytes;
    ReadFileBytes(File(name), bytes);
    return bytes;
  }

  // Must stay declared ahead of FScope, which is built on it: members are constructed in this
  // order and destroyed in reverse.
  ide::testing::TRecordingDialogs Dialogs;

 private:
  test::TTempFolder FFolder;
  std::string FPrevious;
  ide::TDialogsScope FScope;
};

}  // namespace vel::designer::testing
