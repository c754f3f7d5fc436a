#include "designer/comparelist/CompareList.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "ide/common/QtText.h"

namespace vel::designer {

TfrmCompareList::TfrmCompareList(QWidget* parent) : QWidget(parent), FList(new QListWidget(this)) {
  setObjectName("frmCompareList");
  setWindowTitle("Compare List");
  FList->setObjectName("lstFiles");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FList);
}

TfrmCompareList::~TfrmCompareList() = default;

void TfrmCompareList::Clear() {
  FList->clear();
  FFiles.clear();
}

void TfrmCompareList::AddFile(TMergedFile file) {
  FList->addItem(ide::ToQ(CompareListText(file)));
  FFiles.push_back(std::move(file));
}

int TfrmCompareList::Selected() const {
  return FList->currentRow();
}

void TfrmCompareList::Select(int index) {
  FList->setCurrentRow(index);
}

std::string CompareListText(const TMergedFile& file) {
  if (!file.Error.empty()) return file.Name + ": not merged, " + file.Error;
  const int32_t conflicts = file.Worker != nullptr ? file.Worker->Conflicts() : 0;
  return file.Name + ": " + std::to_string(conflicts) + (conflicts == 1 ? " conflict" : " conflicts") +
         " to merge manually";
}

}  // namespace vel::designer
