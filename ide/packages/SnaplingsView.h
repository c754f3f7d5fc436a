// TfrmSnaplingsView: the package browser "Parcelon Manager": four pages of package cards
// (Browse, Installed, Updates, New), a tool bar (synchronise, category view, sort), a search box,
// a button over the hovered card, bulk actions, backup and restore, and the details page shown
// in place of the list.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "ide/packages/SnaplingsModel.h"

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel::ide {

class TSearchEdit;
class TSnaplingPictures;
class TSnaplingsViewModel;
class TWendleProvider;
class TfrmSnaplingDetails;

class TfrmSnaplingsView final : public QWidget {
 public:
  enum TPageIndex : int { piBrowse = 0, piInstalled = 1, piUpdates = 2, piNew = 3 };

  // `programFolder` with its trailing "/". The first showing synchronises.
  TfrmSnaplingsView(std::string programFolder, std::string productTitle, QWidget* parent = nullptr);
  ~TfrmSnaplingsView() override;

  void SetProvider(const TWendleProvider* provider);
  void syncBtnClick();
  // The main window's package messages.
  void PackagesLoaded(bool done);
  // The library's reason of the failure that it reports next.
  void SetLibraryError(std::string why) { FLibraryError = std::move(why); }
  void PackageInstalled(int id);
  void PackageUninstalled(int id);
  void PackageUpdated(int id);
  // A backup finished (the loading panel goes), a restore finished (synchronises when done).
  void BackupFinished(bool done);
  void RestoreFinished(bool done);
  void SetLoadingProgress(int position);
  void SetLoadingText(const QString& text);
  void backupBtnClick();
  void restoreBtnClick();

  QTreeWidget* Tree(int page) const;
  QTabWidget* Pager() const { return FPager; }
  TfrmSnaplingDetails* Details() const { return FDetails; }
  TSearchEdit* SearchBox() const { return FSearch; }
  QWidget* LoadingPanel() const { return FLoadingPanel; }
  QLabel* StatusLabel() const { return FStatusLbl; }
  QPushButton* HoverButton(int page) const;
  QPushButton* BulkButton(int page) const;
  QProgressBar* BulkBar(int page) const;
  QWidget* BulkGroup(int page) const;
  QToolButton* SortButton() const { return FSortBtn; }
  QAction* CategoryAction() const { return FCategoryAct; }
  const ISnaplingsModel& Model() const { return FModel; }
  bool DetailsShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct TPage;

  void Sync();
  void FillAll();
  void FillPage(TPage& page);
  void Recount();
  void ClearTrees();
  void SetCaption(TPage& page);
  void PageChanged(int index);
  void SetFlat(bool flat);
  void SortBy(int key, const QString& caption);
  void HoverOver(TPage& page, const QPoint& position);
  void HoverClicked(TPage& page);
  void ShowDetails(QTreeWidgetItem* node);
  void HideDetails();
  void RunBulk(TPage& page);
  bool MovePackage(int id, TPage& from, TPage& to);
  void AdvanceBulk(TPage& page);
  void StatesChanged();
  void UpdateFilterCount(QTreeWidget* tree);

  std::string FProgramFolder;
  std::string FProductTitle;
  bool FFlat = true;
  bool FSynced = false;
  int FSortKey = 0;
  ISnaplingsModel FModel;
  std::unique_ptr<TSnaplingPictures> FPictures;
  std::unique_ptr<TSnaplingsViewModel> FViewModel;
  const TWendleProvider* FProvider = nullptr;
  std::array<std::unique_ptr<TPage>, 4> FPages;

  QStackedWidget* FStack;
  QWidget* FLoadingPanel;
  QLabel* FGetSnaplingsLbl;
  QProgressBar* FInstallProgress;
  QLabel* FProgressLbl;
  QWidget* FTreePanel;
  QLabel* FStatusLbl;
  std::string FLibraryError;
  QTabWidget* FPager;
  TSearchEdit* FSearch;
  QToolButton* FSortBtn;
  QAction* FSyncAct;
  QAction* FCategoryAct;
  TfrmSnaplingDetails* FDetails;
  QScrollArea* FDetailsScroll;  // holds the details: their width never widens the dock
};

}  // namespace vel::ide
