// TfrmCleanProjectFolder: the modal window "Clean Project Folder" that lists the file extensions
// found in a project's folder and deletes the files of the ticked ones; TfrmCleanStatus shows
// how many were deleted. The walk and the deletion run on a TProjectCleanThread; the project's
// lists and the windows are touched only on the GUI thread.
#pragma once

#include <QDialog>
#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "ide/projects/ProjectClean.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vel {
class TProject;
}

namespace vel::ide {

class TProjectCleanThread final : public QThread {
 public:
  struct TResult {
    std::vector<std::string> Extensions;  // found, in the order first met
    std::vector<std::string> Deleted;     // full names
  };
  using TDone = std::function<void(const TResult& result)>;

  // `extensions` empty and `listOnly` set: only list. `done` runs on the receiver's thread.
  TProjectCleanThread(std::string folder, bool listOnly, std::vector<std::string> extensions,
                      QObject* receiver, TDone done);

 protected:
  void run() override;

 private:
  std::string FFolder;
  bool FListOnly = true;
  std::vector<std::string> FExtensions;
  QObject* FReceiver = nullptr;  // not owned; the queued call dies with it
  TDone FDone;
};

class TfrmCleanStatus final : public QDialog {
 public:
  explicit TfrmCleanStatus(QWidget* parent = nullptr);
  QLabel* Label() const { return FLabel; }

 private:
  QLabel* FLabel = nullptr;
};

class TfrmCleanProjectFolder final : public QDialog {
 public:
  // `project` may be null: then Clean does nothing.
  explicit TfrmCleanProjectFolder(TProject* project, QWidget* parent = nullptr);
  ~TfrmCleanProjectFolder() override;

  // Asks, then closes with OK and deletes the files of the ticked extensions.
  void Clean();
  std::vector<std::string> TickedExtensions() const;
  bool Busy() const { return !FThreads.empty(); }

  QTreeWidget* Tree() const { return FTree; }
  TfrmCleanStatus* Status() const { return FStatus; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StartThread(bool listOnly, std::vector<std::string> extensions);
  void Completed(const TProjectCleanThread::TResult& result);

  TProject* FProject = nullptr;    // not owned
  std::vector<QThread*> FThreads;  // running, each deleting itself when it ends
  QTreeWidget* FTree = nullptr;
  TfrmCleanStatus* FStatus = nullptr;  // child
};

}  // namespace vel::ide
