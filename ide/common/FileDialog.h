// The open and save dialogs on screen, driven by the class library's filter form
// "Caption (*.ext)|*.ext|...".
#pragma once

#include <QStringList>
#include <optional>
#include <string_view>

#include "ide/common/Dialogs.h"

namespace vel::ide {

// One Qt name filter per caption and pattern pair: "Velloran Unit (*.vrsc)|*.vrsc" gives
// "Velloran Unit (*.vrsc)"; patterns separated by ";" become blank-separated.
QStringList QtNameFilters(std::string_view filter);

std::optional<TFileDialogResult> RunFileDialog(const TFileDialogSetup& setup, bool save);

}  // namespace vel::ide
