// TfrmDeclVarDlg: "Declare Local Variable", the name, type, array dimension and volatile
// qualifier of a local variable about to be declared.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vel::ide {

class TfrmDeclVarDlg final : public QDialog {
 public:
  explicit TfrmDeclVarDlg(QWidget* parent = nullptr);

  // The declaration of `name` from the fields, ending with ";".
  std::string BuildDeclaration(const std::string& name) const;
  // The type names of the active file, asked at each showing.
  std::function<std::vector<std::string>()> GetTypeNames;
  // Sets the types for this showing (the built-in ones, then the provider's) and runs the
  // dialog: mrOk or mrCancel.
  int Execute();

  QLabel* lblVarName = nullptr;
  QComboBox* cbTypeName = nullptr;
  QCheckBox* chbArray = nullptr;
  QLineEdit* edDimension = nullptr;
  QCheckBox* chbVolatile = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vel::ide
