// The about screen: its picture with the version, the credits and three links; Esc or a click
// elsewhere closes it.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/tools/AlphaBlendForm.h"

namespace vel::ide {

struct TAboutLink {
  std::string Text;
  std::string Url;  // empty: shown, not opened
};

class TfrmAbout final : public QWidget {
 public:
  // `links`: the maker's web site, e-mail and forum, in this order.
  TfrmAbout(QWidget* owner, std::string exeFolder, std::vector<TAboutLink> links);
  ~TfrmAbout() override;

  // Opens a link's address; the desktop's own program by default.
  std::function<void(const std::string& url)> OpenLink;

  // Centres the window on its owner and fades it in.
  void ShowAboutScreen();
  const TAlphaBlendForm* Renderer() const { return FRenderer.get(); }
  // Where the link is drawn, in window coordinates.
  QRect LinkRect(std::size_t index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  const std::string FExeFolder;
  const std::vector<TAboutLink> FLinks;
  std::unique_ptr<TAlphaBlendForm> FRenderer;
};

}  // namespace vel::ide
