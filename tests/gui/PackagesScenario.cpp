// The package browser as a user meets it: View > Parcelon Manager synchronises with a repository
// folder, the search keeps the LED package (Esc empties the box first), the button over its card
// installs it, the Installed page lists it and the details page's Open button opens its example
// as the active project, which builds with the package's unit. The Library Manager lists the
// package's library at once; its "Uninstall package" removes the package with the example.
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "ide/packages/tests/ZipBuilder.h"
#include "tests/gui/Scenarios.h"
#include "tests/support/TallixRun.h"

namespace {

using vel::ide::testing::Entry;
using vel::ide::testing::MakeZip;

// The SHA-256 of the file, in hex.
std::string Sha256Of(const fs::path& file) {
  const vel::testing::TTallixRun run = vel::testing::RunProgram("sha256sum", {file.string()});
  return run.Output.substr(0, 64);
}

// The package's index entry; `archive` names the package file the entry's size and SHA-256 come
// from.
std::string IndexEntry(int id, const std::string& name, const std::string& description,
                       const fs::path& archive) {
  return "<package id=\"" + std::to_string(id) +
         "\" version=\"1.0.2.0\" project_created=\"01/02/2024 10:20:30\" project_modified=\"03/04/2024 "
         "11:22:33\">"
         "<name>" +
         name + "</name><package_name>" + name +
         "</package_name><author>Quarnex Labs</author>"
         "<description>" +
         description +
         "</description><category>Displays</category><rating>4</rating>"
         "<downloaded>1234</downloaded><files><file microcontroller=\"PIC\" download_link=\"" +
         name + ".vpkg\" size=\"" + std::to_string(fs::file_size(archive)) + "\" sha256=\"" +
         Sha256Of(archive) + "\"/></files></package>\n";
}

std::string Index(const std::vector<std::string>& entries) {
  std::string xml = "<?xml version=\"1.0\"?>\n<packages>\n";
  for (const std::string& entry : entries) xml += entry;
  return xml + "</packages>\n";
}

// The program folder the run starts from: its own package library over the repository folder,
// the compiler with its device files, and the index of a synchronisation before, so that two
// packages are new now.
void PrepareProgram(const TScenarioContext& context, const fs::path& program, const fs::path& repository) {
  fs::create_directories(program);
  const fs::path velloranFolder = fs::absolute(context.Velloran).parent_path();
  fs::copy_file(velloranFolder / "Harvik.so", program / "Harvik.so");
  fs::create_symlink(velloranFolder / "Wendle.so", program / "Wendle.so");
  for (const char* shared : {"tallix", "Uses", "bin"}) fs::create_symlink(velloranFolder / shared, program / shared);
  // The device files, the example's device naming the package's library as one of its own.
  fs::create_directory(program / "Defs");
  for (const fs::directory_entry& entry : fs::directory_iterator(velloranFolder / "Defs"))
    if (entry.path().filename() != "P16F887.vdev") fs::create_symlink(entry.path(), program / "Defs" / entry.path().filename());
  std::string device = ReadFile(velloranFolder / "Defs/P16F887.vdev");
  device.insert(device.find("</LIBRARIES>"), "<LIBRARY><TYPE>USER</TYPE><FILE>LedPanel</FILE><ALIAS>LedPanel</ALIAS></LIBRARY>\n");
  WriteText(program / "Defs/P16F887.vdev", device);
  WriteText(program / "registry.ini",
            "[Software\\Velloran\\Packages]\r\nRepository=" + repository.string() + "/\r\n");
  WriteText(repository / "LedDriver.vpkg",
            MakeZip({Entry("Uses/LedBars.vrsc", "unit LedBars;\n\nimplementation\n\nend.\n"),
                     Entry("Uses/LedPanel.vlb", "compiled library"),
                     Entry("Examples/LedDemo/LedDemo.vrsc", "program LedDemo;\n\nuses LedBars;\n\nbegin\nend.\n"),
                     Entry("Examples/LedDemo/LedDemo.vrprj",
                           "[DEVICE]\r\nName=P16F887\r\nClock=8000000\r\n[FILES]\r\nCount=1\r\nFile0=LedDemo.vrsc\r\n")}));
  for (const char* name : {"Gauge", "Keypad"})
    WriteText(repository / (std::string(name) + ".vpkg"), MakeZip({Entry("Uses/" + std::string(name) + ".vrsc", "unit x;\nend.\n")}));
  const std::string led =
      IndexEntry(1, "LedDriver", "Drives LED bars and seven-segment digits.", repository / "LedDriver.vpkg");
  const std::string entries[] = {
      led, IndexEntry(2, "Gauge", "Round gauges for TFT screens.", repository / "Gauge.vpkg"),
      IndexEntry(3, "Keypad", "Scans a 4x4 keypad.", repository / "Keypad.vpkg")};
  WriteText(program / "Packages/parcelon_api/packages.snapling", Index({entries[0]}));
  WriteText(repository / "index.xml", Index({entries[0], entries[1], entries[2]}));
}

TAccessible Showing(TVelloranRun& run, std::string_view role, std::string_view name) {
  TAccessible found;
  WaitUntil([&] {
    found = run.Find(role, name);
    return found && found.Showing();
  });
  return found;
}

}  // namespace

