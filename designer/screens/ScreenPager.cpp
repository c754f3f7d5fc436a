/*
 * Manages the screens as tabs and checks names across all of them. The name searches use each page
 * as a TQnScreen without a null check, so only such pages may be added, as AddScreen does.
 */
#include "designer/screens/ScreenPager.h"

#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

TScreenPager::TScreenPager(QWidget* parent) : QTabWidget(parent) {
  setDocumentMode(true);
}

TQnScreen* TScreenPager::AddScreen() {
  auto* screen = new TQnScreen(this);  // the tab widget owns its pages
  const QString caption =
      QString::fromLatin1(screen->Caption().data(), static_cast<qsizetype>(screen->Caption().size()));
  setCurrentIndex(addTab(screen, caption));
  return screen;
}

TQnScreen* TScreenPager::Screen(int32_t index) const {
  // Null for an index out of range, because QTabWidget::widget then returns null.
  return dynamic_cast<TQnScreen*>(widget(index));
}

TQnScreen* TScreenPager::ActiveScreen() const {
  return dynamic_cast<TQnScreen*>(currentWidget());
}

bool TScreenPager::ComponentNameExists(std::string_view name) const {
  for (int32_t i = 0; i < count(); ++i) {
    const TQnDiagram* diagram = Screen(i)->QnDiagram();
    if (SameText(diagram->GetName(), name) || diagram->FindObject(name) != nullptr) return true;
  }
  return false;
}

std::string TScreenPager::UniqueName(std::string name, bool skipLastPage) const {
  // With three pages and skipLastPage set, pages 0 and 1 are checked; with no pages the count is
  // -1 and the loop does not run.
  const int32_t pages = skipLastPage ? count() - 1 : count();
  for (int32_t i = 0; i < pages; ++i) {
    const TQnDiagram* diagram = Screen(i)->QnDiagram();
    if (SameText(name, diagram->GetName()))
      name = diagram->UniqueObjectName(diagram->ClassInfo().ClassName());
    else if (const TDiagramControl* object = diagram->FindObject(name))
      name = diagram->UniqueObjectName(object->ClassInfo().ClassName());
  }
  return name;
}

void TScreenPager::CaptionChanged(TQnScreen& screen) {
  const int index = indexOf(&screen);
  // A screen reports its caption from its constructor, before it is a tab; indexOf then gives -1,
  // and AddScreen supplies the text.
  if (index >= 0)
    setTabText(index,
               QString::fromLatin1(screen.Caption().data(), static_cast<qsizetype>(screen.Caption().size())));
}

}  // namespace vel::designer
