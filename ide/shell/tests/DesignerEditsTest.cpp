// Edits on a screen of the main window's designer, made with the mouse, the keys and the menus:
// each marks the project modified, the inspector shows the new geometry and Save All writes it.
// The resource collection comes back after closing and reopening, an EVE design's fonts too; an
// idle screen is not painted; a selected group shows its handles and rows; a handler name typed
// into an Action row is kept; a dropped palette widget lands where the mouse let go.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDockWidget>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>
#include <tuple>
#include <utility>

#include "designer/display/VistelScreens.h"
#include "designer/layers/LayerSelector.h"
#include "designer/layers/LayerSelectorController.h"
#include "designer/palette/DiagramButtons.h"
#include "designer/palette/Tools.h"
#include "designer/palette/ToolsController.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/resources/FontSelector.h"
#include "designer/resources/ResourceCollection.h"
#include "designer/resources/ResourceCollectionController.h"
#include "designer/widgets/DgrLabel.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "platform/FileNames.h"
#include "platform/StringList.h"
#include "tests/support/StateWait.h"

namespace vel::ide {
namespace {

using namespace vel::designer;

// The steps of the tables' cases use these as the user's hands.
class DesignerEdits : public testing::DesignerMainFixture {
 public:
  TQnDiagram& Screen() { return *ActiveScreen()->QnDiagram(); }
  TDiagramControl& Object(const char* name) { return *Screen().FindObject(name); }
  // The object's bounds as the inspector shows them.
  QRectF InspectorBounds() {
    const auto number = [](const char* row) { return std::strtod(RowValue(row).c_str(), nullptr); };
    return {number("Left"), number("Top"), number("Width"), number("Height")};
  }
  // The object's bounds in the designer file on disk.
  QRectF SavedBounds(const std::string& name) {
    TStringList lines;
    if (!lines.LoadFromFile(Folder.Path() + "Demo.vistel")) return {};
    TVistelScreens read = ReadVistelScreens(lines, "Demo.vistel");
    if (read.Diagrams.empty()) return {};
    const auto* diagram = dynamic_cast<TatDiagram*>(read.Diagrams.front().get());
    const TDiagramControl* object = diagram == nullptr ? nullptr : diagram->FindObject(name);
    return object == nullptr ? QRectF() : object->BoundsRect();
  }
  // A new project named after the board pattern (the active one saved and closed first) with one
  // of each palette widget dropped on its screen; how many, 0 without a palette.
  int PlaceEveryWidget(const char* pattern) {
    if (Window->Designer().ActiveDesignerProject() != nullptr) {
      Trigger("actSaveAll");
      if (Window->Projects().CloseActiveProject() != 0) return 0;
    }
    NewDesignerProject(pattern, pattern);
    auto* tools = dynamic_cast<TToolsController*>(DesignerController(TDesignerControllerKind::Tools));
    if (tools == nullptr) return 0;
    int placed = 0;
    for (const TDiagramButtons::TCategory& category : tools->Form().dBtnsTools().Categories())
      for (const std::unique_ptr<TDiagramButton>& button : category.Buttons) {
        Drop(Screen(), button->Caption.c_str(), QPoint(30 + placed % 5 * 50, 30 + placed / 5 * 30));
        ++placed;
      }
    return placed;
  }
  // A point of the canvas where the user points in the screen's view.
  QPoint At(QPointF canvas) { return Screen().CanvasToClient(canvas).toPoint(); }
  void Click(QPointF canvas, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(Screen().viewport(), Qt::LeftButton, modifiers, At(canvas));
  }
  // A press at one point of the canvas, the mouse moved by the distance and released.
  void Drag(QPointF from, QPoint by) {
    QWidget* view = Screen().viewport();
    const QPoint start = At(from);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 4; ++step) {
      QMouseEvent move(QEvent::MouseMove, QPointF(start + by * step / 4),
                       view->mapToGlobal(QPointF(start + by * step / 4)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, start + by);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Screen(), key, modifiers);
  }
};

double Snapped(double v) {
  return std::round(v / 10) * 10;
}

TEST_F(DesignerEdits, GeometryEditsAreSavedAndShown) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  TProjectVistel* project = Window->Designer().ActiveDesignerProject();
  Drop(Screen(), "Box", QPoint(80, 60));
  Drop(Screen(), "Box", QPoint(200, 170));
  ASSERT_EQ(Screen().ObjectCount(), 2);
  Trigger("actSaveAll");
  ASSERT_FALSE(project->Modified);

