// The design's names: Pascal identifiers, no reserved words, each declared once.
#include "designer/codegen/NameCheck.h"
#include "designer/codegen/tests/CodeGenFixture.h"
#include "designer/properties/EventProperties.h"

namespace vel::designer::testing {
namespace {

class NameCheckTest : public CodeGenFixture {
 protected:
  // Runs the check into a fresh report, so a test can add widgets and call it again without seeing
  // earlier findings twice. An entry about the screen itself has no object and shows as two bars
  // in a row, "MAIN||...".
  std::vector<std::string> Errors() {
    TGenerationReport report;
    CheckDesignNames(Screens, report);
    std::vector<std::string> texts;
    for (const TReportEntry& e : report.Entries()) texts.push_back(e.Screen + "|" + e.Object + "|" + e.Text);
    return texts;
  }
};

TEST_F(NameCheckTest, IdentifiersReservedWordsAndTwins) {
  TQnScreen* main = AddScreen("Main");
  AddWidget(*main, "TDgrButton", "OkButton");
  EXPECT_TRUE(Errors().empty());

  AddWidget(*main, "TDgrLabel", "begin");
  AddWidget(*main, "TDgrLabel", "2nd");
  TQnScreen* twin = AddScreen("MAIN");
  AddWidget(*twin, "TDgrBox", "okbutton");
  // Twins are found without regard to case and across screens: "okbutton" on MAIN clashes with
  // "OkButton" on Main, and the later one is reported. The vectors are compared whole, so the
  // order of the entries is checked too.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Main|begin|Object name \"begin\" on screen Main is a reserved word",
                          "Main|2nd|Object name \"2nd\" on screen Main is not a Pascal identifier",
                          "MAIN||Screen name \"MAIN\" is used twice",
                          "MAIN|okbutton|Object name \"okbutton\" on screen MAIN is used twice",
                      }));
}

TEST_F(NameCheckTest, HandlerNames) {
  TQnScreen* main = AddScreen("Main");
  auto* events = dynamic_cast<IQnEventProperties*>(AddWidget(*main, "TDgrButton", "OkButton"));
  ASSERT_NE(events, nullptr);
  events->SetOnClick("OkClick");
  events->SetOnPress("OkClick");  // one handler for two events
  // The screen's own handler takes the name of its screen, a clash between two sorts of names.
  main->QnDiagram()->OnSwipeLeft = "Main";
  events->SetOnUp("end");
  // The shared "OkClick" gives no entry. The screen's handler is reported before that of its
  // widget, although "end" is a different kind of error.
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                "Main||Handler name \"Main\" on screen Main is also the name of Screen name \"Main\"",
                "Main|OkButton|Handler name \"end\" of OkButton on screen Main is a reserved word",
            }));
  EXPECT_TRUE(IsPascalIdentifier("_a1"));
  EXPECT_FALSE(IsPascalIdentifier("a-b"));
  EXPECT_FALSE(IsPascalIdentifier(""));
}

}  // namespace
}  // namespace vel::designer::testing
