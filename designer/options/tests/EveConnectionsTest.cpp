// The FT8xx connections of the options page: the pins, their directions, the SPI module, the
// shared SPI lines and the oscillator, edited as the user edits them, reach the board and come
// back from its file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <map>
#include <string>

#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/options/tests/OptionsFixture.h"

namespace vel::designer {
namespace {

using ide::FromQ;
using ide::ToQ;
using testing::FT812Pattern;

class EveConnectionsTest : public testing::OptionsFixture {
 protected:
  // The control beside the label of the FT8xx connection group.
  template <typename T>
  T* Control(const char* label) const {
    auto* grid = static_cast<QGridLayout*>(Tabs->EveConnections->layout());
    for (int row = 0; row < grid->rowCount(); ++row) {
      QLayoutItem* item = grid->itemAtPosition(row, 0);
      auto* caption = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
      if (caption != nullptr && caption->text() == label)
        return qobject_cast<T*>(grid->itemAtPosition(row, 1)->widget());
    }
    return nullptr;
  }
  QCheckBox* SharedBox() const { return Tabs->EveConnections->findChild<QCheckBox*>(); }
  // The board's connections of the display controller, name to value.
  std::map<std::string, std::string> Connections(const TBoard& board) const {
    std::map<std::string, std::string> values;
    const TStringList& list = board.DisplayController->Connections;
    for (int i = 0; i < list.Count(); ++i) values[list.Names(i)] = list.ValueFromIndex(i);
    return values;
  }
  void Retype(QLineEdit* edit, const char* text) const {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }
};

TEST_F(EveConnectionsTest, ThePageEditsTheSevenConnectionsOfTheBoard) {
  OpenProject(FT812Pattern);
  const QTabBar* tabs = Tabs->Pager->tabBar();
  QTest::mouseClick(Tabs->Pager->tabBar(), Qt::LeftButton, {}, tabs->tabRect(opTftEve).center());
  ASSERT_EQ(Tabs->Pager->currentIndex(), opTftEve);

  // The shipped pattern gives each of the seven a value.
  const std::map<std::string, std::string> shipped{{"CS", "LATC.0"},
                                                   {"RST", "LATC.1"},
                                                   {"CS_Direction", "TRISC.0"},
                                                   {"RST_Direction", "TRISC.1"},
                                                   {"SPI_No", "1"},
                                                   {"SHARED_SPI_LINES", "False"},
                                                   {"OSCILLATOR", "EXTERNAL"}};
  EXPECT_EQ(Connections(Board()), shipped);
  for (const char* name : {"CS", "RST", "RST_Direction", "CS_Direction", "SPI_No"}) {
    ASSERT_NE(Control<QLineEdit>(name), nullptr) << name;
    EXPECT_EQ(FromQ(Control<QLineEdit>(name)->text()), shipped.at(name)) << name;
  }
  ASSERT_NE(SharedBox(), nullptr);
  EXPECT_EQ(SharedBox()->text(), "Shared");
  EXPECT_FALSE(SharedBox()->isChecked());
  ASSERT_NE(Control<QComboBox>("OSCILLATOR"), nullptr);
  EXPECT_EQ(Control<QComboBox>("OSCILLATOR")->currentText(), "EXTERNAL");

  Retype(Control<QLineEdit>("CS"), "LATD.4");
  Retype(Control<QLineEdit>("CS_Direction"), "TRISD.4");
  Retype(Control<QLineEdit>("SPI_No"), "2");
  QTest::mouseClick(SharedBox(), Qt::LeftButton, {}, QPoint(8, SharedBox()->height() / 2));  // on its box
  QComboBox* oscillator = Control<QComboBox>("OSCILLATOR");
  QTest::mouseClick(oscillator, Qt::LeftButton);  // takes the focus; the list is closed again
  oscillator->hidePopup();
  QTest::keyClick(oscillator, Qt::Key_Up);
  EXPECT_EQ(oscillator->currentText(), "INTERNAL");
  ASSERT_TRUE(PressOk());

  std::map<std::string, std::string> edited = shipped;
  edited["CS"] = "LATD.4";
  edited["CS_Direction"] = "TRISD.4";
  edited["SPI_No"] = "2";
  edited["SHARED_SPI_LINES"] = "True";
  edited["OSCILLATOR"] = "INTERNAL";
  EXPECT_EQ(Connections(Board()), edited);

  // Saved as a pattern and read back, the board gives the page the edited values.
  const std::string file = Folder / "Board Defs/Edited.XML";
  ASSERT_TRUE(Board().SaveToFile(file));
  Project->SetFileName(Folder / "Demo.vrprj");
  ASSERT_TRUE(Project->Board().LoadFromFile(file));
  EXPECT_EQ(Connections(Board()), edited);
  Controller->SendObjectCommand(cmdSendVistelProjectObject, TObjParam(Project.get()));
  EXPECT_EQ(Control<QLineEdit>("SPI_No")->text(), "2");
  EXPECT_EQ(Control<QLineEdit>("CS")->text(), "LATD.4");
  EXPECT_TRUE(SharedBox()->isChecked());
  EXPECT_EQ(Control<QComboBox>("OSCILLATOR")->currentText(), "INTERNAL");
}

}  // namespace
}  // namespace vel::designer