  struct TBounds {
    QRectF First, Second;
  };
  struct TCase {
    const char* Name;
    std::function<void(DesignerEdits&)> Edit;  // user input on the screen or the menus
    std::function<TBounds(const TBounds&)> Expected;
    const char* Shown;  // the box whose bounds the inspector shows
  };
  const auto shifted = [](QRectF r, double dx, double dy) { return r.translated(dx, dy); };
  const TCase cases[] = {
      {"mouse drag",
       [](DesignerEdits& t) {
         t.Click(t.Object("Box1").BoundsRect().center());
         t.Drag(t.Object("Box1").BoundsRect().center(), QPoint(40, 0));
       },
       [](const TBounds& b) {
         QRectF r = b.First;
         r.moveLeft(Snapped(r.left() + 40));
         return TBounds{r, b.Second};
       },
       "Box1"},
      {"arrow key", [](DesignerEdits& t) { t.Key(Qt::Key_Down); },
       [&](const TBounds& b) {
         return TBounds{shifted(b.First, 0, 10), b.Second};
       },
       "Box1"},
      {"resize handle",
       [](DesignerEdits& t) { t.Drag(t.Object("Box1").BoundsRect().bottomRight(), QPoint(30, 20)); },
       [](const TBounds& b) {
         QRectF r = b.First;
         r.setRight(Snapped(r.right() + 30));
         r.setBottom(Snapped(r.bottom() + 20));
         return TBounds{r, b.Second};
       },
       "Box1"},
      {"shift and arrow key", [](DesignerEdits& t) { t.Key(Qt::Key_Right, Qt::ShiftModifier); },
       [](const TBounds& b) {
         QRectF r = b.First;
         r.setWidth(r.width() + 10);
         return TBounds{r, b.Second};
       },
       "Box1"},
      {"align left",
       [](DesignerEdits& t) {
         t.Click(t.Object("Box2").BoundsRect().center(), Qt::ShiftModifier);
         t.Trigger("actAlignLeft");
       },
       [](const TBounds& b) {
         QRectF second = b.Second;
         second.moveLeft(std::min(b.First.left(), b.Second.left()));
         QRectF first = b.First;
         first.moveLeft(second.left());
         return TBounds{first, second};
       },
       nullptr},
      {"same size", [](DesignerEdits& t) { t.Trigger("actMakeSameSize"); },
       [](const TBounds& b) {
         const double w = std::max(b.First.width(), b.Second.width());
         const double h = std::max(b.First.height(), b.Second.height());
         return TBounds{QRectF(b.First.topLeft(), QSizeF(w, h)), QRectF(b.Second.topLeft(), QSizeF(w, h))};
       },
       nullptr},
      {"arrow key on the other box",
       [](DesignerEdits& t) {
         t.Click(QPointF(5, 230));  // the page outside the boxes: nothing selected
         t.Click(t.Object("Box2").BoundsRect().center());
         t.Key(Qt::Key_Right);
       },
       [&](const TBounds& b) {
         return TBounds{b.First, shifted(b.Second, 10, 0)};
       },
       "Box2"},
      {"undo", [](DesignerEdits& t) { t.Trigger("actDgrUndo"); },
       [&](const TBounds& b) {
         return TBounds{b.First, shifted(b.Second, -10, 0)};
       },
       "Box2"},
      {"redo", [](DesignerEdits& t) { t.Trigger("actDgrRedo"); },
       [&](const TBounds& b) {
         return TBounds{b.First, shifted(b.Second, 10, 0)};
       },
       "Box2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBounds before{Object("Box1").BoundsRect(), Object("Box2").BoundsRect()};
    c.Edit(*this);
    const TBounds expected = c.Expected(before);
    EXPECT_EQ(Object("Box1").BoundsRect(), expected.First);
    EXPECT_EQ(Object("Box2").BoundsRect(), expected.Second);
    EXPECT_TRUE(project->Modified);
    if (c.Shown != nullptr)
      EXPECT_EQ(InspectorBounds(), Object(c.Shown).BoundsRect());
    else
      EXPECT_EQ(RowValue("Left"), std::to_string(static_cast<int>(expected.First.left())));
    // "Save All" and "Save Project" both write the screens.
    Trigger((&c - cases) % 2 == 0 ? "actSaveAll" : "actSaveProject");
    EXPECT_FALSE(project->Modified);
    EXPECT_EQ(SavedBounds("Box1"), expected.First);
    EXPECT_EQ(SavedBounds("Box2"), expected.Second);
  }
  // A move left unsaved is asked about at closing; Yes writes it.
  Key(Qt::Key_Up);
  const QRectF moved = Object("Box2").BoundsRect();
  Dialogs.Answer(mrYes);
  ASSERT_EQ(Window->Projects().CloseActiveProject(), 0);
  ASSERT_FALSE(Dialogs.Calls().empty());
  EXPECT_EQ(Dialogs.Calls().back().Kind, "AskSave");
  EXPECT_EQ(SavedBounds("Box2"), moved);
}

// Cut and paste from the keyboard are each taken back by one undo and done again by redo, right
// after a screen was loaded (nothing else to undo) as well as after other edits.
TEST_F(DesignerEdits, CutAndPasteAreUndoneOneStepEach) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  Drop(Screen(), "Box", QPoint(80, 60));
  Drop(Screen(), "Box", QPoint(200, 170));
  Trigger("actSaveAll");
  ASSERT_EQ(Window->Projects().CloseActiveProject(), 0);
  ASSERT_EQ(Window->Projects().OpenProject(Folder.Path() + "Demo.vrprj"), 0);
  Window->Designer().ShowDesigner();
  ASSERT_EQ(Screen().ObjectCount(), 2);
  Screen().setFocus();
  struct TCase {
    const char* Name;
    Qt::Key Key;  // with Ctrl, on the selected Box1
    int Added;    // objects it adds to the screen
  };
  const TCase cases[] = {{"paste", Qt::Key_V, 1}, {"cut", Qt::Key_X, -1}, {"paste again", Qt::Key_V, 1}};
  Click(Object("Box1").BoundsRect().center());
  Key(Qt::Key_C, Qt::ControlModifier);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int before = Screen().ObjectCount();
    Click(Object("Box1").BoundsRect().center());
    Key(c.Key, Qt::ControlModifier);
    ASSERT_EQ(Screen().ObjectCount(), before + c.Added);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Screen().ObjectCount(), before);
    EXPECT_NE(Screen().FindObject("Box1"), nullptr);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Screen().ObjectCount(), before + c.Added);
    if (c.Key == Qt::Key_X) Key(Qt::Key_Z, Qt::ControlModifier);  // Box1 back for the next case
  }
}

