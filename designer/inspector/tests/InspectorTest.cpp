/*
 * Drives the inspector through its command chain and its grids, then checks the rows, values and
 * commands that come out. A test first fixes the project kind with a TProjectKindScope, then feeds
 * a selection, taken from real widgets by SelectionOf or written by hand as "_op..." lines through
 * Lines. Rows are read back by caption and parent caption. Edits go in through CloseUp, ApplyValue
 * and TypeText, through a real line editor, or by calling the inspector's change handlers. The
 * names of sent commands gather in a log that lasts for the whole test, so it is cleared before a
 * step whose commands must be compared alone.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "designer/commands/CommandNames.h"
#include "designer/inspector/tests/InspectorFixture.h"
#include "designer/properties/NumberProperty.h"
#include "designer/screens/QnScreen.h"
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
using testing::TSent;
using TNames = std::vector<std::string>;

// A block offering the number format, as the EVE number widget does.
class TNumberStandIn final : public TCustomDiagramBlock, public IQnNumberFormatProperty {
 public:
  bool GetSigned() override { return Signed; }
  // The length is fixed and SetLength drops its value, so the sign is the only part of the format
  // that can change.
  uint8_t GetLength() override { return 5; }
  void SetSigned(bool value) override { Signed = value; }
  void SetLength(uint8_t) override {}
  // Starts signed, so the number row built for this block in the font test takes the signed limit:
  // 4294967295 becomes 2147483647.
  bool Signed = true;
};

// "Parent/Caption" of every visible row in tree order.
TNames VisibleRowPaths(TPropertyGrid& grid) {
  // Only the direct parent goes into the path, so a row two levels down reads "Sound/Tone", not
  // "OnClick/Sound/Tone". Rows directly under the root get no prefix. Hidden rows are left out, so
  // a test about a hidden row has to fetch it with Row and ask for Visible.
  TNames paths;
  for (const TInspectorRow* row : grid.Rows())
    if (row->Visible())
      paths.push_back((row->Parent() == &grid.Root() ? "" : row->Parent()->Caption() + "/") + row->Caption());
  return paths;
}

// Makes a selection of one object from raw "_opName=value" lines, which allows mixes of properties
// that no widget here supplies. The control is only pointed to: the caller keeps it alive while
// the inspector may use it.
TSetObject Lines(TNames properties, TDiagramControl* control = nullptr) {
  TSetObject selection;
  selection.Properties = std::move(properties);
  selection.Control = control;
  selection.SelectedCount = 1;
  return selection;
}

TEST_F(InspectorTest, WidgetSelectionBuildsTheRowsOfItsPropertySet) {
  {
    // The kind decides which rows a button gets, so it is set before Select. The enclosing braces
    // end this scope before the second block sets the other kind.
    TProjectKindScope kind(false);
    TDgrButton button;
    button.SetName("Button1");
    Select(SelectionOf({&button}));
    // The comparison is exact, so a row added, lost or moved fails here, as does one placed under
    // another parent. With this kind the alignment group holds VerticalText, the font has a Style,
    // and Gradient has four children.
    EXPECT_EQ(VisibleRowPaths(Props()), (TNames{"Name",
                                                "Left",
                                                "Top",
                                                "Width",
                                                "Height",
                                                "Caption",
                                                "Text Align",
                                                "Text Align/TextAlign",
                                                "Text Align/VerticalText",
                                                "MaxLength",
                                                "Font",
                                                "Font/Name",
                                                "Font/Size",
                                                "Font/Color",
                                                "Font/StartChar",
                                                "Font/EndChar",
                                                "Font/Style",
                                                "Pen",
                                                "Pen/Width",
                                                "Pen/Color",
                                                "Visible",
                                                "Active",
                                                "Transparent",
                                                "Gradient",
                                                "Gradient/Enabled",
                                                "Gradient/Direction",
                                                "Gradient/StartColor",
                                                "Gradient/EndColor",
                                                "Color",
                                                "Press Color",
                                                "Press Color/Enabled",
                                                "Press Color/Color",
                                                "Static"}));
    // Four events with a header and an Action row each give these eight rows.
    EXPECT_EQ(VisibleRowPaths(*View().EventsInspector()),
              (TNames{"OnUp", "OnUp/Action", "OnDown", "OnDown/Action", "OnClick", "OnClick/Action",
                      "OnPress", "OnPress/Action"}));
    EXPECT_EQ(Row(Props(), "Name")->Value(), "Button1");
    // No components list has been sent yet, so the box has no entry that could match "Button1".
    EXPECT_EQ(View().ComponentsCB()->currentText(), "");
    // Tab 1 holds the events. It shows here because the button brings event lines.
    EXPECT_TRUE(View().ComponentsPager()->isTabVisible(1));
    // Spin bounds without a board, and a check box shown by its value.
    EXPECT_EQ(Row(Props(), "Width")->Max, 1000);
    // DisplayText is what the cell shows and can differ from Value: a true value reads "True".
    EXPECT_EQ(Row(Props(), "Visible")->DisplayText(), "True");
    EXPECT_EQ(Row(Props(), "Direction", "Gradient")->Items.size(), 4u);
  }
  {
    TProjectKindScope kind(true);
    TDgrButton button;
    Select(SelectionOf({&button}));
    // The same button under the other kind: Font gains Type and loses Style, VerticalText goes,
    // Gradient is a single row without children, and Opacity, ColorTo, PressColorTo and Tag
    // appear.
    EXPECT_EQ(VisibleRowPaths(Props()), (TNames{"Name",
                                                "Left",
                                                "Top",
                                                "Width",
                                                "Height",
                                                "Caption",
                                                "Text Align",
                                                "Text Align/TextAlign",
                                                "MaxLength",
                                                "Font",
                                                "Font/Type",
                                                "Font/Name",
                                                "Font/Size",
                                                "Font/Color",
                                                "Font/StartChar",
                                                "Font/EndChar",
                                                "Pen",
                                                "Pen/Width",
                                                "Pen/Color",
                                                "Visible",
                                                "Active",
                                                "Opacity",
                                                "Gradient",
                                                "Color",
                                                "ColorTo",
                                                "PressColor",
                                                "PressColorTo",
                                                "Static",
                                                "Tag"}));
    // The percent sign belongs to the display only. The stored value stays a bare "100", as the
    // test with two widgets checks.
    EXPECT_EQ(Row(Props(), "Opacity")->DisplayText(), "100 %");
    EXPECT_EQ(VisibleRowPaths(*View().EventsInspector()).size(), 12u);  // each event: Action and Sound
  }
  // A set without event rows shows the "Properties" page alone.
  TProjectKindScope kind(false);
  for (TDgrWidget* widget :
       std::initializer_list<TDgrWidget*>{new TDgrLabel, new TDgrCheckBox, new TDgrRadioButton}) {
    // Takes over the widget made in the list above, so that each one is freed at the end of its
    // own turn.
    const std::unique_ptr<TDgrWidget> owned(widget);
    // Starts from the events page, so that index 0 further down proves that the inspector itself
    // went back to the properties.
    View().ComponentsPager()->setCurrentIndex(1);
    TSetObject selection = SelectionOf({widget});
    // Takes out the lines that create event headers, whatever the widget brought along, and leaves
    // its other properties as they are.
    std::erase_if(selection.Properties, [](const std::string& line) { return line.starts_with("_opOn"); });
    Select(selection);
    EXPECT_FALSE(View().ComponentsPager()->isTabVisible(1));
    EXPECT_EQ(View().ComponentsPager()->currentIndex(), 0);
    // A Caption row shows that the selection was really built, and that the events page is not
    // missing merely because nothing was loaded.
    EXPECT_NE(Row(Props(), "Caption"), nullptr);
  }
}

// A dropped widget is selected before its name joins the components list: the list that follows
// shows it, not the list's first name.
TEST_F(InspectorTest, TheComponentsBoxShowsTheSelectedWidgetAfterTheListChanges) {
  TProjectKindScope kind(true);
  TDgrButton button;
  button.SetName("Button2");
  std::vector<std::string> before{"Button1"};
  std::vector<std::string> after{"Button1", "Button2"};
  // Sent before the selection, with a list that lacks "Button2": this is the state just after a
  // drop.
  ControlCenter().SendObjectCommand(cmdGetInspectorComponentsComboList, &before);
  Select(SelectionOf({&button}));
  // The selected name has no entry yet. The box must stay empty instead of falling back to
  // "Button1".
  EXPECT_EQ(View().ComponentsCB()->currentText(), "");
  ControlCenter().SendObjectCommand(cmdGetInspectorComponentsComboList, &after);
  EXPECT_EQ(View().ComponentsCB()->currentText(), "Button2");
  // With nothing selected, a new list must not bring back the name shown last, although "Button2"
  // is still in it.
  Select(TSetObject{});
  ControlCenter().SendObjectCommand(cmdGetInspectorComponentsComboList, &after);
  EXPECT_EQ(View().ComponentsCB()->currentText(), "");
}

TEST_F(InspectorTest, SeveralWidgetsShowTheirCountAndEmptyDisagreements) {
  TProjectKindScope kind(true);
  TDgrButton first, second;
  first.SetName("Button1");
  second.SetName("Button2");
  // The three setters make the widgets disagree on Left, Opacity and the click volume, while both
  // keep the same Caption.
  second.SetLeft(10);
  second.SetOpacity(40);
  second.SetVolumeClick(30);
  Select(SelectionOf({&first, &second}));
  EXPECT_EQ(View().ComponentsCB()->currentText(), "2 objects selected");
  // Each widget has its own name, so a selection of several gets no Name row at all, not an empty
  // one.
  EXPECT_EQ(Row(Props(), "Name"), nullptr);
  EXPECT_TRUE(Row(Props(), "Left")->Empty());
  EXPECT_EQ(Row(Props(), "Left")->DisplayText(), "");
  // The widgets agree on the caption, so the common text is shown.
  EXPECT_EQ(Row(Props(), "Caption")->Value(), "Text");
  // Opacity does not go empty as Left does. The widgets hold 100 and 40, and the row shows 100.
  EXPECT_EQ(Row(Props(), "Opacity")->Value(), "100");
  TPropertyGrid& events = *View().EventsInspector();
  TInspectorRow* sound = Row(events, "Sound", "OnClick");
  // The Volume row exists only while a sound is chosen, so Play has to be picked before the row
  // can be looked up.
  events.CloseUp(*sound, "Play");
  EXPECT_EQ(events.FindRow("Volume", sound)->Value(), "100");
}

TEST_F(InspectorTest, VerticalTextHidesOneOfTheAlignments) {
  TProjectKindScope kind(false);
  // The two spellings differ in case on purpose: "True" and "false" must both be understood, and
  // the row keeps them in lower case.
  for (const char* vertical : {"True", "false"}) {
    Select(Lines({"_opTextAlign=_taRight", "_opTextAlignVertical=_tavTop",
                  std::string("_opVerticalText=") + vertical}));
    const bool on = std::string(vertical) == "True";
    // Both alignment rows stay in the grid and only their visibility changes, so Row finds the
    // hidden one too. With "True", TextAlign is hidden and TextAlignVertical is shown; with
    // "false" it is the other way round.
    EXPECT_EQ(Row(Props(), "TextAlign", "Text Align")->Visible(), !on) << vertical;
    EXPECT_EQ(Row(Props(), "TextAlignVertical", "Text Align")->Visible(), on) << vertical;
    EXPECT_EQ(Row(Props(), "VerticalText", "Text Align")->Value(), on ? "true" : "false");
    // The leading underscore of "_taRight" is dropped for display, and the text can be read even
    // while the row is hidden.
    EXPECT_EQ(Row(Props(), "TextAlign", "Text Align")->DisplayText(), "taRight");
  }
  // Names that are no property identifiers are skipped, and so is the whole font row.
  Select(Lines({"_opNothing=1", "_opFont=x", "_opCaption=Hi"}));
  EXPECT_EQ(VisibleRowPaths(Props()), (TNames{"Caption"}));
}

TEST_F(InspectorTest, SystemFontsChooseSizesAndCharacterRange) {
  TProjectKindScope kind(true);
  // Only the type and the font name vary between calls. Size 10, the range 32 to 200 and the bold
  // style are sent each time, so a difference in the rows comes from the font choice.
  const auto select = [this](const char* type, const char* font) {
    Select(Lines({std::string("_opFontType=") + type, std::string("_opFontName=") + font, "_opFontSize=10",
                  "_opFontStartChar=32", "_opFontEndChar=200", "_opFontStyle=bold"}));
  };
  // This system font offers two sizes and leaves the character range open, so the 200 that was
  // sent stays. The Style row is missing although the selection holds a style line.
  select("SystemFont", "Nouveau IBM");
  EXPECT_EQ(Row(Props(), "Size", "Font")->Items, (TNames{"10", "12"}));
  EXPECT_EQ(Row(Props(), "Name", "Font")->Items, (TNames{"Nouveau IBM", "Roboto", "Helvetica"}));
  EXPECT_TRUE(Row(Props(), "StartChar", "Font")->Enabled());
  EXPECT_TRUE(Row(Props(), "EndChar", "Font")->Enabled());
  EXPECT_EQ(Row(Props(), "EndChar", "Font")->Value(), "200");
  EXPECT_EQ(Row(Props(), "Style", "Font"), nullptr);

  // Roboto as a system font has a fixed range: the 32 and 200 that were sent are replaced by 0 and
  // 127, and StartChar is locked.
  select("SystemFont", "Roboto");
  EXPECT_EQ(Row(Props(), "Size", "Font")->Items, (TNames{"8", "10", "12", "14", "18", "24"}));
  EXPECT_EQ(Row(Props(), "StartChar", "Font")->Value(), "0");
  EXPECT_EQ(Row(Props(), "EndChar", "Font")->Value(), "127");
  EXPECT_FALSE(Row(Props(), "StartChar", "Font")->Enabled());

  // The same font name with the other type gives back the sent range, a longer size list and the
  // Style row. The name alone therefore does not decide these rows.
  select("WindowsFont", "Roboto");
  EXPECT_EQ(Row(Props(), "Size", "Font")->Items.size(), 17u);
  EXPECT_TRUE(Row(Props(), "EndChar", "Font")->Enabled());
  EXPECT_EQ(Row(Props(), "EndChar", "Font")->Value(), "200");
  EXPECT_NE(Row(Props(), "Style", "Font"), nullptr);

  // The EVE number keeps its own character range; its Signed decides the number row.
  TNumberStandIn number;
  Select(Lines({"_opNumberValue=4294967295", "_opFontType=WindowsFont", "_opFontName=Roboto",
                "_opFontStartChar=32", "_opFontEndChar=200"},
               &number));
  // The font type is WindowsFont here as well, where the range was open a moment ago. It is the
  // number block passed as the control that locks both rows.
  EXPECT_FALSE(Row(Props(), "StartChar", "Font")->Enabled());
  EXPECT_FALSE(Row(Props(), "EndChar", "Font")->Enabled());
  EXPECT_EQ(Row(Props(), "Value")->Value(), "2147483647");

  select("WindowsFont", "Roboto");
  // The type's close-up offers the system fonts' lists again.
  TInspectorRow& type = *Row(Props(), "Type", "Font");
  // The lists change in place, without another Select. The font name is still Roboto, so the sizes
  // are Roboto's six and not the two of Nouveau IBM.
  Props().CloseUp(type, "SystemFont");
  EXPECT_EQ(Row(Props(), "Name", "Font")->Items, (TNames{"Nouveau IBM", "Roboto", "Helvetica"}));
  EXPECT_EQ(Row(Props(), "Size", "Font")->Items, (TNames{"8", "10", "12", "14", "18", "24"}));
}

TEST_F(InspectorTest, NumberRowFollowsItsSignedness) {
  TProjectKindScope kind(true);
  // Selects first and sets the sign second: the command works on a number row that already exists
  // and pulls its value into the new range.
  const auto value = [this](const char* typed, const char* isSigned) {
    Select(Lines({std::string("_opNumberValue=") + typed}));
    ControlCenter().SendStringCommand(cmdUpdateEveNumberValueItem, isSigned);
    return Row(Props(), "Value")->Value();
  };
  // Each input lies outside its range. Unsigned runs from 0 to 4294967295, so -1 becomes 0 and
  // 4294967296 loses one. Signed runs from -2147483648 to 2147483647, so 4294967295 drops to the
  // upper end and -2147483649 rises to the lower.
  EXPECT_EQ(value("-1", "false"), "0");
  EXPECT_EQ(value("4294967296", "false"), "4294967295");
  EXPECT_EQ(value("4294967295", "true"), "2147483647");
  EXPECT_EQ(value("-2147483649", "true"), "-2147483648");
  EXPECT_TRUE(Row(Props(), "Value")->AllowSigned);
  // The object form of the command does not reach the view.
  TDgrButton button;
  ControlCenter().SendObjectCommand(cmdUpdateEveNumberValueItem, static_cast<TDgrWidget*>(&button));
  // The lower bound is still the one left by the last "true", so the object form changed nothing.
  EXPECT_EQ(Row(Props(), "Value")->Min, -2147483648.0);
}

TEST_F(InspectorTest, SoundRowsFollowTheSoundAndTone) {
  TProjectKindScope kind(true);
  // The sound is None, yet volume, pitch and tone are given. They get no rows at first, but their
  // values must be kept for the moment when a sound is chosen.
  Select(Lines(
      {"_opOnClick=", "_opSoundClick=None", "_opVolumeClick=80", "_opPitchClick=C4", "_opToneClick=HARP"}));
  TPropertyGrid& events = *View().EventsInspector();
  TInspectorRow* sound = Row(events, "Sound", "OnClick");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->Children().empty());

  // Choosing Play adds the child rows and fills them from the selection's lines: HARP, 80 and C4.
  events.CloseUp(*sound, "Play");
  EXPECT_EQ(VisibleRowPaths(events), (TNames{"OnClick", "OnClick/Action", "OnClick/Sound", "Sound/Tone",
                                             "Sound/Volume", "Sound/Pitch"}));
  EXPECT_EQ(events.FindRow("Tone", sound)->Value(), "HARP");
  EXPECT_EQ(events.FindRow("Volume", sound)->Value(), "80");
  EXPECT_EQ(events.FindRow("Tone", sound)->Items.size(), 44u);
  EXPECT_EQ(events.FindRow("Pitch", sound)->Items.size(), 88u);

  TInspectorRow* tone = events.FindRow("Tone", sound);
  // This tone takes no pitch. The Pitch row is removed, not just hidden, so the lookup gives null.
  events.CloseUp(*tone, "DTMF_5");
  EXPECT_EQ(events.FindRow("Pitch", sound), nullptr);
  // Going back to HARP creates the Pitch row anew, and it must come back with C4, the value it had
  // before it was removed.
  events.CloseUp(*tone, "HARP");
  ASSERT_NE(events.FindRow("Pitch", sound), nullptr);
  EXPECT_EQ(events.FindRow("Pitch", sound)->Value(), "C4");

  // Stop needs no details, so the sound row ends without children, as it began with None.
  events.CloseUp(*sound, "Stop");
  EXPECT_TRUE(sound->Children().empty());
}

TEST_F(InspectorTest, HandlerNamesAreCheckedAndAnnounced) {
  TProjectKindScope kind(false);
  Select(Lines({"_opOnClick=", "_opOnUp=Button1OnClick"}));
  TPropertyGrid& events = *View().EventsInspector();
  TInspectorRow& click = *Row(events, "Action", "OnClick");
  EXPECT_EQ(click.Items, Handlers);

  // Turned into a valid identifier: the blank becomes an underscore, the exclamation mark is
  // dropped, and an underscore goes in front because a name cannot start with a digit.
  events.ApplyValue(click, "9 lives!");
  EXPECT_EQ(click.Value(), "_9_lives");
  // The open editor has to show the corrected name too, or it would disagree with the row.
  EXPECT_EQ(click.EditorText(), "_9_lives");
  EXPECT_EQ(Sent(), (TSent{}));  // the rewrite answers 1 and sends nothing
  // A name that is already valid passes unchanged with answer 0, so the corrected text is not
  // corrected again.
  EXPECT_EQ(View().CheckHandlerName(click, "_9_lives"), 0);

  // "NewEvent!" chosen on a row unchanged since it was selected.
  events.setCurrentItem(click.Item());
  EXPECT_EQ(View().CheckHandlerName(click, "NewEvent!"), 2);
  // With another row current, the same text on the same row answers 0 instead of 2.
  events.setCurrentItem(Row(events, "Action", "OnUp")->Item());
  EXPECT_EQ(View().CheckHandlerName(click, "NewEvent!"), 0);

  Log->Names.clear();
  events.ApplyValue(click, "Button1OnClick");
  EXPECT_EQ(Sent(), (TSent{cmdInspectorChanged}));
  Log->Names.clear();
  // A name that is new to the project also asks for the handler list to be filled again.
  // Button1OnClick above did not need that.
  events.ApplyValue(click, "DoorOpened");
  EXPECT_EQ(Sent(), (TSent{cmdInspectorChanged, cmdFillEventsHandlerList}));

  // A double-click on an empty Action row starts a new handler; on a filled one opens it.
  Log->Names.clear();
  // OnUp was selected with Button1OnClick, so this is the filled case.
  events.DoubleClickEditor(*Row(events, "Action", "OnUp"));
  // The view answers while the double-click is still on its way along the chain.
  EXPECT_EQ(Sent(), (TSent{cmdInspectorChanged, cmdInspectorEditDblClickEvent}));
}

TEST_F(InspectorTest, ChangesWhileBuildingSendOnlyScreenOrientationAndStartScreen) {
  TProjectKindScope kind(false);
  TQnScreen screen;
  // The screen rows must exist before the building scope opens, since the loop below looks them
  // up. The screen is a local that lives to the end of the test.
  ControlCenter().SendObjectCommand(cmdRefreshScreenInInspector, &screen);
  Select(Lines({"_opCaption=Hi", "_opColor=clRed", "_opOnClick="}));
  Log->Names.clear();
  {
    // Marks the view as being built until the closing brace. The change handlers are called
    // directly inside it, as if filling the rows had triggered them.
    const TfrmInspector::TBuildScope building(View());
    for (const char* caption : {"Caption", "Color"}) Inspector->ObjectRowChanged(*Row(Props(), caption), "x");
    Inspector->ObjectRowChanged(*Row(*View().EventsInspector(), "Action", "OnClick"), "x");
    TPropertyGrid& screenRows = *View().ScreenInspector();
    for (const char* caption : {"Orientation", "StartScreen", "Name", "Color"})
      Inspector->ScreenRowChanged(*Row(screenRows, caption), "x");
  }
  // Seven changes were reported: three on object rows and four on screen rows. Only Orientation
  // and StartScreen get through, in the order of the loop.
  EXPECT_EQ(Sent(), (TSent{cmdScreenOrientationChanged, cmdInspectorChanged}));
}

TEST_F(InspectorTest, ColourFontNameAndSizeRowsRefuseBadText) {
  TProjectKindScope kind(false);
  Select(Lines({"_opFontName=Roboto", "_opFontSize=10", "_opColor=clRed"}));
  TInspectorRow& color = *Row(Props(), "Color");
  // The value the row was built with is kept as its default, and refused input falls back to it.
  EXPECT_EQ(color.DefaultValue, "clRed");
  // A negative number can be a valid colour. The row keeps the sign, while the editor shows the
  // number without it.
  Props().ApplyValue(color, "-5");
  EXPECT_EQ(color.Value(), "-5");
  EXPECT_EQ(color.EditorText(), "5");
  // Both are refused, and -1 shows that not every negative number passes. The row returns to the
  // default clRed, not to the "-5" it held just before.
  for (const char* bad : {"banana", "-1"}) {
    Props().ApplyValue(color, bad);
    EXPECT_EQ(color.Value(), "clRed") << bad;
  }
  Props().ApplyValue(color, "clBlue");
  EXPECT_EQ(color.Value(), "clBlue");

  TInspectorRow& name = *Row(Props(), "Name", "Font");
  name.Items = {"Arial", "Roboto"};  // the machine's fonts vary
  name.Tag = 1;
  Log->Names.clear();
  // A font that is not in the list leaves the old name in place. The end of the edit is still
  // announced, but no change is.
  Props().ApplyValue(name, "NoSuchFont");
  EXPECT_EQ(name.Value(), "Roboto");
  EXPECT_EQ(Sent(), (TSent{cmdAfterItemEdit}));

  TInspectorRow& size = *Row(Props(), "Size", "Font");
  // Size is checked while typing: one letter refuses the whole text, and the editor keeps "10".
  Props().TypeText(size, "1a");
  EXPECT_EQ(size.EditorText(), "10");
  Props().TypeText(size, "14");
  EXPECT_EQ(size.EditorText(), "14");
}

TEST_F(InspectorTest, EditorOfARemovedRowReportsNothing) {
  TProjectKindScope kind(false);
  Select(Lines({"_opCaption=Old"}));
  // Column 1 holds the values. Opening it creates a line editor inside the grid's viewport, where
  // the test can find it.
  Props().editItem(Row(Props(), "Caption")->Item(), 1);
  const QPointer<QLineEdit> editor = Props().viewport()->findChild<QLineEdit*>();
  ASSERT_FALSE(editor.isNull());
  editor->setText("Typed");
  // setText does not emit textEdited, so the signal is sent by hand to make this look like typing.
  emit editor->textEdited("Typed");
  // Replaces the rows while the editor is still open, so the editor now belongs to a row that is
  // gone.
  Select(Lines({"_opCaption=New"}));
  if (!editor.isNull()) emit editor->editingFinished();  // Qt frees it later
  EXPECT_EQ(Row(Props(), "Caption")->Value(), "New");
  // Neither the late signal nor the new selection may send a command, and "Typed" must not end up
  // in the new row.
  EXPECT_EQ(Sent(), (TSent{}));
  // An editor of a live row applies what was typed.
  Props().editItem(Row(Props(), "Caption")->Item(), 1);
  // The removed row's editor may still wait for its deletion: the new one is the other.
  QLineEdit* live = nullptr;
  for (QLineEdit* edit : Props().viewport()->findChildren<QLineEdit*>())
    if (edit != editor.data()) live = edit;
  ASSERT_NE(live, nullptr);
  live->setText("Live");
  emit live->editingFinished();
  EXPECT_EQ(Row(Props(), "Caption")->Value(), "Live");
  // The log was still empty before this edit, so both commands come from it: first the change,
  // then the end of the edit.
  EXPECT_EQ(Sent(), (TSent{cmdInspectorChanged, cmdAfterItemEdit}));
}

TEST_F(InspectorTest, RemovedHandlerEmptiesEveryActionRowHoldingIt) {
  TProjectKindScope kind(true);
  TQnScreen screen;
  screen.QnDiagram()->OnUp = "Button1OnClick";
  screen.QnDiagram()->OnDown = "Screen1OnUp";
  // Copies the handler names of the screen's diagram into the rows of the screen events grid.
  ControlCenter().SendObjectCommand(cmdRefreshScreenInInspector, &screen);
  Select(Lines({"_opOnClick=Button1OnClick", "_opOnUp=Button1OnClick", "_opOnDown=Other"}));
  TPropertyGrid& events = *View().EventsInspector();
  TPropertyGrid& screenEvents = *View().ScrEventsInspector();
  EXPECT_EQ(Row(screenEvents, "Action", "OnUp")->Value(), "Button1OnClick");

  // Sent in lower case on purpose: the match with "Button1OnClick" ignores case.
  ControlCenter().SendStringCommand(cmdRemoveEventFromInspectorNotSavedInEditor, "button1onclick");
  EXPECT_EQ(Row(events, "Action", "OnClick")->Value(), "");
  EXPECT_EQ(Row(events, "Action", "OnUp")->Value(), "");
  EXPECT_EQ(Row(events, "Action", "OnDown")->Value(), "Other");
  EXPECT_EQ(Row(screenEvents, "Action", "OnUp")->Value(), "");
  // Emptying the row is not enough. The name must also leave the diagram, or the screen would
  // still hold a handler that was removed.
  EXPECT_EQ(screen.QnDiagram()->OnUp, "");
  // Rows that hold another handler keep it, on the screen as well as on the object.
  EXPECT_EQ(Row(screenEvents, "Action", "OnDown")->Value(), "Screen1OnUp");
}

}  // namespace
}  // namespace vel::designer
