#include "compiler/frontend/symbols/MyHashedStringList.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

using namespace vel;

TEST(StringHash, HashValues) {
  using namespace std::string_view_literals;
  struct TCase {
    std::string_view Key;
    uint32_t Hash;
  };
  constexpr TCase cases[] = {
      {""sv, 0},
      {"A"sv, 65},
      {"AB"sv, (65u << 2) ^ 66u},
      // Bit 7 rotated left by 30 comes back as bit 5.
      {"\x80\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, 0x20},
  };
  TStringHash hash(2048);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key.size());
    EXPECT_EQ(hash.HashOf(c.Key), c.Hash);
  }
}

// The rule byte by byte, against keys of every length around the four-byte steps.
TEST(StringHash, EveryKeyLengthHashesByTheByteRule) {
  const std::string text = "aZ_9\xe9q\x80Mx7yWb";
  for (const bool fold : {false, true}) {
    const TStringHash hash(2048, fold);
    for (std::size_t length = 0; length <= text.size(); ++length) {
      SCOPED_TRACE(length);
      const std::string_view key(text.data(), length);
      uint32_t expected = 0;
      for (char c : key) {
        auto byte = static_cast<uint8_t>(c);
        if (fold && byte >= 'a' && byte <= 'z') byte = static_cast<uint8_t>(byte - 'a' + 'A');
        expected = (expected << 2 | expected >> 30) ^ byte;
      }
      EXPECT_EQ(hash.HashOf(key), expected);
    }
  }
}

TEST(StringHash, LastAddedKeyWinsAndKeysCompareExactly) {
  TStringHash hash(1);  // one bucket: every key shares the chain
  hash.Add("X", 1);
  hash.Add("Y", 2);
  hash.Add("X", 3);
  EXPECT_EQ(hash.ValueOf("X"), 3);
  EXPECT_EQ(hash.ValueOf("Y"), 2);
  EXPECT_EQ(hash.ValueOf("x"), -1);
  hash.Clear();
  EXPECT_EQ(hash.ValueOf("X"), -1);
}

TEST(StringHash, AFoldingHashMatchesKeysWithoutRegardToAsciiCase) {
  const TStringHash exact(2048);
  TStringHash folding(1, true);  // one chain: the comparison, not the bucket, tells keys apart
  EXPECT_EQ(folding.HashOf("portA_1"), exact.HashOf("PORTA_1"));
  EXPECT_NE(folding.HashOf("\xe9"), exact.HashOf("\xc9"));  // only ASCII letters fold
  folding.Add("PortA", 1);
  folding.Add("PORTB", 2);
  folding.Add("porta", 3);
  EXPECT_EQ(folding.ValueOf("PORTA"), 3);
  EXPECT_EQ(folding.ValueOf("portb"), 2);
  EXPECT_EQ(folding.ValueOf("PORTA_"), -1);
  EXPECT_EQ(folding.ValueOf("\xc9"), -1);
  folding.Add("\xe9", 4);
  EXPECT_EQ(folding.ValueOf("\xc9"), -1);
  EXPECT_EQ(folding.ValueOf("\xe9"), 4);
}

TEST(StringHash, KeysSurviveTheChainsGrowing) {
  TStringHash hash(2048);
  EXPECT_EQ(hash.ValueOf("K0"), -1);  // nothing allocated yet
  // Every key twice, the second time after thousands of others: the later value wins.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 5000; ++i) hash.Add(Joined("K", std::to_string(i)), round * 10000 + i);
  for (int i = 0; i < 5000; i += 7) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hash.ValueOf(Joined("K", std::to_string(i))), 10000 + i);
  }
  EXPECT_EQ(hash.ValueOf("K5000"), -1);
  hash.Clear();
  EXPECT_EQ(hash.ValueOf("K1"), -1);
  hash.Add("K1", 5);
  EXPECT_EQ(hash.ValueOf("K1"), 5);
}

// Keys stored side by side keep their own ends: neither a neighbour nor a prefix matches.
TEST(StringHash, KeysStoredSideBySideKeepTheirOwnEnds) {
  struct TCase {
    const char* Key;
    int32_t Value;  // -1: never added
  };
  const TCase cases[] = {{"AB", 1},
                         {"C", 2},
                         {"", 3},
                         {"ABC", -1},
                         {"A", -1},
                         {"BC", -1},
                         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123", 4},
                         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ_012", -1}};
  TStringHash hash(1, true);  // one chain: every lookup compares with every key
  for (const TCase& c : cases)
    if (c.Value >= 0) hash.Add(c.Key, c.Value);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key);
    EXPECT_EQ(hash.ValueOf(c.Key), c.Value);
  }
}