// A caption or a font typed into the inspector makes a widget grow; its size rows follow at once.
TEST_F(DesignerEdits, SizeRowsFollowAWidgetThatGrows) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  struct TCase {
    const char* Widget;
    const char* Row;
    const char* Value;
  };
  const TCase cases[] = {
      {"Label", "Caption", "A much longer caption than before"},
      {"CheckBox", "Caption", "A much longer caption than before"},
      {"Radio Button", "Caption", "A much longer caption than before"},
      {"Button", "Caption", "A much longer caption than before"},
      {"Button", "Size", "36"},
  };
  int row = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Widget) + " " + c.Row);
    Drop(Screen(), c.Widget, QPoint(30, 20 + 40 * row++));
    TDiagramControl& widget = *Screen().Selecteds(0);
    const QRectF before = widget.BoundsRect();
    if (std::string(c.Row) == "Size") {
      TPropertyGrid& grid = *Inspector().ObjInspector();
      TInspectorRow* size = grid.FindRow("Size", grid.FindRow("Font"));
      ASSERT_NE(size, nullptr);
      grid.ApplyValue(*size, c.Value);
    } else {
      SetRow(c.Row, c.Value);
    }
    EXPECT_GT(widget.BoundsRect().width(), before.width());
    // The rows the widget offers: an autosized one has no Width row, a label no Height row.
    const QRectF bounds = widget.BoundsRect();
    const std::pair<const char*, double> rows[] = {{"Left", bounds.left()},
                                                   {"Top", bounds.top()},
                                                   {"Width", bounds.width()},
                                                   {"Height", bounds.height()}};
    for (const auto& [caption, value] : rows) {
      if (RowValue(caption) == "?") continue;
      EXPECT_EQ(RowValue(caption), std::to_string(std::lround(value))) << caption;
    }
    EXPECT_TRUE(Window->Designer().ActiveDesignerProject()->Modified);
  }
}