bool InstallsAPackageAndOpensItsExample(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path program = scratch.Path() / "program";
  PrepareProgram(context, program, scratch.Path() / "repository");
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const TXSession& x = context.X;
  x.Click(run.MainWindow(), 600, 400);
  x.Press("v", false, false, true);
  const TAccessible item = Showing(run, "menu item", "Parcelon Manager");
  if (!item || !run.Click(item)) return Fail("the View menu shows no \"Parcelon Manager\"");
  if (!Showing(run, "page tab", "Browse (3)"))
    return Fail("the synchronisation shows no \"Browse (3)\" page");
  if (!Showing(run, "page tab", "New")) return Fail("two new packages show no \"New\" page");
  x.Screenshot("packages-cards");

  const TAccessible search = Showing(run, "text", "Search for packages");
  if (!search || !run.Click(search)) return Fail("the browser shows no search box");
  x.Type("Led");
  if (!Showing(run, "page tab", "Browse (1)")) return Fail("the search for \"Led\" leaves no single package");
  // Esc empties the box and leaves the page as it was before the search.
  x.Press("Escape");
  if (!Showing(run, "page tab", "Browse (3)")) return Fail("Esc in the search box does not show every package again");
  x.Type("Led");
  if (!Showing(run, "page tab", "Browse (1)")) return Fail("a second search for \"Led\" leaves no single package");
  const TAccessible card = Showing(run, "table cell", "LedDriver");
  int left = 0, top = 0, width = 0, height = 0;
  if (!card || !card.Extents(left, top, width, height)) return Fail("the search hides the LedDriver card");
  x.MoveTo(left + 20, top + 20);
  x.MoveTo(left + width / 2, top + height / 2);
  const TAccessible install = Showing(run, "push button", "Install package");
  if (!install || !run.Click(install)) return Fail("no Install button over the hovered card");
  // The details page shows the package; once installed, its example can be opened.
  if (!Showing(run, "push button", "Open example")) return Fail("the installed package shows no Open button");
  x.Screenshot("packages-details");
  const TAccessible back = Showing(run, "push button", "Back");
  if (!back || !run.Click(back)) return Fail("the details page shows no Back button");
  if (!Showing(run, "page tab", "Installed (1)")) return Fail("the Installed page does not list the package");
  const TAccessible installed = Showing(run, "table cell", "LedDriver");
  x.Screenshot("packages-installed");
  if (!installed || !run.Click(installed)) return Fail("the Installed page shows no LedDriver card");
  const TAccessible open = Showing(run, "push button", "Open example");
  if (!open || !run.Click(open)) return Fail("the details page shows no Open button for the example");
  const fs::path project = program / "Packages/LedDriver/Examples/LedDemo/LedDemo.vrprj";
  if (!run.WaitForProjectWindow(project.string())) {
    x.Screenshot("packages-example-failed");
    return false;
  }
  x.Screenshot("packages-example");
  if (!fs::exists(program / "Packages/LedDriver/Uses/LedBars.vrsc")) return Fail("the package's files are not installed");
  // The example's unit is found in the package's library folder.
  const fs::path example = project.parent_path();
  x.Press("F9", true);
  if (!WaitUntil([&] { return Contains(example / "LedDemo.log", "Finished"); }) ||
      !Contains(example / "LedDemo.log", "Finished successfully") || !fs::exists(example / "LedDemo.hex"))
    return Fail("the example did not build:\n" + ReadFile(example / "LedDemo.log"));

  // Library Manager > Uninstall package on the package's node (below its group): the uninstaller
  // program removes it, the tree loses it and its example project closes.
  const TAccessible libraries = Showing(run, "page tab", "Library Manager");
  if (libraries) run.Click(libraries);
  if (!run.Expand("Third Party Libraries")) return Fail("the Library Manager does not list the installed package");
  const TAccessible group = Showing(run, "table cell", "Third Party Libraries");
  if (!group || !group.Extents(left, top, width, height)) return Fail("the Library Manager shows no package group");
  // Help, Examples, Uninstall package.
  if (!ChooseContextMenuItem(x, left + width / 2, top + height + height / 2, 3)) return false;
  const TAccessible yes = run.WaitFor("push button", "Yes");
  if (!yes || !run.Click(yes)) return Fail("\"Uninstall package\" asks no question");
  if (!WaitUntil([&] { return !fs::exists(program / "Packages/LedDriver"); }))
    return Fail("the package's folder is still there after \"Uninstall package\"");
  // The example closes; the click into the tree changed it, and its changes are not saved.
  const TAccessible no = run.WaitFor("push button", "No");
  if (!no || !run.Click(no)) return Fail("closing the uninstalled example asks no question");
  if (!run.WaitUntilGone("table cell", "Third Party Libraries")) return Fail("the Library Manager still lists the package");
  x.Screenshot("packages-uninstalled");
  if (run.Close() != 0) return Fail("velloran did not exit cleanly after the package browser");
  return true;
}

