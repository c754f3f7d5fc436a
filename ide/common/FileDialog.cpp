/*
 * Shows Qt's file dialog as a setup record describes and returns the chosen names with the number
 * of the chosen filter. QtNameFilters keeps the order of the caption and pattern pairs, so a
 * position in its list, counted from 1, serves both to preselect a filter and to report the one in
 * use. A cancelled dialog or an empty selection gives no result.
 */
#include "ide/common/FileDialog.h"

#include <QApplication>
#include <QFileDialog>

#include "ide/common/QtText.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The caption without a pattern list in parentheses at its end.
std::string_view BareCaption(std::string_view caption) {
  std::string_view trimmed = caption;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  // The last "(" is taken, so "C (old) (*.c)" becomes "C (old)" and only the pattern list goes.
  const std::size_t open = trimmed.rfind('(');
  if (trimmed.empty() || trimmed.back() != ')' || open == std::string_view::npos) return caption;
  trimmed = trimmed.substr(0, open);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  return trimmed;
}

}  // namespace

QStringList QtNameFilters(std::string_view filter) {
  QStringList filters;
  while (!filter.empty()) {
    const std::size_t bar = filter.find('|');
    const std::string_view caption = filter.substr(0, bar);
    std::string_view patterns;
    // A last caption with no "|" after it keeps empty patterns and ends as "Caption ()".
    if (bar != std::string_view::npos) {
      filter.remove_prefix(bar + 1);
      const std::size_t next = filter.find('|');
      patterns = filter.substr(0, next);
      filter = next == std::string_view::npos ? std::string_view() : filter.substr(next + 1);
    } else {
      filter = {};
    }
    // "*.c; *.h" first becomes "*.c", two blanks, "*.h". One pass can leave pairs behind in a
    // longer run, so the loop below repeats until single blanks remain.
    std::string list = StringReplaceAll(Trim(patterns), ";", " ");
    while (list.find("  ") != std::string::npos) list = StringReplaceAll(list, "  ", " ");
    filters << ToQ(Trim(BareCaption(caption)) + " (" + list + ")");
  }
  return filters;
}

std::optional<TFileDialogResult> RunFileDialog(const TFileDialogSetup& setup, bool save) {
  QFileDialog dialog(QApplication::activeWindow());
  if (!setup.Title.empty()) dialog.setWindowTitle(ToQ(setup.Title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFiles);
  const QStringList filters = QtNameFilters(setup.Filter);
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1; a value outside the list leaves the dialog's own choice.
  if (setup.FilterIndex >= 1 && setup.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[setup.FilterIndex - 1]);
  if (!setup.InitialFolder.empty()) dialog.setDirectory(ToQ(setup.InitialFolder));
  if (!setup.FileName.empty()) dialog.selectFile(ToQ(setup.FileName));
  std::string_view extension = setup.DefaultExtension;
  // Qt takes the suffix without its mask, so "*.vrsc" and ".vrsc" both become "vrsc".
  while (!extension.empty() && (extension.front() == '*' || extension.front() == '.'))
    extension.remove_prefix(1);
  if (!extension.empty()) dialog.setDefaultSuffix(ToQ(extension));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  TFileDialogResult result;
  for (const QString& name : dialog.selectedFiles()) result.FileNames.push_back(FromQ(name));
  // indexOf gives -1 for a filter that is not in the list, which makes the reported index 0.
  result.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (result.FileNames.empty()) return std::nullopt;
  return result;
}

}  // namespace vel::ide
