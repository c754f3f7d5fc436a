/*
 * Displays the program memory image as a hexadecimal grid with a character column, together with
 * the address scope, progress and status of a read. TCodeGridModel copies nothing: it computes
 * each cell from the TCodeImage when the view asks for it, so RefreshGrid has to be called after
 * the image changes. The read button only triggers the shared action, and the code that performs
 * the read reports back through SetStatus and SetProgress.
 */
#include "ide/debugger/windows/WatchCode.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ide/common/QtText.h"
#include "ide/debugger/RamTexts.h"
#include "ide/debugger/TargetImages.h"

namespace vel::ide {

namespace {

constexpr int kCodeWords = TCodeImage::WordsPerRow;
constexpr int kCodeAsciiColumn = kCodeWords;

// Pads with zeros to at least the given digits and does not cut longer values: 31 with 4 digits
// gives "001F".
QString CodeHex(int64_t value, int digits) {
  return QString("%1").arg(value, digits, 16, QChar('0')).toUpper();
}

}  // namespace

// The image as a table: eight words and the characters of their bytes a row.
class TCodeGridModel final : public QAbstractTableModel {
 public:
  explicit TCodeGridModel(const TCodeImage& image, QObject* parent)
      : QAbstractTableModel(parent), FImage(image) {}

  void Reload() {
    // The image changes behind the model's back. A reset makes the view ask again for the row
    // count and the cells, so an image of another size is handled too.
    beginResetModel();
    endResetModel();
  }
  // A flat table: only the invisible root has rows, so a valid parent gets 0.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FImage.Rows(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kCodeWords + 1; }

  QVariant data(const QModelIndex& index, int role) const override {
    const int32_t first = index.row() * kCodeWords;
    if (index.column() == kCodeAsciiColumn) {
      if (role != Qt::DisplayRole) return {};
      uint8_t bytes[2 * kCodeWords];
      for (int k = 0; k < kCodeWords; ++k) {
        const uint32_t word = FImage.ReadWord(first + k);
        // The low byte of a word comes first: 0x3041 yields 0x41, then 0x30.
        bytes[2 * k] = static_cast<uint8_t>(word & 0xFF);
        bytes[2 * k + 1] = static_cast<uint8_t>((word >> 8) & 0xFF);
      }
      return ToQ(RamAsciiText(bytes, 2 * kCodeWords));
    }
    const int32_t entry = first + index.column();
    // The last row may be only partly filled; the cells past the end of the image stay blank.
    if (entry >= FImage.Size()) return {};
    if (role == Qt::DisplayRole) return CodeHex(FImage.ReadWord(entry), 4);
    if (role == Qt::ForegroundRole && FImage.Marked(entry)) return QColor(Qt::red);
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // Row headers are word addresses, not byte addresses: with eight words a row, row 3 starts at
    // 24 and reads "0018".
    if (orientation == Qt::Vertical) return CodeHex(int64_t{section} * kCodeWords, 4);
    return section == kCodeAsciiColumn ? QString("ASCII") : CodeHex(section, 2);
  }

 private:
  // Held by reference, so the image must outlive this model and the window that owns it.
  const TCodeImage& FImage;
};

TfrmWatchCode::TfrmWatchCode(TCodeImage& image, QAction& readAction, QWidget* parent) : QWidget(parent) {
  setObjectName("frmWatchCode");
  setWindowTitle("Code");
  LowEdit = new QLineEdit(this);
  LowEdit->setObjectName("edScopeLow");
  HighEdit = new QLineEdit(this);
  HighEdit->setObjectName("edScopeHigh");
  for (QLineEdit* edit : {LowEdit, HighEdit}) {
    edit->setMaxLength(6);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0000000") + 12);
  }
  auto* read = new QPushButton(readAction.text(), this);
  connect(read, &QPushButton::clicked, &readAction, [&readAction] { readAction.trigger(); });
  // The button follows the action's enabled state, so code that disables the action blocks both
  // ways of starting a read.
  connect(&readAction, &QAction::changed, read,
          [read, &readAction] { read->setEnabled(readAction.isEnabled()); });
  Progress = new QProgressBar(this);
  Progress->setRange(0, 100);
  Progress->setValue(0);
  StatusBar = new QLabel(this);
  StatusBar->setAutoFillBackground(true);
  SetStatus(false, "STATUS: Idle");

  // After the scope's controls, which come first to accessibility tools as well.
  FModel = new TCodeGridModel(image, this);
  Grid = new QTableView(this);
  Grid->setObjectName("sgCode");
  Grid->setModel(FModel);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setWordWrap(false);
  Grid->verticalHeader()->setDefaultSectionSize(20);
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int c = 0; c < kCodeWords; ++c) Grid->setColumnWidth(c, 44);
  Grid->horizontalHeader()->setStretchLastSection(true);

  auto* scope = new QHBoxLayout;
  scope->addWidget(new QLabel("Address Scope", this));
  scope->addWidget(LowEdit);
  scope->addWidget(new QLabel("-", this));
  scope->addWidget(HighEdit);
  scope->addWidget(read);
  scope->addWidget(Progress, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(scope);
  layout->addWidget(Grid, 1);
  layout->addWidget(StatusBar);
}

void TfrmWatchCode::RefreshGrid() {
  FModel->Reload();
}

void TfrmWatchCode::ShowScope(int64_t low, int64_t high) {
  LowEdit->setText(CodeHex(low, 6));
  HighEdit->setText(CodeHex(high, 6));
}

void TfrmWatchCode::SetStatus(bool busy, const QString& text) {
  StatusBar->setText(text);
  QPalette palette = StatusBar->palette();
  // The idle colour is taken from the Button role, which this method never changes, so it can be
  // restored after yellow.
  palette.setColor(QPalette::Window, busy ? QColor(Qt::yellow) : palette.color(QPalette::Button));
  StatusBar->setPalette(palette);
  // repaint() draws at once instead of waiting for the event loop, so the busy text is visible
  // even if the caller then blocks in a long read.
  if (busy) StatusBar->repaint();
}

void TfrmWatchCode::SetProgress(int32_t percent) {
  Progress->setValue(percent);
  // Drawn at once for the same reason: progress has to move while the event loop may not be
  // running.
  Progress->repaint();
}

}  // namespace vel::ide
