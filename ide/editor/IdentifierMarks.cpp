#include "ide/editor/IdentifierMarks.h"

#include <QColor>

#include "compiler/frontend/project/IdentifierChecker.h"
#include "ide/editor/EditorControl.h"

namespace vel::ide {

TIdentifierMarks& TIdentifierMarks::Of(TEditorControl& control) {
  if (auto* marks = control.findChild<TIdentifierMarks*>(QString(), Qt::FindDirectChildrenOnly))
    return *marks;
  return *new TIdentifierMarks(control);
}

TIdentifierMarks::TIdentifierMarks(TEditorControl& control) : QObject(&control), FControl(control) {
  FControl.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, Indicator, QsciScintillaBase::INDIC_SQUIGGLE);
  FControl.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(Indicator),
                         QColor(Qt::red));
  connect(&FControl, &QsciScintilla::textChanged, this, &TIdentifierMarks::Refresh);
}

void TIdentifierMarks::SetChecker(const TIdentifierChecker* checker) {
  FChecker = checker;
  Refresh();
}

void TIdentifierMarks::Refresh() {
  const std::string text = FControl.TextBytes();
  FControl.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, Indicator);
  FControl.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, static_cast<long>(text.size()));
  if (FChecker == nullptr) return;
  for (const TTextSpan& span : FChecker->UnknownIdentifiers(text))
    FControl.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(span.Start),
                           static_cast<long>(span.Length));
}

}  // namespace vel::ide
