// The session's reads and writes of the target's EEPROM and program memory.
#include <algorithm>

#include "compiler/frontend/mcu/McuInfo.h"
#include "ide/debugger/icd/FormDbg.h"
#include "ide/debugger/icd/IcdSession.h"

namespace vel::icd {

int32_t TIcdSession::EepromExtent() const {
  // The smaller of the image and the mirror bounds both EEPROM loops, so neither array is indexed
  // past its end. Without an image the extent is 0 and the loops do nothing.
  return EepromImage == nullptr ? 0 : std::min(EepromImage->Size(), TIcdMirrors::EepromSize);
}

void TIcdSession::ReadEeprom() {
  if (Form == nullptr || EepromImage == nullptr) return;
  Form->Exchange.ReadRequest = EepromRequest();
  Form->Exchange.ReadData();
  EepromImage->ClearMarks();
  // The earlier Busy value is put back afterwards instead of false, so a caller that had already
  // set it still finds it set.
  const bool busy = EepromImage->Busy;
  EepromImage->Busy = true;
  for (int32_t i = 0; i < EepromExtent(); ++i)
    EepromImage->SetByte(i, static_cast<uint8_t>(Form->Exchange.Mirrors.Eeprom[static_cast<std::size_t>(i)]));
  EepromImage->Busy = busy;
}

int32_t TIcdSession::WriteEeprom() {
  if (Form == nullptr || EepromImage == nullptr) return 0;
  // Window index i is the target's EEPROM address EepromFirst + i, mirror entry i.
  TIcdExchange& exchange = Form->Exchange;
  for (int32_t i = 0; i < EepromExtent(); ++i)
    exchange.WriteEepromWord(exchange.Device.EepromFirst + i, EepromImage->ReadByte(i));
  exchange.WriteDataChanges();
  // The result is 0 on the early exit too, so it does not tell a caller whether anything was
  // written.
  return 0;
}

void TIcdSession::ReadCodeMemory() {
  if (Form == nullptr || CodeImage == nullptr) return;
  Form->Exchange.ReadCode();
  // Without an Mcu the size is 0: the marks are still cleared but no word is copied. A larger ROM
  // is cut at CodeSize, the end of the mirror.
  const int64_t size = std::clamp<int64_t>(Mcu != nullptr ? Mcu->GetRomSize() : 0, 0, TIcdMirrors::CodeSize);
  const auto& code = Form->Exchange.Mirrors.Code;
  CodeImage->ClearMarks();
  for (int64_t i = 0; i < size; ++i)
    CodeImage->SetWord(static_cast<int32_t>(i), code[static_cast<std::size_t>(i)]);
}

void TIcdSession::SetPeripheralFreeze(bool freeze) {
  if (Form != nullptr) Form->Exchange.DebugRecord.Flags1 = freeze ? 1 : 0;
}

}  // namespace vel::icd
