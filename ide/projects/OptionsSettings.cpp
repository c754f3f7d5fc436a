/*
 * Maps the options and the sample editor's settings to keys in one section of an INI file, and
 * back again. Booleans pass through ReadBoolean and WriteBoolean, which keep them as words, while
 * numbers and names go to the INI object directly. Reading starts from values that already exist,
 * the defaults of the settings or the caller's fallback, and replaces what the file supplies.
 * Editor settings are driven by two tables shared by reading and writing, so both directions use
 * the same keys.
 */
#include "ide/projects/OptionsSettings.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Joins the two names with an underscore and keeps dots as they are: "SynEdit1" and
// "Gutter.Visible" give "SynEdit1_Gutter.Visible".
std::string PropertyKey(std::string_view control, std::string_view property) {
  return std::string(control) + "_" + std::string(property);
}

bool IsWordIn(std::string_view value, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return SameText(w, value); });
}

// Prefix of every sample editor key; changing it would leave values stored under the old prefix
// unread.
constexpr std::string_view SampleEditor = "SynEdit1";

// The sample editor's switches by property name.
struct TEditorSwitch {
  const char* Property;
  // A pointer to member names the field without an object, so one loop can reach it in whichever
  // options it holds, as o.*s.Value.
  bool TEditorControlOptions::*Value;
};
// Reading and writing both walk this table, so a new row covers both directions. The property text
// becomes part of the stored key, so renaming it loses the saved value.
constexpr TEditorSwitch EditorSwitches[] = {
    {"Gutter.Visible", &TEditorControlOptions::GutterVisible},
    {"Gutter.ShowLineNumbers", &TEditorControlOptions::ShowLineNumbers},
    {"InsertMode", &TEditorControlOptions::InsertMode},
    {"WordWrap", &TEditorControlOptions::WordWrap},
    {"Options.eoAutoIndent", &TEditorControlOptions::AutoIndent},
    {"Options.eoTabsToSpaces", &TEditorControlOptions::TabsToSpaces},
    {"Options.eoSmartTabDelete", &TEditorControlOptions::SmartTabDelete},
    {"Options.eoScrollPastEol", &TEditorControlOptions::ScrollPastEol},
    {"Options.eoScrollPastEof", &TEditorControlOptions::ScrollPastEof},
    {"Options.eoShowSpecialChars", &TEditorControlOptions::ShowSpecialChars},
};

// The sample editor's numbers by property name, with their ranges.
struct TEditorNumber {
  const char* Property;
  int TEditorControlOptions::*Value;
  // Both limits are inclusive.
  int Minimum, Maximum;
};
constexpr TEditorNumber EditorNumbers[] = {
    {"Font.Size", &TEditorControlOptions::FontSize, TEditorControlOptions::MinFontSize,
     TEditorControlOptions::MaxFontSize},
    {"TabWidth", &TEditorControlOptions::TabWidth, TEditorControlOptions::MinTabWidth,
     TEditorControlOptions::MaxTabWidth},
    {"RightEdge", &TEditorControlOptions::RightEdge, 0, TEditorControlOptions::MaxRightEdge},
};

// Accepts only numbers that match a known shape, so a stray value from the file is never cast into
// the enum.
TCaretShape CaretShapeOf(int32_t number, TCaretShape fallback) {
  if (number == static_cast<int32_t>(TCaretShape::Line)) return TCaretShape::Line;
  if (number == static_cast<int32_t>(TCaretShape::Block)) return TCaretShape::Block;
  return fallback;
}

}  // namespace

// The words TRUE, YES, Y and FALSE, NO, N; else what the INI file takes as a Boolean.
bool TOptionsSettingsFile::ReadBoolean(std::string_view key, bool fallback) const {
  // The words are tried first; a value that is none of them goes on to ReadBool together with the
  // caller's fallback.
  const std::string value = FIni.ReadString(Section, key, "");
  if (IsWordIn(value, {"TRUE", "YES", "Y"})) return true;
  if (IsWordIn(value, {"FALSE", "NO", "N"})) return false;
  return FIni.ReadBool(Section, key, fallback);
}