// Counts the paint events of a widget.
class TPaintCounter final : public QObject {
 public:
  explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Count;
    return false;
  }
  int Count = 0;
};

// Lets the event loop run for the span with nothing to do: what timers or paints ask for shows.
void Idle(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QTest::qWait(20);
}

TEST_F(DesignerEdits, AScreenWithEveryWidgetIsNotPaintedWhileIdle) {
  for (const char* pattern : {"Velloran_HX8347D_320x240", "Velloran_FT812_800x480"}) {
    SCOPED_TRACE(pattern);
    const int placed = PlaceEveryWidget(pattern);
    ASSERT_GT(placed, 0);
    ASSERT_EQ(Screen().ObjectCount(), placed);
    TPaintCounter paints(*Screen().viewport());
    // The placed widgets are drawn once the events their placing posted have been taken.
    EXPECT_TRUE(vel::testing::WaitForState([&] {
      const int before = paints.Count;
      vel::testing::ProcessPendingEvents();
      return paints.Count > 0 && paints.Count == before;
    })) << "the placed widgets are drawn";
    paints.Count = 0;
    Idle(1000);
    EXPECT_EQ(paints.Count, 0) << "painting lays out nothing and asks for no new paint";
  }
}

// The code generated for every widget, analysed in its editor as the Code Explorer shows it,
// holds no error: names of the units it uses stand in, whatever their form.
TEST_F(DesignerEdits, TheCodeOfEveryWidgetAnalysesWithoutErrors) {
  for (const char* pattern : {"Velloran_HX8347D_320x240", "Velloran_FT812_800x480"}) {
    SCOPED_TRACE(pattern);
    ASSERT_GT(PlaceEveryWidget(pattern), 0);
    Trigger("actGenerateCode");
    for (const char* kind : {"_main", "_driver", "_types", "_objects", "_events_code", "_resources"}) {
      const std::string unit = Folder.Path() + pattern + kind + ".vrsc";
      if (Window->Files().FindEditor(unit) == nullptr && !FileExists(unit)) continue;  // no such unit here
      ASSERT_EQ(Window->Files().OpenFile(unit), 0) << kind;
      const TfrmEditor* editor = Window->Files().GetActiveEditor();
      ASSERT_NE(editor, nullptr);
      ASSERT_TRUE(SameFileName(editor->FileName, unit));
      EXPECT_TRUE(vel::testing::WaitForState([editor] { return editor->Analysed; })) << kind;
      EXPECT_EQ(editor->ErrorCount, 0) << kind;
    }
  }
}

