// The messages and questions of the EEPROM editor's files and value entry; the window shows them
// as dialogs, tests record them.
#pragma once

#include <string_view>

namespace vel::ide {

class IEepromPrompts {
 public:
  enum TAnswer { aYes, aNo, aCancel, aAbort, aIgnore, aClosed };

  virtual ~IEepromPrompts() = default;
  virtual void Warn(std::string_view text) = 0;
  virtual void Inform(std::string_view text) = 0;
  // Yes or No.
  virtual TAnswer AskYesNo(std::string_view text) = 0;
  // Yes, No or Cancel.
  virtual TAnswer AskYesNoCancel(std::string_view text) = 0;
  // Abort, Ignore, or the dialog closed without a choice.
  virtual TAnswer AskAbortIgnore(std::string_view text) = 0;
};

}  // namespace vel::ide
