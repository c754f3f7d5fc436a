// The network side of the update check: HTTPS only, certificates always checked against the
// system's authorities and an optional extra one, a time limit on every request and a size limit
// on every body. It blocks: it runs on a worker thread and gives up as soon as `Stop` says so.
#pragma once

#include <QSslConfiguration>
#include <QUrl>
#include <functional>
#include <string>
#include <string_view>

#include "ide/tools/UpdateInfo.h"

class QByteArray;

namespace vel::ide {

enum class TUpdateOutcome { Available, NoUpdate, NotOnline, DownloadError, UpdateError, Downloaded };

struct TUpdateResult {
  TUpdateOutcome Outcome = TUpdateOutcome::UpdateError;
  TUpdateInfo Info;     // Available
  std::string Package;  // Downloaded: the staged package file
};

class TUpdateChecker {
 public:
  TUpdateChecker(std::string_view infoUrl, std::string_view caFile, std::function<bool()> stop);

  // Asks the update host only whether it answers, then reads the information file and compares
  // its version with the installed one.
  TUpdateResult Check(std::string_view installedVersion);
  // Fetches the package into the folder; it is kept only when its size and SHA-256 are the
  // information file's.
  TUpdateResult Download(const TUpdateInfo& info, const std::string& folder);

 private:
  enum class TFetch { Ok, Failed, TooLarge };
  bool HostAnswers();
  TFetch Fetch(const QUrl& url, qint64 limit, QByteArray& body);

  QUrl FInfoUrl;
  QSslConfiguration FSsl;
  std::function<bool()> FStop;
};

}  // namespace vel::ide
