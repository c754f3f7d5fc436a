// The channel's exchanges against a scripted library: what each message carries, what each
// reply changes, and the replies that change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ide/debugger/IcdExchange.h"

namespace vel::icd {
namespace {

// The scripted library: records the calls and the message found in the block, then writes the
// reply it was given.
struct TScriptedLibrary {
  // Points at the open channel's block, which the scripted entries both read and write. SetUp sets
  // it once the channel is open; an entry called while it is null would copy from a null pointer.
  uint8_t* View = nullptr;
  std::vector<std::string> Calls;
  std::vector<uint8_t> Message;  // the block's first bytes at the last call
  std::vector<uint8_t> Reply;

  // The message is copied out before the reply goes in, because both use the same block; the other
  // way round the tests would read the reply as the message. An empty Reply leaves the block as
  // the caller wrote it.
  void Called(const char* name) {
    Calls.emplace_back(name);
    Message.assign(View, View + 64);
    if (!Reply.empty()) std::memcpy(View, Reply.data(), Reply.size());
  }
};
// The lambdas in ScriptedEntries capture nothing, so they find the running test's script here. It
// must be set before an entry is called.
TScriptedLibrary* gScript = nullptr;

TIcdEntries ScriptedEntries() {
  TIcdEntries e;
  e.DLL_Share_IDE2ICD_RAM = [] { gScript->Called("RAM"); };
  e.DLL_Share_IDE2ICD_SFR = [] { gScript->Called("SFR"); };
  e.DLL_Share_IDE2ICD_DATA = [] { gScript->Called("DATA"); };
  e.DLL_Share_DEVdata = [] { gScript->Called("DEV"); };
  e.DLL_Share_GetStack = [] { gScript->Called("STACK"); };
  e.DLL_Icd_ReadMCU_RAM = [] { gScript->Called("READRAM"); };
  e.DLL_Icd_ReadMCU_CODE = [] { gScript->Called("READCODE"); };
  e.DLL_Icd_ReadMCU_DATA = [] { gScript->Called("READDATA"); };
  e.DLL_StdBrk_RemoveAll = [] { gScript->Called("STDBRK"); };
  e.DLL_HWstring = [] { gScript->Called("HW"); };
  return e;
}

TIcdStream Words(std::initializer_list<int32_t> values) {
  TIcdStream s;
  for (int32_t v : values) s.WriteInt32(v);
  return s;
}

// Copies the bytes because the integers need not be aligned: entries of five bytes put them at 8,
// 13, 18 and 23.
int32_t Int32At(const std::vector<uint8_t>& bytes, std::size_t at) {
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

class IcdExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Exchange = std::make_unique<TIcdExchange>(Entries);
    ASSERT_TRUE(Exchange->Open());
    Script.View = Exchange->Channel.View;
    gScript = &Script;
  }
  void TearDown() override { gScript = nullptr; }
  void Reply(const TIcdStream& s) { Script.Reply = s.Bytes(); }
  // The device data as the initialisation reads it: the library's call, then the reply.
  void ReadDevice() {
    // This call puts the scripted reply in the block; without it ReadDeviceData would parse
    // whatever the block held before.
    Entries.DLL_Share_DEVdata();
    Exchange->ReadDeviceData();
  }
  // A device-data reply with the family name, RAM size and EEPROM extent.
  static TIcdStream DeviceReply(const std::string& family, int32_t ramSize, int32_t eepromLast) {
    TIcdStream s;
    s.WriteInt32(20);
    s.WriteText(family);
    s.WriteText("");
    // Of these eight numbers the 3 arrives as HwBreakpointCount, the sixth is the last EEPROM
    // index, not a count, and the eighth is the RAM size.
    for (int32_t v : {3, 0, 0, 0, 0, eepromLast, 0, ramSize}) s.WriteInt32(v);
    s.WriteInt16(0);
    s.WriteInt16(0);
    s.WriteInt32(0);
    return s;
  }

