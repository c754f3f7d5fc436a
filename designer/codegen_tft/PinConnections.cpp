/*
 * Writes the Pascal declarations that bind the pin variables of the display and touch libraries to
 * the pins a board names. AddPinConnections passes one TPinWriter through the display block and
 * then the touch block, so that undefined pins of both gather in the same list. The writer reports
 * each such pin as it declares it. The collected names are used at the end, for a single dialog.
 */
#include "designer/codegen_tft/PinConnections.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "designer/codegen/GenerationReport.h"
#include "designer/codegen_tft/BoardSettings.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "designer/hardware/TPControllerTSC2006.h"
#include "ide/common/Dialogs.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr std::string_view ResistivePins[] = {
    "DriveX_Left",           "DriveX_Right",           "DriveY_Up",           "DriveY_Down",
    "DriveX_Left_Direction", "DriveX_Right_Direction", "DriveY_Up_Direction", "DriveY_Down_Direction"};

bool IsUndefined(const std::string& value) {
  return value.empty() || Contains(UpperCase(value), "TODO");
}

// The display pins in their order of declaration, the data port split on a 16-bit bus.
std::vector<std::string> DisplayPinNames(const TCodeGeneratorBase& generator) {
  const std::string& p = generator.Names().DisplayPrefix;
  const bool wide = generator.UsesTft16BitLibrary();
  std::vector<std::string> names;
  // A 16-bit bus has two port halves, Lo and Hi, and so needs two data direction entries further
  // down as well.
  if (wide) {
    names = {p + "DataPort_Lo", p + "DataPort_Hi"};
  } else {
    names = {p + "DataPort"};
  }
  for (const char* pin : {"RST", "BLED", "RS", "CS", "RD", "WR"}) names.push_back(p + pin);
  if (wide) {
    names.push_back(p + "DataPort_Lo_Direction");
    names.push_back(p + "DataPort_Hi_Direction");
  } else {
    names.push_back(p + "DataPort_Direction");
  }
  for (const char* pin : {"RST", "BLED", "RS", "CS", "RD", "WR"}) names.push_back(p + pin + "_Direction");
  return names;
}

// The connection of that name, compared without regard to case.
std::optional<int> FindConnection(const TStringList& connections, const std::string& name) {
  // With duplicate names the first connection wins.
  for (int i = 0; i < connections.Count(); ++i)
    if (SameText(connections.Names(i), name)) return i;
  return std::nullopt;
}

// Keeps references to the caller's line list and report, so both must outlive the writer. Only the
// list of missing names is its own.
class TPinWriter {
 public:
  TPinWriter(TStringList& lines, TGenerationReport& report) : FLines(lines), FReport(report) {}

  void Declare(std::string_view head, const std::string& name, const std::string& type,
               const std::string& pin) {
    // The line is written even when the pin is undefined; the reported error is what marks it. For
    // example, head "var ", name "DriveX_Left", type "sbit" and pin "X" give "var DriveX_Left :
    // sbit at X;".
    FLines.Add(std::string(head) + name + " : " + type + " at " + pin + ";");
    if (IsUndefined(pin)) Missing(name);
  }
  void Missing(const std::string& name) {
    FMissing.Add(name);
    FReport.AddError("The board does not define the pin " + name + ". " + std::string(SettingsDialogHint));
  }
  const TMissingPins& MissingPins() const { return FMissing; }

 private:
  TStringList& FLines;
  TGenerationReport& FReport;
  TMissingPins FMissing;
};

void AddDisplayPins(TPinWriter& writer, const TCodeGeneratorBase& generator, const TStringList& connections) {
  const bool wordPort = generator.IsTft16BitOnDsPicOrPic32() || generator.IsStm32Board();
  // Counts written lines, not names tried, so "var " lands on the first pin the display really has
  // and later ones are only indented.
  int written = 0;
  for (const std::string& name : DisplayPinNames(generator)) {
    const std::optional<int> index = FindConnection(connections, name);
    // A display pin without a connection entry is skipped without an error. Only an entry whose
    // value is undefined gets reported.
    if (!index) continue;
    const std::string stored = connections.Names(*index);
    // The data ports and their direction registers have "PORT" in their upper-case names and take
    // a whole port type, word or char. Other pins are single bits.
    const std::string type = !Contains(UpperCase(stored), "PORT") ? "sbit " : wordPort ? "word " : "char ";
    writer.Declare(written++ == 0 ? "var " : "    ", stored, type, connections.ValueFromIndex(*index));
  }
}

}  // namespace

void TMissingPins::Add(const std::string& name) {
  // FOnLine counts the names on the current line. Names a to e give "a, b, c, d, e" with FOnLine
  // at 5; f then adds a comma, a space and a line break before itself and sets the count back to
  // 1.
  if (FText.empty()) {
    FText = name;
    FOnLine = 1;
  } else if (FOnLine < 5) {
    FText += ", " + name;
    ++FOnLine;
  } else {
    FText += ", \r\n" + name;
    FOnLine = 1;
  }
}

void AddPinConnections(TStringList& lines, const TCodeGeneratorBase& generator, TGenerationReport& report,
                       bool showDialog) {
  const TBoard* board = generator.Board();
  // Both controllers are needed: with either one absent nothing is written, not even the comment
  // lines.
  if (board == nullptr || board->DisplayController == nullptr || board->TouchController == nullptr) return;
  TPinWriter writer(lines, report);
  if (!board->IsTIVA()) {
    lines.Add("// TFT module connections");
    AddDisplayPins(writer, generator, board->DisplayController->Connections);
    lines.Add("// End TFT module connections");
  }
  lines.Add("");
  const bool stmpe610 = board->IsSTMPE610();
  if (!stmpe610) lines.Add("// Touch Panel module connections");
  if (board->IsDefaultTouchController()) {
    // These pins are declared unconditionally, so a connection that comes back empty ends up in
    // the report.
    for (std::string_view name : ResistivePins)
      writer.Declare("var ", std::string(name), "sbit", generator.GetTPConnection(name));
  } else if (const auto* tsc = dynamic_cast<const TQnTPController_TSC2006*>(board->TouchController);
             tsc != nullptr && board->IsTSC2006()) {
    // The controller's description holds its pins.
    const std::pair<const char*, const std::string*> pins[] = {
        {"TSC2006_CS", &tsc->TSC2006_CS},
        {"TSC2006_CS_DIRECTION", &tsc->TSC2006_CS_DIRECTION},
        {"TSC2006_RST", &tsc->TSC2006_RST},
        {"TSC2006_RST_DIRECTION", &tsc->TSC2006_RST_DIRECTION}};
    for (const auto& [name, pin] : pins) writer.Declare("var ", name, "sbit", *pin);
  }
  if (!stmpe610) lines.Add("// End Touch Panel module connections");
  lines.Add("");
  // The errors are already in the report by now; what follows only concerns the dialog.
  if (writer.MissingPins().Empty()) return;
  if (showDialog)
    ide::Dialogs().ShowError("Some of the board fields are not declared",
                             writer.MissingPins().Text() + ". As a result your code might not work properly",
                             SettingsDialogHint);
}

}  // namespace vel::designer
