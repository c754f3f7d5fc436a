// Esc in a tool window hides the docked page that holds it, before its controls see the key.
#pragma once

class QWidget;

namespace vel::ide {

void HidePageOnEscape(QWidget& form);

}  // namespace vel::ide
