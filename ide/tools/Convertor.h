// The quick converter: an integer between decimal, hexadecimal, binary and a character for a
// size and sign, and a real number between its decimal form and the IEEE single, Microchip
// 32-bit and signed 1.15 patterns. It converts as the user types; errors show under the edits.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vel::ide {

// The binary digits of the text, the last character weighing 1; nothing when a character is
// neither "0" nor "1". An empty text is 0; values past 63 bits stay at the largest 64-bit value.
std::optional<int64_t> ParseBinary(std::string_view text);
// One blank before every group of n characters counted from the right.
std::string GroupDigits(std::string_view text, int n);
// The value's binary digits (none for 0), zero-padded in front to `bits` digits.
std::string BinaryDigits(uint64_t value, int bits);

class TfrmConvertor final : public QWidget {
 public:
  static constexpr const char* OutOfRange = "Out of Range";
  static constexpr const char* InvalidFormat = "Invalid number format";

  explicit TfrmConvertor(QWidget* parent = nullptr);
  ~TfrmConvertor() override;
  TfrmConvertor(const TfrmConvertor&) = delete;
  TfrmConvertor& operator=(const TfrmConvertor&) = delete;

 private:
  enum class TIntEditor { None, Hex, Decimal, Binary, Character };
  enum class TRealEditor { None, Float, IEEE, Microchip, Radix };

  void CreateControls();
  QGroupBox* AddEdit(const char* caption, const char* name, QLineEdit*& edit, QLabel** label);

  int IntegerBits() const;
  bool IsSigned() const;
  bool InRange(int64_t value) const;
  void ShowIntMessage(std::string_view message, QLineEdit* edit);
  void IntegerChanged(TIntEditor editor);
  std::optional<int64_t> ReadInteger(TIntEditor editor, bool& empty);
  void ShowDecimal(int64_t value);
  void ShowHex(int64_t value);
  void ShowBinary(int64_t value);
  void ShowCharacter(int64_t value);
  void RerunIntegerEditor();

  bool HexFormat() const;
  void RealChanged(TRealEditor editor);
  std::optional<int64_t> ReadPattern(const QLineEdit* edit) const;
  void ShowRealMessage(std::string_view message, QLineEdit* edit, QLabel* label);
  void ShowFloat(double x);
  void ShowIEEE(double x);
  void ShowMicrochip(double x);
  void ShowRadix(double x);
  void WriteBytes(QLineEdit* edit, QLabel* label, uint32_t pattern, int bytes);
  void FloatFormatRGClick();
  void RerunFloatEditor();

  QLineEdit* EditHex = nullptr;
  QLineEdit* EditDecimal = nullptr;
  QLineEdit* EditBinary = nullptr;
  QLineEdit* EditCharacter = nullptr;
  QLineEdit* EditFloat = nullptr;
  QLineEdit* EditMicrochip = nullptr;
  QLineEdit* EditRadix = nullptr;
  QLineEdit* EditIEEE = nullptr;
  QLabel* IntMessageLabel = nullptr;
  QLabel* FloatLabel = nullptr;
  QLabel* IEEELabel = nullptr;
  QLabel* MchipLabel = nullptr;
  QLabel* RadixLabel = nullptr;
  QButtonGroup* IntSizeRadioGroup = nullptr;
  QButtonGroup* IntSignRadioGroup = nullptr;
  QButtonGroup* FloatFormatRG = nullptr;

  TIntEditor FLastIntEditor = TIntEditor::None;
  TRealEditor FLastRealEditor = TRealEditor::None;
  int FPreviousFormat = 1;
  bool FIntBusy = false;
  bool FRealBusy = false;
  double FMaxMicrochip = 0;
  double FMinIEEE = 0;
  double FMaxIEEE = 0;
};

}  // namespace vel::ide
