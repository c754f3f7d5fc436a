/*
 * Runs one page of the editor for either controller, with the differences held in a TGlcdPageSetup
 * table. A load goes from LoadBMP, which fills the matrix and the remembered entry of the chosen
 * size, to CreateCode, which makes the text, writes the code files and repaints the preview.
 * Choosing a size empties the page and then tries that size's remembered picture. PicturesFolder
 * must be set before LoadSettings, since LoadBMP does nothing while it is empty.
 */
#include "ide/tools/GlcdPicturePage.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace vel::ide {

// A size with just a caption has width 0, which disables its button. The last number is the index
// of the size checked at first, here 128x64, and it must name an enabled one. The page keeps a
// reference to its setup, so the setup must outlive it.
const TGlcdPageSetup Ks0108PageSetup{
    false,
    "LoadBMPKS0108_Btn",
    "InvertPicKS0108_Btn",
    "KS0108SizeRadioGroup",
    "KS0108LanguageRG",
    "KS0108CopyCodeBtn",
    "KS0108FileNameLabel",
    "Label1",
    {"KS0108RichEdit_C", "KS0108RichEdit_P", "KS0108RichEdit_B"},
    {{{"240x128 (not imp. yet)"},
      {"240x64 (not imp. yet)"},
      {"128x128 (not imp. yet)"},
      {"128x64 (KS0108)", 128, 64, "KS0108 128x64", "KS0108"},
      {"128x32 (not imp. yet)"}}},
    3};

// The last string of each size prefixes both its code files and its settings keys, so changing one
// loses the picture remembered under the old key.
const TGlcdPageSetup T6963PageSetup{
    true,
    "T6963LoadBMPBtn",
    "T6963InvertPicBtn",
    "T6963SizeRadioGroup",
    "T6963LanguageRG",
    "T6963CopyCodeBtn",
    "T6963FileNameLabel",
    "T6963Label1",
    {"T6963RichEdit_C", "T6963RichEdit_P", "T6963RichEdit_B"},
    {{{"240x128 (T6963C)", 240, 128, "T6963C 240x128", "T6963_240x128"},
      {"240x64 (T6963C)", 240, 64, "T6963C 240x64", "T6963_240x64"},
      {"128x128 (T6963C)", 128, 128, "T6963C 128x128", "T6963_128x128"},
      {"128x64 (not imp. yet)"},
      {"128x32 (not imp. yet)"}}},
    2};

namespace {

constexpr const char* NoFileLoaded = "File loaded: - none - ";
const QColor PreviewGreen(48, 136, 55);

}  // namespace

TGlcdPicturePage::TGlcdPicturePage(QWidget* parent, const TGlcdPageSetup& setup) : QWidget(parent), FSetup(setup) {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* load = new QPushButton("Load BMP", this);
  load->setObjectName(setup.LoadButton);
  connect(load, &QPushButton::clicked, this, [this] { LoadBMP(true, false); });
  FInvertButton = new QPushButton("Invert Picture", this);
  FInvertButton->setObjectName(setup.InvertButton);
  FInvertButton->setEnabled(false);
  connect(FInvertButton, &QPushButton::clicked, this, [this] { LoadBMP(false, true); });
  left->addWidget(load);
  left->addWidget(FInvertButton);
  std::vector<const char*> sizes;
  for (const TGlcdSize& size : setup.Sizes) sizes.push_back(size.Item);
  // The button ids are used as indexes into Sizes throughout, so the captions must keep the order
  // of the table.
  FSizeGroup = AddGlcdChoice(this, left, setup.SizeGroup, "  GLCD Size / controller  ", sizes);
  FSizeGroup->button(0)->parentWidget()->setFixedHeight(120);
  for (std::size_t i = 0; i < setup.Sizes.size(); ++i)
    FSizeGroup->button(static_cast<int>(i))->setEnabled(setup.Sizes[i].Width > 0);
  FSizeGroup->button(setup.DefaultSize)->setChecked(true);
  // idClicked comes from clicks and not from setChecked, so checking the default above starts no
  // load while the widgets below do not exist yet.
  connect(FSizeGroup, &QButtonGroup::idClicked, this, [this] { SizeClick(); });
  FLanguageGroup = AddGlcdChoice(this, left, setup.LanguageGroup, "Compiler",
                             {LcdLanguageCaptions[0], LcdLanguageCaptions[1], LcdLanguageCaptions[2]});
  connect(FLanguageGroup, &QButtonGroup::idClicked, this, [this] { LanguageClick(); });
  if (setup.T6963) {
    FFontGroup = AddGlcdChoice(this, left, "FontSizeRG", "Font Size", {"Wide", "Narrow"});
    // Needs no reload: the matrix does not depend on the font width, and CreateCode returns at
    // once when there is no picture.
    connect(FFontGroup, &QButtonGroup::idClicked, this, [this] { CreateCode(true); });
  }
  FFileNameLabel = new QLabel(NoFileLoaded, this);
  FFileNameLabel->setObjectName(setup.FileNameLabel);
  left->addWidget(FFileNameLabel);
  left->addWidget(CreatePreview());
  left->addStretch(1);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  for (std::size_t i = 0; i < FEditors.size(); ++i) {
    auto* editor = new QPlainTextEdit(this);
    editor->setObjectName(setup.Editors[i]);
    editor->setAccessibleName(LcdLanguageCaptions[i]);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setFont(QFont("Monospace"));
    right->addWidget(editor, 1);
    FEditors[i] = editor;
  }
  FCopyButton = new QPushButton("Copy Code To Clipboard", this);
  FCopyButton->setObjectName(setup.CopyButton);
  FCopyButton->setEnabled(false);
  connect(FCopyButton, &QPushButton::clicked, this, [this] { CopyCode(); });
  right->addWidget(FCopyButton);
  layout->addLayout(right, 1);
  // These two come last because they touch the editors, labels and buttons made above.
  // PicturesFolder is still empty here, so SizeClick leaves a blank page of the default size.
  LanguageClick();
  SizeClick();
}