  // Members are destroyed in reverse order, so the exchange goes before the script and the entries
  // it was built with.
  TIcdEntries Entries = ScriptedEntries();
  TScriptedLibrary Script;
  std::unique_ptr<TIcdExchange> Exchange;
};

TEST_F(IcdExchangeTest, RamFlushWithNothingDirtySendsAnEmptyMessage) {
  Reply(DeviceReply("16F", 512, 255));
  ReadDevice();
  EXPECT_EQ(Exchange->Family, 0);
  EXPECT_EQ(Exchange->Device.HwBreakpointCount, 3);
  Script.Reply.clear();
  // Drops the calls made while reading the device, so that the exact comparison below sees the
  // flush alone. The flush still calls the library with nothing dirty, sending code 40 and a count
  // of 0.
  Script.Calls.clear();
  Exchange->WriteRamChanges();
  ASSERT_EQ(Script.Calls, std::vector<std::string>{"RAM"});
  EXPECT_EQ(Int32At(Script.Message, 0), 40);
  EXPECT_EQ(Int32At(Script.Message, 4), 0);
  // Families other than the 32-bit ones send no second space.
  Exchange->WriteSfrChanges();
  EXPECT_EQ(Script.Calls.size(), 1u);
}

TEST_F(IcdExchangeTest, Family13MarksTheAlignedGroupOfFour) {
  Reply(DeviceReply("32MZ", 0, -1));
  ReadDevice();
  ASSERT_EQ(Exchange->Family, 13);
  Script.Reply.clear();
  // Address 5 lies in the aligned group 4 to 7, so this one write has to send four entries, three
  // of them with the mirror's zeros.
  Exchange->WriteRamByte(5, 0xAB);
  Exchange->WriteRamChanges();
  ASSERT_EQ(Script.Calls.back(), "RAM");
  EXPECT_EQ(Int32At(Script.Message, 4), 4);
  // An entry is a 4-byte address and one value byte. For i = 1 the address 5 is at offset 13 and
  // its value 0xAB at 17.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Int32At(Script.Message, 8 + 5 * static_cast<std::size_t>(i)), 4 + i);
    EXPECT_EQ(Script.Message[12 + 5 * static_cast<std::size_t>(i)], 4 + i == 5 ? 0xAB : 0);
  }
  // The flush clears the marks.
  Exchange->WriteRamChanges();
  EXPECT_EQ(Int32At(Script.Message, 4), 0);
  // Nothing was written to this space, yet this family makes the call, with its own code 45.
  Exchange->WriteSfrChanges();
  EXPECT_EQ(Script.Calls.back(), "SFR");
  EXPECT_EQ(Int32At(Script.Message, 0), 45);
}

TEST_F(IcdExchangeTest, Family11CodeReplyCountsWords) {
  Reply(DeviceReply("32MX", 0, -1));
  ReadDevice();
  ASSERT_EQ(Exchange->Family, 11);
  // The extent 0 to 15 past the first address covers 16 bytes, which is 4 words. The fifth word,
  // 55, lies outside it and must not be stored, so Code[4] stays 0. The words land from index 0
  // although the first address is 0x1D000000.
  TIcdStream reply = Words({60, 0x1D000000, 0x1D000000 + 15, 11, 22, 33, 44, 55});
  Reply(reply);
  Exchange->ReadRequest = {.First = 0, .Whole = 0, .Unused = 0, .Lower = 0x10, .Upper = 0x20};
  Exchange->ReadCode();
  // Request and reply both begin with 60, so the offsets checked below are what tell them apart: 8
  // and 12 hold the requested bounds here, but code words in the reply.
  EXPECT_EQ(Int32At(Script.Message, 0), 60);
  EXPECT_EQ(Script.Message[4], 0);
  EXPECT_EQ(Int32At(Script.Message, 8), 0x10);
  EXPECT_EQ(Int32At(Script.Message, 12), 0x20);
  const std::vector<uint32_t> words(Exchange->Mirrors.Code.begin(), Exchange->Mirrors.Code.begin() + 5);
  EXPECT_EQ(words, (std::vector<uint32_t>{11, 22, 33, 44, 0}));
  EXPECT_FALSE(Exchange->ExchangeBusy);
}

