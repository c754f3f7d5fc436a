/*
 * Checks screens and their canvases from outside: naming, defaults, text round trips, import of
 * older screens, layers and an offscreen rendering. Most tests make a TScreenPager or a lone
 * TQnScreen, put buttons on its canvas with AddButton and read the state back. Where the commands
 * sent matter, a TLoggedCommands stands on the stack around the step and collects their names. The
 * controller chain and the component classes are shared by all tests, so a log has to leave the
 * chain again when its scope ends.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/DiagramLine.h"
#include "designer/canvas/GroupBlock.h"
#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/screens/QnScreen.h"
#include "designer/screens/ScreenPager.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

// Keeps the names of the commands that pass the chain while it is registered.
class TCommandLog final : public TController {
 public:
  // Points into the TLoggedCommands that made the log. It must be set before registration, as
  // BeforeCommand uses it unchecked.
  std::vector<std::string>* Names = nullptr;

 protected:
  void BeforeCommand(TCommand& command) override { Names->push_back(command.Name()); }
};

// Listens for as long as it lives. The destructor body unregisters the log before Names is
// destroyed, so no command can reach a dead vector. The log holds the address of Names, so an
// instance has to stay where it was built.
class TLoggedCommands {
 public:
  TLoggedCommands() {
    auto log = std::make_unique<TCommandLog>();
    log->Names = &Names;
    // The chain takes over the log; the pointer kept here only serves to unregister it.
    FLog = ControlCenter().RegisterController(std::move(log));
  }
  ~TLoggedCommands() { ControlCenter().UnregisterController(FLog); }
  std::vector<std::string> Names;

 private:
  TCommandLog* FLog = nullptr;
};

// A widget class named as the designer's widgets are.
class TDgrButton final : public TCustomDiagramBlock {
 public:
  const TClassInfo& ClassInfo() const override {
    static const TClassInfo info("TDgrButton", &TCustomDiagramBlock::StaticInfo(), {});
    return info;
  }
};

// Registers the class first, so that LoadComponentText can create the button again from its text,
// then hands the button to the diagram, which owns it from then on. The name comes from adding it:
// the base "Button" plus a number, hence "Button1" for the first. Repeated registration in one run
// is expected.
TDiagramControl* AddButton(TatDiagram& diagram, double left, double top) {
  ComponentClasses().Register(
      {"TDgrButton", [] { return std::make_unique<TDgrButton>(); }, "Button", "Common"});
  auto button = std::make_unique<TDgrButton>();
  button->SetBounds(left, top, 80, 30);
  return diagram.AddObject(std::move(button));
}

std::string TempFile(const std::string& name) {
  return (std::filesystem::path(::testing::TempDir()) / name).string();
}

TEST(QnScreen, NewScreensAreNumberedAndObjectsAvoidNamesOfEveryScreen) {
  TScreenPager pager;
  TQnScreen* first = pager.AddScreen();
  TQnScreen* second = pager.AddScreen();
  EXPECT_EQ(first->GetName(), "Screen1");
  EXPECT_EQ(second->GetName(), "Screen2");
  EXPECT_EQ(pager.tabText(1).toStdString(), "Screen2");
  EXPECT_EQ(AddButton(*first->QnDiagram(), 10, 10)->GetName(), "Button1");
  // "Button1" is taken on the first screen, so the second canvas goes on to 2 although it is
  // empty.
  EXPECT_EQ(AddButton(*second->QnDiagram(), 10, 10)->GetName(), "Button2");
  // Gives SelectAll two objects to group. The group's own number still starts at 1, because each
  // base name is counted separately.
  AddButton(*second->QnDiagram(), 10, 100);
  second->QnDiagram()->SelectAll();
  EXPECT_EQ(second->QnDiagram()->GroupSelecteds()->GetName(), "___dgrGroup___1");
}

TEST(QnScreen, ANewCanvasHasTheScreenDefaults) {
  TQnScreen screen;
  const TQnDiagram& d = *screen.QnDiagram();
  EXPECT_EQ(d.Color, 0x5C5C5C);
  EXPECT_TRUE(d.Active);
  EXPECT_EQ(d.Orientation(), 1);
  EXPECT_EQ(d.HandlesStyle, THandlesStyle::hsVisio);
  EXPECT_FALSE(d.ShowLinkPoints);
  EXPECT_TRUE(d.ShowHints);
  EXPECT_EQ(d.SnapGrid.Style, TGridStyle::gsLines);
  EXPECT_FALSE(d.CanMoveOutOfBounds);
  const std::string text = SaveComponentText(*screen.QnDiagram());
  // Properties at their default are not written, and Pos gives 0 for text that is not found. The
  // line break and two spaces tie "Orientation" to a line of the canvas itself, so a name that
  // merely ends in the word does not count.
  for (const char* name :
       {"ToneUp", "PitchPress", "VolumeDown", "SoundTagChange", "Active", "\n  Orientation"})
    EXPECT_EQ(Pos(name, text), 0u) << name << " holds its default";
}

// The selection travels in the text as the name of the last selected object. The copy is read
// without a pager, so it can keep "Main" and "Button2" while the original still has them.
TEST(QnScreen, ADiagramReadFromTextKeepsItsNameAndItsSelection) {
  TScreenPager pager;
  TQnScreen* screen = pager.AddScreen();
  TQnDiagram& d = *screen->QnDiagram();
  d.SetName("Main");
  AddButton(d, 10, 10);
  d.Select(AddButton(d, 100, 10));
  d.ToneUp = "CHIMES";
  d.DControlNames = {"Button1", "Button2"};
  const std::string text = SaveComponentText(d);

  std::unique_ptr<TStreamable> read = LoadComponentText(text);
  auto* copy = dynamic_cast<TQnDiagram*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Main");
  EXPECT_EQ(copy->LastSelControl, "Button2");
  ASSERT_EQ(copy->SelectedCount(), 1);
  EXPECT_EQ(copy->Selecteds(0)->GetName(), "Button2");
  EXPECT_EQ(copy->DControlNames, d.DControlNames);
  // Reading must not leave undo steps behind. Writing the copy again and comparing the whole text
  // also catches properties not checked one by one.
  EXPECT_FALSE(copy->CanUndo());
  EXPECT_EQ(SaveComponentText(*copy), text);
}

// A name is taken if another screen or an object on another screen has it. The refused rename
// leaves the name alone and sends one refresh command, which puts the old name back in the
// inspector, and the name change callback stays silent.
TEST(QnScreen, ARenameToATakenNameIsRefusedAndTheInspectorShowsTheOldName) {
  TScreenPager pager;
  TQnScreen* first = pager.AddScreen();
  TQnScreen* second = pager.AddScreen();
  AddButton(*first->QnDiagram(), 10, 10);
  int renames = 0;
  second->SetOnNameChange([&renames](TQnScreen&) { ++renames; });
  for (const char* taken : {"Screen1", "Button1"}) {
    SCOPED_TRACE(taken);
    TLoggedCommands log;
    second->SetName(taken);
    EXPECT_EQ(second->GetName(), "Screen2");
    EXPECT_EQ(log.Names, std::vector<std::string>{std::string(cmdRefreshScreenInInspector)});
  }
  EXPECT_EQ(renames, 0);

  TLoggedCommands log;
  // The name is first made a valid identifier: the space becomes an underscore and the leading
  // digit gets one in front. An accepted rename updates caption and tab and calls back once,
  // without a refresh command.
  second->SetName("2nd screen");
  EXPECT_EQ(second->GetName(), "_2nd_screen");
  EXPECT_EQ(second->Caption(), "_2nd_screen");
  EXPECT_EQ(pager.tabText(1).toStdString(), "_2nd_screen");
  EXPECT_EQ(renames, 1);
  EXPECT_TRUE(log.Names.empty());
}

// An unchanged name still sends the refresh, since the inspector may show different text from what
// was typed. ImportingScreen suppresses it.
TEST(QnScreen, ARenameToItsOwnNameRefreshesTheInspectorUnlessImporting) {
  TScreenPager pager;
  TQnScreen* screen = pager.AddScreen();
  {
    TLoggedCommands log;
    screen->SetName("Screen1");
    EXPECT_EQ(log.Names, std::vector<std::string>{std::string(cmdRefreshScreenInInspector)});
  }
  screen->ImportingScreen = true;
  // The earlier log ended with its block, so this one starts empty and sees just the second call.
  TLoggedCommands log;
  screen->SetName("Screen1");
  EXPECT_TRUE(log.Names.empty());
}

// The getter needs both rulers visible, while the setter writes both. Hiding one by hand therefore
// reads as false, and setting true brings the hidden one back.
TEST(QnScreen, ShowRulerReadsFalseWithOneRulerShown) {
  TQnScreen screen;
  TQnDiagram& d = *screen.QnDiagram();
  EXPECT_TRUE(d.ShowRuler());
  d.LeftRuler.Visible = false;
  EXPECT_FALSE(d.ShowRuler());
  d.SetShowRuler(true);
  EXPECT_TRUE(d.TopRuler.Visible && d.LeftRuler.Visible);
  d.SetShowRuler(false);
  EXPECT_FALSE(d.TopRuler.Visible || d.LeftRuler.Visible);
}

TEST(QnScreen, ScreenSizeSetsThePaper) {
  TQnScreen screen;
  screen.SetScreenWidth(800);
  screen.SetScreenHeight(480);
  EXPECT_EQ(screen.QnDiagram()->PageSettings.PaperWidth, 800);
  EXPECT_EQ(screen.QnDiagram()->PageSettings.PaperHeight, 480);
  std::optional<TPropertyRef> ref = ResolvePropertyPath(screen, "QnDiagram.SnapGrid.Pen.Color");
  ASSERT_TRUE(ref);
  // The owner is the object that directly holds the last part of the path, here the grid's pen and
  // not the screen.
  EXPECT_EQ(ref->Owner, &screen.QnDiagram()->SnapGrid.Pen);
}

// The record holds its values as text, and the canvas settings come from the old diagram.
// Orientation codes are reversed on the way: "1" becomes 0 and "0" becomes 1. Going from the
// default 1 to 0 also turns the paper, so 320 by 240 arrives as 240 by 320.
TEST(QnScreen, AssignImportedTakesTheOldScreensSettings) {
  TQnScreen old;
  old.QnDiagram()->PageSettings.PaperWidth = 320;
  old.QnDiagram()->PageSettings.PaperHeight = 240;
  old.QnDiagram()->SetZoom(150);
  old.QnDiagram()->AddLayer("Layer0");
  TImportVistelScreenStruct record;
  record.ScreenName = "Start";
  record.ScreenOrientation = "1";
  record.ScreenColor = "no";
  record.StartScreen = "True";
  record.CurrentLayer = "2";
  record.ScreenOnPress = "DoPress";
  record.ScreenSoundUp = "Beep";
  record.ScreenVolumeUp = "50";
  record.Active = "False";

  TQnScreen screen;
  TQnDiagram& d = *screen.QnDiagram();
  d.AssignImported(old.QnDiagram(), &record);
  EXPECT_EQ(d.GetName(), "Start");
  EXPECT_EQ(d.Orientation(), 0);
  EXPECT_EQ(d.PageSettings.PaperWidth, 240);
  EXPECT_EQ(d.PageSettings.PaperHeight, 320);
  // The orientation is changed through the undoable path, so the import leaves this step to undo.
  EXPECT_EQ(d.UndoActionName(), "Orientation");
  // The colour text "no" gives white.
  EXPECT_EQ(d.Color, 0xFFFFFF);
  EXPECT_TRUE(d.StartScreen);
  EXPECT_EQ(d.CurrLayer, 2);
  EXPECT_EQ(d.OnPress, "DoPress");
  EXPECT_EQ(d.ToneUp, "") << "copied even when empty";
  EXPECT_EQ(d.SoundUp, "Beep");
  EXPECT_EQ(d.VolumeUp, 50);
  EXPECT_EQ(d.VolumeDown, 100) << "empty volumes are left";
  EXPECT_FALSE(d.Active);
  EXPECT_EQ(d.Zoom(), 150);
  EXPECT_EQ(d.LayerCount(), 1);

  record.ScreenOrientation = "0";
  record.ScreenColor = "clRed";
  d.AssignImported(old.QnDiagram(), &record);
  EXPECT_EQ(d.Orientation(), 1);
  // Red sits in the lowest byte of a colour, so "clRed" is 0x0000FF.
  EXPECT_EQ(d.Color, 0x0000FF);
  // A null canvas or a null record has to be tolerated; the test only needs these calls to return.
  d.AssignImported(nullptr, &record);
  d.AssignImported(old.QnDiagram(), nullptr);
}

// The search starts at the layer count and not at the first free number: three layers give
// "Layer3". Once a layer is called "layer3" the answer is "Layer4", although "Layer0" has become
// free, because names are compared without regard to case.
TEST(QnScreen, NewLayerNameCountsOnFromTheLayerCount) {
  TQnScreen screen;
  TQnDiagram& d = *screen.QnDiagram();
  for (const char* name : {"Layer0", "Layer1", "Layer2"}) d.AddLayer(name);
  EXPECT_EQ(NewLayerName(d), "Layer3");
  d.LayerAt(0)->Name = "layer3";
  EXPECT_TRUE(LayerNameExists(d, "LAYER3"));
  EXPECT_EQ(NewLayerName(d), "Layer4");
}

// Selecting a layer replaces the former selection, so the first button drops out. Of the two
// buttons on layer 1 the one with crNoSelect is passed over, which leaves one. An index out of
// range gives nullptr.
TEST(QnScreen, SelectsTheObjectsOfALayer) {
  TQnScreen screen;
  TQnDiagram& d = *screen.QnDiagram();
  d.AddLayer("Layer0");
  d.AddLayer("Layer1");
  TDiagramControl* a = AddButton(d, 10, 10);
  TDiagramControl* b = AddButton(d, 100, 10);
  TDiagramControl* c = AddButton(d, 200, 10);
  b->SetLayer(1);
  c->SetLayer(1);
  c->Restrictions = {TRestriction::crNoSelect};
  d.Select(a);
  SelectLayerObjects(d, 1);
  EXPECT_EQ(d.SelectedCount(), 1);
  EXPECT_EQ(SelectedObjectAt(d, 0, TSelectionKind::skOutsideGroups), b);
  EXPECT_EQ(SelectedObjectAt(d, -1, TSelectionKind::skOutsideGroups), nullptr);
}

TEST(QnScreen, AScreenSavedAndLoadedWritesTheSameText) {
  TScreenPager pager;
  TQnScreen* screen = pager.AddScreen();
  TQnDiagram& d = *screen->QnDiagram();
  d.AddLayer("Layer0");
  TDiagramControl* button = AddButton(d, 40, 50);
  // A text cell brings a nested collection into the round trip.
  static_cast<TCustomDiagramBlock*>(button)->TextCells.push_back(std::make_unique<TTextCell>());
  d.OnSwipeLeft = "GoLeft";
  const std::string file = TempFile("Screen1.scr");
  ASSERT_TRUE(screen->SaveToFile(file));
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(file, saved));

  TQnScreen* other = pager.AddScreen();
  ASSERT_TRUE(other->LoadFromFile(file));
  // The loaded screen takes the name from the file, even though the first screen of the same pager
  // already has it.
  EXPECT_EQ(other->Caption(), "Screen1");
  EXPECT_EQ(other->QnDiagram()->OnSwipeLeft, "GoLeft");
  EXPECT_FALSE(other->QnDiagram()->CanUndo());
  const std::string again = TempFile("again.scr");
  ASSERT_TRUE(other->SaveToFile(again));
  std::string written;
  ASSERT_TRUE(ReadFileBytes(again, written));
  EXPECT_EQ(written, saved);

  std::string error;
  const std::string broken = TempFile("broken.scr");
  ASSERT_TRUE(WriteFileBytes(broken, "object Screen9: TQnDiagram\r\n  Color = 'red'\r\nend\r\n"));
  EXPECT_FALSE(other->LoadFromFile(broken, &error));
  // Lines and columns count from 1. In the second line two spaces, "Color", a space, the equals
  // sign and a space fill columns 1 to 10, so the quote is at 11.
  EXPECT_EQ(error, "Line 2, column 11: Colour expected");
  // The failed load leaves the screen's name alone; "Screen9" from the broken file is not taken
  // over.
  EXPECT_EQ(other->GetName(), "Screen1");
}

// Renders a screen offscreen into an image a person can look at.
TEST(QnScreen, RendersAScreenWithItsObjects) {
  TScreenPager pager;
  pager.resize(640, 420);
  TQnScreen* screen = pager.AddScreen();
  pager.AddScreen();
  // Adding the second screen made its page active, so the first has to be brought back before the
  // picture is taken.
  pager.setCurrentIndex(0);
  TQnDiagram& d = *screen->QnDiagram();
  auto* button = static_cast<TCustomDiagramBlock*>(AddButton(d, 40, 40));
  button->Shape = TBlockShape::bsRoundRect;
  button->Gradient.Style = TGradientStyle::grLinear;
  button->Gradient.StartColor = 0xFFC080;
  button->Gradient.EndColor = 0x804000;
  button->TextCells.push_back(std::make_unique<TTextCell>());
  button->TextCells[0]->Text = "Start";
  button->TextCells[0]->Font.Color = 0xFFFFFF;
  button->TextCells[0]->Font.Size = 12;
  auto* circle = static_cast<TCustomDiagramBlock*>(AddButton(d, 200, 60));
  circle->Shape = TBlockShape::bsEllipse;
  // AddButton made it 80 by 30; equal sides turn the ellipse into a circle with its centre at 245,
  // 105, the point probed below.
  circle->SetBounds(200, 60, 90, 90);
  circle->Color = 0x00C000;
  circle->Shadow.Visible = true;
  auto line = std::make_unique<TDiagramLine>();
  line->SetPoint(0, {40, 200});
  line->SetPoint(1, {400, 220});
  line->Pen.Width = 3;
  line->Pen.Color = 0x00FFFF;
  d.AddObject(std::move(line));
  d.Select(circle);
  pager.show();

  const QImage image = pager.grab().toImage();
  const std::string file = TempFile("screen.png");
  ASSERT_TRUE(image.save(QString::fromStdString(file)));
  std::printf("rendered screen: %s\n", file.c_str());
  const QPointF inside = d.CanvasToClient({245, 105});
  const QPoint at = d.viewport()->mapTo(&pager, inside.toPoint());
  EXPECT_EQ(image.pixelColor(at), QColor(0, 0xC0, 0)) << "the circle's fill";
  // This point lies beyond the line's end at x 400 and the circle's edge at x 290, so the canvas
  // colour shows there.
  const QPoint page = d.viewport()->mapTo(&pager, d.CanvasToClient({455, 265}).toPoint());
  EXPECT_EQ(image.pixelColor(page), QColor(0x5C, 0x5C, 0x5C)) << "the screen's colour";
}

}  // namespace
}  // namespace vel::designer
