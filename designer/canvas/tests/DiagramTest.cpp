/*
 * Drives TatDiagram through its public calls and through Qt events and compares what comes out:
 * selection counts, bounds, undo names, recorded canvas calls and component text. Tests that send
 * mouse input work on a shown diagram; others build one on the stack or paint a lone block.
 * Objects get their names, such as TDiagramBlock1, when they are added or inserted, so the
 * expected names depend on the order of adding. Every test makes its own diagrams, and the
 * clipboard is the one state they share with the outside.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/DiagramLine.h"
#include "designer/canvas/GroupBlock.h"
#include "designer/canvas/RecordingCanvas.h"
#include "designer/canvas/tests/DiagramFixture.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextError.h"

namespace vel::designer {
namespace {

using testing::AddBlock;
using testing::SendMouse;
using testing::ShownDiagram;

// The limit is checked on two paths, by calling AddLayer and by reading component text, since a
// diagram read from text must not get past it either.
TEST(Diagram, RefusesTheSixtyFifthLayer) {
  TatDiagram diagram;
  for (int i = 0; i < MaxLayers; ++i) ASSERT_NE(diagram.AddLayer("Layer" + std::to_string(i)), nullptr);
  EXPECT_EQ(diagram.AddLayer("Layer64"), nullptr);
  EXPECT_EQ(diagram.LayerCount(), 64);

  // The loop runs to i <= MaxLayers, so the text holds 65 items, one more than fits.
  std::string text = "object D: TatDiagram\n  Layers = <";
  for (int i = 0; i <= MaxLayers; ++i) text += "\n    item\n    end";
  text += ">\nend\n";
  try {
    LoadComponentText(text);
    // Reached only when the load does not throw; without it a reader that accepts 65 layers would
    // pass the test.
    ADD_FAILURE() << "65 layers read";
  } catch (const TComponentTextError& error) {
    EXPECT_EQ(error.Line(), 2);
    EXPECT_EQ(error.Text(), "A diagram has at most 64 layers");
  }
}

TEST(Diagram, HiddenLayersNeitherPaintNorSelectAndLockedLayersDoNotSelect) {
  auto diagram = ShownDiagram();
  diagram->AddLayer("Layer0");
  diagram->AddLayer("Hidden");
  diagram->AddLayer("Locked");
  TCustomDiagramBlock* shown = AddBlock(*diagram, 10, 10);
  TCustomDiagramBlock* hidden = AddBlock(*diagram, 150, 10);
  TCustomDiagramBlock* locked = AddBlock(*diagram, 300, 10);
  hidden->SetLayer(1);
  locked->SetLayer(2);
  // Selected while its layer is still visible, so that hiding the layer has something to drop.
  // Once the layer is hidden, the same call selects nothing, as the last Select below shows.
  diagram->Select(hidden, true);
  diagram->SetLayerVisible(1, false);
  diagram->SetLayerEditable(2, false);
  EXPECT_FALSE(hidden->Selected()) << "hiding a layer drops its objects from the selection";

  diagram->SelectAll();
  EXPECT_EQ(diagram->SelectedCount(), 1);
  EXPECT_EQ(diagram->Selecteds(0), shown);
  diagram->UnselectAll();
  // (350,40) is the middle of the locked block, which spans 300 to 400 across and 10 to 70 down.
  // The selection was emptied just before, so a count of 0 means that the click itself selected
  // nothing.
  SendMouse(*diagram, QEvent::MouseButtonPress, {350, 40});
  SendMouse(*diagram, QEvent::MouseButtonRelease, {350, 40});
  EXPECT_EQ(diagram->SelectedCount(), 0) << "a click on a locked layer's block";
  diagram->Select(hidden);
  EXPECT_EQ(diagram->SelectedCount(), 0);

  TRecordingCanvas canvas;
  diagram->PaintObjects(canvas);
  // The locked block is still painted: the editable flag affects selecting, the visible flag
  // painting as well. The hidden block would have added Rectangle(150,10,250,70).
  const std::vector<std::string> expectedRect{"Rectangle(10,10,110,70)", "Rectangle(300,10,400,70)"};
  std::vector<std::string> rects;
  for (const std::string& call : canvas.Calls)
    if (call.starts_with("Rectangle(")) rects.push_back(call);
  EXPECT_EQ(rects, expectedRect);
  EXPECT_FALSE(hidden->isVisible());
}

TEST(Diagram, GroupsAndUngroupsWithTheThreeCounts) {
  TatDiagram diagram;
  TCustomDiagramBlock* a = AddBlock(diagram, 10, 10);
  TCustomDiagramBlock* b = AddBlock(diagram, 150, 10);
  TCustomDiagramBlock* c = AddBlock(diagram, 300, 10);
  diagram.Select(a);
  diagram.Select(b, true);
  TGroupBlock* group = diagram.GroupSelecteds();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetName(), "___dgrGroup___1");
  // The group spans its members: from the left of a at 10 to the right of b at 250 gives a width
  // of 240, and both blocks are 60 high.
  EXPECT_EQ(group->BoundsRect(), QRectF(10, 10, 240, 60));

  struct TCounts {
    int32_t All, OutsideGroups, Groups, NotInSelectedGroup;
    bool operator==(const TCounts&) const = default;
  };
  // Captures the diagram by reference, so each call counts the selection as it is at that moment.
  auto counts = [&diagram] {
    return TCounts{diagram.SelectedCount(TSelectionKind::skAll),
                   diagram.SelectedCount(TSelectionKind::skOutsideGroups),
                   diagram.SelectedCount(TSelectionKind::skGroups),
                   diagram.SelectedCount(TSelectionKind::skNotInSelectedGroup)};
  };
  // The group is selected with its members.
  EXPECT_EQ(counts(), (TCounts{3, 1, 1, 1}));
  // Adding c makes four selected objects: a, b, c and the group. Outside groups stand c and the
  // group, hence 2. Selecting a again leaves the counts alone, because it is already selected as a
  // member of the group.
  diagram.Select(c, true);
  diagram.Select(a, true);
  EXPECT_EQ(counts(), (TCounts{4, 2, 1, 2}));
  EXPECT_EQ(diagram.Selecteds(1, TSelectionKind::skNotInSelectedGroup), group);
  // An index below zero gives nullptr, so a caller can test the result.
  EXPECT_EQ(diagram.Selecteds(-1), nullptr);

  // Ungrouping removes the group object but keeps its former members selected, so all three blocks
  // now count as outside groups and ObjectCount falls from 4 to 3.
  diagram.UngroupSelecteds();
  EXPECT_EQ(counts(), (TCounts{3, 3, 0, 3}));
  EXPECT_EQ(a->Group(), nullptr);
  EXPECT_EQ(diagram.ObjectCount(), 3);
}

TEST(Diagram, UndoPointsComeBackInOrder) {
  TatDiagram diagram;
  TCustomDiagramBlock* block = AddBlock(diagram, 40, 40);
  // Makes the block at (40,40) the state where undoing ends: after the two undos below it is back
  // there and CanUndo is false.
  diagram.ClearUndoStack();
  block->SetLeft(0);
  // A push comes after the change it names. The recorded states are therefore (40,40), then (0,40)
  // as AlignLeft, then (0,0) as Top, and undoing Top leads back to (0,40).
  diagram.PushUndoStack("AlignLeft");
  block->SetTop(0);
  diagram.PushUndoStack("Top");

  EXPECT_EQ(diagram.UndoActionName(), "Top");
  diagram.Undo();
  // The block is looked up by name after the undo and redo steps instead of through the pointer
  // from AddBlock, so the test does not rely on the old object surviving them.
  auto* restored = static_cast<TCustomDiagramBlock*>(diagram.FindObject("TDiagramBlock1"));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->BoundsRect().topLeft(), QPointF(0, 40));
  EXPECT_EQ(diagram.UndoActionName(), "AlignLeft");
  EXPECT_EQ(diagram.RedoActionName(), "Top");
  diagram.Undo();
  restored = static_cast<TCustomDiagramBlock*>(diagram.FindObject("TDiagramBlock1"));
  EXPECT_EQ(restored->BoundsRect().topLeft(), QPointF(40, 40));
  EXPECT_FALSE(diagram.CanUndo());
  diagram.Redo();
  diagram.Redo();
  restored = static_cast<TCustomDiagramBlock*>(diagram.FindObject("TDiagramBlock1"));
  EXPECT_EQ(restored->BoundsRect().topLeft(), QPointF(0, 0));
  EXPECT_EQ(diagram.UndoActionName(), "Top");
}

TEST(Diagram, CopyAndPasteOnAnotherDiagramKeepsEveryProperty) {
  TatDiagram source;
  TatDiagram target;
  // The left edge of 12.5 is a fraction on purpose of the comparison below: a copy that rounded
  // positions would give a different text.
  TCustomDiagramBlock* block = AddBlock(source, 12.5, 20, 80, 40);
  block->Shape = TBlockShape::bsRoundRect;
  block->Color = 0x123456;
  block->Transparency = 30;
  block->Pen.Width = 2.5;
  block->Gradient.Style = TGradientStyle::grLinear;
  block->Gradient.Direction = TGradientDirection::gdEllipticIn;
  block->Shadow.Visible = true;
  block->HiddenHandles = {TBlockHandle::bhRotation};
  block->Restrictions = {TRestriction::crNoResize};
  block->Hint = "It's a hint";
  block->TextCells.push_back(std::make_unique<TTextCell>());
  block->TextCells[0]->Text = "OK";
  block->TextCells[0]->Font.Style = {TFontStyle::fsBold};
  // A second class on the clipboard checks that pasting restores both kinds of object, in the
  // order of the source.
  auto line = std::make_unique<TDiagramLine>();
  line->SetPoint(1, {50, 60});
  source.AddObject(std::move(line));
  source.SelectAll();
  source.CopyToClipboard();

  ASSERT_TRUE(target.CanPaste());
  ASSERT_TRUE(target.PasteFromClipboard());
  ASSERT_EQ(target.ObjectCount(), 2);
  EXPECT_EQ(target.SelectedCount(), 2);
  // The whole component text is compared, so names and positions count too: the first paste into
  // an empty diagram changes neither. Only properties that SaveComponentText writes are covered.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(SaveComponentText(*target.Object(i)), SaveComponentText(*source.Object(i)));

  // Pasted again, the copies get names of their own and land a step beside the first ones, and
  // a step further the next time.
  ASSERT_TRUE(target.PasteFromClipboard());
  EXPECT_EQ(target.Object(2)->GetName(), "TDiagramBlock2");
  EXPECT_EQ(target.Object(3)->GetName(), "TDiagramLine2");
  ASSERT_TRUE(target.PasteFromClipboard());
  // Objects 0 and 1 come from the first paste, 2 and 3 from the second, 4 and 5 from the third.
  // The block at (12.5,20) is thus followed by copies at (22.5,30) and (32.5,40).
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(target.Object(2 + i)->BoundsRect(), target.Object(i)->BoundsRect().translated(10, 10));
    EXPECT_EQ(target.Object(4 + i)->BoundsRect(), target.Object(i)->BoundsRect().translated(20, 20));
  }
}

TEST(Diagram, ZoomMapsCanvasPointsToTheView) {
  auto diagram = ShownDiagram();
  diagram->SetZoom(150);
  // 10 * 150 / 100 = 15; the next line checks that the way back is the exact inverse.
  EXPECT_EQ(diagram->CanvasToClient({10, 10}), QPointF(15, 15));
  EXPECT_EQ(diagram->ClientToCanvas({15, 15}), QPointF(10, 10));
}

// A block that draws one of each figure.
class TFigureBlock final : public TCustomDiagramBlock {
 public:
  void Paint(TCanvas& canvas) override {
    // Save and Restore must frame the rotation, because the handles are drawn on the same canvas
    // afterwards and would otherwise be turned with the block.
    canvas.Save();
    canvas.Rotate(90, BoundsRect().center());
    // The gradient direction is left at its default, which the recording shows as gdTopBottom.
    canvas.SetBrush({.Kind = TBrushKind::bkGradient, .Color = 0xFF, .ColorTo = 0xFF0000, .Transparency = 20});
    canvas.SetPen({.Color = 0, .Width = 1.5, .Transparency = 50});
    canvas.RoundRect(BoundsRect(), 8, 6);
    canvas.Polygon({{0, 0}, {10, 0}, {5, 5}});
    TCanvasPath path;
    path.MoveTo({0, 0});
    path.CubicTo({1, 1}, {2, 2}, {3, 0});
    path.Close();
    canvas.Path(path);
    canvas.Restore();
  }
};

TEST(Diagram, ABlocksPaintReachesTheCanvasCallForCall) {
  TatDiagram diagram;
  auto block = std::make_unique<TFigureBlock>();
  block->SetBounds(0, 0, 20, 10);
  // Taken before the move below, which leaves block empty; the diagram then owns the object and
  // the pointer stays usable while it does.
  TFigureBlock* figure = block.get();
  diagram.AddObject(std::move(block));
  std::vector<std::string> drawn;
  diagram.OnBlockDrawn = [&drawn](TCustomDiagramBlock& b, TCanvas&) { drawn.push_back(b.GetName()); };
  // Handles are drawn for a selected block only, and the end of the expected calls needs them.
  diagram.Select(figure);

  TRecordingCanvas canvas;
  diagram.PaintObjects(canvas);
  // The block is 20 by 10 at the origin, so the centre passed to Rotate is (10,5).
  const std::vector<std::string> expected{
      "Save()",
      "Rotate(90,10,5)",
      "Brush(gradient,$0000FF,$FF0000,gdTopBottom,20)",
      "Pen($000000,1.5,psSolid,50)",
      "RoundRect(0,0,20,10,8,6)",
      "Polygon(0,0,10,0,5,5)",
      "Path(M 0,0;C 1,1 2,2 3,0;Z;)",
      "Restore()",
      // the handles of the selected block
      "Pen($808080,1,psSolid,0)",
      "Brush(solid,$00FF00,0)",
  };
  // Must stop the test here when there are too few calls: begin() + 10 in the next check would run
  // past the end of the list.
  ASSERT_GE(canvas.Calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(canvas.Calls.begin(), canvas.Calls.begin() + 10), expected);
  // 10 listed calls and one more for each handle make 19.
  EXPECT_EQ(canvas.Calls.size(), expected.size() + 9) << "nine handles";
  EXPECT_EQ(drawn, std::vector<std::string>{figure->GetName()});
}

TEST(Diagram, APlainBlockDrawsShadowFillAndText) {
  TDiagramBlock block;
  block.SetBounds(10, 20, 100, 50);
  block.Shape = TBlockShape::bsEllipse;
  block.Shadow.Visible = true;
  block.TextCells.push_back(std::make_unique<TTextCell>());
  block.TextCells[0]->Text = "Hi";
  TRecordingCanvas canvas;
  // Painted without a diagram, so no handles follow and the list below can be compared whole.
  block.Paint(canvas);
  // The shadow comes first so that the shape covers it. It is the same ellipse moved by 5 both
  // ways, from (10,20) to (15,25), and has no outline because its pen is psClear. The text is laid
  // out in the full bounds of the block.
  EXPECT_EQ(canvas.Calls, (std::vector<std::string>{
                              "Save()",
                              "Pen($000000,1,psClear,0)",
                              "Brush(solid,$808080,0)",
                              "Ellipse(15,25,115,75)",
                              "Pen($000000,1,psSolid,0)",
                              "Brush(solid,$FFFFFF,0)",
                              "Ellipse(10,20,110,70)",
                              "Font(Tahoma,8,$000000,0)",
                              "TextRect(10,20,110,70,'Hi',taCenter,vaCenter,wrap)",
                              "Restore()",
                          }));
}

TEST(Diagram, MouseSelectsMovesAndRecordsTheMove) {
  auto diagram = ShownDiagram();
  TCustomDiagramBlock* a = AddBlock(*diagram, 20, 20);
  TCustomDiagramBlock* b = AddBlock(*diagram, 200, 20);
  int selectionChanges = 0;
  int afterMoves = 0;
  diagram->OnSelectionChanged = [&selectionChanges] { ++selectionChanges; };
  diagram->OnAfterMove = [&afterMoves] { ++afterMoves; };

  SendMouse(*diagram, QEvent::MouseButtonPress, {30, 30});
  EXPECT_TRUE(a->Selected());
  EXPECT_FALSE(diagram->Pressed()) << "the block was not selected before";
  SendMouse(*diagram, QEvent::MouseButtonRelease, {30, 30});
  // Shift adds b to the selection and keeps a.
  SendMouse(*diagram, QEvent::MouseButtonPress, {210, 30}, Qt::ShiftModifier);
  EXPECT_FALSE(diagram->Pressed()) << "with Shift";
  SendMouse(*diagram, QEvent::MouseButtonRelease, {210, 30});
  EXPECT_EQ(diagram->SelectedCount(), 2);

  // This press hits a block that is already selected, without Shift, so it starts a drag and
  // leaves both blocks selected.
  SendMouse(*diagram, QEvent::MouseButtonPress, {30, 30});
  EXPECT_TRUE(diagram->Pressed());
  // The mouse goes 22 right and 11 down. Block a would land on (42,31) and snaps to (40,30); b
  // moves by the same 20 and 10, from (200,20) to (220,30).
  SendMouse(*diagram, QEvent::MouseMove, {52, 41});
  SendMouse(*diagram, QEvent::MouseButtonRelease, {52, 41});
  EXPECT_FALSE(diagram->Pressed());
  EXPECT_EQ(a->BoundsRect().topLeft(), QPointF(40, 30)) << "snapped to the grid of 10";
  EXPECT_EQ(b->BoundsRect().topLeft(), QPointF(220, 30));
  EXPECT_EQ(afterMoves, 1);
  EXPECT_EQ(diagram->UndoActionName(), "move");
  // The two clicks that selected a and b each count once; pressing and dragging the selected
  // blocks adds nothing.
  EXPECT_EQ(selectionChanges, 2);
}

TEST(Diagram, InsertionModeInsertsTheClassWhereClicked) {
  auto diagram = ShownDiagram();
  std::vector<std::string> inserted;
  diagram->OnInsertDControl = [&inserted](TDiagramControl& c) { inserted.push_back(c.GetName()); };
  diagram->StartInsertingControl("TDiagramBlock");
  // The point goes to the nearest grid position, not the one below: 61 becomes 60 and 79 becomes
  // 80.
  SendMouse(*diagram, QEvent::MouseButtonPress, {61, 79});
  SendMouse(*diagram, QEvent::MouseButtonRelease, {61, 79});
  ASSERT_EQ(inserted, std::vector<std::string>{"TDiagramBlock1"});
  EXPECT_EQ(diagram->Object(0)->BoundsRect().topLeft(), QPointF(60, 80));
  EXPECT_TRUE(diagram->Object(0)->Selected());
  // One insertion ends the mode, so a further click would not insert again.
  EXPECT_TRUE(diagram->InsertingClass().empty());
  EXPECT_EQ(diagram->UndoActionName(), "Insert");
}

TEST(Diagram, ResizesByAHandleNotBelowTheMinimum) {
  auto diagram = ShownDiagram();
  TCustomDiagramBlock* block = AddBlock(*diagram, 20, 20);
  block->MinWidth = 30;
  diagram->Select(block);
  std::vector<std::string> resized;
  diagram->OnAfterResize = [&resized](TDiagramControl& c) { resized.push_back(c.GetName()); };
  // The block spans 20 to 120 across and 20 to 80 down, so (120,50) is the middle of its right
  // edge, where a selected block has a handle.
  SendMouse(*diagram, QEvent::MouseButtonPress, {120, 50});
  // Following the mouse to x = 30 would leave a width of 10, so MinWidth holds it at 30. The
  // vertical move to 90 has no effect, because this handle changes the width alone.
  SendMouse(*diagram, QEvent::MouseMove, {30, 90});
  SendMouse(*diagram, QEvent::MouseButtonRelease, {30, 90});
  EXPECT_EQ(block->BoundsRect(), QRectF(20, 20, 30, 60));
  EXPECT_EQ(resized, std::vector<std::string>{"TDiagramBlock1"});
  EXPECT_EQ(diagram->UndoActionName(), "resize");
}

TEST(Diagram, WritesItsLayersAndObjectsAndReadsThemBack) {
  TatDiagram diagram;
  diagram.SetName("Canvas1");
  diagram.AddLayer("Layer0");
  diagram.AddLayer("Top");
  TCustomDiagramBlock* a = AddBlock(diagram, 10, 10);
  a->SetLayer(1);
  AddBlock(diagram, 200, 10);
  diagram.Select(a);
  diagram.Select(diagram.Object(1), true);
  // Adds the group as the third object, at index 2, after its two members.
  diagram.GroupSelecteds();
  diagram.SetZoom(200);
  const std::string text = SaveComponentText(diagram);
  std::unique_ptr<TStreamable> read = LoadComponentText(text);
  // The loader returns the base type. The cast pointer only borrows the object, which read keeps
  // alive to the end of the test.
  auto* copy = dynamic_cast<TatDiagram*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Zoom(), 200);
  ASSERT_EQ(copy->ObjectCount(), 3);
  EXPECT_EQ(copy->Object(0)->Layer(), 1);
  // The group link must lead to the copy's own group object at index 2.
  EXPECT_EQ(copy->Object(0)->Group(), copy->Object(2));
  // Saving the copy must give the same text again, which covers everything written that the checks
  // above do not name.
  EXPECT_EQ(SaveComponentText(*copy), text);
}

TEST(Diagram, HandsWheelKeyAndDropToItsEvents) {
  auto diagram = ShownDiagram();
  std::vector<std::string> events;
  diagram->OnMouseWheelUp = [&events](Qt::KeyboardModifiers, QPoint, bool& handled) {
    events.push_back("wheel up");
    handled = true;
  };
  diagram->OnMouseWheelDown = [&events](Qt::KeyboardModifiers, QPoint, bool&) {
    events.push_back("wheel down");
  };
  diagram->OnKeyUp = [&events](int& key, Qt::KeyboardModifiers) {
    events.push_back("key " + std::to_string(key));
  };
  diagram->OnDragOver = [&events](QPointF p, const QMimeData&, bool& accept) {
    events.push_back("over " + std::to_string(static_cast<int>(p.x())));
    accept = true;
  };
  diagram->OnDragDrop = [&events](QPointF, const QMimeData& data) {
    events.push_back("drop " + data.text().toStdString());
  };

  // Qt reports one notch of a common wheel as 120, positive when turned away from the user, so the
  // first event is up and the second down.
  for (int delta : {120, -120}) {
    QWheelEvent wheel({10, 10}, {10, 10}, {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(diagram->viewport(), &wheel);
  }
  // Gives the escape key something to cancel; whether the mode has ended shows if the key was
  // acted on.
  diagram->StartInsertingControl("TDiagramBlock");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(diagram.get(), &escape);
  EXPECT_EQ(diagram->InsertingClass(), "TDiagramBlock") << "escape is a key action the diagram has not got";
  diagram->KeyActions = {TKeyAction::kaEscape};
  QApplication::sendEvent(diagram.get(), &escape);
  EXPECT_TRUE(diagram->InsertingClass().empty());
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(diagram.get(), &release);
  QMimeData data;
  data.setText("Button");
  diagram->SetZoom(200);
  // At a zoom of 200 the view point 40 is canvas point 20, hence "over 20". Entering the viewport
  // is enough to call OnDragOver, which must accept for the drop to be let in.
  QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(diagram->viewport(), &enter);
  QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(diagram->viewport(), &drop);
  // The two escape presses leave no entry, since OnKeyUp reports releases.
  EXPECT_EQ(events, (std::vector<std::string>{"wheel up", "wheel down", "key " + std::to_string(Qt::Key_A),
                                              "over 20", "drop Button"}));
}

}  // namespace
}  // namespace vel::designer
