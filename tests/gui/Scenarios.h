// The scenarios of the Xvfb test, in the order they run.
#pragma once

#include "tests/gui/Scenario.h"

// The scenarios share the signature of TScenario, so that their addresses fit the table below. A
// definition must repeat it exactly and stand outside any namespace: with other parameters it
// would be a different overload, and the entry in the table would not link.
bool BuildsTheExampleAfterAnErrorIsFixed(const TScenarioContext& context);
bool CodeExplorerFollowsTheTyping(const TScenarioContext& context);
// The build is judged by two files, the log with its success message and the HEX file with
// ":00000001FF", the record that ends an Intel HEX file. Once the unit has been clicked, a failure
// no longer returns early, so the program is still closed and its exit code checked.
bool BuildsTheProjectAndRemembersIt(const TScenarioContext& context);
bool OptionsOpenAndCloseFromTheKeyboard(const TScenarioContext& context);
bool KeepsTheMarksWithTheProject(const TScenarioContext& context);
bool RenamesThePortInEveryPlace(const TScenarioContext& context);
bool CompletesADeclaredVariable(const TScenarioContext& context);
// The saved file has to hold LATB four times and PORTB not at all. The count of LATB alone would
// not show an instance that was left over. Ctrl+Home comes before the dialog so that the search
// starts at the top of the unit.
bool ReplacesEveryInstanceAfterYesToAll(const TScenarioContext& context);
bool FindsIncrementallyAndGoesOnWithFindNext(const TScenarioContext& context);
bool DebugsTheExampleInTheSimulator(const TScenarioContext& context);
bool DeclaresALocalVariableFromTheCaret(const TScenarioContext& context);
bool SavesALayoutAndRestoresItAfterARestart(const TScenarioContext& context);
bool ReopensTheFileWhereItWasLeft(const TScenarioContext& context);
bool WritesAnInterruptHandlerFromTheAssistant(const TScenarioContext& context);
bool CreatesAndBuildsANewProject(const TScenarioContext& context);
bool EditsTheProjectsConfiguration(const TScenarioContext& context);
bool ShowsTheRoutineListFromTheKeyboard(const TScenarioContext& context);
bool DebugsOnTheTargetOverTheStandIn(const TScenarioContext& context);
bool ImportsAnOldDesignFromTheProjectMenu(const TScenarioContext& context);
bool DesignsAScreenAndFindsItAgain(const TScenarioContext& context);
bool SavesAMovedBoxAndShowsItAgain(const TScenarioContext& context);
bool MovesADesignToAnEvePattern(const TScenarioContext& context);
bool PicksATouchSettingFromTheOfferedTexts(const TScenarioContext& context);
bool PlacesTheEveWidgetsOnAnFt800Screen(const TScenarioContext& context);
bool KeepsTheTypingOverAChangeOutside(const TScenarioContext& context);
bool RefusesToBuildADesignWithAReservedName(const TScenarioContext& context);
bool ShowsWhatIsDamagedAndStaysUsable(const TScenarioContext& context);
bool GeneratesTheUnitsOfADisplayProject(const TScenarioContext& context);
bool DebugsADisplayProjectWithACornerButton(const TScenarioContext& context);
bool BuildsAnFt800DesignToAHex(const TScenarioContext& context);
bool ShowsTheStatisticsOfTheLastBuild(const TScenarioContext& context);
bool InstallsAPackageAndOpensItsExample(const TScenarioContext& context);
bool ShowsWhyARepositoryIsRefused(const TScenarioContext& context);
bool SavesTypedEepromDataIntoTheProject(const TScenarioContext& context);
bool TalksToABoardOverTheUsartTerminal(const TScenarioContext& context);
bool MergesAConflictByHand(const TScenarioContext& context);
bool ShowsPicturesAndCharactersAsCode(const TScenarioContext& context);
bool UsesTheSmallTools(const TScenarioContext& context);
bool ChecksForUpdatesAndShowsTheVersion(const TScenarioContext& context);
bool OpensTheRecentProjectFromTheStartPage(const TScenarioContext& context);

// An aggregate of two pointers, which lets the table below be a constant built at compile time.
struct TNamedScenario {
  // A string literal in each entry, so the pointer stays valid for the whole run. No two entries
  // share a name; a new one should keep to that.
  const char* Name;
  TScenario Run;
};

// A new scenario needs its definition, a declaration above and an entry here. One that is declared
// but not entered still compiles, without a warning that it is absent from the table. The array
// takes its size from the entries, so there is no count to adjust. The position of an entry sets
// its place in the run, and `inline` gives all files that include this header the same table.
inline constexpr TNamedScenario AllScenarios[] = {
    {"build", &BuildsTheExampleAfterAnErrorIsFixed},
    {"code-explorer", &CodeExplorerFollowsTheTyping},
    {"project", &BuildsTheProjectAndRemembersIt},
    {"options", &OptionsOpenAndCloseFromTheKeyboard},
    {"marks", &KeepsTheMarksWithTheProject},
    {"synchro-edit", &RenamesThePortInEveryPlace},
    {"code-assistant", &CompletesADeclaredVariable},
    {"replace", &ReplacesEveryInstanceAfterYesToAll},
    {"incremental-search", &FindsIncrementallyAndGoesOnWithFindNext},
    {"debug", &DebugsTheExampleInTheSimulator},
    {"declare-variable", &DeclaresALocalVariableFromTheCaret},
    {"layout", &SavesALayoutAndRestoresItAfterARestart},
    {"editor-tabs", &ReopensTheFileWhereItWasLeft},
    {"interrupt-assistant", &WritesAnInterruptHandlerFromTheAssistant},
    {"new-project", &CreatesAndBuildsANewProject},
    {"edit-project", &EditsTheProjectsConfiguration},
    {"routine-list", &ShowsTheRoutineListFromTheKeyboard},
    {"icd-debug", &DebugsOnTheTargetOverTheStandIn},
    {"import-vistel", &ImportsAnOldDesignFromTheProjectMenu},
    {"designer", &DesignsAScreenAndFindsItAgain},
    {"designer-save", &SavesAMovedBoxAndShowsItAgain},
    {"designer-settings", &MovesADesignToAnEvePattern},
    {"touch-settings", &PicksATouchSettingFromTheOfferedTexts},
    {"eve-widgets", &PlacesTheEveWidgetsOnAnFt800Screen},
    {"outside-change", &KeepsTheTypingOverAChangeOutside},
    {"designer-report", &RefusesToBuildADesignWithAReservedName},
    {"damaged-files", &ShowsWhatIsDamagedAndStaysUsable},
    {"tft-generation", &GeneratesTheUnitsOfADisplayProject},
    {"display-debug", &DebugsADisplayProjectWithACornerButton},
    {"eve-build", &BuildsAnFt800DesignToAHex},
    {"statistics", &ShowsTheStatisticsOfTheLastBuild},
    {"packages", &InstallsAPackageAndOpensItsExample},
    {"refused-packages", &ShowsWhyARepositoryIsRefused},
    {"eeprom-editor", &SavesTypedEepromDataIntoTheProject},
    {"terminal", &TalksToABoardOverTheUsartTerminal},
    {"merge-by-hand", &MergesAConflictByHand},
    {"lcd-tools", &ShowsPicturesAndCharactersAsCode},
    {"small-tools", &UsesTheSmallTools},
    {"updates", &ChecksForUpdatesAndShowsTheVersion},
    {"start-page", &OpensTheRecentProjectFromTheStartPage},
};
