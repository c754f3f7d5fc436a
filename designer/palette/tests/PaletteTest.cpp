#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/core/DiagramUtils.h"
#include "designer/core/ScreenCursors.h"
#include "designer/palette/DgrObjects.h"
#include "designer/palette/DiagramButtons.h"
#include "designer/palette/Tools.h"
#include "designer/palette/ToolsController.h"
#include "designer/widgets/WidgetClasses.h"

// Qt's own entry for mouse input from the window system: unlike an event sent to a widget, it
// keeps the application's record of the buttons held, which the palette asks while dragging.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace vel::designer {
namespace {

// Every command that passes the chain: its name, text, the class of a streamable object and the
// caption of a palette item.
class TPaletteLog final : public TController {
 public:
  struct TEntry {
    std::string Name, Text, ClassName, Item;
  };
  std::vector<TEntry> Entries;

 protected:
  void BeforeCommand(TCommand& command) override {
    const auto* object = command.GetObjParam().As<TStreamable>();
    const auto* item = command.GetObjParam().As<TDiagramButton>();
    Entries.push_back({command.Name(), command.GetStrParam(),
                       object ? object->ClassInfo().ClassName() : std::string(), item ? item->Caption : ""});
  }
};

class PaletteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterWidgetClasses(); }

  void SetUp() override {
    Tools = ControlCenter().RegisterController(std::make_unique<TToolsController>());
    Log = ControlCenter().RegisterController(std::make_unique<TPaletteLog>());
    Tools->Form().resize(200, 600);
    Tools->Form().show();
  }

  void TearDown() override {
    ControlCenter().UnregisterController(Log);
    ControlCenter().UnregisterController(Tools);
    RegisterWidgetClasses();
  }

  void Build(std::string_view controllerName) {
    RegisterDgrObjects(controllerName);
    ControlCenter().SendObjectCommand(cmdRequireToolControls, nullptr);
    Log->Entries.clear();
  }

  TDiagramButtons& Buttons() const { return Tools->Form().dBtnsTools(); }

  std::vector<std::string> Categories() const {
    std::vector<std::string> names;
    for (const auto& c : Buttons().Categories()) names.push_back(c.Caption);
    return names;
  }

  const TDiagramButton* Button(const std::string& caption) const {
    for (const auto& c : Buttons().Categories())
      for (const auto& b : c.Buttons)
        if (b->Caption == caption) return b.get();
    return nullptr;
  }

  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), Buttons().mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&Buttons(), &event);
  }

  TToolsController* Tools = nullptr;
  TPaletteLog* Log = nullptr;
};

TEST_F(PaletteTest, CategoriesFollowTheDisplayController) {
  struct TCase {
    std::string_view Controller;
    std::vector<std::string> Categories;
  };
  for (const TCase& c :
       {TCase{"ft810", {"EVE", "Basic", "Common"}}, TCase{"FT800", {"EVE", "Basic", "Common"}},
        TCase{"SSD1963", {"Basic", "Common"}}, TCase{"HX8347-D", {"Basic", "Common"}}}) {
    Build(c.Controller);
    EXPECT_EQ(Categories(), c.Categories) << c.Controller;
    // The EVE classes are known to component text only in EVE projects; the others always.
    EXPECT_EQ(ComponentClasses().Find("TDgrEveClock") != nullptr, c.Categories.size() == 3) << c.Controller;
    EXPECT_NE(ComponentClasses().Find("TDgrButton"), nullptr);
    EXPECT_NE(ComponentClasses().Find("TDgrPolygon"), nullptr);
  }
}

TEST_F(PaletteTest, ButtonsInRegistrationOrderWithTheirImages) {
  Build("ft812");
  ASSERT_EQ(Buttons().Categories().size(), 3u);
  std::vector<std::string> eve;
  for (const auto& b : Buttons().Categories()[0].Buttons) eve.push_back(b->Caption);
  EXPECT_EQ(eve,
            (std::vector<std::string>{"EveClock", "EveGauge", "EveDial", "EveButton", "EveKeys", "EveText",
                                      "EveNumber", "EveToggle", "EveSlider", "EveScrollBar", "EveProgressBar",
                                      "EveGradient", "EveSketch", "EveSpinner", "EveScreenSaver"}));
  std::vector<std::string> basic;
  for (const auto& b : Buttons().Categories()[1].Buttons) basic.push_back(b->Caption);
  EXPECT_EQ(basic, (std::vector<std::string>{"Box", "Rounded Box", "Circle", "Line"}));
  EXPECT_EQ(Buttons().Categories()[2].Buttons.size(), 8u);
  // Every palette caption has its picture and its cursor.
  for (const auto& c : Buttons().Categories())
    for (const auto& b : c.Buttons) {
      EXPECT_FALSE(b->Image.isNull()) << b->Caption;
      EXPECT_FALSE(WidgetCursorPixmap(PaletteCursorNumber(b->Caption)).isNull()) << b->Caption;
    }
}

