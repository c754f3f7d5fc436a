#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>

#include "designer/inspector/tests/InspectorFixture.h"
#include "designer/widgets/DgrButton.h"
#include "designer/widgets/DgrCheckBox.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/DgrRadioButton.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::InspectorTest;
using testing::SelectionOf;
using testing::TProjectKindScope;

// "Parent/Caption" of every row in tree order.
std::vector<std::string> RowPaths(const TPropertyGrid& grid) {
  std::vector<std::string> paths;
  for (const TInspectorRow* row : grid.Rows())
    paths.push_back(
        (row->Parent() == &const_cast<TPropertyGrid&>(grid).Root() ? "" : row->Parent()->Caption() + "/") +
        row->Caption());
  return paths;
}

TEST_F(InspectorTest, Dump) {
  for (bool eve : {false, true}) {
    TProjectKindScope kind(eve);
    TDgrButton button;
    Select(SelectionOf({&button}));
    for (auto& p : RowPaths(Props())) printf("%s ", p.c_str());
    printf("\nEV: ");
    for (auto& p : RowPaths(*View().EventsInspector())) printf("%s ", p.c_str());
    printf("\n");
    for (auto& l : SelectionOf({&button}).Properties) printf("%s ", l.c_str());
    printf("\n");
  }
}

}  // namespace
}  // namespace vel::designer
