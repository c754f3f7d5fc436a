/*
 * Holds one global pointer to the installed dialogs; each scope saves the previous pointer and
 * restores it, so scopes must nest strictly.
 */
#include "ide/common/Dialogs.h"

#include "ide/common/TaskDialog.h"

namespace vel::ide {

namespace {

IDialogs* InstalledDialogs = nullptr;

}  // namespace

IDialogs& Dialogs() {
  static TdmDialogs onScreen;
  return InstalledDialogs != nullptr ? *InstalledDialogs : onScreen;
}

TDialogsScope::TDialogsScope(IDialogs& dialogs) : FPrevious(InstalledDialogs) {
  InstalledDialogs = &dialogs;
}

TDialogsScope::~TDialogsScope() {
  InstalledDialogs = FPrevious;
}

}  // namespace vel::ide
