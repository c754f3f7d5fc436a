/*
 * Filters commands by name and passes the accepted ones on to the attached observers. There is one
 * list of names for each kind of payload, and each Notify method checks its own list, wraps the
 * name and payload in a TCommand and calls Notify. The class adds no state of its own, so the
 * result depends only on the name and the lists below.
 */
#include "designer/inspector/InspectorModel.h"
#include "designer/commands/CommandNames.h"

#include <algorithm>
#include <array>

namespace vel::designer {

namespace {

// Compares names exactly, by a linear search; the array length is deduced from the argument.
template <std::size_t N>
bool Accepts(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::array<std::string_view, 3> IntegerNames{cmdSetActiveScreen, cmdUpdateControlsStyleAndColors,
                                                       cmdSetComponentsCBItemIndex};
// A name is accepted only with the payload of its list: cmdImageLoaded passes as a string command
// but is dropped when sent with an object or an integer.
constexpr std::array<std::string_view, 6> StringNames{cmdTextCellEditorClosed,
                                                      cmdClearObjectInspector,
                                                      cmdImageLoaded,
                                                      cmdUpdateEveNumberValueItem,
                                                      cmdRemoveEventFromInspectorNotSavedInEditor,
                                                      cmdClearScreenInspector};
constexpr std::array<std::string_view, 12> ObjectNames{cmdSelectionHasChangedOnScreen,
                                                       cmdObjectMovedOnScreen,
                                                       cmdRefreshScreenInInspector,
                                                       cmdControlHasInsertedToDiagram,
                                                       cmdGetInspectorComponentsComboList,
                                                       cmdGetInspectorScreenComboList,
                                                       cmdOnFormShowEvent,
                                                       cmdInspectorEditDblClickEvent,
                                                       cmdUpdateInspectorFontSize,
                                                       cmdDiagramControlRotated,
                                                       cmdUpdateWidthItem,
                                                       cmdObjectResizedOnScreen};

}  // namespace

void TInspectorModel::NotifyIntegerCommand(std::string_view name, int32_t value) const {
  if (Accepts(IntegerNames, name)) Notify(TCommand(std::string(name), value));
}

void TInspectorModel::NotifyStringCommand(std::string_view name, const std::string& text) const {
  // The text is the fourth argument of TCommand, so the integer and object before it are filled
  // with 0 and an empty object.
  if (Accepts(StringNames, name)) Notify(TCommand(std::string(name), 0, {}, text));
}

void TInspectorModel::NotifyObjectCommand(std::string_view name, const TObjParam& object) const {
  if (Accepts(ObjectNames, name)) Notify(TCommand(std::string(name), 0, object));
}

}  // namespace vel::designer
