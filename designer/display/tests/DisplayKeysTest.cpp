/*
 * Checks three kinds of input on a designer screen: key codes built from Qt keys, key releases
 * sent to the diagram, and inspector edits applied through ApplyPropertyChange. The fixture
 * supplies the screen and widgets, and results are read back from the diagram, the widget or the
 * undo name. Commands leave no trace on the widget, so the last test registers a recording
 * controller with the control centre for the length of one edit.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <memory>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/display/DisplayKeys.h"
#include "designer/display/PropertyChange.h"
#include "designer/display/tests/DisplayFixture.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/TextProperty.h"

namespace vel::designer {
namespace {

using DisplayKeysTest = testing::DisplayFixture;

// The commands the control centre carried, with their objects.
class TDisplayKeysLog final : public TController {
 public:
  // Kept in the order the commands pass. The pointers are borrowed, so compare them while the
  // screen still holds its widgets.
  std::vector<std::pair<std::string, TDiagramControl*>> Sent;

 protected:
  void BeforeCommand(TCommand& command) override {
    Sent.emplace_back(command.Name(), command.GetObjParam().As<TDiagramControl>());
  }
};

TEST_F(DisplayKeysTest, KeyValuesCarryTheVirtualKeyAndShiftState) {
  // The virtual key sits in the low 16 bits and the shift state above it: Shift counts 1, Alt 2
  // and Ctrl 4. Ctrl+Left is therefore (4 << 16) | 37 = 262181, and Shift+Alt gives 3. F1 yields
  // 0, the answer for a key without a value here.
  EXPECT_EQ(FormKeyValue(Qt::Key_Left, Qt::ControlModifier), (4 << 16) | 37);
  EXPECT_EQ(FormKeyValue(Qt::Key_Delete, Qt::NoModifier), 46);
  EXPECT_EQ(FormKeyValue(Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier), (3 << 16) | 65);
  EXPECT_EQ(FormKeyValue(Qt::Key_Minus, Qt::NoModifier), 189);
  EXPECT_EQ(FormKeyValue(Qt::Key_F1, Qt::NoModifier), 0);
}

TEST_F(DisplayKeysTest, CtrlArrowReleaseReportsTheSelection) {
  TQnScreen* screen = AddScreen();
  TQnDiagram& d = *screen->QnDiagram();
  AddWidget(*screen, "TDgrButton");
  int reports = 0;
  d.OnSelectionChanged = [&reports] { ++reports; };
  const auto release = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The count starts again for each release, so the result belongs to that one event and not to
    // the Select or UnselectAll before it.
    reports = 0;
    QKeyEvent event(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&d, &event);
    return reports;
  };
  // A report needs a selected object, an arrow key and Ctrl together; the cases below take these
  // conditions away one at a time.
  d.UnselectAll();
  EXPECT_EQ(release(Qt::Key_Left, Qt::ControlModifier), 0);
  d.Select(d.Object(0));
  EXPECT_EQ(release(Qt::Key_Left, Qt::ControlModifier), 1);
  EXPECT_EQ(release(Qt::Key_Down, Qt::ControlModifier), 1);
  EXPECT_EQ(release(Qt::Key_Left, Qt::NoModifier), 0);
  EXPECT_EQ(release(Qt::Key_A, Qt::ControlModifier), 0);
}

TEST_F(DisplayKeysTest, InspectorEditsReadStoredNamesAndAnnounceAutoSize) {
  TQnScreen* screen = AddScreen();
  TQnDiagram& d = *screen->QnDiagram();
  auto* label = AddWidget<IQnTextProperty>(*screen, "TDgrButton");
  d.Select(dynamic_cast<TDiagramControl*>(label));
  // The inspector stores "_taLeft" for the shown "taLeft": both name the value.
  for (const char* value : {"_taLeft", "taRight", "_taCenter"}) {
    TInspectorItem item{.Caption = "TextAlign", .Group = "Text Align", .OuterGroup = {}, .Value = value};
    ApplyPropertyChange(*screen, screen->Pager(), item);
    // The expected value is taken from the ending, which is the same with and without the leading
    // underscore.
    EXPECT_EQ(label->GetTextAlign(), std::string(value).ends_with("Left")    ? TTextAlignment::_taLeft
                                     : std::string(value).ends_with("Right") ? TTextAlignment::_taRight
                                                                             : TTextAlignment::_taCenter);
  }
  d.UnselectAll();
  auto* keys = AddWidget<IQnAutoSizeProperty>(*screen, "TDgrEveKeys", 100, 100);
  d.Select(dynamic_cast<TDiagramControl*>(keys));
  auto* log = ControlCenter().RegisterController(std::make_unique<TDisplayKeysLog>());
  TInspectorItem item{.Caption = "AutoSize", .Group = {}, .OuterGroup = {}, .Value = "True"};
  ApplyPropertyChange(*screen, screen->Pager(), item);
  // Copied before unregistering, because the control centre was given ownership of the controller
  // and log may no longer be valid afterwards.
  const auto sent = log->Sent;
  ControlCenter().UnregisterController(log);
  EXPECT_TRUE(keys->GetAutoSize());
  EXPECT_EQ(d.UndoActionName(), "autosize");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].first, cmdUpdateWidthItem);
  EXPECT_EQ(sent[0].second, dynamic_cast<TDiagramControl*>(keys));
}

}  // namespace
}  // namespace vel::designer
