// The callbacks the package model registers with the package library. They run on the
// library's thread and only hand messages to the windows (TPackageMessenger).
#pragma once

namespace vel::ide::SnaplingCallbacks {

void DownloadProgress(int position, int id);
void DownloadStatus(const char* text, int id);
void DownloadFinished(int done, int id);
void InstallFinished(int done, int id);
void UninstallFinished(int done, int id);
void UpdateFinished(int done, int id);
void Pending(int on, int id);
void PackagesLoaded(int ok);
void BackupFinished(int ok);
void RestoreFinished(int ok);
void Error(const char* text);

}  // namespace vel::ide::SnaplingCallbacks
