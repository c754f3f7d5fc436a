// TSnaplingViewModel: one package node of a browser tree: its package, its picture once fetched,
// and the drawing of the package's card and texts.
#pragma once

#include <QImage>
#include <QRect>
#include <QTreeWidgetItem>
#include <memory>
#include <string>

#include "ide/packages/SnaplingModel.h"

class QColor;
class QPainter;
class QTreeWidget;

namespace vel::ide {

class TSnaplingViewModel {
 public:
  explicit TSnaplingViewModel(ISnaplingModel package) : FModel(std::move(package)) {}

  const ISnaplingModel& GetModel() const { return FModel; }
  void SetModel(ISnaplingModel package) { FModel = std::move(package); }
  const QImage& GetPicture() const { return FPicture; }
  void SetPicture(const QImage& picture) { FPicture = picture; }
  static const QImage& GetDownloadIcon();
  static const QImage& GetRatingIcon();

  // Each draws its text into `rect`; the search text is marked behind it.
  void DrawName(QPainter& painter, const QRect& rect, const std::string& filter) const;
  void DrawAuthor(QPainter& painter, const QRect& rect, const std::string& filter) const;
  void DrawDescription(QPainter& painter, const QRect& rect, const std::string& filter) const;
  void DrawVersion(QPainter& painter, const QRect& rect, const std::string& filter) const;
  void DrawRating(QPainter& painter, const QRect& rect) const;
  void DrawDownloads(QPainter& painter, const QRect& rect) const;
  // The card behind a package: its inner rectangle, spanning the item less the margin.
  static QRect DrawFrame(QPainter& painter, bool categoryView, const QRect& item);
  static void Tint(QPainter& painter, const QRect& rect, int alpha, const QColor& colour);

 private:
  ISnaplingModel FModel;
  QImage FPicture;
};

using ISnaplingViewModel = std::shared_ptr<TSnaplingViewModel>;

// A package node: it owns the package's view model, released with the node.
class TSnaplingNode final : public QTreeWidgetItem {
 public:
  explicit TSnaplingNode(ISnaplingViewModel viewModel);
  ~TSnaplingNode() override;
  const ISnaplingViewModel& ViewModel() const { return FViewModel; }
  // The view model of a package node; null for a category node or none.
  static TSnaplingViewModel* Of(const QTreeWidgetItem* node);

 private:
  ISnaplingViewModel FViewModel;
};

}  // namespace vel::ide