// The current layer takes a widget placed by a click as one dropped; undoing the insertion or a
// grouping takes the name from the components box and from the saved design.
TEST_F(DesignerEdits, InsertedWidgetsFollowTheLayerAndUndoTakesTheirNames) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  auto* layers =
      dynamic_cast<TLayerSelectorController*>(DesignerController(TDesignerControllerKind::LayerSelector));
  ASSERT_NE(layers, nullptr);
  layers->Form().actAddLayer->trigger();
  QTableWidget& grid = *layers->Form().LayersGrid();
  ASSERT_EQ(grid.rowCount(), 2);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    grid.visualRect(grid.model()->index(1, 1)).center());
  ASSERT_EQ(Screen().CurrLayer, 1);
  auto* tools = dynamic_cast<TToolsController*>(DesignerController(TDesignerControllerKind::Tools));
  TDiagramButtons& palette = tools->Form().dBtnsTools();
  const auto paletteItem = [&palette](const std::string& caption) {
    for (const TDiagramButtons::TCategory& category : palette.Categories())
      for (const std::unique_ptr<TDiagramButton>& button : category.Buttons)
        if (button->Caption == caption) return palette.ItemRect(*button).center();
    return QPoint();
  };
  const QComboBox& components = *Inspector().ComponentsCB();
  const auto listed = [&components] {
    std::vector<std::string> names;
    for (int i = 0; i < components.count(); ++i) names.push_back(FromQ(components.itemText(i)));
    return names;
  };
  struct TCase {
    const char* Name;
    std::function<void(DesignerEdits&)> Place;  // user input that adds one object
    const char* Added;
  };
  const TCase cases[] = {
      {"click insertion",
       [&](DesignerEdits& t) {
         QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, paletteItem("Box"));
         t.Click(QPointF(60, 60));
       },
       "Box1"},
      {"drop", [](DesignerEdits& t) { t.Drop(t.Screen(), "Circle", t.At(QPointF(150, 60))); }, "Circle1"},
      {"grouping",
       [](DesignerEdits& t) {
         t.Click(t.Object("Box1").BoundsRect().center());
         t.Click(t.Object("Circle1").BoundsRect().center(), Qt::ShiftModifier);
         t.Trigger("actGroupSelecteds");
       },
       "___dgrGroup___1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<std::string> before = Screen().DControlNames;
    c.Place(*this);
    ASSERT_NE(Screen().FindObject(c.Added), nullptr);
    EXPECT_EQ(Screen().FindObject(c.Added)->Layer(), 1);
    EXPECT_EQ(Screen().CurrLayer, 1);
    std::vector<std::string> with = before;
    with.push_back(c.Added);
    EXPECT_EQ(Screen().DControlNames, with);
    EXPECT_EQ(listed(), with);
    Trigger("actDgrUndo");
    EXPECT_EQ(Screen().FindObject(c.Added), nullptr);
    EXPECT_EQ(Screen().DControlNames, before);
    EXPECT_EQ(listed(), before);
    Trigger("actSaveAll");
    const std::string saved = vel::testing::ReadFileText(Folder.Path() + "Demo.vistel");
    EXPECT_EQ(saved.find(c.Added), std::string::npos) << "not in DControlNames nor LastSelControl";
    Trigger("actDgrRedo");
    EXPECT_EQ(Screen().DControlNames, with);
  }
}

