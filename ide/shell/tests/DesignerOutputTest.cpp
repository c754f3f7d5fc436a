// The designer's screen written to a bitmap, shown in the print preview and printed, through the
// buttons of the designer's "Screens" tool bar; the colour style and the options window's OK
// reaching the designer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <optional>

#include "designer/core/SettingsController.h"
#include "designer/core/SettingsForm.h"
#include "designer/core/SettingsModel.h"
#include "designer/resources/BmpImage.h"
#include "ide/projects/Options.h"
#include "ide/shell/MainPrinting.h"
#include "ide/shell/MainSettings.h"
#include "ide/shell/PrintPreview.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "platform/FileNames.h"

namespace vel::ide {
namespace {

using namespace vel::designer;

class DesignerOutput : public testing::DesignerMainFixture {
 public:
  // The screen tool bar's button of the action, clicked.
  static void ClickScreenButton(const char* action) {
    TfrmVistelMain& form = *VistelMainForm();
    form.UpdateActions();
    QWidget* button = form.ToolbarScreen()->widgetForAction(form.Action(action));
    ASSERT_NE(button, nullptr) << action;
    ASSERT_TRUE(button->isEnabled()) << action;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Runs once a dialog is shown.
  static void WhenModal(std::function<void(QWidget&)> step) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step = std::move(step)] {
      QWidget* shown = nullptr;
      for (QWidget* window : QApplication::allWidgets())
        if (window->isWindow() && window->isVisible() && qobject_cast<QDialog*>(window) != nullptr)
          shown = window;
      if (shown == nullptr) return;
      poll->stop();
      poll->deleteLater();
      step(*shown);
    });
    poll->start();
  }
};

TEST_F(DesignerOutput, TheScreenGoesToABitmapThePreviewAndThePrinter) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  TQnDiagram& screen = *ActiveScreen()->QnDiagram();
  Drop(screen, "Box", QPoint(80, 60));
  ASSERT_EQ(screen.ObjectCount(), 1);
  // A click on the empty page: no handles on the box.
  QTest::mouseClick(screen.viewport(), Qt::LeftButton, Qt::NoModifier,
                    screen.CanvasToClient(QPointF(300, 230)).toPoint());
  ASSERT_EQ(screen.SelectedCount(), 0);

  const std::string bmp = Folder.Path() + "Screen1.bmp";
  Dialogs.AnswerFile(bmp);
  ClickScreenButton("actSaveScreenToBMP");
  ASSERT_EQ(Dialogs.FileDialogs().size(), 1U);
  EXPECT_EQ(Dialogs.FileDialogs()[0].FileName, screen.GetName());
  const std::optional<TBmpImage> saved = TBmpImage::Load(bmp);
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->Width(), 320);
  ASSERT_EQ(saved->Height(), 240);
  // The bitmap's pixels are the view's over the part of the page it shows, but where the snap
  // grid is drawn and on the page's last row and column, where the view draws its edge.
  QApplication::processEvents();
  const QImage shown = screen.viewport()->grab().toImage();
  const QPoint origin = screen.CanvasToClient(QPointF(0, 0)).toPoint();
  const int gridX = std::max(static_cast<int>(screen.SnapGrid.SizeX), 1);
  const int gridY = std::max(static_cast<int>(screen.SnapGrid.SizeY), 1);
  int compared = 0, differing = 0;
  for (int y = 0; y < saved->Height() - 1; ++y)
    for (int x = 0; x < saved->Width() - 1; ++x) {
      const QPoint at = origin + QPoint(x, y);
      if (!shown.rect().contains(at) || (screen.SnapGrid.Visible && (x % gridX == 0 || y % gridY == 0)))
        continue;
      const QColor view = shown.pixelColor(at);
      const TRgb pixel = saved->Pixel(x, y);
      ++compared;
      if (view.red() != pixel.R || view.green() != pixel.G || view.blue() != pixel.B) ++differing;
    }
  EXPECT_GT(compared, 5000);
  EXPECT_EQ(differing, 0);
  const QPointF box = screen.Object(0)->BoundsRect().center();
  EXPECT_NE(saved->Pixel(static_cast<int>(box.x()) + 1, static_cast<int>(box.y()) + 1),
            saved->Pixel(301, 231))
      << "the box is drawn on the page";

  bool previewed = false;
  WhenModal([&](QWidget& modal) {
    auto* preview = dynamic_cast<TfrmPrintPreview*>(&modal);
    EXPECT_NE(preview, nullptr) << FromQ(modal.metaObject()->className());
    if (preview != nullptr) {
      EXPECT_EQ(preview->PrintPreview->pageCount(), 1);
      EXPECT_EQ(FromQ(preview->AdvEdit1->text()), screen.GetName());
      EXPECT_FALSE(preview->CheckBox3->isEnabled()) << "a picture has no line numbers";
      previewed = true;
    }
    QTest::keyClick(&modal, Qt::Key_Escape);
  });
  ClickScreenButton("actPrintPreview");
  EXPECT_TRUE(previewed);
  EXPECT_FALSE(Window->Printing().Preview().isVisible());

  const std::string pdf = Folder.Path() + "Screen1.pdf";
  TSourcePrinter& printer = Window->Printing().Preview().Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(ToQ(pdf));
  bool asked = false;
  WhenModal([&](QWidget& modal) {
    asked = dynamic_cast<QPrintDialog*>(&modal) != nullptr;
    EXPECT_TRUE(asked) << FromQ(modal.metaObject()->className());
    if (auto* dialog = qobject_cast<QDialog*>(&modal)) dialog->accept();
  });
  ClickScreenButton("actPrintDiagram");
  EXPECT_TRUE(asked);
  const std::string printed = vel::testing::ReadFileText(pdf);
  EXPECT_NE(printed.find("/Subtype /Image"), std::string::npos) << "the screen printed as a picture";
  for (const auto& call : Dialogs.Calls()) EXPECT_NE(call.Kind, "ShowError") << call.Instruction;
}

