/*
 * Drives the display part of the designer through its controller, as the IDE would: commands,
 * inspector edits, mouse events, and design files written to and read from the fixture's folder.
 * Results are read from the model, the pager, the undo name of the diagram and the recorded
 * dialogs. Most edits act on the active screen or the current selection, so the tests set these up
 * before they send a command. Tests that load a design replace Controller first, and pointers to
 * the earlier screens must not be used after that.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/display/DisplayArrange.h"
#include "designer/display/PictureFiles.h"
#include "designer/display/ProjectTypeAdapt.h"
#include "designer/display/PropertyChange.h"
#include "designer/display/SelectionInfo.h"
#include "designer/display/VistelScreens.h"
#include "designer/display/tests/DisplayFixture.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

using ide::testing::TRecordingDialogs;
using testing::DisplayFixture;

using DisplayTest = DisplayFixture;

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// Values off the defaults in every kind the widgets store: numbers, reals, colours, texts,
// flags, enumerations, sets and handler names.
void ChangeEveryKind(TDiagramControl& o, int n) {
  // A widget implements just some of the property interfaces, and a failed cast skips the block.
  // The added 7.5 gives a width with a fraction, so the file must keep reals exactly.
  if (auto* b = dynamic_cast<IQnBoundsProperty*>(&o)) b->SetWidth(b->GetWidth() + 7.5);
  if (auto* r = dynamic_cast<IQnRadiusProperty*>(&o)) r->SetRadius(30);
  if (auto* b = dynamic_cast<IQnBrushProperty*>(&o)) {
    // Adding n gives neighbouring widgets different colours, so values read into the wrong widget
    // show up as a difference.
    b->SetColor(0x123456 + n);
    b->SetGradientEnabled(true);
    b->SetGradientDirection(TGradientKind::grLeftRight);
  }
  if (auto* p = dynamic_cast<IQnPenProperty*>(&o)) p->SetPenWidth(3);
  if (auto* t = dynamic_cast<IQnTextProperty*>(&o)) {
    // The apostrophe makes the writer and the reader agree on how a quote inside a text is stored.
    t->SetCaption("It's " + std::to_string(n));
    t->SetFontStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline});
    t->SetTextAlign(TTextAlignment::_taRight);
  }
  if (auto* v = dynamic_cast<IQnVisibleProperty*>(&o)) v->SetVisible(false);
  if (auto* op = dynamic_cast<IQnOpacityProperty*>(&o)) op->SetOpacity(40);
  if (auto* e = dynamic_cast<IQnEventProperties*>(&o)) {
    e->SetOnUp("Handler" + std::to_string(n));
    e->SetVolumeDown(30);
  }
  if (auto* w = dynamic_cast<TDgrWidget*>(&o)) w->Tag = 7;
}

TEST_F(DisplayTest, DesignWithEveryWidgetIsWrittenReadAndWrittenAgainUnchanged) {
  TQnScreen* a = AddScreen("A");
  AddScreen("B");
  AddScreen("C");
  int n = 0;
  for (const TClassEntry& entry : ComponentClasses().Entries()) {
    // The registry may hold classes that are not widgets for a screen; the prefix picks the ones
    // to place.
    if (!entry.ClassName.starts_with("TDgr")) continue;
    TDiagramControl& widget = *AddWidget(*a, entry.ClassName, 10 + 20 * n, 15);
    ChangeEveryKind(widget, n);
    widget.LayOut();  // as after an edit in the inspector
    ++n;
  }
  // Without this floor an empty registry would let the round trip pass with nothing on the screen.
  ASSERT_GE(n, 10);
  a->QnDiagram()->Static_ = true;
  a->QnDiagram()->OnSwipeLeft = "Swiped";
  // B is made active because it is neither the first nor the last screen, so it cannot come back
  // as a fallback by chance.
  Controller->View().ScreensPager()->setCurrentIndex(1);

  const TStringList written = Controller->BuildVistelFile();
  // The file ends with the screen count and then the active screen; the edits further down rely on
  // that order when they change the last line.
  EXPECT_EQ(written[written.Count() - 2], "ScreenCount=3");
  EXPECT_EQ(written[written.Count() - 1], "ActiveScreen=B");
  const std::string file = Folder.Write("Demo.vistel", written.Text());

  auto load = [&](const std::string& name) {
    // A fresh controller starts with an empty model, so what is compared later can have come from
    // the file alone.
    Controller = NewController();
    EXPECT_TRUE(Controller->LoadVistelFile(Folder.File(name)));
    return Controller->Model().GetScreenNames();
  };
  EXPECT_EQ(load("Demo.vistel"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Controller->View().ActiveScreenName(), "B");
  const std::vector<std::string> again = Lines(Controller->BuildVistelFile());
  const std::vector<std::string> first = Lines(written);
  // The shared lines are compared first, so a failure names the first line that differs. The size
  // check after the loop catches lines missing or added at the end.
  for (std::size_t i = 0; i < std::min(again.size(), first.size()); ++i)
    ASSERT_EQ(again[i], first[i]) << "line " << i + 1;
  EXPECT_EQ(again.size(), first.size());
  EXPECT_EQ(Controller->Model().Screens[0]->QnDiagram()->ObjectCount(), n);

  // Without an ActiveScreen line, or with one naming no screen, the last screen is active.
  TStringList edited = written;
  // Removes the ActiveScreen line, which was checked above to be the last one.
  edited.Delete(edited.Count() - 1);
  Folder.Write("NoActive.vistel", edited.Text());
  load("NoActive.vistel");
  EXPECT_EQ(Controller->View().ActiveScreenName(), "C");
  edited.Add("ActiveScreen=Nowhere");
  Folder.Write("Unknown.vistel", edited.Text());
  load("Unknown.vistel");
  EXPECT_EQ(Controller->View().ActiveScreenName(), "C");
  // The first screen active: its page became current before the screen was read, and the read
  // screen still takes palette drops.
  edited.Put(edited.Count() - 1, "ActiveScreen=A");
  Folder.Write("First.vistel", edited.Text());
  load("First.vistel");
  EXPECT_EQ(Controller->View().ActiveScreenName(), "A");
  EXPECT_TRUE(static_cast<bool>(Controller->Model().Screens[0]->QnDiagram()->OnDragDrop));
}

// Exactly one screen is the start screen. The first screen added gets the mark, a lone screen
// cannot give it up, and with several screens clearing it hands the mark to another one.
TEST_F(DisplayTest, StartScreenRule) {
  TQnScreen* first = AddScreen();
  EXPECT_TRUE(first->QnDiagram()->StartScreen);
  TInspectorItem item{.Caption = "StartScreen", .Group = {}, .OuterGroup = {}, .Value = "False"};
  // The command carries a pointer to item, so the handler can write the corrected value back into
  // the row. The item has to outlive the call.
  Controller->ExecuteCommand(
      std::make_unique<TCommand>(std::string(cmdInspectorChanged), 0, TObjParam(&item)));
  EXPECT_TRUE(first->QnDiagram()->StartScreen);
  EXPECT_EQ(item.Value, "True");  // the row is ticked again

  TQnScreen* second = AddScreen();
  TQnScreen* third = AddScreen();
  EXPECT_FALSE(second->QnDiagram()->StartScreen);
  EXPECT_FALSE(third->QnDiagram()->StartScreen);
  // The edit applies to the active screen, so the first page is brought to the front before its
  // mark is cleared.
  Controller->View().ScreensPager()->setCurrentIndex(0);
  item.Value = "False";
  Controller->ExecuteCommand(
      std::make_unique<TCommand>(std::string(cmdInspectorChanged), 0, TObjParam(&item)));
  EXPECT_FALSE(first->QnDiagram()->StartScreen);
  EXPECT_FALSE(second->QnDiagram()->StartScreen);
  // Of the two candidates the mark goes to the last screen, not to the one that follows the first.
  EXPECT_TRUE(third->QnDiagram()->StartScreen);
}

TEST_F(DisplayTest, SelectionOfTwoObjectsAndHandlerNames) {
  TQnScreen* a = AddScreen("A");
  TQnDiagram& d = *a->QnDiagram();
  auto* one = AddWidget<TDgrWidget>(*a, "TDgrButton");
  auto* two = AddWidget<TDgrWidget>(*a, "TDgrButton", 200);
  one->SetOpacity(40);
  two->SetVolumeUp(20);
  d.Select(one);
  // The second argument adds to the selection; without it this call would replace the first
  // button.
  d.Select(two, true);
  const TSetObject info = SelectionInfo(d);
  EXPECT_EQ(info.SelectedCount, 2);
  // With two objects selected there is no single control to report, just the count and the
  // property lines.
  EXPECT_EQ(info.Control, nullptr);
  auto line = [&info](std::string_view start) {
    const auto it = std::find_if(info.Properties.begin(), info.Properties.end(),
                                 [&](const std::string& l) { return l.starts_with(start); });
    // A property left out of the list gives "(none)", which keeps it apart from one listed with an
    // empty value.
    return it == info.Properties.end() ? std::string("(none)") : *it;
  };
  // A name belongs to one object, so it is not offered for a selection of two.
  EXPECT_EQ(line("_opName="), "(none)");
  // One button has opacity 40 and the other was left alone, and the line shows 100. The upper
  // volume behaves the same way: one button holds 20 and the result is 100.
  EXPECT_EQ(line("_opOpacity="), "_opOpacity=100");
  EXPECT_EQ(CommonPropertyValue(d, TObjectProperty::_opVolumeUp), "100");
  EXPECT_EQ(CommonPropertyValue(d, TObjectProperty::_opVolumeDown), "0");
  EXPECT_EQ(line("_opColor="), "_opColor=" + ColorText(dynamic_cast<IQnBrushProperty*>(one)->GetColor()));
  EXPECT_EQ(line("_opTextAlign="), "_opTextAlign=_taCenter");

  // A static screen keeps a handler that is cleared everywhere else.
  TQnScreen* b = AddScreen("B");
  a->QnDiagram()->Static_ = true;
  a->QnDiagram()->OnUp = "Shared";
  b->QnDiagram()->OnUp = "Shared";
  one->SetOnClick("Shared");
  TDisplayModel& model = Controller->Model();
  // The name is used in three places: the static screen A, screen B and a button on A. Being
  // static protects the handler of the screen itself, not those of the widgets on it.
  model.RemoveHandlerName("Shared");
  EXPECT_EQ(a->QnDiagram()->OnUp, "Shared");
  EXPECT_EQ(b->QnDiagram()->OnUp, "");
  EXPECT_EQ(one->GetOnClick(), "");

  // Yes to all removes the rest without asking.
  b->QnDiagram()->OnDown = "Gone1";
  one->SetOnUp("Gone2");
  two->SetOnPress("Gone3");
  std::vector<std::string> asked;
  // Shared still exists in the code, so the reference left on screen A raises no question.
  std::vector<std::string> inCode{"Shared"};
  // The three Gone names are missing from the code. The first question is about Gone1, and the
  // answer haYesToAll also clears Gone2 and Gone3, hence a single entry in asked.
  EXPECT_TRUE(model.CheckHandlerNames(inCode, [&asked](const std::string& text) {
    asked.push_back(text);
    return THandlerAnswer::haYesToAll;
  }));
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_EQ(
      asked[0],
      "Handler function [Gone1] deleted from code. Do you want to remove reference in design?\n\r(Note: If "
      "No selected empty handler function will be added.)");
  // The list is also an output: its names are replaced by one marker that tells the caller the
  // design was changed.
  EXPECT_EQ(inCode, std::vector<std::string>{"DISPLAY modified"});
  EXPECT_EQ(b->QnDiagram()->OnDown, "");
  EXPECT_EQ(one->GetOnUp(), "");
  EXPECT_EQ(two->GetOnPress(), "");
  // The names are gathered again from the design, where the handler on the static screen is the
  // last one left.
  model.RebuildHandlerNames();
  EXPECT_EQ(model.HandlerNames, std::vector<std::string>{"Shared"});
}

TEST_F(DisplayTest, AlignSpaceDropZoomAndPages) {
  TQnScreen* a = AddScreen();
  TQnDiagram& d = *a->QnDiagram();
  auto box = [&](double left, double width) {
    auto* b = AddWidget<IQnBoundsProperty>(*a, "TDgrBox", left, 20);
    b->SetWidth(width);
    // Adds the box to the selection, so the arrange commands below act on the boxes created since
    // the last ClearObjects.
    d.Select(dynamic_cast<TDiagramControl*>(b), true);
    return b;
  };
  IQnBoundsProperty* left = box(50, 50);
  IQnBoundsProperty* right = box(100, 50);
  // The boxes span 50 to 100 and 100 to 150, so the common right edge is 150. The first box moves
  // to 100 and keeps its width of 50; the second is already there.
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdAlignDiagramControlsRight)));
  EXPECT_EQ(left->GetLeft() + left->GetWidth(), 150);
  EXPECT_EQ(right->GetLeft(), 100);
  EXPECT_EQ(left->GetWidth(), 50);
  EXPECT_EQ(d.UndoActionName(), "AlignRight");
  d.ClearObjects();

  // The boxes cover 0 to 110 and their widths add up to 50, which leaves 60 for three gaps of 20.
  // The outer boxes stay, the second starts at 10 + 20 = 30 and the third at 40 + 20 = 60.
  box(0, 10);
  IQnBoundsProperty* second = box(35, 10);
  IQnBoundsProperty* third = box(55, 20);
  box(100, 10);
  Controller->ExecuteCommand(
      std::make_unique<TCommand>(std::string(cmdSpaceDiagramControlsEquivalentHorizontal)));
  EXPECT_EQ(second->GetLeft(), 30);
  EXPECT_EQ(third->GetLeft(), 60);
  EXPECT_EQ(d.UndoActionName(), "SpaveEqualHor");
  d.ClearObjects();

  // These boxes overlap: their widths add up to 50 but they span just 35, so there is no room for
  // a gap. The middle one has to stay at 10.
  box(0, 30);
  IQnBoundsProperty* inside = box(10, 10);
  box(25, 10);
  ArrangeSelection(d, cmdSpaceDiagramControlsEquivalentHorizontal);
  EXPECT_EQ(inside->GetLeft(), 10);
  d.ClearObjects();

  // The drop lies to the right of the 480 wide page, so the left edge is pulled back to 475 and a
  // strip of 5 stays within reach. The inspector uses a different margin for a typed position.
  Controller->View().DropPaletteItem("Button", QPointF(600, 30));
  ASSERT_EQ(d.ObjectCount(), 1);
  EXPECT_EQ(dynamic_cast<IQnBoundsProperty*>(d.Object(0))->GetLeft(), 480 - 5);
  EXPECT_EQ(d.UndoActionName(), "addComponent");

  // A value of 0 stands for the normal size and gives 100; other values, such as 150 below, are
  // taken as the percentage.
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdZoomSliderValueHasChanged), 0));
  EXPECT_EQ(d.Zoom(), 100);
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdZoomSliderValueHasChanged), 150));
  EXPECT_EQ(d.Zoom(), 150);

  AddScreen();
  AddScreen();
  TScreenPager& pager = *Controller->View().ScreensPager();
  // With three screens, Next ends at index 0 and Previous from there goes to index 2, so paging
  // wraps round at the ends.
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdGotoNextScreen)));
  EXPECT_EQ(pager.currentIndex(), 0);
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdGotoPreviousScreen)));
  EXPECT_EQ(pager.currentIndex(), 2);
}

// An inspector edit of the active screen's selection: the value the row shows after it.
std::string Edit(TQnScreen& screen, std::string caption, std::string value, std::string group = {}) {
  // The item is changed in place: a refused or corrected value replaces the typed one, and that is
  // what the caller gets back.
  TInspectorItem item{
      .Caption = std::move(caption), .Group = std::move(group), .OuterGroup = {}, .Value = std::move(value)};
  ApplyPropertyChange(screen, screen.Pager(), item);
  return item.Value;
}

TEST_F(DisplayTest, InspectorEditsFollowTheRules) {
  TQnScreen* a = AddScreen();
  TQnDiagram& d = *a->QnDiagram();
  auto* box = AddWidget<IQnBoundsProperty>(*a, "TDgrBoxRound");
  // The smaller side of 40 decides. A radius of 20 needs 2 * 20 + 2 = 42, more than the 39
  // available, so the row returns to the old radius. A radius of 18 needs 38 and is accepted.
  box->SetWidth(40);
  box->SetHeight(60);
  d.Select(dynamic_cast<TDiagramControl*>(box));
  auto* radius = dynamic_cast<IQnCornerRadiusProperty*>(box);
  const int32_t before = radius->GetCornerRadius();
  EXPECT_EQ(Edit(*a, "CornerRadius", "20"), std::to_string(before));
  EXPECT_EQ(Edit(*a, "CornerRadius", "18"), "18");
  EXPECT_EQ(radius->GetCornerRadius(), 18);
  EXPECT_EQ(d.UndoActionName(), "corner radius");

  auto* button = AddWidget<TDgrWidget>(*a, "TDgrButton", 100, 100);
  // The name is set explicitly because the handler name created below is built from it.
  button->SetName("Button1");
  d.Select(button);
  auto* text = dynamic_cast<IQnTextProperty*>(button);
  EXPECT_EQ(Edit(*a, "EndChar", "255", "Font"), "255");
  // A range may not run from 1 to 255 in full. While the end is 255 a typed start of 0 becomes 2.
  EXPECT_EQ(Edit(*a, "StartChar", "0", "Font"), "2");
  // The setter bypasses the inspector's rules and puts the start at 1, so now it is the end that
  // gives way, from 255 to 254.
  text->SetStartChar(1);
  EXPECT_EQ(Edit(*a, "EndChar", "255", "Font"), "254");
  EXPECT_EQ(d.UndoActionName(), "EndChar");

  // The value NewEvent! asks for a new handler, named after the widget and the event in Group.
  // NewScreenEvent! below takes the name of the screen instead, even though the button is
  // selected.
  EXPECT_EQ(Edit(*a, "Handler", "NewEvent!", "OnClick"), "Button1OnClick");
  EXPECT_EQ(button->GetOnClick(), "Button1OnClick");
  EXPECT_EQ(Edit(*a, "Handler", "NewScreenEvent!", "OnUp"), d.GetName() + "OnUp");
  // A position past the 480 wide page is set to 480 - 4 = 476, so part of the widget can still be
  // grabbed.
  EXPECT_EQ(Edit(*a, "Left", "900"), "476");
  // Names must be usable as identifiers: the space turns into an underscore, and a leading digit
  // gets one in front.
  EXPECT_EQ(Edit(*a, "Name", "2nd button"), "_2nd_button");
  EXPECT_EQ(Edit(*a, "Color", "clRed"), "clRed");
  // Colours keep red in the lowest byte, so clRed is 0x0000FF. The row goes on showing the name
  // that was typed.
  EXPECT_EQ(dynamic_cast<IQnBrushProperty*>(button)->GetColor(), 0x0000FF);
  EXPECT_EQ(d.UndoActionName(), "Control Color");
}

TEST_F(DisplayTest, UndoRightAfterADragUndoesTheMove) {
  TQnScreen* a = AddScreen();
  TQnDiagram& d = *a->QnDiagram();
  auto* button = AddWidget<IQnBoundsProperty>(*a, "TDgrButton", 40, 40);
  // Drops the undo steps from building the screen, so the drag is the step on top of the stack.
  d.ClearUndoStack();
  auto mouse = [&d](QEvent::Type type, QPointF p) {
    // The points are given on the canvas, while the viewport expects its own coordinates, which
    // depend on scrolling and zoom.
    const QPointF local = d.CanvasToClient(p);
    // Qt reports the buttons still held after the event, so a release names the left button as its
    // cause but has none in the held state.
    QMouseEvent event(type, local, d.viewport()->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.viewport(), &event);
  };
  mouse(QEvent::MouseButtonPress, {60, 55});
  mouse(QEvent::MouseMove, {90, 85});
  mouse(QEvent::MouseButtonRelease, {90, 85});
  ASSERT_NE(button->GetLeft(), 40);
  EXPECT_EQ(d.UndoActionName(), "move");
  // The inspector writes the new position back after a move.
  Edit(*a, "Left", std::to_string(static_cast<int>(button->GetLeft())));
  // Writing back an unchanged position must not add an undo step. If it did, this undo would take
  // back that edit and leave the button where it was dragged.
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdUndoDiagramAction)));
  // The object is looked up again in the diagram after the undo instead of going through button.
  auto* moved = dynamic_cast<IQnBoundsProperty*>(d.Object(0));
  EXPECT_EQ(moved->GetLeft(), 40);
  EXPECT_EQ(moved->GetTop(), 40);
}

TEST_F(DisplayTest, ImportedScreenMustHaveTheBoardsSize) {
  TQnScreen* a = AddScreen("Main");
  AddWidget(*a, "TDgrLabel");
  // This screen stands outside the controller's model and reaches it through the saved file alone.
  TQnScreen exported;
  exported.QnDiagram()->PageSettings.PaperName = "320x240";
  auto* events = AddWidget<IQnEventProperties>(exported, "TDgrButton");
  events->SetOnUp("Elsewhere");
  events->SetToneUp("BELL");
  events->SetVolumeUp(30);
  const std::string file = Folder.File("Other.scr");
  ASSERT_TRUE(exported.SaveToFile(file));

  // The board is 480 by 272 and the screen 320 by 240, so the import is refused, with a message
  // and without a change to the list of screens.
  Project->Board().Width = 480;
  Project->Board().Height = 272;
  EXPECT_FALSE(Controller->ImportScreen(file));
  ASSERT_FALSE(Folder.Dialogs.Calls().empty());
  EXPECT_EQ(Folder.Dialogs.Calls().back().Instruction, "Screen cannot be imported.");
  EXPECT_EQ(Folder.Dialogs.Calls().back().Content,
            "Screen is different size from current or contains components for another project type.");
  EXPECT_EQ(Controller->Model().Screens.size(), 1U);

  Project->Board().Width = 320;  // the 240x320 board
  Project->Board().Height = 240;
  EXPECT_TRUE(Controller->ImportScreen(file));
  ASSERT_EQ(Controller->Model().Screens.size(), 2U);
  TQnDiagram& imported = *Controller->Model().Screens[1]->QnDiagram();
  EXPECT_NE(SameText(imported.GetName(), a->GetName()), true);
  ASSERT_EQ(imported.ObjectCount(), 1);
  // The list of names must match the objects on the imported screen, with no leftovers from the
  // screen it was saved from.
  EXPECT_EQ(imported.DControlNames, std::vector<std::string>{imported.Object(0)->GetName()});
  auto* cleared = dynamic_cast<IQnEventProperties*>(imported.Object(0));
  // The import empties the handler and tone names, while the volume, a plain number, is kept.
  EXPECT_EQ(cleared->GetOnUp(), "");
  EXPECT_EQ(cleared->GetToneUp(), "");
  EXPECT_EQ(cleared->GetVolumeUp(), 30);
}

TEST_F(DisplayTest, PasteIsRefusedOnAHiddenLayer) {
  TQnScreen* a = AddScreen();
  TQnDiagram& d = *a->QnDiagram();
  ASSERT_NE(d.AddLayer("Layer1"), nullptr);
  // The current layer is set explicitly, so the button, the layer hidden below and the paste all
  // concern layer 0.
  d.CurrLayer = 0;
  TDiagramControl* button = AddWidget(*a, "TDgrButton");
  d.Select(button);
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdCopyDiagramControls)));
  d.SetLayerVisible(0, false);
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdPasteDiagramControls)));
  // The refused paste adds nothing: the original button is still the one object.
  EXPECT_EQ(d.ObjectCount(), 1);
  ASSERT_FALSE(Folder.Dialogs.Calls().empty());
  EXPECT_EQ(Folder.Dialogs.Calls().back().Instruction,
            "You can not paste object to layer if it is not visible. Make a layer visible first then paste "
            "an object.");
  d.SetLayerVisible(0, true);
  // The same copy is pasted again without a second Copy, so the refusal must leave the copied data
  // in place.
  Controller->ExecuteCommand(std::make_unique<TCommand>(std::string(cmdPasteDiagramControls)));
  ASSERT_EQ(d.ObjectCount(), 2);
  // The pasted button gets a name of its own, and it is added to the diagram's list of names after
  // the original.
  EXPECT_NE(d.Object(1)->GetName(), button->GetName());
  EXPECT_EQ(d.DControlNames, (std::vector<std::string>{button->GetName(), d.Object(1)->GetName()}));
  // The flag must be down again once the command ends, also after a refused attempt earlier.
  EXPECT_FALSE(Controller->View().Pasting);
}

TEST_F(DisplayTest, ObjectsAdaptToTheProjectKind) {
  TQnScreen* a = AddScreen();
  auto* label = AddWidget<IQnTextProperty>(*a, "TDgrLabel");
  label->SetSystemFont(true);
  // With false as the second argument the system font is switched off; the calls below pass true
  // and follow the other set of rules.
  AdaptObjectToProjectType(*dynamic_cast<TDiagramControl*>(label), false);
  EXPECT_FALSE(label->GetSystemFont());

  auto* button = AddWidget<TDgrWidget>(*a, "TDgrButton");
  auto* brush = dynamic_cast<IQnBrushProperty*>(button);
  brush->SetTransparent(true);
  brush->SetGradientEnabled(true);
  // The two gradient colours differ, so the checks can tell that the start colour ends up in Color
  // and the end colour in ColorTo.
  brush->SetGradientStartColor(0x0000FF);
  brush->SetGradientEndColor(0x00FF00);
  button->SetSoundUp("Play");
  AdaptObjectToProjectType(*button, true);
  EXPECT_EQ(button->Tag, 255);
  EXPECT_EQ(button->GetSoundUp(), "None");
  EXPECT_FALSE(brush->GetTransparent());
  EXPECT_EQ(brush->GetColor(), 0x0000FF);
  EXPECT_EQ(brush->GetColorTo(), 0x00FF00);
  // Adapting also changes which properties the widget offers, so the set is read after the call.
  // The button keeps its gradient but loses transparency and vertical text.
  const TObjectProperties set = button->GetObjectProperties();
  EXPECT_FALSE(set.Contains(TObjectProperty::_opTransparent));
  EXPECT_TRUE(set.Contains(TObjectProperty::_opGradient));
  EXPECT_TRUE(set.Contains(TObjectProperty::_opVolumePress));
  EXPECT_FALSE(set.Contains(TObjectProperty::_opVerticalText));

  // A check box is treated differently from a button: its gradient is switched off, and both the
  // gradient and the second colour leave its property set.
  auto* check = AddWidget<TDgrWidget>(*a, "TDgrCheckBox");
  dynamic_cast<IQnBrushProperty*>(check)->SetGradientEnabled(true);
  AdaptObjectToProjectType(*check, true);
  EXPECT_FALSE(dynamic_cast<IQnBrushProperty*>(check)->GetGradientEnabled());
  EXPECT_FALSE(check->GetObjectProperties().Contains(TObjectProperty::_opGradient));
  EXPECT_FALSE(check->GetObjectProperties().Contains(TObjectProperty::_opColorTo));
}

// A bitmap file of 2 by 3 pixels with the bit count (and for 16 bits the 5-6-5 masks).
std::string BitmapBytes(uint16_t bitCount, bool masks565 = false) {
  // The two headers take 14 + 40 = 54 bytes, and the three colour masks add 12 more. The rest of
  // the fields stay zero unless set below.
  std::string b(54 + (masks565 ? 12 : 0), '\0');
  // Writes the low byte first, as bitmap files require whatever the byte order of the machine.
  auto put = [&b](std::size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  // The pixel data starts right after the headers. The size has to be read here, before the pixels
  // are appended, or the offset would point past them.
  put(10, static_cast<uint32_t>(b.size()), 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, static_cast<uint32_t>(-3), 4);  // stored top-down
  put(26, 1, 2);
  put(28, bitCount, 2);
  // The value 3 says that colour masks follow the header; 0 means plain uncompressed pixels.
  put(30, masks565 ? 3 : 0, 4);
  if (masks565) {
    put(54, 0xF800, 4);
    put(58, 0x07E0, 4);
    put(62, 0x001F, 4);
  }
  // Rows are padded to a multiple of 4 bytes. Two pixels of 24 bits are 48 bits, and (48 + 31) /
  // 32 = 2 words make 8 bytes; two pixels of 1 bit still take 4.
  const std::size_t row = ((2 * bitCount + 31) / 32) * 4;
  b.append(row * 3, '\x7F');
  return b;
}

TEST_F(DisplayTest, BitmapsOfSupportedDepthsLoad) {
  struct TCase {
    uint16_t Bits;
    bool Masks;
    bool Supported;
  };
  // The bit count alone does not decide: 16 bits pass with the 5-6-5 masks and fail without them.
  for (const TCase& c : {TCase{1, false, true}, TCase{8, false, true}, TCase{16, false, false},
                         TCase{16, true, true}, TCase{24, false, true}, TCase{32, false, false}}) {
    // The suffix keeps the two 16 bit files apart. The files with 24 and 32 bits are loaded again
    // by name further down.
    const std::string file = Folder.Write("Pic" + std::to_string(c.Bits) + (c.Masks ? "m" : "") + ".bmp",
                                          BitmapBytes(c.Bits, c.Masks));
    const std::optional<TBitmapHeader> header = ReadBitmapHeader(file);
    ASSERT_TRUE(header) << c.Bits;
    EXPECT_EQ(header->Width, 2);
    // The file stores -3 to mark the top-down order; the header reports the plain height.
    EXPECT_EQ(header->Height, 3);
    EXPECT_EQ(BitmapDepthSupported(*header), c.Supported) << c.Bits << c.Masks;
  }
  // Two bytes are too few for a header, so the result is empty instead of partly filled.
  EXPECT_FALSE(ReadBitmapHeader(Folder.Write("Short.bmp", "BM")));
  // The space makes the name invalid. In the next line the folder, the upper case extension and
  // the leading underscore do no harm.
  EXPECT_FALSE(IsValidResourceName("logo 2.bmp", "picture"));
  EXPECT_TRUE(IsValidResourceName("/x/_logo2.JPG", "picture"));

  AddScreen();
  EXPECT_TRUE(Controller->View().LoadPicture(Folder.File("Pic24.bmp")));
  EXPECT_FALSE(Controller->View().LoadPicture(Folder.File("Pic32.bmp")));
  ASSERT_FALSE(Folder.Dialogs.Calls().empty());
  EXPECT_EQ(
      Folder.Dialogs.Calls().back().Instruction,
      "Bitmaps with color depths greater then 16bit are not supported.\n\rPlease choose bitmap with 16bit "
      "color depth or less.");
}

TEST_F(DisplayTest, BrokenDesignLoadsNoScreenAndIsNotOverwrittenUnasked) {
  TQnScreen* a = AddScreen("Good");
  AddWidget(*a, "TDgrButton");
  TStringList lines = Controller->BuildVistelFile();
  // A second screen whose block breaks off in a property.
  TStringList broken;
  // Leaves out the closing ScreenCount and ActiveScreen lines, so the second screen can follow the
  // first before they are written anew.
  for (int i = 0; i < lines.Count() - 2; ++i) broken.Add(lines[i]);
  broken.Add("object Second: TQnDiagram");
  broken.Add("  Color = ]");
  broken.Add("end");
  broken.Add("ScreenCount=2");
  broken.Add("ActiveScreen=Good");
  const std::string text = broken.Text();
  const std::string file = Folder.Write("Demo.vistel", text);

  Controller = NewController();
  EXPECT_FALSE(Controller->LoadVistelFile(file));
  // Loading is all or nothing: the first screen is intact in the file but is not kept either.
  EXPECT_TRUE(Controller->Model().Screens.empty());
  ASSERT_FALSE(Folder.Dialogs.Calls().empty());
  const auto& error = Folder.Dialogs.Calls().back();
  EXPECT_EQ(error.Kind, "ShowError") << error.Content;
  EXPECT_NE(error.Content.find(file), std::string::npos) << error.Content;
  // IndexOf counts from 0 and the message counts lines from 1, hence the added 1.
  const std::string at = ": Line " + std::to_string(broken.IndexOf("  Color = ]") + 1) + ", column";
  EXPECT_NE(error.Content.find(at), std::string::npos) << error.Content;

  // After the failed load the model is empty, and saving it would wipe out the design on disk. The
  // save therefore asks first: No makes it fail and leaves the file as it was, Yes lets it write.
  Folder.Dialogs.Answer(ide::mrNo);
  EXPECT_FALSE(Project->SaveToFile(Project->ProjectFileName));
  EXPECT_EQ(Folder.Dialogs.Calls().back().Kind, "AskYesNo");
  EXPECT_EQ(Folder.Read("Demo.vistel"), text);
  Folder.Dialogs.Answer(ide::mrYes);
  EXPECT_TRUE(Project->SaveToFile(Project->ProjectFileName));
  EXPECT_NE(Folder.Read("Demo.vistel"), text);
}

}  // namespace
}  // namespace vel::designer