// The first value given for a key stays, also across the chains growing and with case folded.
TEST(StringHash, ValueOrAddKeepsTheFirstValueOfAKey) {
  struct TCase {
    bool FoldCase;
    const char* Again;  // the first key as written later
    int32_t Found;      // what the later call gives
  };
  const TCase cases[] = {{false, "Key0", 0}, {false, "KEY0", 9000}, {true, "KEY0", 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Again);
    TStringHash hash(2048, c.FoldCase);
    for (int i = 0; i < 3000; ++i) EXPECT_EQ(hash.ValueOrAdd(Joined("Key", std::to_string(i)), i), i);
    EXPECT_EQ(hash.ValueOrAdd(c.Again, 9000), c.Found);
    EXPECT_EQ(hash.ValueOrAdd("Key2999", -5), 2999);
    EXPECT_EQ(hash.ValueOf("Key1500"), 1500);
  }
}

// Chains made ahead of the keys answer as chains grown one doubling at a time, whenever the room
// is asked for and however much, duplicates included.
TEST(StringHash, ReservedChainsAnswerAsGrownOnes) {
  struct TCase {
    int ReserveAfter;  // keys added before asking for room
    std::size_t Room;
    int MaxChains;
  };
  const TCase cases[] = {
      {0, 3000, 2048}, {700, 3000, 2048}, {700, 10, 2048}, {0, 100000, 2048}, {300, 5000, 100}};
  auto key = [](int i) { return Joined("Name", std::to_string(i % 2500)); };  // the last 500 repeat
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ReserveAfter);
    SCOPED_TRACE(c.Room);
    TStringHash grown(c.MaxChains, true);
    TStringHash reserved(c.MaxChains, true);
    for (int i = 0; i < 3000; ++i) {
      if (i == c.ReserveAfter) reserved.Reserve(c.Room);
      grown.Add(key(i), i);
      reserved.Add(key(i), i);
    }
    for (int i = 0; i < 2600; i += 3) EXPECT_EQ(reserved.ValueOf(LowerCase(key(i))), grown.ValueOf(key(i)));
    EXPECT_EQ(reserved.ValueOf("Name1"), 2501);
    EXPECT_EQ(reserved.ValueOrAdd("NAME2", -7), 2502);
  }
}

