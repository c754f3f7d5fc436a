/*
 * Formats one configuration word as a single line of dialog text.
 */
#include "ide/projects/ConfigWord.h"

#include "platform/Numbers.h"

namespace vel::ide {

std::string TConfigWord::GetText() const {
  return Name + " : $" + IntToHex(Address, 4) + " : 0x" + IntToHex(Value, 4);
}

}  // namespace vel::ide
