// TfrmEditWatch: the modal "Edit Value" dialog of the watch window. It shows one value in a
// representation, reads the text typed back and hands the value, the representation and the
// signed flag to the caller, which writes the value.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "ide/debugger/EditWatch.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vel::ide {

class TfrmEditWatch final : public QDialog {
 public:
  explicit TfrmEditWatch(QWidget* parent = nullptr);

  // The watch's name, size and kind, its value, signed flag and representation.
  void SetValue(const std::string& name, const TEditedValue& value);

  // The representation after a successful OK, -1 after Cancel or a text that did not read.
  int32_t Result() const { return FResult; }
  // All bits set after a text that did not read.
  int64_t Value() const { return FValue.Value; }
  bool Signed() const { return FValue.Signed; }
  int32_t Representation() const { return FValue.ShowType; }

  // "OK" or Enter in the edit.
  void Confirm();
  void ChooseRepresentation(int32_t showType);

  QLineEdit* Edit() const { return FEdit; }
  QRadioButton* RepresentationButton(int32_t showType) const;
  QCheckBox* SignedBox() const { return FSigned; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Display();

  TEditedValue FValue;
  int32_t FResult = -1;
  QLineEdit* FEdit = nullptr;
  std::array<QRadioButton*, 5> FRepresentations{};
  QCheckBox* FSigned = nullptr;
};

}  // namespace vel::ide
