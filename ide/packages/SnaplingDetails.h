// TfrmSnaplingDetails: one package in full inside the package browser: picture, texts, the
// description, and the buttons that install, uninstall, update, buy and open an example. It
// keeps the busy states of running steps and takes the package library's per-package messages.
#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/packages/SnaplingModel.h"
#include "ide/packages/SnaplingStates.h"

class QLabel;
class QMenu;
class QPushButton;
class QTextBrowser;
class QToolButton;
class QTreeWidgetItem;

namespace vel::ide {

class TPackageMessageEvent;
class TWendleProvider;

class TfrmSnaplingDetails final : public QWidget {
 public:
  // `programFolder` with its trailing "/". Becomes the details window of the package messages.
  TfrmSnaplingDetails(std::string programFolder, QWidget* parent);
  ~TfrmSnaplingDetails() override;

  void SetProvider(const TWendleProvider* provider) { FProvider = provider; }
  // The packages of the current collection by id (null for an unknown id).
  std::function<ISnaplingModel(int id)> FindPackage;
  // After every message and change of the states: the trees repaint, the actions follow.
  std::function<void()> OnChanged;
  // The Back button.
  std::function<void()> OnBack;
  // Opens a link of the description or the product link; the system's browser by default.
  std::function<void(const QUrl&)> OpenUrl;

  void ShowPackage(const ISnaplingModel& package);
  const ISnaplingModel& ShownPackage() const { return FShown; }
  void Install(const ISnaplingModel& package);
  void Uninstall(const ISnaplingModel& package);
  void Update(const ISnaplingModel& package);
  bool HasStates() const { return !FStates.empty(); }
  // After a synchronisation: the shown package and the states take the new objects of their
  // ids, keeping what is going on with them.
  void Rebind();

  QPushButton* ActionButton() const { return FInstallBtn; }
  QPushButton* UpdateButton() const { return FUpdateBtn; }
  QToolButton* OpenExampleButton() const { return FOpenExampleBtn; }
  QTextBrowser* Description() const { return FDescription; }
  QLabel* ProgressLabel() const { return FProgressLbl; }

  // The package service's page of a package: the address registry.ini names, the id and "/".
  std::string ServicePage(int id) const;

 protected:
  bool event(QEvent* event) override;

 private:
  // Only web addresses leave the page; anything else is ignored.
  void OpenWebLink(const QUrl& url) const;
  void HandleMessage(const TPackageMessageEvent& message);
  void NewState(int kind, const ISnaplingModel& package);
  void EndState(int kind, int id);
  TSnaplingState* StateOf(int id) const;
  bool IsShown(const ISnaplingModel& package) const { return package && FShown && package->GetId() == FShown->GetId(); }
  void ShowIdle();
  void RefreshOpenExample();
  void OpenExample(const std::string& folder);
  void RemoveUpdateMark(int id) const;
  void ActionButtonClick();

  std::string FProgramFolder;
  const TWendleProvider* FProvider = nullptr;
  ISnaplingModel FShown;
  std::vector<std::unique_ptr<TSnaplingState>> FStates;
  std::vector<std::string> FExamples;
  TStateControls FControls;

  QLabel* FPicture;
  QLabel* FCaptionLbl;
  QLabel* FAuthorLbl;
  QLabel* FVersionLbl;
  QLabel* FCategoryLbl;
  QLabel* FRatingLbl;
  QLabel* FDownloadedLbl;
  QLabel* FModifiedLbl;
  QWidget* FGotoParcelonPanel;
  QPushButton* FBuyBtn;
  QPushButton* FInstallBtn;
  QPushButton* FUpdateBtn;
  QToolButton* FOpenExampleBtn;
  QMenu* FExamplesMenu;
  QWidget* FProgressGB;
  QLabel* FProgressLbl;
  QTextBrowser* FDescription;
};

}  // namespace vel::ide
