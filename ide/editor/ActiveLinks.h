// TfrmActiveLinks, the "Active Comments Editor": a stay-on-top tool window in which the user
// creates, edits, renames and deletes the active comments of the active project, and which
// inserts, renames and removes their markers in the editor that was active when it was shown.
// It also carries out an active comment's events for the editors.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "ide/editor/ActiveCommentFile.h"
#include "ide/editor/EditorForm.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QUrl;

namespace vel {
class TProject;
class TStringList;
}  // namespace vel

namespace vel::ide {

// What the window needs of the project manager and the main window; unset ones are skipped.
struct TActiveLinksServices {
  std::function<TProject*()> ActiveProject;
  std::function<TfrmEditor*()> ActiveEditor;
  // Lists the file in the project of the manager's selected node (the active project without one).
  std::function<void(const std::string& path)> AddFile;
  // Drops the file from the active project; the file stays on disk.
  std::function<void(const std::string& path)> RemoveFile;
  std::function<void()> SaveProject;
  // Selects the project's folder of that caption and runs "Add Existing File...".
  std::function<void(const std::string& folderCaption)> AddExistingFile;
  // Opens a web address, a file.
  std::function<void(const QUrl& url)> OpenUrl;
};

class TfrmActiveLinks final : public QWidget {
 public:
  static constexpr int NarrowWidth = 286;
  static constexpr int WideWidth = 836;

  explicit TfrmActiveLinks(TActiveLinksServices services, QWidget* parent = nullptr);
  ~TfrmActiveLinks() override;

  void LoadLinks2CB();
  void AdvComboBox1Change();
  void RefreshImageCB();
  void RefreshFileCB();
  // Empties the "Image" or "File" element of the file.
  void RemoveEvent4ActiveComment(const std::string& path, std::string_view kind);
  // The events that used the cleared file ("OpenFile") or image ("PreviewImage") return to
  // "None"; the current file is saved.
  void ResetEvents(std::string_view kind);
  void AddFileBtnClick();
  void AddImageBtnClick();
  // Shows the window on the comment of that name.
  void OpenOn(const std::string& name);

  void AddNewCommentBtnClick();
  void SaveButtonClick();
  void AdvGlowButton3Click();  // Delete
  void AdvGlowButton2Click();  // Rename: shows the rename group
  void RenameBtnClick();
  void AdvGlowButton4Click();  // Cancel of the rename group
  void CancelButtonClick();
  void ToggleXmlView();

  // An editor's event over the marker `token` ("ac:" + name).
  void EditorEvent(TfrmEditor& editor, TfrmEditor::TActiveCommentEvent event, const std::string& token);

  // The current comment: its path and content as the inspector shows it.
  const std::string& CurrentPath() const { return FCurrentPath; }
  const TActiveComment& Current() const { return FComment; }
  bool Modified() const { return FModified; }
  TfrmEditor* TargetEditor() const { return FTarget; }

  QComboBox* AdvComboBox1() const { return FList; }
  QLineEdit* AdvEdit1() const { return FNewName; }
  QLineEdit* AdvEdit2() const { return FRenameEdit; }
  QTableWidget* Inspector() const { return FInspector; }
  QPlainTextEdit* XmlView() const { return FXmlView; }
  QPushButton* Button(std::string_view caption) const;
  // The value of the inspector row of that caption; sets it as the user would.
  std::string RowValue(std::string_view caption) const;
  void SetRowValue(std::string_view caption, const std::string& value);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void SetControlsEnabled(bool enabled);
  void SetRenameLayout(bool renaming);
  void InitInspector();
  void FillInspectorFromXML(const std::string& path);
  void FillInspector();
  void AddCategory(const char* caption);
  void AddRow(const std::string& element, const std::string& value, const QStringList& choices);
  void InspectorEdited(int row);
  void ShowXml();
  void AdvEdit1Change();
  std::string ProjectFolder() const;
  std::string SelectedName() const;
  void InsertMarker(TfrmEditor& editor, const std::string& name);
  void RemoveCommentFromSource(const std::string& name);
  void RenameCommentInSource(const std::string& oldName, const std::string& newName);
  void RefreshTarget();
  void SetModified(bool modified) { FModified = modified; }
  void Hover(TfrmEditor& editor, const std::string& path, const std::string& name);

  TActiveLinksServices FServices;
  TActiveComment FComment;
  std::string FCurrentPath;
  std::string FLastHover;  // the marker the mouse was over last
  bool FModified = false;
  bool FFilling = false;
  TfrmEditor* FTarget = nullptr;  // not owned; forgotten when it goes
  QMetaObject::Connection FTargetGone;
  QComboBox* FList = nullptr;
  QLineEdit* FNewName = nullptr;
  QGroupBox* FSelectGroup = nullptr;
  QGroupBox* FRenameGroup = nullptr;
  QLineEdit* FRenameEdit = nullptr;
  QTableWidget* FInspector = nullptr;
  QPlainTextEdit* FXmlView = nullptr;
  QPushButton* FSlide = nullptr;
  QTimer* FSlideTimer = nullptr;
  int FSlideStep = 0;
};

// The file names (without folder) of a project list, in order.
QStringList FileNamesOf(const TStringList& files);

}  // namespace vel::ide