TEST_F(IcdExchangeTest, RepliesWithAnotherCodeOrBrokenCountsChangeNothing) {
  Reply(DeviceReply("18F", 4096, 255));
  ReadDevice();
  ASSERT_EQ(Exchange->Family, 1);
  // Gives the mirrors nonzero values and dirty marks, so that a reply wrongly accepted would
  // visibly overwrite or clear them.
  Exchange->WriteRamByte(3, 7);
  Exchange->WriteEepromWord(2, 9);
  // The mirrors' first entries as they stand; the replies below would write there.
  auto snapshot = [this] {
    const TIcdMirrors& m = Exchange->Mirrors;
    std::vector<uint32_t> v(m.Ram.begin(), m.Ram.begin() + 16);
    v.insert(v.end(), m.RamDirty.begin(), m.RamDirty.begin() + 16);
    v.insert(v.end(), m.Code.begin(), m.Code.begin() + 16);
    // The reply that runs beyond the code mirror starts at its last entry, so the tail is compared
    // as well as the head.
    v.insert(v.end(), m.Code.end() - 4, m.Code.end());
    v.insert(v.end(), m.Eeprom.begin(), m.Eeprom.begin() + 16);
    v.insert(v.end(), m.EepromDirty.begin(), m.EepromDirty.begin() + 16);
    return v;
  };
  const std::vector<uint32_t> before = snapshot();
  struct TCase {
    const char* Name;
    TIcdStream Reply;
    void (TIcdExchange::*Read)();
  };
  // Replies with another code carry a count or extent that fits, so only the code can stop them.
  // The others have the right code and break a limit, mostly by one: last index CodeSize where
  // CodeSize - 1 is the highest.
  const TCase cases[] = {
      {"RAM, another code", Words({41, 4, 1, 2, 3, 4}), &TIcdExchange::ReadRam},
      {"RAM beyond the mirror", Words({40, TIcdMirrors::RamSize + 1}), &TIcdExchange::ReadRam},
      {"RAM, negative count", Words({40, -1}), &TIcdExchange::ReadRam},
      {"code, another code", Words({50, 0, 1, 5, 6}), &TIcdExchange::ReadCode},
      {"code beyond the mirror", Words({60, TIcdMirrors::CodeSize - 1, TIcdMirrors::CodeSize}),
       &TIcdExchange::ReadCode},
      {"EEPROM, another code", Words({60, 0, 1, 5}), &TIcdExchange::ReadData},
      {"EEPROM beyond the mirror", Words({50, 0, TIcdMirrors::EepromSize}), &TIcdExchange::ReadData},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Reply(c.Reply);
    (Exchange.get()->*c.Read)();
    // A refused reply must lower the flag too, just as a completed exchange does.
    EXPECT_FALSE(Exchange->ExchangeBusy);
    EXPECT_EQ(Exchange->Family, 1);
    EXPECT_EQ(Exchange->Device.RamSize, 4096);
    EXPECT_EQ(snapshot(), before);
  }
  // Each reply breaks one limit and is otherwise usable. Family 1 and RAM size 4096 must both
  // survive, which shows that a refused reply is not applied in part.
  for (const TIcdStream& device : {DeviceReply("16F", TIcdMirrors::RamSize + 1, 255),
                                   DeviceReply("16F", 512, TIcdMirrors::EepromSize)}) {
    Reply(device);
    ReadDevice();
    EXPECT_EQ(Exchange->Family, 1);
    EXPECT_EQ(Exchange->Device.RamSize, 4096);
  }
  // A text longer than the block holds is refused.
  TIcdStream text;
  text.WriteInt32(30);
  // The length alone equals the whole block, and the 8 bytes of code and length come before the
  // text, so it would end 8 bytes past the block.
  text.WriteInt32(IcdBlockSize);
  Reply(text);
  EXPECT_EQ(Exchange->ReadHardwareString("PIC18F4520"), "");
  EXPECT_EQ(Script.Message[4], 10);  // the request's text length
}

TEST_F(IcdExchangeTest, ReadsFillTheMirrorsAndFlushesSendTheChanges) {
  Reply(DeviceReply("16FX", 4096, 255));
  ReadDevice();
  EXPECT_EQ(Exchange->Family, 10);
  EXPECT_EQ(Script.Calls.back(), "STDBRK");
  Exchange->WriteRamByte(0x21, 1);
  Reply(Words({40, 3}));  // then bytes 0, 0, 0: the reply's own zeros
  // One byte per entry follows the count of 3, so entry 0 takes 9 and entry 2 takes 7.
  Script.Reply.insert(Script.Reply.end(), {9, 8, 7});
  Exchange->ReadRam();
  EXPECT_EQ(Exchange->Mirrors.Ram[0], 9);
  EXPECT_EQ(Exchange->Mirrors.Ram[2], 7);
  EXPECT_EQ(Exchange->Mirrors.RamDirty[0x21], 1);  // beyond the reply
  EXPECT_EQ(Script.Calls.back(), "STACK");

  TIcdStream eeprom = Words({50, 0, 1});
  eeprom.WriteInt16(0x12);
  eeprom.WriteInt16(0x34);
  Reply(eeprom);
  Exchange->ReadData();
  EXPECT_EQ(Exchange->Mirrors.Eeprom[1], 0x34);
  Script.Reply.clear();
  Exchange->WriteEepromWord(1, 0x56);
  Exchange->WriteEepromWord(-1, 0x77);  // below the EEPROM: not stored
  Exchange->WriteDataChanges();
  EXPECT_EQ(Script.Calls.back(), "DATA");
  EXPECT_EQ(Int32At(Script.Message, 0), 50);
  // A count of 1 shows two things: the entries filled by ReadData were not marked as changes, and
  // the write at -1 left no mark.
  EXPECT_EQ(Int32At(Script.Message, 4), 1);
  EXPECT_EQ(Int32At(Script.Message, 8), 1);
  EXPECT_EQ(Script.Message[12], 0x56);
}

// The channel is never opened here, hence no fixture, whose SetUp opens it. The byte written first
// would give the flush something to send.
TEST(IcdExchange, WithoutAViewNothingIsWrittenNorCalled) {
  TScriptedLibrary script;
  gScript = &script;
  const TIcdEntries entries = ScriptedEntries();
  TIcdExchange exchange(entries);
  exchange.WriteRamByte(1, 1);
  exchange.WriteRamChanges();
  exchange.ReadRam();
  exchange.ReadCode();
  EXPECT_TRUE(script.Calls.empty());
  EXPECT_FALSE(exchange.ExchangeBusy);
  gScript = nullptr;
}

}  // namespace
}  // namespace vel::icd
