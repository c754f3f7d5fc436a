/*
 * Gathers stateless helpers for file kinds, action callbacks, docking, colour texts and unit text.
 * The callbacks bound to an action live in a TActionHooks object that is a child of that action,
 * so no table is kept here and they are destroyed with the action.
 */
#include "designer/core/GlobalUtil.h"

#include <QAction>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <array>

#include "designer/commands/Controller.h"
#include "designer/core/ColorIdents.h"
#include "designer/core/SettingsController.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Extensions the environment opens, compared whole.
constexpr std::array<std::string_view, 10> KnownExtensions{".pld",  ".vlb",  ".lst", ".asm",  ".htm",
                                                           ".html", ".vrpp", ".hex", ".ihex", ".log"};
// Lists of source and picture extensions; a lower-cased extension found anywhere in one counts.
constexpr std::array<std::string_view, 4> ExtensionLists{
    ".c, .h, .cpp",
    ".bas",
    ".pas, .vrpp, .vrsc",
    ".jpg, .jpeg, .bmp, .gif, .png",
};

// The execute and update callbacks of an action, kept as a child of the action.
class TActionHooks final : public QObject {
 public:
  explicit TActionHooks(QAction* action) : QObject(action) {
    // Connected once; Execute is read at each trigger, so a handler set or cleared later takes
    // effect without reconnecting.
    connect(action, &QAction::triggered, this, [this, action] {
      if (Execute) Execute(*action);
    });
  }
  TGlobalUtil::TActionHandler Execute;
  TGlobalUtil::TActionHandler Update;
};

TActionHooks* HooksOf(QAction* action, bool create) {
  auto* hooks = action->findChild<TActionHooks*>(QString(), Qt::FindDirectChildrenOnly);
  if (hooks == nullptr && create) hooks = new TActionHooks(action);
  return hooks;
}

}  // namespace

bool TGlobalUtil::IsKnownFileType(std::string_view fileName) {
  const std::string extension = ExtractFileExt(fileName);
  if (extension.empty() || !FileExists(fileName)) return false;
  for (std::string_view known : KnownExtensions)
    if (SameText(extension, known)) return true;
  // The search below is case-sensitive and the lists are in lower case, so ".BAS" has to become
  // ".bas" first.
  const std::string lower = LowerCase(extension);
  for (std::string_view list : ExtensionLists)
    if (list.find(lower) != std::string_view::npos) return true;
  return false;
}

TSettingsController* TGlobalUtil::GetSettingsController() {
  return ControlCenter().FindController<TSettingsController>();
}

bool TGlobalUtil::IsPrimaryButtonDown() {
  // Qt's own record of the buttons, brought up to date as mouse events are processed, not a direct
  // query of the device.
  return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void TGlobalUtil::BindExecute(QAction* action, TActionHandler handler) {
  if (action == nullptr) return;
  TActionHooks* hooks = HooksOf(action, true);
  // To replace a handler, call UnbindAction first, which clears the update handler as well.
  if (!hooks->Execute) hooks->Execute = std::move(handler);
}

void TGlobalUtil::BindUpdate(QAction* action, TActionHandler handler) {
  if (action == nullptr) return;
  TActionHooks* hooks = HooksOf(action, true);
  if (!hooks->Update) hooks->Update = std::move(handler);
}

void TGlobalUtil::UnbindAction(QAction* action) {
  if (action == nullptr) return;
  // The hooks object and its connection stay, so the action can be bound again later.
  if (TActionHooks* hooks = HooksOf(action, false)) {
    hooks->Execute = nullptr;
    hooks->Update = nullptr;
  }
}

void TGlobalUtil::UpdateAction(QAction* action) {
  if (action == nullptr) return;
  if (TActionHooks* hooks = HooksOf(action, false); hooks != nullptr && hooks->Update) hooks->Update(*action);
}

void TGlobalUtil::DockForm(QWidget* form, QWidget* parent) {
  if (parent == nullptr) return;
  if (form == nullptr) {
    parent->hide();
    return;
  }
  form->hide();
  form->setParent(parent);
  if (parent->layout() == nullptr) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  // A form docked here before is already in the layout; the check keeps it from being added twice.
  if (parent->layout()->indexOf(form) < 0) parent->layout()->addWidget(form);
  // Changing a widget's parent leaves it hidden, so it has to be shown again.
  form->show();
  form->raise();
}

TColor TGlobalUtil::ColorFromText(std::string_view text) {
  for (const TColorIdent& ident : ColorIdents)
    if (SameText(ident.Name, text)) return ident.Value;
  // Identifiers are tried before numbers. The text "-1" gives the same result as an unreadable
  // text, so a caller cannot tell the two apart.
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : -1;
}

int TGlobalUtil::FindUnitEnd(const TStringList& lines) {
  // The whole trimmed line has to match: "End." with blanks around it does, "end. // x" does not.
  for (int i = 0; i < lines.Count(); ++i)
    if (SameText(Trim(lines[i]), "end.")) return i;
  return lines.Count() - 1;
}

}  // namespace vel::designer