// The colour style chosen in the options window reaches the designer's windows; the designer
// starts with the style in force.
TEST_F(DesignerOutput, TheDesignerFollowsTheColourStyle) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  EXPECT_EQ(VistelMainForm()->ToolBarStyle(), Window->Settings().Style());
  const int obsidian = Window->Settings().ComboBox1()->findText("Obsidian");
  ASSERT_GE(obsidian, 0);
  ASSERT_NE(obsidian, Window->Settings().Style());
  auto& settings = *dynamic_cast<TSettingsController*>(DesignerController(TDesignerControllerKind::Settings));
  // A fresh settings file holds the range 0..0, which the designer's page refuses to save.
  const auto validRange = [&settings] {
    settings.Form()->StartCharEdit()->setValue(32);
    settings.Form()->EndCharEdit()->setValue(127);
  };
  WhenModal([obsidian, validRange](QWidget& modal) {
    auto& options = dynamic_cast<TfrmOptions&>(modal);
    validRange();
    options.ColumnComboBox1->setCurrentIndex(obsidian);
    options.btnOK->click();
  });
  Trigger("actShowOptions");
  EXPECT_EQ(Window->Settings().Style(), obsidian);
  EXPECT_EQ(VistelMainForm()->ToolBarStyle(), obsidian);
  EXPECT_EQ(Inspector().StylerStyle(), obsidian);

  // An edit on the designer's settings page alone is saved by "OK".
  const bool hints = settings.Model().GetShowHintOnUselected();
  WhenModal([&](QWidget& modal) {
    TfrmSettings& form = *settings.Form();
    validRange();
    form.CheckBox(0)->click();  // "show the hint of an object that is not selected"
    EXPECT_TRUE(dynamic_cast<TfrmOptions&>(modal).Modified());
    dynamic_cast<TfrmOptions&>(modal).btnOK->click();
  });
  Trigger("actShowOptions");
  EXPECT_FALSE(Window->Options().Window().isVisible());
  EXPECT_EQ(settings.Model().GetShowHintOnUselected(), !hints);
}

}  // namespace
}  // namespace vel::ide
