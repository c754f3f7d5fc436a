// The caret offer of an editor: after an analysis a button beside the caret offers to add the
// active comment under it to the project (or to edit it), or the interrupt assistant for an
// interrupt word; and the writing of a new active comment's file.
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <pugixml.hpp>

#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/XmlFiles.h"
#include "ide/editor/ActiveCommentNames.h"
#include "ide/editor/AnalysisProject.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"

#include <algorithm>
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int CommentOfferShift = 200;  // pixels right of the caret
constexpr int TagComment = 0;
constexpr int TagInterrupt = 1;
constexpr const char* OfferTagProperty = "offerTag";

}  // namespace

// The line tokenized from the state the line before it left.
bool TfrmEditor::HasTokenAt(int32_t line, int32_t offset, std::initializer_list<int> kinds) const {
  if (offset < 0) return false;
  const auto at = static_cast<std::size_t>(offset);
  TSynPasSyn tokenizer;
  if (line > 1)
    tokenizer.SetRangeState(static_cast<uint8_t>(FSrcEditor->SendScintilla(
        QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line - 2))));
  const std::string text = FSrcEditor->LineText(line);
  for (tokenizer.LoadText(text, line); !tokenizer.AtEnd(); tokenizer.ScanToken()) {
    const auto start = static_cast<std::size_t>(tokenizer.CurrentTokenStart());
    if (start > at) break;
    if (at <= static_cast<std::size_t>(tokenizer.ScanPosition()) &&
        std::find(kinds.begin(), kinds.end(), static_cast<int>(tokenizer.CurrentTokenKind())) != kinds.end())
      return true;
  }
  return false;
}

// The kind of the token the caret stands on or right after.
int TfrmEditor::CaretTokenKind() const {
  constexpr int ac = static_cast<int>(TTokenKind::tkAC);
  return HasTokenAt(FSrcEditor->CaretLine(), FSrcEditor->CaretColumn() - 1, {ac})
             ? ac
             : static_cast<int>(TTokenKind::tkNull);
}

bool TfrmEditor::IsInterruptKeywordAtCaret() const {
  const long position = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const long start = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION,
                                               static_cast<unsigned long>(position), 1L);
  const long end = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION,
                                             static_cast<unsigned long>(position), 1L);
  const QByteArray bytes = FSrcEditor->bytes(static_cast<int>(start), static_cast<int>(end));
  const std::string word = LowerCase(std::string_view(
      bytes.constData(), static_cast<std::size_t>(std::max<qsizetype>(bytes.size() - 1, 0))));
  return word == "iv" || word == "ics" || word == "ilevel";
}

// An active comment needs the active project: without one there is no button.
void TfrmEditor::PlaceCaretOffer() {
  const long position = FSrcEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const int x =
      static_cast<int>(FSrcEditor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
  const int y =
      static_cast<int>(FSrcEditor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
  if (CaretTokenKind() == static_cast<int>(TTokenKind::tkAC)) {
    IAnalysisProject* project = GetActiveProject ? GetActiveProject() : nullptr;
    const std::string name = ActiveCommentName(FSrcEditor->LineText(FSrcEditor->CaretLine()));
    if (project == nullptr || name.empty()) return;
    const TProject& p = project->Project();
    const bool listed = p.ActiveCommentsFiles.IndexOf(p.ProjectFolder + name + ".xml") >= 0;
    FOfferButton->setText(ToQ(listed ? EditCommentCaption : AddCommentCaption));
    FOfferButton->setToolTip(ToQ(name));
    FOfferButton->setProperty(OfferTagProperty, TagComment);
    FOfferButton->adjustSize();
    FOfferButton->move(x + CommentOfferShift, y);
  } else if (IsInterruptKeywordAtCaret()) {
    FOfferButton->setText(ToQ(InterruptAssistantCaption));
    FOfferButton->setProperty(OfferTagProperty, TagInterrupt);
    FOfferButton->adjustSize();
    FOfferButton->move(
        x, y + static_cast<int>(FSrcEditor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)));
  } else {
    return;
  }
  FOfferButton->show();
  FOfferButton->setEnabled(true);
}

void TfrmEditor::HideCaretOffer() {
  FOfferButton->hide();
  FOfferButton->setEnabled(false);
}

// Esc hides the button; an arrow key hides it once the caret has left both kinds of word.
bool TfrmEditor::HandleOfferKey(const QKeyEvent& event) {
  if (!FOfferButton->isVisible()) return false;
  const int key = event.key();
  if (key == Qt::Key_Escape) {
    HideCaretOffer();
  } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
    QTimer::singleShot(0, this, [this] {
      if (CaretTokenKind() != static_cast<int>(TTokenKind::tkAC) && !IsInterruptKeywordAtCaret())
        HideCaretOffer();
    });
  }
  return false;
}

void TfrmEditor::AdvGlowButton1Click() {
  HideCaretOffer();
  if (FOfferButton->property(OfferTagProperty).toInt() == TagComment)
    AddActiveCommentToProject(FromQ(FOfferButton->toolTip()));
  else if (ShowInterruptAssistant)
    ShowInterruptAssistant();
}

// The name becomes the root element of the comment's XML file and the file's name: a name the
// active comments editor's filter would change is refused, and an existing file is only listed.
void TfrmEditor::AddActiveCommentToProject(std::string name) {
  if (FromQ(FOfferButton->text()) == EditCommentCaption) {
    if (ShowActiveCommentsEditor) ShowActiveCommentsEditor();
    return;
  }
  IAnalysisProject* project = GetActiveProject ? GetActiveProject() : nullptr;
  if (name.empty() || project == nullptr) return;
  if (name.find("ac:") != std::string::npos) name.erase(0, 3);
  const std::string instruction = "Invalid character for a Active File file name";
  if (HasForbiddenFileNameCharacter(name)) {
    Dialogs().ShowError(instruction, "File name must not contain following characters: \\,/,:,*,?,\",<,>,| !",
                        "");
    return;
  }
  if (MakeValidName(name) != name) {
    Dialogs().ShowError(instruction,
                        "Name \"" + name +
                            "\" must consist of letters, digits and \"_\" only and must not begin "
                            "with a digit !",
                        "");
    return;
  }
  const std::string file = project->Project().ProjectFolder + name + ".xml";
  if (!FileExists(file)) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(name.c_str());
    pugi::xml_node attributes = root.append_child("Attributes");
    for (const char* child : {"Url", "Image", "File"}) attributes.append_child(child);
    pugi::xml_node events = root.append_child("Events");
    for (const char* event : {"OnLeftClick", "OnRightClick", "OnDblClick", "OnMouseOver"})
      events.append_child(event).text().set("None");
    if (!SaveXmlFile(document, file)) {
      Dialogs().ShowError("Cannot save active comment", "File \"" + file + "\" could not be written.", "");
      return;
    }
  }
  project->AddActiveCommentFile(file);
  if (ShowActiveCommentsEditor) ShowActiveCommentsEditor();
}

}  // namespace vel::ide