QWidget* TGlcdPicturePage::CreatePreview() {
  auto* box = new QGroupBox("  Picture preview  ", this);
  auto* inner = new QVBoxLayout(box);
  FPreviewLabel = new QLabel(box);
  FPreviewLabel->setObjectName(FSetup.PreviewLabel);
  FPreviewImage = new QLabel(box);
  FPreviewImage->setObjectName(QString(FSetup.PreviewLabel) + "Image");
  inner->addWidget(FPreviewLabel);
  inner->addWidget(FPreviewImage);
  return box;
}

// checkedId is -1 when no button is checked; the default then keeps the index valid for Sizes and
// FRemembered.
int TGlcdPicturePage::SizeIndex() const {
  const int index = FSizeGroup->checkedId();
  return index < 0 ? FSetup.DefaultSize : index;
}

// Another size starts without a picture until its own remembered one loads.
void TGlcdPicturePage::SizeClick() {
  const TGlcdSize& size = Size();
  FPreviewLabel->setText(QString("%1x%2 pix / bw").arg(size.Width).arg(size.Height));
  // Matrix and picture name are cleared together: a matrix of the former size could reach beyond
  // the new preview, and an empty name keeps CreateCode from running.
  FMatrix = {};
  FPicture.clear();
  FCode = {};
  for (QPlainTextEdit* editor : FEditors) editor->clear();
  FFileNameLabel->setText(NoFileLoaded);
  FInvertButton->setEnabled(false);
  FCopyButton->setEnabled(false);
  // Paints the empty display first, because LoadBMP may return without drawing anything.
  Preview();
  LoadBMP(false, false);
}

// The three editors are filled together by CreateCode, so a change of language just shows another
// one and generates nothing.
void TGlcdPicturePage::LanguageClick() {
  const int chosen = std::max(FLanguageGroup->checkedId(), 0);
  for (std::size_t i = 0; i < FEditors.size(); ++i) FEditors[i]->setVisible(static_cast<int>(i) == chosen);
}

// Works in three ways: a picture from the dialog, a silent reload, or a reload that flips the
// invert flag. Nothing on the page or in the remembered entry changes until the file has loaded,
// so a cancelled dialog or a failed load keeps the current picture.
void TGlcdPicturePage::LoadBMP(bool fromDialog, bool invert) {
  if (PicturesFolder.empty()) return;
  const TGlcdSize& size = Size();
  TRemembered& remembered = Remembered();
  std::string file;
  if (fromDialog) {
    TFileDialogSetup setup;
    setup.Title = "Only monochromat bmp pictures suppoted";
    setup.Filter = "Bitmaps (*.bmp)|*.bmp";
    setup.InitialFolder = PicturesFolder;
    const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
    if (!chosen || chosen->FileNames.empty()) return;
    file = chosen->FileNames.front();
  } else {
    // The remembered dimensions spare opening a file that cannot fit; LoadGlcdPicture still checks
    // the real ones, as the file may have changed since.
    if (remembered.File.empty() || remembered.Width > size.Width || remembered.Height > size.Height) return;
    file = remembered.File;
  }
  TPictureLoad load = LoadGlcdPicture(file, size.Width, size.Height, true);
  if (load.Error != TPictureError::None) {
    if (fromDialog) ReportPictureError(load.Error, file);
    return;
  }
  // A newly chosen picture starts uninverted, while a silent reload keeps the flag of its size.
  if (fromDialog) remembered.Inverted = false;
  FCopyButton->setEnabled(false);
  FPicture = file;
  FFileNameLabel->setText(ToQ("File loaded: " + ExtractFileName(file)));
  remembered.File = file;
  remembered.Width = load.Matrix.Width;
  remembered.Height = load.Matrix.Height;
  FMatrix = std::move(load.Matrix);
  FInvertButton->setEnabled(true);
  // Must come before CreateCode, which reads the flag for both the code and the preview.
  if (invert) remembered.Inverted = !remembered.Inverted;
  CreateCode(fromDialog || invert);
}