namespace {

struct THashedList : ::testing::Test {
  void SetUp() override { List.SetHashed(true); }
  TMyHashedStringList List;
};

TEST_F(THashedList, CaseRuleOfKeys) {
  List.Add("PORTA");
  EXPECT_EQ(List.IndexOf("porta"), 0);
  List.SetCaseSensitive(true);
  EXPECT_EQ(List.IndexOf("porta"), -1);
  EXPECT_EQ(List.IndexOf("PORTA"), 0);
  List.SetCaseSensitive(false);
  EXPECT_EQ(List.IndexOf("Porta"), 0);
}

TEST_F(THashedList, EqualEntriesFindTheLastAdded) {
  for (int i = 0; i < 9; ++i) List.Add(i == 3 || i == 7 ? "dup" : Joined("e", std::to_string(i)));
  EXPECT_EQ(List.IndexOf("DUP"), 7);
  List.SetHashed(true);  // a rebuild keeps the answer
  EXPECT_EQ(List.IndexOf("DUP"), 7);
  List.SetHashed(false);
  EXPECT_EQ(List.IndexOf("DUP"), 3);
}

TEST_F(THashedList, NameIndexHoldsThePartBeforeTheFirstEquals) {
  List.Add("other");
  List.Add("KEY=VALUE=MORE");
  EXPECT_EQ(List.IndexOfName("key"), 1);
  EXPECT_EQ(List.IndexOf("key=value=more"), 1);
  EXPECT_EQ(List.IndexOf("KEY"), -1);
  EXPECT_EQ(List.IndexOfName("other"), -1);
}

TEST_F(THashedList, SortOnlyRebuildsTheIndexes) {
  List.SetHashed(false);
  List.Add("b");
  List.Add("a");
  List.Sort();
  EXPECT_TRUE(List.Hashed());
  EXPECT_EQ(List[0], "b");
  EXPECT_EQ(List.IndexOf("a"), 1);
}

TEST_F(THashedList, AddsWhileUnhashedAreFoundAfterSwitchingBack) {
  List.SetHashed(false);
  List.AddObject("late", nullptr);
  List.SetHashed(true);
  EXPECT_EQ(List.IndexOf("LATE"), 0);
}

TEST_F(THashedList, ClearEmptiesTheIndexes) {
  List.Add("a=1");
  List.Clear();
  EXPECT_EQ(List.IndexOf("a=1"), -1);
  EXPECT_EQ(List.IndexOfName("a"), -1);
  List.Add("b");
  EXPECT_EQ(List.IndexOf("b"), 0);
}

TEST_F(THashedList, DeletingKeepsLookupsRight) {
  List.Add("a");
  List.Add("b");
  List.Add("c");
  List.Delete(0);
  EXPECT_EQ(List.IndexOf("c"), 1);
  EXPECT_EQ(List.IndexOf("a"), -1);
  List.Add("d");
  EXPECT_EQ(List.IndexOf("d"), 2);
}

TEST_F(THashedList, SortedInsertionKeepsLookupsRight) {
  List.SetSorted(true);
  List.Add("m");
  List.Add("a");  // lands before "m"
  EXPECT_EQ(List.IndexOf("m"), 1);
  EXPECT_EQ(List.IndexOf("a"), 0);
}

// Room asked for through the plain list reaches the indexes; entries before and after it are found.
TEST_F(THashedList, ReservingKeepsLookupsRight) {
  List.Add("before");
  List.Add("dup");
  TStringList& plain = List;
  plain.Reserve(500);
  for (int i = 0; i < 400; ++i) List.Add(Joined("e", std::to_string(i)));
  List.Add("DUP");
  EXPECT_EQ(List.IndexOf("before"), 0);
  EXPECT_EQ(List.IndexOf("e399"), 401);
  EXPECT_EQ(List.IndexOf("dup"), 402);
  plain.Reserve(1);  // less than held: nothing changes
  EXPECT_EQ(List.IndexOf("E7"), 9);
  EXPECT_EQ(List.Count(), 403);
}

// The name index, made at the first IndexOfName, answers as the linear search whenever that
// first call comes: after appends, deletes, unhashed adds or a change of the case rule.
TEST(MyHashedStringList, NameIndexMadeLateAnswersAsTheLinearSearch) {
  const char* names[] = {"a", "B", "c", "dup", "DUP", "none", "x", "A=1"};
  for (int askAfter = 0; askAfter <= 5; ++askAfter) {
    SCOPED_TRACE(askAfter);
    TMyHashedStringList hashed;
    TStringList plain;
    hashed.SetHashed(true);
    auto step = [&](int at, const auto& change) {
      if (at == askAfter) hashed.IndexOfName("a");
      change(static_cast<TStringList&>(hashed));
      change(plain);
    };
    step(0, [](TStringList& l) {
      for (const char* t : {"a=1", "b=2", "plain", "dup=3", "c=4=5", "DUP=6"}) l.Add(t);
    });
    step(1, [](TStringList& l) { l.Delete(1); });
    step(2, [](TStringList& l) { l.Add("B=7"); });
    step(3, [&](TStringList& l) {
      if (&l == &hashed) hashed.SetHashed(false);
      l.Add("x=8");
      if (&l == &hashed) hashed.SetHashed(true);
    });
    step(4, [&](TStringList& l) {
      if (&l == &hashed)
        hashed.SetCaseSensitive(true);
      else
        l.SetCaseSensitive(true);
    });
    if (askAfter == 5) hashed.IndexOfName("a");
    for (const char* name : names) {
      SCOPED_TRACE(name);
      // Hashed lookups find the last of equal names, the linear search the first: none repeat
      // under the case rule in force.
      EXPECT_EQ(hashed.IndexOfName(name), plain.IndexOfName(name));
    }
  }
}

TEST(MyHashedStringList, UnhashedListSearchesLinearly) {
  TMyHashedStringList list;
  list.Add("x=1");
  list.Add("X=2");
  EXPECT_EQ(list.IndexOf("X=1"), 0);
  EXPECT_EQ(list.IndexOfName("x"), 0);
}

}  // namespace
