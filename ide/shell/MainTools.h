// The main window's external programs: the ten user tools of the options, the programmer
// application for the active project, the bootloaders and terminals, the package manager, the
// examples folder and the web pages. Where programs and pages lie is read from
// "registry.ini" beside the program (one section per key, "Default" for a key's default value).
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <string_view>

#include "ide/shell/ToolCommands.h"

class QAction;
class QKeySequence;
class QNetworkAccessManager;

namespace vel::ide {

class TfrmMain;

class TMainTools final : public QObject {
 public:
  static constexpr const char* RegistryFile = "registry.ini";
  static constexpr const char* VelloranKey = "Software\\Quarnex\\Velloran";

  // Creates the actions.
  explicit TMainTools(TfrmMain& main);
  ~TMainTools() override;
  TMainTools(const TMainTools&) = delete;
  TMainTools& operator=(const TMainTools&) = delete;

  // Starts a program on its own (normal priority, no waiting); false with the reason when it
  // could not start. Tests record the commands here instead.
  std::function<bool(const TProgramCommand& command, std::string& error)> StartProgram;
  // Opens a document, folder or web page with the desktop's own program.
  std::function<void(const std::string& url)> OpenDocument;

  // External tool 0 to 9.
  void RunTool(int index);
  TToolValues ToolValues() const;
  // The programmer application for the active project.
  void RunProgrammer();
  // The value of the key's entry in "registry.ini"; empty without one.
  std::string RegistryValue(std::string_view key, std::string_view name = "Default") const;
  // A web page of the deployment's configuration ("HomePage", "ForumPage", "PackagePage"),
  // opened only when it is an http or https address.
  void OpenWebPage(std::string_view name);
  // That page's address; empty when the configuration gives no http or https address.
  std::string WebPage(std::string_view name) const;

  // The power options of the programmer.
  bool CanSupplyPower = false;
  bool PowerTarget = false;
  int Voltage = 3000;
  // "software_links.xml" fetched from the configured HTTPS update server into the user's
  // configuration folder; its product page replaces ProductPage when the file holds one.
  void LoadSoftwareLinks();
  std::string ProductPage;

  // The HEX file programmed last and its file age; also in settings.ini.
  std::string LastProgrammed;
  double LastProgrammedTime = 0;

 private:
  void CreateActions();
  QAction* AddAction(std::string_view id, std::string_view caption, const QKeySequence& shortcut);
  void Start(const TProgramCommand& command);
  void StartBesideProgram(std::string_view relativePath, std::vector<std::string> arguments = {});
  std::string ProgramOfKey(std::string_view key, std::string_view program) const;
  void ViewExamples();
  void RunPackageManager();
  bool ProjectActive() const;

  TfrmMain& FMain;
  std::string FPackageManager;                      // found at creation; empty when not installed
  QNetworkAccessManager* FNetwork = nullptr;  // child, created with the first download
};

}  // namespace vel::ide
