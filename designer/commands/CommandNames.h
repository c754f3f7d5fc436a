// The names of the designer's commands, each spelt exactly as its senders and handlers compare it
// (case-sensitive, whole text; the misspellings are part of the names). Designer code names a
// command only through these constants.
#pragma once

#include <string_view>

namespace vel::designer {

// Closing a designer project, and the colour style.
inline constexpr std::string_view cmdClearAllLayers = "clear all layers";
// TCommand::IsCommand compares the whole text, so this stays distinct from "clear all layers"
// despite the common beginning. A new constant needs a text that no other one has, or handlers
// could not tell the two commands apart.
inline constexpr std::string_view cmdClearAllScreens = "clear all screens";
inline constexpr std::string_view cmdClearObjectInspector = "clear object inspector";
inline constexpr std::string_view cmdClearScreenInspector = "clear screen inspector";
// The text has "butons" with one t, so a search for the spelling used in the constant's name does
// not find it.
inline constexpr std::string_view cmdClearToolButtons = "clear tool butons";
inline constexpr std::string_view cmdUpdateControlsStyleAndColors = "update contrls style and colors";

// Designer settings.
inline constexpr std::string_view cmdAdjustSystemCharsetCombo = "adjust system charset combo";
// A std::string_view does not turn into a std::string by itself, and TCommand takes its name as a
// std::string, so a sender writes std::string(cmdAdjustSystemSizeCombo).
inline constexpr std::string_view cmdAdjustSystemSizeCombo = "adjust system size combo";
// INI is in capitals here and in cmdSaveSettingsToINI, and the comparison sees the difference.
inline constexpr std::string_view cmdLoadSettingsFromINI = "load settings from INI";
inline constexpr std::string_view cmdRequireVistelSettingsForm = "require Vistel settings form";
inline constexpr std::string_view cmdSaveSettingsToINI = "save settings to INI";
inline constexpr std::string_view cmdSettingHasChanged = "setting has changed";
// Differs from cmdRequireVistelSettingsForm by the first word only. They are two commands, and a
// handler for one does not receive the other.
inline constexpr std::string_view cmdShowVistelSettingsForm = "show Vistel settings form";
inline constexpr std::string_view cmdStartCharInvalid = "start char invalid";

// The designer main window: its actions and docked forms.
inline constexpr std::string_view cmdActionExternalMemoryEnabled = "action external memory enabled";
// Being inline constexpr, each constant can be defined in this header and included in many source
// files. The view points to a string literal, so it stays valid for the whole run.
inline constexpr std::string_view cmdAddScreen = "add screen";
inline constexpr std::string_view cmdAlignDiagramControlsBottom = "align diagram controls bottom";
inline constexpr std::string_view cmdAlignDiagramControlsLeft = "align diagram controls left";
inline constexpr std::string_view cmdAlignDiagramControlsRight = "align diagram controls right";
inline constexpr std::string_view cmdAlignDiagramControlsTop = "align diagram controls top";
// The four edge alignments begin with "align diagram controls", but the two centre alignments do
// not, and they read "horizontals" and "verical".
inline constexpr std::string_view cmdAlignDiagramHorizontalCenters = "align diagram horizontals centers";
inline constexpr std::string_view cmdAlignDiagramVerticalCenters = "align diagram verical centers";
inline constexpr std::string_view cmdBringDiagramSelectedsToFront = "bring diagram selecteds to front";
// The copy text has "diagam" while cut and paste have "diagram". The "(s)" is literal in all
// three.
inline constexpr std::string_view cmdCopyDiagramControls = "copy diagam control(s)";
inline constexpr std::string_view cmdCutDiagramControls = "cut diagram control(s)";
inline constexpr std::string_view cmdDeleteControlFromDiagram = "delete control from diagram";
inline constexpr std::string_view cmdDeleteScreen = "delete screen";
inline constexpr std::string_view cmdDisplayFormKeyDownEvent = "display form key down event";
inline constexpr std::string_view cmdExportScreen = "export screen";
// The text ends in "scrreen"; its counterpart for the previous screen has the usual spelling.
inline constexpr std::string_view cmdGotoNextScreen = "goto next scrreen";
inline constexpr std::string_view cmdGotoPreviousScreen = "goto previous screen";
inline constexpr std::string_view cmdGroupDiagramSelecteds = "group diagram selecteds";
inline constexpr std::string_view cmdImportScreen = "import screen";
inline constexpr std::string_view cmdLoadFontFromResourceCollection = "load font from resource collection";
inline constexpr std::string_view cmdLoadImageFromResourceCollection = "load image from resource collection";
// Written with capitals, unlike "load image from resource collection" above, so the two differ in
// case as well as in wording.
inline constexpr std::string_view cmdLoadImageToObject = "Load Image to Object";
inline constexpr std::string_view cmdMainFormCreated = "main form created";
inline constexpr std::string_view cmdMakeDiagramControlsSameHeight = "make diagram controls same height";
inline constexpr std::string_view cmdMakeDiagramControlsSameSize = "make diagram controls same size";
inline constexpr std::string_view cmdMakeDiagramControlsSameWidth = "make diagram controls same width";
inline constexpr std::string_view cmdOpenResourceCollection = "open resource collection";
inline constexpr std::string_view cmdPasteDiagramControls = "paste diagram control(s)";
inline constexpr std::string_view cmdRedoDiagramAction = "redo diagram action";
inline constexpr std::string_view cmdRefreshScreenInInspector = "refresh screen in inspector";
// The display, inspector, layers and tools forms each have one "require" text here and one "show"
// text further down. A change to one form's commands usually has to consider both.
inline constexpr std::string_view cmdRequireDisplayForm = "require display form";
inline constexpr std::string_view cmdRequireInspectorForm = "require inspector form";
inline constexpr std::string_view cmdRequireLayersForm = "require layers form";
inline constexpr std::string_view cmdRequireToolsForm = "require tools form";
// The text begins with "selct".
inline constexpr std::string_view cmdSelectAllDiagramControls = "selct all diagram controls";
inline constexpr std::string_view cmdSendDiagramSelectedsToBack = "send diagram selecteds to back";
inline constexpr std::string_view cmdSendScreenZoomRatio = "send screen zoom ratio";
inline constexpr std::string_view cmdShowCompareList = "show compare list";
inline constexpr std::string_view cmdShowDisplayForm = "show display form";
inline constexpr std::string_view cmdShowInspectorForm = "show inspector form";
inline constexpr std::string_view cmdShowLayersForm = "show layers form";
// The matching hide command, cmdHideNewBoardWizard, stands in the group for options and boards.
inline constexpr std::string_view cmdShowNewBoardWizard = "show new board wizard";
inline constexpr std::string_view cmdShowToolsForm = "show tools form";
// "VistelOptions" is one word here, while other texts such as "Vistel options form show" write it
// as two.
inline constexpr std::string_view cmdShowVistelOptionsForm = "show VistelOptions form";
// The value is on its own line only for width. The break lies outside the literal, so it adds
// nothing to the text.
inline constexpr std::string_view cmdSpaceDiagramControlsEquivalentHorizontal =
    "space diagram controls equivalent horizontal";
inline constexpr std::string_view cmdSpaceDiagramControlsEquivalentVertical =
    "space diagram controls equivalent vertical";
inline constexpr std::string_view cmdStickDiagramControlsHorizontally = "stick diagram controls horizontally";
inline constexpr std::string_view cmdStickDiagramControlsVertically = "stick diagram controls vertically";
// This group follows the alphabetical order of the constants, which separates pairs:
// cmdRedoDiagramAction stands well above.
inline constexpr std::string_view cmdUndoDiagramAction = "undo diagram action";
inline constexpr std::string_view cmdUngroupDiagramSelecteds = "ungroup diagram selecteds";
inline constexpr std::string_view cmdZoomDiagramIn = "zoom diagram in";
inline constexpr std::string_view cmdZoomDiagramOut = "zoom diagram out";
// The combo and the slider have separate commands, so code that follows the zoom value from both
// has to test for both texts.
inline constexpr std::string_view cmdZoomSelectorComboValueSelected = "zoom selector combo value selected";
inline constexpr std::string_view cmdZoomSliderValueHasChanged = "zoom slider value has changed";

// The designer file.
inline constexpr std::string_view cmdGenerateVistelFileRequest = "generate Vistel file request";
inline constexpr std::string_view cmdLoadVistelFromFile = "load Vistel from file";
// Begins with a capital V, whereas the request above begins with a small letter.
inline constexpr std::string_view cmdVistelFileGeneratedResponse = "Vistel file generated response";

// Code generation and the editors of generated files.
inline constexpr std::string_view cmdAddMissingHandlerFunctions = "add missing handler functions";
inline constexpr std::string_view cmdAfterGenerateCode = "after generate code";
// The related texts for asking, cancelling and success are in the options group:
// cmdAskForEditProjectOk, cmdEditProjectCancelButton and cmdEditProjectOkSuccess.
inline constexpr std::string_view cmdEditProjectOkButton = "edit project ok button";
inline constexpr std::string_view cmdFillUsedEvents = "fill used events";
inline constexpr std::string_view cmdFillUsedObjectTypesOnScreens = "fill used object types on screens";
// Three texts are close here: "generate binary resource file", "generate resource file" and
// "generate resource header file". None of them equals another, so each needs its own test in a
// handler.
inline constexpr std::string_view cmdGenerateBinaryResourceFile = "generate binary resource file";
// The driver, events, main, objects and types commands have the same five unit names as the
// Generate methods that TTftBaseOnly overrides.
inline constexpr std::string_view cmdGenerateDriverFile = "generate driver file";
inline constexpr std::string_view cmdGenerateEventsFile = "generate events file";
inline constexpr std::string_view cmdGenerateMainFile = "generate main file";
inline constexpr std::string_view cmdGenerateObjectsFile = "generate objects file";
inline constexpr std::string_view cmdGenerateResourceFile = "generate resource file";
inline constexpr std::string_view cmdGenerateResourceHeaderFile = "generate resource header file";
inline constexpr std::string_view cmdGenerateTypesFile = "generate types file";
inline constexpr std::string_view cmdInspectorChanged = "inspector changed";
// The text has the digit 2, not the word "to".
inline constexpr std::string_view cmdLoad2EditorFromFile = "load 2 editor from file";
inline constexpr std::string_view cmdOnGenerateCode = "on generate code";
// The whole text is in capitals, so a version in small letters would not be recognised.
inline constexpr std::string_view cmdSaveAllVistelEditorsCodeToHistory =
    "SAVE ALL VISTEL EDITORS CODE TO HISTORY";
inline constexpr std::string_view cmdUpdateEventsFileChanged = "update events file changed";
inline constexpr std::string_view cmdUpdateLibraryManager = "update library manager";

// Screens, selection and the display view.
inline constexpr std::string_view cmdClearAllLayersSelection = "clear all layers selection";
// Begins with a capital, as does cmdScreenComboChanged, although most texts in this group do not.
inline constexpr std::string_view cmdComponentComboChanged = "Component combo changed";
// This whole text is also the ending of "TPcontrollerCB has changed". Only a comparison of the
// full name keeps the display controller's command apart from the touch controller's; a search for
// a part would match both.
inline constexpr std::string_view cmdControllerCBHasChanged = "controllerCB has changed";
inline constexpr std::string_view cmdDiagramAfterPaintEvent = "diagram after paint event";
inline constexpr std::string_view cmdDiagramControlRotated = "diagram control rotated";
// The ampersand stands without spaces around it.
inline constexpr std::string_view cmdDiagramDragDrop = "diagram drag&drop";
// The key down counterpart, cmdDisplayFormKeyDownEvent, is in the main window's group.
inline constexpr std::string_view cmdDisplayFormKeyUpEvent = "display form key up event";
inline constexpr std::string_view cmdFillEventsHandlerList = "fill events handler list";
inline constexpr std::string_view cmdGetInspectorComponentsComboList = "get inspector components combo list";
inline constexpr std::string_view cmdGetInspectorScreenComboList = "get inspector screen combo list";
inline constexpr std::string_view cmdImageLoaded = "image loaded";
inline constexpr std::string_view cmdInsertControlIntoDiagram = "insert control into diagram";
inline constexpr std::string_view cmdLayerGridCellSelected = "layer grid cell selected";
inline constexpr std::string_view cmdObjectMovedOnScreen = "object moved on screen";
inline constexpr std::string_view cmdObjectResizedOnScreen = "object resized on screen";
// A different command from "diagram control rotated" above; neither text matches the other.
inline constexpr std::string_view cmdObjectRotated = "object rotated";
inline constexpr std::string_view cmdRemoveEventFromInspectorNotSavedInEditor =
    "remove event from inspector not saved in editor";
// The text begins with "requrie", unlike the "require" of the form commands.
inline constexpr std::string_view cmdRequireToolControls = "requrie tool controls";
inline constexpr std::string_view cmdRevertAllScreensToLandscapeOrientation =
    "revert all screens to landscape orientation";
inline constexpr std::string_view cmdSaveResourceCollectionToFile = "save resource collection to file";
// The text begins with "sccreen", while the colour command next to it has "screen".
inline constexpr std::string_view cmdScreenOrientationChanged = "sccreen orientation changed";
inline constexpr std::string_view cmdScreenColorChanged = "screen color changed";
inline constexpr std::string_view cmdScreenComboChanged = "Screen combo changed";
inline constexpr std::string_view cmdSelectionHasChangedOnScreen = "selection has changed on screen";
inline constexpr std::string_view cmdSendActiveDiagramControl = "send active diagram control";
inline constexpr std::string_view cmdSetActiveScreen = "set active screen";
inline constexpr std::string_view cmdSetComponentsCBItemIndex = "set componentsCB itemIndex";
// The word for diagram is written "diagrtam" in this text.
inline constexpr std::string_view cmdStopInsertingDiagramControl = "stop inserting diagrtam control";
// Mixed case inside one text: a capital U at the start, NON in capitals and ft800 in small letters
// both times.
inline constexpr std::string_view cmdUpdateControlsLookWhenSwitchingFromNONFt800ToFt800ProjectType =
    "Update controls look when switching from NON ft800 to ft800 project type";
inline constexpr std::string_view cmdUpdateEveNumberValueItem = "update eve number value item";
inline constexpr std::string_view cmdUpdateScreenCursor = "update screen cursor";
inline constexpr std::string_view cmdUpdateScreensAfterControllerChange =
    "update screens after controller change";
inline constexpr std::string_view cmdUpdateWidthItem = "update width item";

// Tool palette.
inline constexpr std::string_view cmdDiagramButtonsMouseDown = "diagram buttons mouse down";
inline constexpr std::string_view cmdDiagramButtonsMouseMove = "diagram buttons mouse move";

// Layers.
inline constexpr std::string_view cmdAddNewLayer = "add new layer";
// The text has "acepted" with one c.
inline constexpr std::string_view cmdLayerGridAcceptedEdit = "layer grid acepted edit";
inline constexpr std::string_view cmdLayerGridDblClicked = "layer grid dbl clicked";
inline constexpr std::string_view cmdLoadAllLayers = "load all layers";
inline constexpr std::string_view cmdLockLayer = "lock layer";
inline constexpr std::string_view cmdRemoveLayer = "remove layer";
inline constexpr std::string_view cmdSelectAllLayerObjects = "select all layer objects";
// The parentheses are part of the text. It is one name, and the list has no second command for
// making a layer visible.
inline constexpr std::string_view cmdSetLayerNotVisible = "set layer (not)visible";

// Inspector.
inline constexpr std::string_view cmdAfterItemEdit = "after item edit";
// The text says "to diagram", whereas cmdInsertControlIntoDiagram says "into diagram"; the two are
// separate commands.
inline constexpr std::string_view cmdControlHasInsertedToDiagram = "control has inserted to diagram";
inline constexpr std::string_view cmdInspectorEditDblClickEvent = "inspector edit dbl click event";
inline constexpr std::string_view cmdOnFormShowEvent = "on form show event";
// The first letter is a capital T, which sets it apart from the other texts of this group.
inline constexpr std::string_view cmdTextCellEditorClosed = "Text cell editor closed";
inline constexpr std::string_view cmdUpdateInspectorFontSize = "update inspector font size";

// Resource collection.
inline constexpr std::string_view cmdLoadResourceCollectionFromFile = "load resource collection from file";

// Options, boards and hardware patterns.
inline constexpr std::string_view cmdAskForEditProjectOk = "ask for edit project ok";
// "board CB" has a space here, but cmdReassignBoardCB writes "boardCB" and the controller texts
// write "controllerCB".
inline constexpr std::string_view cmdBoardCBChanged = "board CB changed";
inline constexpr std::string_view cmdBoardWizardBackButtonClick = "board wizard back button click";
inline constexpr std::string_view cmdBoardWizardNextButtonClick = "board wizard next button click";
// Begins with a capital C, unlike the wizard's back, next and finish texts.
inline constexpr std::string_view cmdCancelNewBoardWizard = "Cancel new board wizard";
// The text ends in "alowed" with one l and writes FT8xx with a small xx.
inline constexpr std::string_view cmdChangingFromFT8xxBoardDefToNonFT8xxBoardDefNotAllowed =
    "changing from FT8xx board def to non FT8xx board def not alowed";
inline constexpr std::string_view cmdControllerCBHasSelected = "controllerCB has selected";
inline constexpr std::string_view cmdEditProjectCancelButton = "edit project cancel button";
inline constexpr std::string_view cmdEditProjectOkSuccess = "edit project ok success";
inline constexpr std::string_view cmdErrorLoadingBoardDef = "error loading board def";
// This text is the ending of "action external memory enabled", another command, so a test for a
// part of the name would confuse them.
inline constexpr std::string_view cmdExternalMemoryEnabled = "external memory enabled";
inline constexpr std::string_view cmdFT800ProjectChange = "FT800 project change";
inline constexpr std::string_view cmdGetBoardDefs = "get board defs";
inline constexpr std::string_view cmdGetListOfDisplayControllers = "get list of display controllers";
inline constexpr std::string_view cmdGetListOfDisplaySizes = "get list of display sizes";
inline constexpr std::string_view cmdGetListOfTPControllers = "get list of TP controllers";
inline constexpr std::string_view cmdHideNewBoardWizard = "hide new board wizard";
inline constexpr std::string_view cmdInternalMemoryEnabled = "internal memory enabled";
// The Default, STMPE610 and TSC2006 texts say "paramteres" and "Form", while the two FT8xx texts
// say "parameters" and "form". A new controller's text should not be put together from these by
// replacing the chip's name.
inline constexpr std::string_view cmdLoadDefaultTPParametersToTabsForm =
    "load Default TP paramteres to Tabs Form";
inline constexpr std::string_view cmdLoadFT8xxTFTParametersToTabsForm =
    "load FT8xx TFT parameters to Tabs form";
// Differs from the constant above only in TP against TFT.
inline constexpr std::string_view cmdLoadFT8xxTPParametersToTabsForm =
    "load FT8xx TP parameters to Tabs form";
inline constexpr std::string_view cmdLoadSTMPE610TPParametersToTabsForm =
    "load STMPE610 TP paramteres to Tabs Form";
inline constexpr std::string_view cmdLoadTSC2006TPParametersToTabsForm =
    "load TSC2006 TP paramteres to Tabs Form";
inline constexpr std::string_view cmdLocateExtMemoryResources = "locate ext memory resources";
inline constexpr std::string_view cmdNewBoardNameEditBox = "new board name editBox";
inline constexpr std::string_view cmdNewBoardWizardFinish = "new board wizard finish";
inline constexpr std::string_view cmdNewHwPatternFromExistingOne = "new hw pattern from existing one";
// The text ends in "strach".
inline constexpr std::string_view cmdNewHwPatternFromScratch = "new hw pattern from strach";
// The text has "patter wizard", while cmdPatternWizardLBClick has "pattern wizard".
inline constexpr std::string_view cmdOnShowPatternWizardButtonClick = "on show patter wizard button click";
inline constexpr std::string_view cmdOnePixelSpaceClick = "one pixel space click";
inline constexpr std::string_view cmdOptionsPagerIndexHasChanged = "options pager index has changed";
inline constexpr std::string_view cmdPatternWizardLBClick = "pattern wizard LB click";
inline constexpr std::string_view cmdPresetEnabledClick = "preset enabled click";
inline constexpr std::string_view cmdReassignBoardCB = "reassign boardCB";
// Both texts that begin with "reguire" are the same up to the word "for"; what follows names the
// form and is the only thing that separates them.
inline constexpr std::string_view cmdRequireVistelOptionsTabsFormForPatternWizardForm =
    "reguire VistelOptionsTabs form for PatternWizardForm";
inline constexpr std::string_view cmdRequireVistelOptionsTabsFormForVistelOptions =
    "reguire VistelOptionsTabs form for VistelOptions";
// Ends with the full text of cmdUpdateUnConfigsForm, so only a whole comparison tells the request
// from the update.
inline constexpr std::string_view cmdRequestForUpdateUnConfigsForm = "request for update unConfigs form";
inline constexpr std::string_view cmdRequireVistelOptionsForm = "require VistelOptions form";
inline constexpr std::string_view cmdSendBoardDefObject = "send boardDef object";
// The clock and the device list have texts ending in VistelOptions, while the device name's text
// ends in "configs form".
inline constexpr std::string_view cmdSendDeviceClockToVistelOptions = "send device clock to VistelOptions";
inline constexpr std::string_view cmdSendDeviceListToVistelOptions = "send device list to VistelOptions";
inline constexpr std::string_view cmdSendDeviceNameToConfigsForm = "send device name to configs form";
inline constexpr std::string_view cmdSendDevicesToBoard = "send devices to board";
// "unConfigs" and the "configs" of the line for the device name are different words, so the names
// are not interchangeable.
inline constexpr std::string_view cmdSendSchemeNameToUnConfigs = "send scheme name to unConfigs";
inline constexpr std::string_view cmdSendSchemesToBoard = "send schemes to board";
// The word vistel has a small v here, unlike in the other texts that contain it.
inline constexpr std::string_view cmdSendVistelProjectObject = "send vistel project object";
inline constexpr std::string_view cmdSetActiveCBIsClicked = "set active CB is clicked";
inline constexpr std::string_view cmdShowConfigsForm = "show configs form";
inline constexpr std::string_view cmdSizeCBHasChanged = "SizeCB has changed";
// The text has "ecdit" for the edit.
inline constexpr std::string_view cmdSpinEditChanged = "spin ecdit changed";
inline constexpr std::string_view cmdTouchPanelEnabledClick = "touch panel enabled click";
inline constexpr std::string_view cmdTPcontrollerCBHasChanged = "TPcontrollerCB has changed";
inline constexpr std::string_view cmdTPcontrollerCBHasSelected = "TPcontrollerCB has selected";
inline constexpr std::string_view cmdUpdateUnConfigsForm = "update unConfigs form";
// Ends in "wizad", whereas "Vistel options wizard" below has the r.
inline constexpr std::string_view cmdVistelCancelWizard = "Vistel cancel wizad";
// The order of words is part of the name: "Vistel options form show" is not the same command as
// "show VistelOptions form".
inline constexpr std::string_view cmdVistelOptionsFormShow = "Vistel options form show";
inline constexpr std::string_view cmdVistelOptionsHasChanged = "Vistel options has changed";
inline constexpr std::string_view cmdVistelOptionsTabsShow = "Vistel options tabs show";
inline constexpr std::string_view cmdVistelOptionsWizard = "Vistel options wizard";

// Import of old designer projects.
inline constexpr std::string_view cmdImportCancelButtonClicked = "import cancel button clicked";
// Here too "show" comes last, as in the two Vistel options texts for the form and the tabs.
inline constexpr std::string_view cmdImportFormShow = "import form show";
inline constexpr std::string_view cmdImportOldVistelProject = "import old Vistel project";
inline constexpr std::string_view cmdImportProjectButtonClicked = "import project button clicked";
inline constexpr std::string_view cmdInputProjectNameButtonClicked = "input project name button clicked";
// The project name has one text for its button and one for a change of its value; the Vistel file
// name below has only the latter.
inline constexpr std::string_view cmdInputProjectNameHasChanged = "input project name has changed";
inline constexpr std::string_view cmdInputVistelFileNameHasChanged = "input Vistel file name has changed";
inline constexpr std::string_view cmdRequestForCompilerProjectFile = "request for compiler project file";

// Compare list.
inline constexpr std::string_view cmdMakeVisibleCompareList = "make visible compare list";

// The environment's progress window.
inline constexpr std::string_view cmdShowImportProgressBar = "show import progress bar";

}  // namespace vel::designer
