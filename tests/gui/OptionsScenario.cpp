// The options window from the keyboard: Alt+F12 opens "Options" over the main window, Escape
// and its "Cancel" button close it again, and closing it stores its placement in settings.ini;
// "Open options dialog" edits the editors' tab width, which "OK" stores.
#include <chrono>
#include <cstdio>

#include "tests/gui/Scenarios.h"

namespace {

// Alt+F12 with the main window holding the keyboard; the window once it is on the screen (a
// closed one keeps its objects).
TAccessible OpenOptions(TVelloranRun& run, const TXSession& x) {
  x.Click(run.MainWindow(), 500, 400);
  x.Press("F12", false, false, true);
  TAccessible options;
  WaitUntil([&] {
    options = run.Find("dialog", "Options");
    return options && options.Showing();
  });
  return options && options.Showing() ? options : TAccessible();
}

// "Open options dialog", the tab width typed after its mnemonic, Return for the dialog's "OK",
// then the options' "OK".
bool TabWidthFromTheEditorOptions(TVelloranRun& run, const TXSession& x) {
  const TAccessible options = OpenOptions(run, x);
  const TAccessible button = options ? options.Find("push button", "Open options dialog") : TAccessible();
  if (!button || !run.Click(button)) return Fail("the options show no \"Open options dialog\" button");
  if (!run.WaitFor("dialog", "Editor Options"))
    return Fail("\"Open options dialog\" showed no \"Editor Options\"");
  x.Press("t", false, false, true);
  x.Press("a", true);
  x.Type("4");
  x.Screenshot("options-editor-options");
  x.Press("Return");
  if (!run.WaitUntilGone("dialog", "Editor Options")) return Fail("Return did not close \"Editor Options\"");
  const TAccessible ok = options.Find("push button", "OK");
  if (!ok || !run.Click(ok)) return Fail("the options show no \"OK\" button");
  if (!run.WaitUntilGone("dialog", "Options")) return Fail("\"OK\" did not close the options");
  return true;
}

}  // namespace

bool OptionsOpenAndCloseFromTheKeyboard(const TScenarioContext& context) {
  const TScratch scratch;
  const fs::path settings = scratch.Path() / "program" / "settings.ini";
  TVelloranRun run(context, scratch.Path(), {});
  if (!run.WaitForMainWindow([](const std::string& title) { return title.starts_with("Velloran"); }))
    return Fail("no main window appeared");
  const TXSession& x = context.X;
  bool ok = true;
  TAccessible options = OpenOptions(run, x);
  if (!options) {
    ok = Fail("Alt+F12 showed no window \"Options\"");
  } else {
    for (const char* item : {"Editor Settings", "Editor Colors", "Output Settings"})
      if (!options.Find("table cell", item))
        ok = Fail(std::string("the options show no item \"") + item + "\"");
    if (!options.Find("push button", "OK")) ok = Fail("the options show no \"OK\" button");
    x.Press("Escape");
    if (!run.WaitUntilGone("dialog", "Options")) ok = Fail("Escape did not close the options");
  }
  if (ok) {
    options = OpenOptions(run, x);
    const TAccessible cancel = options ? options.Find("push button", "Cancel") : TAccessible();
    if (!cancel || !run.Click(cancel))
      ok = Fail("the options opened again show no \"Cancel\" button");
    else if (!run.WaitUntilGone("dialog", "Options"))
      ok = Fail("\"Cancel\" did not close the options");
  }
  if (ok) ok = TabWidthFromTheEditorOptions(run, x);
  if (run.Close() != 0) ok = Fail("velloran did not exit cleanly after the options");
  if (ok && !Contains(settings, "[frmOptions2]"))
    ok = Fail("closing the options stored nothing in settings.ini");
  if (ok && !Contains(settings, "SynEdit1_TabWidth=4"))
    ok = Fail("the tab width chosen in the editor options was not stored");
  if (!ok) std::fprintf(stderr, "settings:\n%s\n", ReadFile(settings).c_str());
  return ok;
}