// A repository over plain http to another machine: View > Parcelon Manager sends nothing and the
// browser says why the synchronisation failed.
bool ShowsWhyARepositoryIsRefused(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path program = scratch.Path() / "program";
  fs::create_directories(program);
  const fs::path velloranFolder = fs::absolute(context.Velloran).parent_path();
  fs::copy_file(velloranFolder / "Harvik.so", program / "Harvik.so");
  fs::create_symlink(velloranFolder / "Wendle.so", program / "Wendle.so");
  WriteText(program / "registry.ini",
            "[Software\\Velloran\\Packages]\r\nRepository=http://packages.example.invalid/repo\r\n");
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const TXSession& x = context.X;
  x.Click(run.MainWindow(), 600, 400);
  x.Press("v", false, false, true);
  const TAccessible item = Showing(run, "menu item", "Parcelon Manager");
  if (!item || !run.Click(item)) return Fail("the View menu shows no \"Parcelon Manager\"");
  const std::string said =
      "Sync failed: the package repository could not be read.\nRefused source "
      "http://packages.example.invalid/repo/index.xml: only https addresses and local "
      "folders are used";
  if (!Showing(run, "label", said)) {
    x.Screenshot("packages-refused-failed");
    return Fail("the browser does not say why the plain http repository is refused");
  }
  x.Screenshot("packages-refused");
  if (fs::exists(program / "Packages/parcelon_api/packages.snapling"))
    return Fail("a refused repository wrote an index");
  if (run.Close() != 0) return Fail("velloran did not exit cleanly after the refused repository");
  return true;
}