// A group picked with a click on one of its members, or in the Components box, shows its
// handles around all its members (theirs hidden) and the rows its members share.
TEST_F(DesignerEdits, ASelectedGroupShowsItsHandlesAndRows) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  // The IDE's side windows closed, as a user of a small screen does, so that the page shows beside
  // the designer's own windows.
  for (QDockWidget* dock : Window->findChildren<QDockWidget*>()) {
    const Qt::DockWidgetArea area = Window->dockWidgetArea(dock);
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) dock->close();
  }
  QCoreApplication::processEvents();
  Drop(Screen(), "Box", QPoint(40, 20));
  Drop(Screen(), "Box", QPoint(100, 60));
  Click(Object("Box1").BoundsRect().center());
  Click(Object("Box2").BoundsRect().center(), Qt::ShiftModifier);
  Trigger("actGroupSelecteds");
  TDiagramControl* group = Screen().FindObject("___dgrGroup___1");
  ASSERT_NE(group, nullptr);
  const QRectF bounds = group->BoundsRect();
  const QRectF box = Object("Box1").BoundsRect();
  // The handles' fill where the group's eight handles stand; the box's own corner apart.
  const auto handlesShown = [&](const QRectF& bounds) {
    const QImage image = Screen().viewport()->grab().toImage();
    const QPointF c = bounds.center();
    int shown = 0;
    for (QPointF p : {bounds.topLeft(), QPointF(c.x(), bounds.top()), bounds.topRight(),
                      QPointF(bounds.right(), c.y()), bounds.bottomRight(), QPointF(c.x(), bounds.bottom()),
                      bounds.bottomLeft(), QPointF(bounds.left(), c.y())})
      shown += image.pixelColor(At(p)) == QColor(0, 255, 0) ? 1 : 0;
    return shown;
  };
  const auto boxHandleShown = [&] {
    return Screen().viewport()->grab().toImage().pixelColor(At(box.bottomRight())) == QColor(0, 255, 0);
  };
  QComboBox& components = *Inspector().ComponentsCB();
  struct TCase {
    const char* Name;
    std::function<void(DesignerEdits&)> Pick;
  };
  const TCase cases[] = {
      {"click on a member", [&](DesignerEdits& t) { t.Click(t.Object("Box2").BoundsRect().center()); }},
      {"Components box",
       [&](DesignerEdits&) {
         // The list opened with a click on the box's arrow, the entry reached with the arrow keys and
         // taken with Enter.
         QTest::mouseClick(&components, Qt::LeftButton, Qt::NoModifier,
                           QPoint(components.width() - 6, components.height() / 2));
         QAbstractItemView& list = *components.view();
         ASSERT_TRUE(list.isVisible());
         const int row = components.findText("___dgrGroup___1");
         ASSERT_GE(row, 0);
         QTest::keyClick(&list, Qt::Key_Home);
         for (int i = 0; i < row; ++i) QTest::keyClick(&list, Qt::Key_Down);
         QTest::keyClick(&list, Qt::Key_Return);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Click(QPointF(10, 200));  // the page beside the widgets: nothing selected
    ASSERT_FALSE(group->Selected());
    EXPECT_EQ(handlesShown(bounds), 0);
    EXPECT_EQ(RowValue("Left"), "?");
    c.Pick(*this);
    EXPECT_TRUE(group->Selected());
    EXPECT_EQ(handlesShown(bounds), 8);
    EXPECT_FALSE(boxHandleShown());
    EXPECT_EQ(FromQ(components.currentText()), "___dgrGroup___1");
    EXPECT_EQ(Screen().LastSelControl, "___dgrGroup___1") << "the selection a reopened design comes back to";
    // The rows the boxes share; where their values differ, the row is empty.
    EXPECT_EQ(RowValue("Left"), "");
    EXPECT_EQ(RowValue("Width"), std::to_string(static_cast<int>(box.width())));
    EXPECT_NE(RowValue("Color"), "?");
  }
  // The handles go with the group when it is dragged.
  Drag(Object("Box1").BoundsRect().center(), QPoint(0, 30));
  const QRectF moved = group->BoundsRect();
  EXPECT_GT(moved.top(), bounds.top());
  EXPECT_EQ(moved.size(), bounds.size());
  EXPECT_EQ(handlesShown(moved), 8);
}

TEST_F(DesignerEdits, TheResourceCollectionComesBackAfterReopening) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  QImage picture(4, 3, QImage::Format_RGB888);
  picture.fill(Qt::blue);
  const std::string bmp = Folder.Path() + "logo.bmp";
  ASSERT_TRUE(picture.save(ide::ToQ(bmp), "BMP"));
  const auto collection = [] {
    auto* controller = dynamic_cast<TResourceCollectionController*>(
        DesignerController(TDesignerControllerKind::ResourceCollection));
    return controller == nullptr ? nullptr : controller->Form();
  };
  ASSERT_NE(collection(), nullptr);
  // What the user does in the modal window, then OK.
  struct TVisit {
    const char* Name;
    std::function<void(TfrmResourceCollection&)> Do;
    std::size_t Images, Fonts;
  };
  const TVisit visits[] = {
      {"adding",
       [&](TfrmResourceCollection& form) {
         form.AddImages({bmp});
         // The new row, selected, shows its picture before OK gives it a widget.
         QImage shown;
         for (const QLabel* label : form.findChildren<QLabel*>())
           if (!label->pixmap().isNull()) shown = label->pixmap().toImage();
         ASSERT_FALSE(shown.isNull());
         EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
         form.AddFont(TFontChoice{
             .Name = "Tahoma", .Size = 12, .Color = 0, .StartChar = 32, .EndChar = 90, .Style = {}});
       },
       1, 1},
      {"after reopening", [](TfrmResourceCollection&) {}, 1, 1},
  };
  for (const TVisit& visit : visits) {
    SCOPED_TRACE(visit.Name);
    TfrmResourceCollection* form = collection();
    ASSERT_NE(form, nullptr);
    QTimer::singleShot(0, form, [form, &visit] {
      visit.Do(*form);
      QTest::mouseClick(form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    Trigger("actResourceCollection");
    std::size_t images = 0, fonts = 0;
    for (const TCollectionRow& row : form->ImageRows()) images += row.Widget != nullptr;
    for (const TCollectionRow& row : form->FontRows()) fonts += row.Widget != nullptr;
    EXPECT_EQ(images, visit.Images);
    EXPECT_EQ(fonts, visit.Fonts);
    if (&visit != &visits[0]) break;
    Trigger("actSaveAll");
    EXPECT_TRUE(FileExists(Folder.Path() + "Demo.ers"));
    ASSERT_EQ(Window->Projects().CloseActiveProject(), 0);
    ASSERT_EQ(Window->Projects().OpenProject(Folder.Path() + "Demo.vrprj"), 0);
    Window->Designer().ShowDesigner();
  }
}

// In an EVE design a font chosen through the collection's "Add Font" gives an invisible label whose
// caption, and the label itself, have that font; the design's ".ers" file brings it back.
TEST_F(DesignerEdits, AnEveDesignsCollectedFontComesBackAfterReopening) {
  NewDesignerProject("Velloran_FT800_480x272");
  ASSERT_TRUE(IsEveProject());
  const auto collection = [] {
    auto* controller = dynamic_cast<TResourceCollectionController*>(
        DesignerController(TDesignerControllerKind::ResourceCollection));
    return controller == nullptr ? nullptr : controller->Form();
  };
  const auto ok = [](QDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  };
  TfrmResourceCollection* form = collection();
  ASSERT_NE(form, nullptr);
  std::string family;
  QTimer::singleShot(0, form, [&] {
    QTabBar* tabs = form->Pages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    TfrmFontSelector* selector = form->FontSelector();
    // "Select Font": size 14 and characters 48 to 57 typed, each with Enter; bold.
    QTimer::singleShot(0, selector, [&, selector] {
      family = FromQ(selector->FontBox()->currentText());
      for (const auto& [box, text] : {std::pair<QWidget*, const char*>{selector->SizeBox()->lineEdit(), "14"},
                                      {selector->StartCharBox(), "48"},
                                      {selector->EndCharBox(), "57"}}) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
      }
      QTest::mouseClick(selector->StyleButton(TFontStyle::fsBold), Qt::LeftButton);
      ok(*selector);
    });
    for (QPushButton* button : form->findChildren<QPushButton*>())
      if (button->text() == "Add Font") QTest::mouseClick(button, Qt::LeftButton);
    ok(*form);
  });
  Trigger("actResourceCollection");
  ASSERT_FALSE(family.empty());

  const auto expectFont = [&family](const TfrmResourceCollection& shown) {
    ASSERT_EQ(shown.FontRows().size(), 1u);
    const TCollectionRow& row = shown.FontRows().front();
    EXPECT_EQ(row.Cells, (std::array<std::string, 4>{family, "14", "48..57", "Bold"}));
    const auto* label = dynamic_cast<const TDgrLabel*>(row.Widget);
    ASSERT_NE(label, nullptr);
    const TDiagramFont& caption = label->TextCells.front()->Font;
    EXPECT_EQ(caption.Name, family);
    EXPECT_EQ(caption.Size, 14);
    EXPECT_EQ(caption.Style, TFontStyles{TFontStyle::fsBold});
    EXPECT_EQ(caption.Color, 0);
    EXPECT_EQ(std::tie(label->Font.Name, label->Font.Size, label->Font.Color, label->Font.Style),
              std::tie(caption.Name, caption.Size, caption.Color, caption.Style))
        << "the label's own font is its caption's";
    EXPECT_EQ(label->StartChar, 48);
    EXPECT_EQ(label->EndChar, 57);
    EXPECT_FALSE(label->SystemFont);
    EXPECT_FALSE(label->Visible);
  };
  expectFont(*form);
  Trigger("actSaveAll");
  ASSERT_TRUE(FileExists(Folder.Path() + "Demo.ers"));
  ASSERT_EQ(Window->Projects().CloseActiveProject(), 0);
  ASSERT_EQ(Window->Projects().OpenProject(Folder.Path() + "Demo.vrprj"), 0);
  Window->Designer().ShowDesigner();
  form = collection();
  ASSERT_NE(form, nullptr);
  QTimer::singleShot(0, form, [&] { ok(*form); });
  Trigger("actResourceCollection");
  expectFont(*form);
}

// A handler name typed into an event's Action row and confirmed with Enter stays in the row, goes
// to the widget and is saved with the design.
TEST_F(DesignerEdits, AHandlerNameTypedIntoAnActionRowIsKept) {
  NewDesignerProject("Velloran_FT800_480x272");
  Drop(Screen(), "EveButton", At(QPointF(40, 40)));
  ASSERT_NE(Screen().FindObject("EveButton1"), nullptr);
  TPropertyGrid& events = *Inspector().EventsInspector();
  auto* pages = qobject_cast<QTabWidget*>(events.parentWidget()->parentWidget());
  ASSERT_NE(pages, nullptr);
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                    pages->tabBar()->tabRect(pages->indexOf(&events)).center());
  ASSERT_TRUE(events.isVisible());
  TInspectorRow* click = events.FindRow("Action", events.FindRow("OnClick", nullptr));
  ASSERT_NE(click, nullptr);
  events.scrollToItem(click->Item());
  const QRect value = events.visualRect(events.indexFromItem(click->Item(), 1));
  QTest::mouseClick(events.viewport(), Qt::LeftButton, {}, QPoint(value.left() + 6, value.center().y()));
  auto* editor = events.viewport()->findChild<QComboBox*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isEditable());
  QTest::keyClicks(editor->lineEdit(), "DoorOpened");
  QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(click->Value(), "DoorOpened");
  Trigger("actSaveAll");
  EXPECT_NE(vel::testing::ReadFileText(Folder.Path() + "Demo.vistel").find("DoorOpened"), std::string::npos);
}