void TOptionsSettingsFile::WriteBoolean(std::string_view key, bool value) {
  // Stored as words, so reading them back through the lists in ReadBoolean relies on SameText
  // ignoring case.
  FIni.WriteString(Section, key, value ? "True" : "False");
}

// Each field is passed as its own fallback, so a default is set once, in TOptionsSettings, and
// survives when the key is absent.
TOptionsSettings TOptionsSettingsFile::Read() const {
  TOptionsSettings s;
  s.ColorScheme = FIni.ReadString(Section, "cbColorScheme_ItemIndex", s.ColorScheme);
  s.DebugLayout = FIni.ReadInteger(Section, "rgDebugLayout", s.DebugLayout);
  s.RestoreAllOpenedFiles = ReadBoolean("CheckBox3", s.RestoreAllOpenedFiles);
  s.SaveBreakpoints = ReadBoolean("CheckBox4", s.SaveBreakpoints);
  s.SaveBookmarks = ReadBoolean("CheckBox16", s.SaveBookmarks);
  s.AutoSave = ReadBoolean("CheckBox11", s.AutoSave);
  s.HighlightBeginEnd = ReadBoolean("CheckBox12", s.HighlightBeginEnd);
  s.HighlightBrackets = ReadBoolean("CheckBox14", s.HighlightBrackets);
  s.CheckSpelling = ReadBoolean("jvXPCheckBox4", s.CheckSpelling);
  s.SpellingCaseSensitiveEnabled = ReadBoolean("jvXPCheckBox5_enabled", s.SpellingCaseSensitiveEnabled);
  s.AutoSaveIntervalEnabled = ReadBoolean("jvSpinEdit1_enabled", s.AutoSaveIntervalEnabled);
  // Out-of-range intervals are pulled to the nearest limit: 0 becomes 1 and 500 becomes 60.
  s.AutoSaveInterval = std::clamp(FIni.ReadInteger(Section, "jvSpinEdit1_value", s.AutoSaveInterval), 1, 60);
  s.SourceChangePolicy = FIni.ReadInteger(Section, "RadioGroup1", s.SourceChangePolicy);
  s.ProjectChangePolicy = FIni.ReadInteger(Section, "RadioGroupProject", s.ProjectChangePolicy);
  s.CommentStyle = FIni.ReadInteger(Section, "AdvOfficeRadioGroup1", s.CommentStyle);
  s.AutoCorrect = ReadBoolean("CheckBox5", s.AutoCorrect);
  s.CorrectCase = ReadBoolean("jvXPCheckBox1", s.CorrectCase);
  s.ShowNotification = ReadBoolean("AdvOfficeCheckBox1", s.ShowNotification);
  return s;
}

// Stores just the colour scheme and the auto-save interval with its enabled state, leaving the
// other keys alone. Write calls it first and so does not repeat these three.
void TOptionsSettingsFile::WritePlacement(const TOptionsSettings& s) {
  FIni.WriteString(Section, "cbColorScheme_ItemIndex", s.ColorScheme);
  WriteBoolean("jvSpinEdit1_enabled", s.AutoSaveIntervalEnabled);
  FIni.WriteInteger(Section, "jvSpinEdit1_value", s.AutoSaveInterval);
}