void TGlcdPicturePage::CreateCode(bool report) {
  if (FPicture.empty()) return;
  const TGlcdSize& size = Size();
  const bool inverted = Remembered().Inverted;
  const TGlcdCodeHeader header{false, ExtractFileName(FPicture), size.Model, PictureIdentifier(FPicture)};
  // Button 1 is "Narrow", 6 pixels a byte. A 240x64 picture gives 30 x 64 = 1920 values when wide
  // and 40 x 64 = 2560 when narrow. FFontGroup is null on the KS0108 page and is not touched
  // there.
  const TCodeRows rows = FSetup.T6963 ? T6963Layout(FMatrix, inverted, FFontGroup->checkedId() == 1 ? 6 : 8)
                                      : Ks0108Layout(FMatrix, inverted);
  FCode = GlcdCodeSet(header, rows);
  for (std::size_t i = 0; i < FEditors.size(); ++i) FEditors[i]->setPlainText(GlcdCodeText(FCode[i]));
  WriteGlcdCodeFiles(PicturesFolder, size.Files, FCode, report);
  FCopyButton->setEnabled(true);
  Preview();
}

void TGlcdPicturePage::Preview() {
  const TGlcdSize& size = Size();
  // At least 1 x 1, because a QImage without width or height is null and cannot be painted.
  QImage image(std::max(size.Width, 1), std::max(size.Height, 1), QImage::Format_RGB32);
  image.fill(PreviewGreen);
  const bool inverted = FPicture.empty() ? false : Remembered().Inverted;
  // Uses the same test as the layouts, so the preview shows what the code holds. A picture smaller
  // than the display sits at the top left, and the rest stays green even when inverted. setPixel
  // needs positions inside the image, which the size limit given to LoadGlcdPicture ensures.
  for (int y = 0; y < FMatrix.Height; ++y)
    for (int x = 0; x < FMatrix.Width; ++x)
      if (FMatrix.Set(x, y) != inverted) image.setPixel(x, y, qRgb(0, 0, 0));
  FPreviewImage->setPixmap(QPixmap::fromImage(image));
}

void TGlcdPicturePage::CopyCode() {
  QPlainTextEdit* editor = FEditors[static_cast<std::size_t>(std::max(FLanguageGroup->checkedId(), 0))];
  editor->setFocus();
  // copy takes the selection, so the whole text has to be selected first.
  editor->selectAll();
  editor->copy();
}

// Values missing from the settings keep what the page has now. A key looks like
// "T6963_240x64_PictureFile"; sizes without a prefix have no entry.
void TGlcdPicturePage::LoadSettings(const TIniFile& settings, std::string_view section) {
  for (std::size_t i = 0; i < FSetup.Sizes.size(); ++i) {
    const std::string key = FSetup.Sizes[i].Files;
    if (key.empty()) continue;
    TRemembered& r = FRemembered[i];
    r.File = settings.ReadString(section, key + "_PictureFile", r.File);
    r.Width = settings.ReadInteger(section, key + "_PictureWidth", r.Width);
    r.Height = settings.ReadInteger(section, key + "_PictureHeight", r.Height);
  }
  const auto choose = [&](QButtonGroup* group) {
    if (group == nullptr) return;
    const int index = settings.ReadInteger(section, FromQ(group->objectName()) + "_ItemIndex", group->checkedId());
    // An index without a button or of a disabled size is ignored, so the present choice stands.
    QAbstractButton* button = group->button(index);
    if (button != nullptr && button->isEnabled()) button->setChecked(true);
  };
  choose(FSizeGroup);
  choose(FLanguageGroup);
  choose(FFontGroup);
  // setChecked does not emit idClicked, so both handlers are called by hand. SizeClick comes after
  // all three choices because its reload uses the size and the font width.
  LanguageClick();
  SizeClick();
}

// The invert flag is not written, so a picture inverted in one session comes back uninverted in a
// new page.
void TGlcdPicturePage::SaveSettings(TIniFile& settings, std::string_view section) const {
  for (std::size_t i = 0; i < FSetup.Sizes.size(); ++i) {
    const std::string key = FSetup.Sizes[i].Files;
    if (key.empty()) continue;
    const TRemembered& r = FRemembered[i];
    settings.WriteString(section, key + "_PictureFile", r.File);
    settings.WriteInteger(section, key + "_PictureWidth", r.Width);
    settings.WriteInteger(section, key + "_PictureHeight", r.Height);
  }
  // The font group is null on the KS0108 page. The object names form the keys, so renaming a group
  // loses its saved choice.
  for (const QButtonGroup* group : {FSizeGroup, FLanguageGroup, FFontGroup})
    if (group != nullptr)
      settings.WriteInteger(section, FromQ(group->objectName()) + "_ItemIndex", group->checkedId());
}

}  // namespace vel::ide