// A widget dragged from the palette lands with its top left corner where the user let go, on TFT
// and EVE screens alike and at any zoom. (The offscreen platform runs no drag of its own: the
// canvas gets the drag's events as the system hands them over.)
TEST_F(DesignerEdits, APaletteWidgetLandsWhereTheMouseLetsGo) {
  struct TCase {
    int Zoom;    // picked with "Zoom In" and "Zoom Out" before the drag
    QPointF At;  // canvas point under the mouse at the drop
  };
  const TCase cases[] = {{100, {70, 40}}, {150, {30, 50}}, {70, {60, 110}}};
  for (const auto& [pattern, widget] : {std::pair{"Velloran_HX8347D_320x240", "Box"},
                                        std::pair{"Velloran_FT800_480x272", "EveButton"}}) {
    if (Window->Designer().ActiveDesignerProject() != nullptr) {
      Trigger("actSaveAll");
      ASSERT_EQ(Window->Projects().CloseActiveProject(), 0);
    }
    NewDesignerProject(pattern, pattern);
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(pattern) + " at zoom " + std::to_string(c.Zoom));
      while (Screen().Zoom() != c.Zoom) Trigger(Screen().Zoom() < c.Zoom ? "actZoomIn" : "actZoomOut");
      QWidget* canvas = Screen().viewport();
      const QPoint to = At(c.At);
      ASSERT_TRUE(canvas->rect().contains(to));
      // The drag comes in elsewhere, moves over the canvas and is let go at the point.
      QMimeData item;
      item.setData(PaletteDragFormat, widget);
      QDragEnterEvent enter(to + QPoint(40, 30), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(canvas, &enter);
      ASSERT_TRUE(enter.isAccepted());
      for (const QPoint step : {to + QPoint(9, 7), to}) {
        QDragMoveEvent move(step, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
      }
      const int before = Screen().ObjectCount();
      QDropEvent drop(QPointF(to), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(canvas, &drop);
      ASSERT_EQ(Screen().ObjectCount(), before + 1);
      const QRectF placed = Screen().Object(before)->BoundsRect();
      EXPECT_NEAR(placed.left(), c.At.x(), 0.5);
      EXPECT_NEAR(placed.top(), c.At.y(), 0.5);
    }
  }
}

}  // namespace
}  // namespace vel::ide