// Key texts are repeated by hand in Read and must match it. Some differ in letter case from the
// page's members, as "jvXPCheckBox4" does from JvXPCheckbox4, so don't derive one from the other.
void TOptionsSettingsFile::Write(const TOptionsSettings& s) {
  WritePlacement(s);
  FIni.WriteInteger(Section, "rgDebugLayout", s.DebugLayout);
  WriteBoolean("CheckBox3", s.RestoreAllOpenedFiles);
  WriteBoolean("CheckBox4", s.SaveBreakpoints);
  WriteBoolean("CheckBox16", s.SaveBookmarks);
  WriteBoolean("CheckBox11", s.AutoSave);
  WriteBoolean("CheckBox12", s.HighlightBeginEnd);
  WriteBoolean("CheckBox14", s.HighlightBrackets);
  WriteBoolean("jvXPCheckBox4", s.CheckSpelling);
  WriteBoolean("jvXPCheckBox5_checked", false);
  WriteBoolean("jvXPCheckBox5_enabled", s.SpellingCaseSensitiveEnabled);
  FIni.WriteInteger(Section, "RadioGroup1", s.SourceChangePolicy);
  FIni.WriteInteger(Section, "RadioGroupProject", s.ProjectChangePolicy);
  FIni.WriteInteger(Section, "AdvOfficeRadioGroup1", s.CommentStyle);
  WriteBoolean("CheckBox5", s.AutoCorrect);
  WriteBoolean("jvXPCheckBox1", s.CorrectCase);
  WriteBoolean("AdvOfficeCheckBox1", s.ShowNotification);
  WriteBoolean("chbStartPage", s.ShowStartPage);
  WriteBoolean("chkbWildcardCharAllowed", s.WildcardAllowed);
  WriteBoolean("chbEnableCodeComepletition", s.CodeCompletion);
}

TEditorControlOptions TOptionsSettingsFile::ReadEditorOptions(const TEditorControlOptions& fallback) const {
  // Working on a copy means that anything missing or rejected below keeps the caller's value.
  TEditorControlOptions o = fallback;
  const auto key = [](std::string_view property) { return PropertyKey(SampleEditor, property); };
  // A name that is blank after trimming counts as not set, so the font never becomes empty through
  // the file.
  if (const std::string name = Trim(FIni.ReadString(Section, key("Font.Name"), "")); !name.empty())
    o.FontName = name;
  for (const TEditorNumber& n : EditorNumbers) {
    const int32_t value = FIni.ReadInteger(Section, key(n.Property), o.*n.Value);
    // Values out of range are dropped, not clamped as the auto-save interval is: a RightEdge of -5
    // leaves the fallback's edge in place.
    if (value >= n.Minimum && value <= n.Maximum) o.*n.Value = value;
  }
  for (const TEditorSwitch& s : EditorSwitches) o.*s.Value = ReadBoolean(key(s.Property), o.*s.Value);
  // Here -1 stands for a key that is not stored; CaretShapeOf then returns the current shape, as
  // long as no shape is numbered -1.
  o.InsertCaret = CaretShapeOf(FIni.ReadInteger(Section, key("InsertCaret"), -1), o.InsertCaret);
  o.OverwriteCaret = CaretShapeOf(FIni.ReadInteger(Section, key("OverwriteCaret"), -1), o.OverwriteCaret);
  return o;
}

void TOptionsSettingsFile::WriteEditorOptions(const TEditorControlOptions& o) {
  WriteProperty(SampleEditor, "Font.Name", o.FontName);
  for (const TEditorNumber& n : EditorNumbers)
    FIni.WriteInteger(Section, PropertyKey(SampleEditor, n.Property), o.*n.Value);
  for (const TEditorSwitch& s : EditorSwitches) WriteFlag(SampleEditor, s.Property, o.*s.Value);
  // Carets are stored by enum number, so renumbering TCaretShape would change the meaning of files
  // already written.
  FIni.WriteInteger(Section, PropertyKey(SampleEditor, "InsertCaret"), static_cast<int32_t>(o.InsertCaret));
  FIni.WriteInteger(Section, PropertyKey(SampleEditor, "OverwriteCaret"),
                    static_cast<int32_t>(o.OverwriteCaret));
}

// Gives callers the same key form and word handling for one property of a control they name;
// WriteFlag is its counterpart.
bool TOptionsSettingsFile::ReadFlag(std::string_view control, std::string_view property,
                                    bool fallback) const {
  return ReadBoolean(PropertyKey(control, property), fallback);
}

void TOptionsSettingsFile::WriteProperty(std::string_view control, std::string_view property,
                                         std::string_view value) {
  FIni.WriteString(Section, PropertyKey(control, property), value);
}

void TOptionsSettingsFile::WriteFlag(std::string_view control, std::string_view property, bool value) {
  WriteBoolean(PropertyKey(control, property), value);
}

}  // namespace vel::ide
