// TfrmResourceCollection "Resource Collection": the design's store of pictures and fonts that need
// not sit on a screen. It is a hidden screen holding one invisible image widget per picture and
// one invisible label per font, kept as component text in the design's ".ers" file.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "designer/commands/Observable.h"
#include "designer/properties/PropertyTypes.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace vel::designer {

class TatDiagram;
class TDiagramControl;
class TfrmFontSelector;
class TQnScreen;
struct TFontChoice;

// One row of a grid: picture (name, type, path) or font (name, size, range, style text).
struct TCollectionRow {
  std::array<std::string, 4> Cells;
  TFontStyles Style;                  // fonts only
  TDiagramControl* Widget = nullptr;  // none for a row added since the window was shown
  bool operator==(const TCollectionRow&) const = default;
};

// "Bold", "Italic", "BoldItalic" ... "BoldItalicUnderLineStrike"; empty for no style. The bits
// form: 1 bold, 2 italic, 4 underline, 8 strike-out; empty for 0 and for other values.
std::string FontStyleToStr(TFontStyles style);
std::string_view FontStyleToStr(int32_t style);

class TfrmResourceCollection final : public QDialog, public IObserver {
 public:
  enum class TPage : uint8_t { Images, Fonts };

  explicit TfrmResourceCollection(QWidget* parent = nullptr);
  ~TfrmResourceCollection() override;

  // The hidden screen's canvas; with `load` an unread collection is read first.
  TatDiagram* GetDiagram(bool load);
  // Marks the collection unread and remembers the file; without deferral reads it at once.
  void SetCollectionFile(const std::string& fileName, bool deferred);
  const std::string& CollectionFile() const { return FCollectionFile; }
  bool LoadCollection(const std::string& fileName);
  // Only when forced or modified. A collection never read is read first; a failed write is
  // reported and leaves the collection modified. False when nothing could be written.
  bool SaveCollection(const std::string& fileName, bool force);
  bool Modified() const { return FModified; }
  bool Loaded() const { return FLoaded; }

  // Shows the page modally; true after OK.
  bool Execute(TPage page);
  // Gives the selected widgets of the diagram the selected picture or font; false when OK was
  // not pressed or the selected row has no widget.
  bool ApplyPicture(TatDiagram& diagram);
  bool ApplyFont(TatDiagram& diagram);

  // The window's operations, as its buttons run them.
  void AddImages(const std::vector<std::string>& files);
  void AddFont(const TFontChoice& font);
  void RemoveImages();
  void RemoveFonts();
  void RemoveAllImages();
  void RemoveAllFonts();
  void ExportAllImages(const std::string& folder);
  void OkClick();

  const std::vector<TCollectionRow>& ImageRows() const { return FImages; }
  const std::vector<TCollectionRow>& FontRows() const { return FFonts; }
  QTableWidget* ImageGrid() const { return sgImages; }
  QTableWidget* FontGrid() const { return sgFonts; }
  QTabWidget* Pages() const { return pcCollection; }
  TfrmFontSelector* FontSelector() const { return FFontSelector; }
  // "_Resource_Collection_" + kind + "00" + the kind's next number.
  std::string NewWidgetName(const std::string& className);

  void Refresh(const TCommand& command) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildPage(QTableWidget*& grid, QLabel*& preview, const QStringList& headers,
                 const std::vector<std::pair<QString, std::function<void()>>>& buttons);
  void FillGrid(QTableWidget* grid, const std::vector<TCollectionRow>& rows);
  void FillGridsFromDiagram();
  void UpdateCaptions();
  void UpdatePreviews();
  std::vector<int> SelectedRows(QTableWidget* grid, const std::vector<TCollectionRow>& rows) const;
  void RemoveRows(QTableWidget* grid, std::vector<TCollectionRow>& rows,
                  std::vector<std::pair<std::string, int>>& pending, std::vector<TDiagramControl*>& deleted);
  int AppendRow(std::vector<TCollectionRow>& rows, TCollectionRow row);
  void ClearPending();
  void DeleteWidgets(const std::vector<TDiagramControl*>& widgets);
  TDiagramControl* SelectedWidget(QTableWidget* grid, const std::vector<TCollectionRow>& rows) const;

  TQnScreen* FScreen = nullptr;  // a hidden child
  std::string FCollectionFile;
  bool FLoaded = false;
  bool FLoadPending = false;
  bool FModified = false;
  bool FChanged = false;
  bool FClosedWithOk = false;
  std::map<std::string, int32_t> FCounters;
  std::vector<TCollectionRow> FImages, FFonts;
  std::vector<TCollectionRow> FImagesSnapshot, FFontsSnapshot;
  std::vector<std::pair<std::string, int>> FPendingImages, FPendingFonts;  // path or font name, row
  std::vector<TDiagramControl*> FDeletedImages, FDeletedFonts;
  QTabWidget* pcCollection = nullptr;
  QTableWidget* sgImages = nullptr;
  QTableWidget* sgFonts = nullptr;
  QLabel* imgPreview = nullptr;
  QLabel* lblFontPreview = nullptr;
  TfrmFontSelector* FFontSelector = nullptr;  // a child
};

}  // namespace vel::designer
