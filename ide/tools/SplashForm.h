// The splash screen shown while velloran starts: its picture, the version and a status line that
// names each module of the process, then "Initializing...".
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "ide/tools/AlphaBlendForm.h"

namespace vel::ide {

class TfrmSplash final : public QWidget {
 public:
  explicit TfrmSplash(std::string exeFolder);
  ~TfrmSplash() override;

  // Renders with the fade-in, then once more in update mode, which starts the module listing.
  void Execute();
  const TAlphaBlendForm* Renderer() const { return FRenderer.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const std::string FExeFolder;
  std::unique_ptr<TAlphaBlendForm> FRenderer;
};

}  // namespace vel::ide
