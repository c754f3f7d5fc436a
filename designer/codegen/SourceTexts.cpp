/*
 * Builds small pieces of generated Pascal source: dates, quoted strings, file name marks and
 * gradient constants, each returned as new text. Only AddCheckTPCall changes its argument, editing
 * a list of finished lines in place.
 */
#include "designer/codegen/SourceTexts.h"

#include <QDateTime>
#include <QLocale>

#include "platform/Text.h"

namespace vel::designer {

std::string CreationDateText(std::chrono::system_clock::time_point time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch());
  // The day is taken in local time, so the same moment can give different dates in different time
  // zones.
  const QDate day = QDateTime::fromSecsSinceEpoch(seconds.count()).date();
  return QLocale::system().toString(day, QLocale::ShortFormat).toStdString();
}

// inRun tells whether a quoted piece is open, so that it is closed before a Chr and at the end:
// it's gives 'it' + Chr(39) + 's'.
std::string QuoteStringWithChr(std::string_view text, char quote) {
  if (text.empty()) return std::string(2, quote);
  const std::string chr = "Chr(" + std::to_string(static_cast<unsigned char>(quote)) + ")";
  std::string result;
  bool inRun = false;
  for (char c : text) {
    if (c == quote) {
      if (inRun) result += quote;
      inRun = false;
      result += result.empty() ? chr : " + " + chr;
    } else {
      if (!inRun) result += result.empty() ? std::string(1, quote) : " + " + std::string(1, quote);
      inRun = true;
      result += c;
    }
  }
  if (inRun) result += quote;
  // Chr alone is a single character in Pascal; joining an empty literal makes the expression a
  // string.
  if (text.size() == 1 && text[0] == quote) result += " + " + std::string(2, quote);
  return result;
}

std::string ReplaceFileNameMark(std::string_view line, std::string_view fileName) {
  constexpr std::string_view mark = "%FILE_NAME";
  std::string result;
  // Positions found in the upper-case copy are used to cut the line itself, so both must have the
  // same length. Inserted file names are not searched again.
  const std::string upper = UpperCase(line);
  std::size_t from = 0;
  for (std::size_t at = upper.find(mark); at != std::string::npos; at = upper.find(mark, from)) {
    result.append(line.substr(from, at - from)).append(fileName);
    from = at + mark.size();
  }
  return result.append(line.substr(from));
}

std::string GetGradientStyleName(TGradientKind direction, std::string_view prefix) {
  std::string_view suffix = "_BRUSH_GR_TOP_TO_BOTTOM";
  switch (direction) {
    case TGradientKind::grBottomTop:
      suffix = "_BRUSH_GR_BOTTOM_TO_TOP";
      break;
    case TGradientKind::grLeftRight:
      suffix = "_BRUSH_GR_LEFT_TO_RIGHT";
      break;
    case TGradientKind::grRightLeft:
      suffix = "_BRUSH_GR_RIGHT_TO_LEFT";
      break;
    case TGradientKind::grLeftTop:
      suffix = "_BRUSH_GR_TOP_LEFT_DIAGONAL";
      break;
    case TGradientKind::grRightBottom:
      suffix = "_BRUSH_GR_BOTTOM_RIGHT_DIAGONAL";
      break;
    default:
      break;
  }
  return "_" + std::string(prefix) + std::string(suffix);
}

void AddCheckTPCall(bool enabled, TStringList& lines) {
  const std::string call = std::string(8, ' ') + (enabled ? "Check_TP();" : "//Check_TP();");
  for (int i = 0; i + 1 < lines.Count(); ++i)
    if (Contains(lines[i], "Check_TP()")) {
      lines.Put(i, call);
      return;
    }
  for (int i = 0; i + 1 < lines.Count(); ++i)
    if (Contains(lines[i], "Start_TP()")) {
      lines.Add(call);
      return;
    }
}

}  // namespace vel::designer