TEST_F(PaletteTest, ACaptionWithoutPictureGetsAButtonWithoutImage) {
  RegisterDgrObjects("SSD1963");
  DgrObjects().Register({"TDgrBox", "Gizmo", "Basic"});
  ControlCenter().SendObjectCommand(cmdRequireToolControls, nullptr);
  ASSERT_NE(Button("Gizmo"), nullptr);
  EXPECT_TRUE(Button("Gizmo")->Image.isNull());
  EXPECT_FALSE(Button("Box")->Image.isNull());
}

TEST_F(PaletteTest, WithoutTheCurrentWidgetsThePaletteStaysEmpty) {
  Build("ft810");
  DgrObjects().Clear();
  DgrObjects().Register({"TDgrButtonOld", "Button", "Common"});
  ControlCenter().SendObjectCommand(cmdRequireToolControls, nullptr);
  EXPECT_TRUE(Buttons().Categories().empty());
  Build("ft810");
  ControlCenter().SendObjectCommand(cmdClearToolButtons, nullptr);
  EXPECT_TRUE(Buttons().Categories().empty());
}

TEST_F(PaletteTest, PressMoveAndClickOnButtons) {
  Build("SSD1963");
  const QPoint button = Buttons().ItemRect(*Button("Button")).center();
  const QPoint label = Buttons().ItemRect(*Button("Label")).center();
  // Moving over the palette without a press sends nothing.
  Mouse(QEvent::MouseMove, button, Qt::NoButton, Qt::NoButton);
  Mouse(QEvent::MouseMove, label, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(Log->Entries.empty());
  EXPECT_EQ(Tools->PressedItem(), nullptr);
  // A press on a category bar presses nothing.
  Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(Log->Entries.empty());
  // A press gives the screens the widget's cursor; the click puts the screen into insertion mode.
  Mouse(QEvent::MouseButtonPress, label, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, label, Qt::LeftButton, Qt::NoButton);
  // The cursor notice is sent while the press passes the chain, so it reaches the log first.
  ASSERT_EQ(Log->Entries.size(), 3u);
  EXPECT_EQ(Log->Entries[0].Name, cmdUpdateScreenCursor);
  EXPECT_EQ(Log->Entries[0].Text, "105");
  EXPECT_EQ(Log->Entries[1].Name, cmdDiagramButtonsMouseDown);
  EXPECT_EQ(Log->Entries[2].Name, cmdInsertControlIntoDiagram);
  EXPECT_EQ(Log->Entries[2].ClassName, "TDgrLabel");
  EXPECT_EQ(Tools->Form().ScreenCursor(), 105);
  EXPECT_EQ(Buttons().DragCursor, 105);
  EXPECT_FALSE(ScreenCursor(105).pixmap().isNull());
  // Released over another button: no click.
  Log->Entries.clear();
  Mouse(QEvent::MouseButtonPress, button, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, label, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(Log->Entries.size(), 2u);
  EXPECT_EQ(Log->Entries[0].Text, "100");
}

// A quick drag leaves the drag distance over a neighbour or beside the palette: what it carries is
// still the widget pressed.
TEST_F(PaletteTest, ADragCarriesThePressedWidgetWhereverThePointerIsOnStart) {
  Build("ft800");
  QWindow* window = Tools->Form().window()->windowHandle();
  ASSERT_NE(window, nullptr);
  int time = 0;
  const auto send = [&](QPoint at, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type) {
    const QPointF local = window->mapFromGlobal(Buttons().mapToGlobal(QPointF(at)));
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), held, button, type, Qt::NoModifier,
                        time += 50);
    QApplication::processEvents();
  };
  struct TCase {
    const char* Pressed;
    QPoint Offset;  // from the pressed item's centre to the first move reported
  };
  for (const TCase& c :
       {TCase{"EveGradient", {30, -40}}, TCase{"EveClock", {0, 35}}, TCase{"Box", {-90, -12}}}) {
    Log->Entries.clear();
    const QPoint from = Buttons().ItemRect(*Button(c.Pressed)).center();
    send(from, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    send(from + c.Offset, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    send(from + c.Offset, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    std::vector<std::string> dragged;
    for (const auto& entry : Log->Entries)
      if (entry.Name == cmdDiagramButtonsMouseMove) dragged.push_back(entry.Item);
    EXPECT_EQ(dragged, std::vector<std::string>{c.Pressed})
        << "moved by " << c.Offset.x() << ", " << c.Offset.y();
  }
}

}  // namespace
}  // namespace vel::designer
