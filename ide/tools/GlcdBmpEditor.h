// The graphic-LCD bitmap editor: the pages "KS0108", "T6963" and "Nokia 3310" that turn
// monochrome pictures into constant byte arrays for the three compilers, written into the
// pictures folder. Every showing reloads the remembered pictures.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

class QLabel;
class QTabWidget;

namespace vel {
class TIniFile;
}

namespace vel::ide {

class TGlcdNokiaPage;
class TGlcdPicturePage;

class TfrmGlcdBmpEditor final : public QWidget {
 public:
  static constexpr std::string_view SettingsSection = "frmGlcdBmpEditor";

  explicit TfrmGlcdBmpEditor(QWidget* parent = nullptr);
  ~TfrmGlcdBmpEditor() override;
  TfrmGlcdBmpEditor(const TfrmGlcdBmpEditor&) = delete;
  TfrmGlcdBmpEditor& operator=(const TfrmGlcdBmpEditor&) = delete;

  // Without a pictures folder no picture is loaded.
  void SetPicturesFolder(const std::string& folder);
  void LoadSettings(const TIniFile& settings);
  void SaveSettings(TIniFile& settings) const;
  void FormActivate();

  TGlcdPicturePage& Ks0108() const { return *FKs0108; }
  TGlcdPicturePage& T6963() const { return *FT6963; }
  TGlcdNokiaPage& Nokia() const { return *FNokia; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTabWidget* AdvOfficePager1 = nullptr;
  TGlcdPicturePage* FKs0108 = nullptr;
  TGlcdPicturePage* FT6963 = nullptr;
  TGlcdNokiaPage* FNokia = nullptr;
  QLabel* FStatus = nullptr;
  int FStoredPage = -1;
};

}  // namespace vel::ide
