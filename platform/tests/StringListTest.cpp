/*
 * Exercises the string list from outside: editing, ownership of attached objects, sorted order,
 * name and value pairs, and conversion to and from text, delimited text and files. Contents are
 * mostly compared through Joined, which puts '|' between the entries, so one string shows both
 * entries and order. Ownership is judged by a counter that rises and falls with each TCounted
 * instance. Later tests cover what a list tells its surroundings: the Changed hook, and the stamp
 * that identifies a state of the strings and is shared by copies. Each test builds its own lists
 * and depends on no other test.
 */
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tests/JoinedList.h"
#include "platform/tests/TempFolder.h"

using namespace vel;

namespace {

using test::Joined;

// Counts live instances so ownership faults show.
struct TCounted : TObject {
  // Keeps a reference to the caller's counter, so the counter has to be declared before any list
  // that may free the instance.
  explicit TCounted(int& live) : Live(live) { ++Live; }
  ~TCounted() override { --Live; }
  int& Live;
};

// Adds to a default list, which is unsorted and owns nothing, so the entries keep the order given.
TStringList Of(std::initializer_list<const char*> items) {
  TStringList list;
  for (const char* s : items) list.Add(s);
  return list;
}

}  // namespace

TEST(StringList, EditingOperations) {
  TStringList list = Of({"a", "b", "c"});
  list.Insert(1, "x");
  EXPECT_EQ(Joined(list), "a|x|b|c");
  // Index 4 equals the count here, so this insert appends.
  list.Insert(4, "end");
  list.Delete(0);
  EXPECT_EQ(Joined(list), "x|b|c|end");
  // The target is the index after the move: taking "x" out leaves b|c|end, and putting it in at 2
  // gives b|c|x|end.
  list.Move(0, 2);
  EXPECT_EQ(Joined(list), "b|c|x|end");
  list.Move(3, 0);
  EXPECT_EQ(Joined(list), "end|b|c|x");
  list.Exchange(0, 3);
  EXPECT_EQ(Joined(list), "x|b|c|end");
  list.Put(1, "B");
  EXPECT_EQ(list.Get(1), "B");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// With one entry the valid index is 0. Insert would also take 1, the place behind the last entry,
// so it needs 2 to fail, while Move needs an existing target and already fails at 1.
TEST(StringList, BadIndexesRaise) {
  TStringList list = Of({"a"});
  EXPECT_THROW(list.Get(1), EStringListError);
  EXPECT_THROW(list.Get(-1), EStringListError);
  EXPECT_THROW(list.Delete(1), EStringListError);
  EXPECT_THROW(list.Insert(2, "x"), EStringListError);
  EXPECT_THROW(list.Move(0, 1), EStringListError);
  EXPECT_THROW(list.Exchange(0, 5), EStringListError);
  EXPECT_THROW(list.Objects(3), EStringListError);
  try {
    list.Get(7);
  } catch (const EStringListError& e) {
    // The message carries the index that was asked for.
    EXPECT_EQ(e.Message, "List index out of bounds (7)");
  }
  // None of the refused calls may have changed the list before raising.
  EXPECT_EQ(Joined(list), "a");
}

TEST(StringList, OwnedObjectsAreFreedExactlyOnce) {
  int live = 0;
  {
    TStringList list(true);
    list.AddObject("a", new TCounted(live));
    list.AddObject("b", new TCounted(live));
    list.AddObject("c", new TCounted(live));
    list.InsertObject(0, "d", new TCounted(live));
    EXPECT_EQ(live, 4);
    list.Delete(0);
    EXPECT_EQ(live, 3);
    // The count goes to 4 when the new object is made and back to 3 when the old one is freed.
    list.PutObject(0, new TCounted(live));  // replaces and frees "a"'s object
    EXPECT_EQ(live, 3);
    // Freeing the old object before comparing it with the new one would leave the entry pointing
    // at freed memory.
    list.PutObject(0, list.Objects(0));  // the same object stays
    EXPECT_EQ(live, 3);
    list.Move(0, 2);  // moving keeps objects alive
    list.Exchange(0, 1);
    EXPECT_EQ(live, 3);
    // The entries stand as c, b, a by now, so this takes the object of "c". Its entry stays in the
    // list with a null object, and the caller must free what it took.
    std::unique_ptr<TObject> taken(list.Extract(0));
    EXPECT_EQ(list.Objects(0), nullptr);
    EXPECT_EQ(list.Count(), 3);
    {
      TStringList copy(list);  // a copy never owns
      EXPECT_FALSE(copy.OwnsObjects);
    }
    EXPECT_EQ(live, 3);
    TStringList other(true);
    other.AddObject("z", new TCounted(live));
    // The object of "z" brings the count to 4, and dropping it here brings it back to 3.
    other.Assign(list);  // frees other's own objects, shares list's without owning them twice
    EXPECT_EQ(live, 3);
    // Both lists hold the same pointers. With ownership off, the destructor of other leaves alone
    // what list.Clear is about to free.
    other.OwnsObjects = false;
    list.Clear();
    EXPECT_EQ(live, 1);  // only the extracted one
    list.AddObject("e", new TCounted(live));
  }
  EXPECT_EQ(live, 0);  // "e" went with the list, the extracted one with its owner
}

// The object lives on the stack, so a list that freed it would break the program. Replacing,
// deleting, clearing and destroying the list are each tried with it attached.
TEST(StringList, NotOwningLeavesObjectsAlone) {
  int live = 0;
  TCounted a(live);
  {
    TStringList list;
    list.AddObject("a", &a);
    list.PutObject(0, nullptr);
    list.AddObject("b", &a);
    // Entry 0 lost its object just above, so the search passes it and answers 1.
    EXPECT_EQ(list.IndexOfObject(&a), 1);
    list.Delete(1);
    list.AddObject("c", &a);
    list.Clear();
    list.AddObject("d", &a);
  }
  EXPECT_EQ(live, 1);
}

// Adds "ABC" where "abc" already stands, which counts as a duplicate as long as case is ignored,
// and checks the returned index along with the contents.
TEST(StringList, SortedAddWithDuplicatePolicies) {
  struct TCase {
    TDuplicates Policy;
    const char* Result;
    int SecondIndex;  // what adding "ABC" after "abc" returns
  };
  static constexpr TCase Cases[] = {
      {.Policy = TDuplicates::dupIgnore, .Result = "abc|b", .SecondIndex = 0},
      // The new entry goes before the equal ones: the last added is found first.
      {.Policy = TDuplicates::dupAccept, .Result = "ABC|abc|b", .SecondIndex = 0},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Result);
    TStringList list;
    list.SetSorted(true);
    list.Duplicates = c.Policy;
    list.Add("b");
    EXPECT_EQ(list.Add("abc"), 0);
    EXPECT_EQ(list.Add("ABC"), c.SecondIndex);
    EXPECT_EQ(Joined(list), c.Result);
    EXPECT_EQ(list.IndexOf("aBc"), 0);
    // Index 0 is right under both policies, so the spelling found there tells whether the old or
    // the new entry is first.
    EXPECT_EQ(list[list.IndexOf("abc")], c.Policy == TDuplicates::dupAccept ? "ABC" : "abc");
  }
  TStringList list;
  list.SetSorted(true);
  list.Duplicates = TDuplicates::dupError;
  list.Add("abc");
  EXPECT_THROW(list.Add("ABC"), EStringListError);
  EXPECT_EQ(Joined(list), "abc");
  // With case respected the two strings differ, so dupError no longer objects, and "ABC" goes
  // first because 'A' (65) is below 'a' (97).
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.Add("ABC"), 0);
  EXPECT_EQ(Joined(list), "ABC|abc");
}

// Sorted, the three spellings of "a" fill 0 to 2, those of "b" 3 and 4, and "c" is at 5. A missing
// string reports where it would go: "aa" at 3, "d" behind the end at 6. "_" also gets 6, since it
// ranks above the letters once they are folded to upper case.
TEST(StringList, FindReturnsFirstOfEqualsOrInsertionPoint) {
  TStringList list = Of({"b", "A", "a", "c", "a", "B"});
  list.SetSorted(true);  // the sort keeps all six; equal entries sit together
  ASSERT_EQ(list.Count(), 6);
  struct TCase {
    const char* S;
    bool Found;
    int Index;
  };
  static constexpr TCase Cases[] = {
      {.S = "a", .Found = true, .Index = 0},  {.S = "A", .Found = true, .Index = 0},
      {.S = "B", .Found = true, .Index = 3},  {.S = "c", .Found = true, .Index = 5},
      {.S = "", .Found = false, .Index = 0},  {.S = "aa", .Found = false, .Index = 3},
      {.S = "d", .Found = false, .Index = 6}, {.S = "_", .Found = false, .Index = 6},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.S);
    int index = -1;
    EXPECT_EQ(list.Find(c.S, index), c.Found);
    EXPECT_EQ(index, c.Index);
    // IndexOf gives -1 for a missing string, where Find gives the insertion point.
    EXPECT_EQ(list.IndexOf(c.S), c.Found ? c.Index : -1);
  }
  // Many equal entries: still the first one.
  TStringList many;
  many.SetSorted(true);
  // Needed to get 40 equal entries into a sorted list; a binary search may land on any of them and
  // must still step back to the first, which is 1 once "a" stands in front.
  many.Duplicates = TDuplicates::dupAccept;
  for (int i = 0; i < 40; ++i) many.Add(i % 2 ? "M" : "m");
  many.Add("a");
  many.Add("z");
  int index = -1;
  EXPECT_TRUE(many.Find("m", index));
  EXPECT_EQ(index, 1);
}

TEST(StringList, SortOrderFollowsCaseSensitivity) {
  TStringList list = Of({"b", "_x", "A", "a1", "B"});
  list.SetCaseSensitive(true);
  list.SetSorted(true);
  // Plain byte order: 'A' is 65, 'B' 66, '_' 95 and 'a' 97, so the underscore falls between the
  // cases.
  EXPECT_EQ(Joined(list), "A|B|_x|a1|b");
  list.SetCaseSensitive(false);  // re-sorts
  // "b" and "B" are equal now and may come in either order, so just the two ends of the list are
  // compared.
  EXPECT_EQ(Joined(list).substr(0, 2), "A|");
  EXPECT_EQ(Joined(list).substr(Joined(list).size() - 3), "|_x");
  EXPECT_EQ(list.IndexOf("A1"), 1);
  // In a sorted list the position follows from the string, so calls that choose a position raise.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  EXPECT_THROW(list.Put(0, "x"), EStringListError);
  EXPECT_THROW(list.Move(0, 1), EStringListError);
  // Turning sorting off lets the same Insert through again.
  list.SetSorted(false);
  list.Insert(0, "zz");
  EXPECT_EQ(list[0], "zz");
}

TEST(StringList, UnsortedIndexOf) {
  TStringList list = Of({"Alpha", "beta", "alpha"});
  EXPECT_EQ(list.IndexOf("ALPHA"), 0);
  EXPECT_EQ(list.IndexOf("gamma"), -1);
  int index = -1;
  // Find also works without sorting and then gives the index of the first match.
  EXPECT_TRUE(list.Find("BETA", index));
  EXPECT_EQ(index, 1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("alpha"), 2);
  EXPECT_EQ(list.IndexOf("ALPHA"), -1);
}

// An entry is split at its first separator, so "B=2=3" has the name "B" and the value "2=3".
// Without a separator both parts are empty.
TEST(StringList, NamesAndValues) {
  TStringList list = Of({"a=1", "B=2=3", "noval", "=x", "c=", " d = 4"});
  struct TCase {
    int Index;
    const char* Name;
    const char* Value;
  };
  static constexpr TCase Cases[] = {
      {.Index = 0, .Name = "a", .Value = "1"}, {.Index = 1, .Name = "B", .Value = "2=3"},
      {.Index = 2, .Name = "", .Value = ""},   {.Index = 3, .Name = "", .Value = "x"},
      {.Index = 4, .Name = "c", .Value = ""},  {.Index = 5, .Name = " d ", .Value = " 4"},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(list.Names(c.Index), c.Name);
    EXPECT_EQ(list.ValueFromIndex(c.Index), c.Value);
  }
  EXPECT_EQ(list.Values("b"), "2=3");
  EXPECT_EQ(list.IndexOfName("C"), 4);
  EXPECT_EQ(list.IndexOfName("noval"), -1);
  // The empty name matches "=x" at 3 and not "noval" at 2, although Names answers "" for both: an
  // entry without a separator has no name to find.
  EXPECT_EQ(list.IndexOfName(""), 3);
  EXPECT_EQ(list.IndexOfName("d"), -1);  // names are not trimmed
  EXPECT_EQ(list.Values("missing"), "");

  list.SetValue("A", "9");  // replaced in place, with the given name
  EXPECT_EQ(list[0], "A=9");
  // A name not yet in the list is appended.
  list.SetValue("new", "v");
  EXPECT_EQ(list[list.Count() - 1], "new=v");
  list.SetValue("b", "");  // an empty value deletes
  EXPECT_EQ(list.IndexOfName("b"), -1);
  list.SetValue("absent", "");
  // Six entries, plus "new", minus "B"; setting an absent name to an empty value adds nothing.
  EXPECT_EQ(list.Count(), 6);

  TStringList colon;
  // With another separator '=' is an ordinary character and stays in the value.
  colon.NameValueSeparator = ':';
  colon.Add("k:v=w");
  EXPECT_EQ(colon.Values("K"), "v=w");

  TStringList sorted = Of({"m=1", "a=2"});
  sorted.SetSorted(true);
  // Put raises on a sorted list, so SetValue has to replace the entry another way and keep the
  // order.
  sorted.SetValue("m", "0");
  sorted.SetValue("b", "3");
  EXPECT_EQ(Joined(sorted), "a=2|b=3|m=0");
}

// A line end closes a line and does not open another, so "a\n" is one line and "a\n\n" two. "\r\n"
// counts as one end but "\n\r" as two, which makes "x\r\r\ny" three lines.
TEST(StringList, TextSplitsOnEveryLineEnd) {
  struct TCase {
    const char* Text;
    const char* Lines;
    // Needed beside Lines, because Joined gives "" both for no entries and for one empty entry.
    int Count;
  };
  static constexpr TCase Cases[] = {
      {.Text = "a\r\nb\nc\rd", .Lines = "a|b|c|d", .Count = 4},
      {.Text = "a\n", .Lines = "a", .Count = 1},
      {.Text = "a\n\n", .Lines = "a|", .Count = 2},
      {.Text = "", .Lines = "", .Count = 0},
      {.Text = "\r\n", .Lines = "", .Count = 1},
      {.Text = "\n\r", .Lines = "|", .Count = 2},
      {.Text = "x\r\r\ny", .Lines = "x||y", .Count = 3},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Lines);
    // The old entry shows that SetText replaces the contents and does not add to them.
    TStringList list = Of({"old"});
    list.SetText(c.Text);
    EXPECT_EQ(list.Count(), c.Count);
    EXPECT_EQ(Joined(list), c.Lines);
  }
  TStringList list = Of({"a", "", "b"});
  // Writing puts "\r\n" behind each line, the last one included, whatever line ends were read.
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
  EXPECT_EQ(TStringList().Text(), "");
  TStringList bytes;
  // The explicit length carries the zero byte into the string; without it the text would end after
  // "a".
  bytes.SetText(std::string("a\0b\nc", 5));
  EXPECT_EQ(bytes[0], std::string("a\0b", 3));
}

TEST(StringList, CommaTextQuoting) {
  struct TOut {
    std::vector<const char*> Items;
    const char* Text;
  };
  // Blanks, tabs, commas and double quotes make an entry quoted, with inner quotes doubled. An
  // empty entry is written as nothing between commas, except when it is alone: then it becomes a
  // quoted pair, since "" stands for an empty list.
  const TOut outs[] = {
      {{"a", "b c", "d,e", "f\"g", ""}, "a,\"b c\",\"d,e\",\"f\"\"g\","},
      {{""}, "\"\""},
      {{}, ""},
      {{"", ""}, ","},
      {{"tab\there"}, "\"tab\there\""},
      {{"it's"}, "it's"},
  };
  for (const TOut& c : outs) {
    SCOPED_TRACE(c.Text);
    TStringList list;
    for (const char* s : c.Items) list.Add(s);
    EXPECT_EQ(list.CommaText(), c.Text);
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(Joined(back), Joined(list));
  }
  struct TIn {
    const char* Text;
    const char* Items;
  };
  // Outside quotes a blank separates entries as a comma does. "a," ends with an empty entry, but
  // "a, " does not. A closing quote ends its entry, so what follows starts a new one, and a
  // missing closing quote takes the rest of the text.
  static constexpr TIn Ins[] = {
      {.Text = "a, b ,\"c d\",,\"e\"\"f\"", .Items = "a|b|c d||e\"f"},
      {.Text = "a b", .Items = "a|b"},
      {.Text = "a,", .Items = "a|"},
      {.Text = "a, ", .Items = "a"},
      {.Text = "  ", .Items = ""},
      {.Text = "\"unterminated", .Items = "unterminated"},
      {.Text = "\"ab\"cd", .Items = "ab|cd"},
  };
  for (const TIn& c : Ins) {
    SCOPED_TRACE(c.Text);
    TStringList list;
    list.SetCommaText(c.Text);
    EXPECT_EQ(Joined(list), c.Items);
  }
  TStringList strict;
  // The last argument makes the delimiter the sole separator: blanks stay part of the entries, and
  // the final ';' opens an empty one.
  strict.SetDelimitedText("a b; c;", ';', '"', true);
  EXPECT_EQ(Joined(strict), "a b| c|");
  EXPECT_EQ(strict.DelimitedText(';', '\''), "'a b';' c';");
  TStringList loose;
  loose.SetDelimitedText("'x y';z", ';', '\'');
  EXPECT_EQ(Joined(loose), "x y|z");
}

// The callback gets two indexes into the list, not strings, and its sign gives the order.
TEST(StringList, CustomSortUsesTheGivenOrder) {
  TStringList list = Of({"ccc", "a", "bb", "dddd", "", "ee"});
  list.CustomSort([](const TStringList& l, int a, int b) {
    return static_cast<int>(l[a].size()) - static_cast<int>(l[b].size());
  });
  ASSERT_EQ(list.Count(), 6);
  // "bb" and "ee" compare equal, so their order is left open and just the lengths are checked.
  for (int i = 1; i < list.Count(); ++i) EXPECT_LE(list[i - 1].size(), list[i].size());
  EXPECT_EQ(list[0], "");
  EXPECT_EQ(list[5], "dddd");
  // A larger reverse-ordered list comes out ordered.
  TStringList big;
  for (int i = 500; i > 0; --i) big.Add(std::to_string(i));
  // Compares as numbers, which puts 9 before 10; as text "10" would come first.
  big.CustomSort([](const TStringList& l, int a, int b) { return std::stoi(l[a]) - std::stoi(l[b]); });
  for (int i = 0; i < 500; ++i) ASSERT_EQ(big[i], std::to_string(i + 1));
}

namespace {
// Counts the calls of the virtual Changed hook, which the list makes after edits.
class TCountingList : public TStringList {
 public:
  int Changes = 0;

 protected:
  void Changed() override { ++Changes; }
};
}  // namespace

// Every edit of the strings or their order is announced; replacing an object is not.
// Room made a batch at a time, more than twice the room there is or less, or none: adding up to
// the count reserved never moves the entries.
TEST(StringList, ReservedRoomKeepsEntriesInPlace) {
  TStringList list;
  // Negative and zero requests must be accepted without harm.
  list.Reserve(-1);
  list.Reserve(0);
  list.Add("first");
  // The count grows through 4, 5, 12 and 13; 2 is below it, so nothing is added in that round, and
  // 40 is more than twice what was there.
  for (const int count : {4, 5, 12, 13, 2, 40}) {
    list.Reserve(count);
    // Taken after Reserve, which may itself move the entries; from here to the reserved count the
    // address must hold.
    const std::string* first = &list[0];
    while (list.Count() < count) list.Add("x");
    EXPECT_EQ(&list[0], first) << count;
  }
}

TEST(StringList, ChangedFollowsEveryEditOfTheStrings) {
  TCountingList list;
  list.Add("b");
  list.Add("a");
  list.Insert(0, "c");
  list.Put(0, "d");
  list.Exchange(0, 1);
  list.Move(0, 2);
  list.Delete(0);
  list.PutObject(0, nullptr);
  list.Sort();
  list.Clear();
  // Ten calls were made, and PutObject is the one that does not count.
  EXPECT_EQ(list.Changes, 9);
  list.SetText("x\ny");
  // A lower bound: two lines must announce at least three changes, and more are allowed.
  EXPECT_GE(list.Changes, 12);
}

// Every edit of the strings gives a new stamp; a copy keeps the stamp of what it copied, and an
// object changed alone keeps it.
TEST(StringList, StampFollowsEveryEditAndCopiesShareIt) {
  TStringList list = Of({"b", "a", "c"});
  list.OwnsObjects = false;
  std::vector<uint64_t> stamps{list.Stamp()};
  // Zero is never the stamp of this list, and asking again without an edit gives the same one.
  EXPECT_NE(stamps[0], 0u);
  EXPECT_EQ(list.Stamp(), stamps[0]);
  const TStringList copy(list);
  TStringList assigned;
  assigned = list;
  EXPECT_EQ(copy.Stamp(), stamps[0]);
  EXPECT_EQ(assigned.Stamp(), stamps[0]);
  list.PutObject(0, nullptr);
  EXPECT_EQ(list.Stamp(), stamps[0]);
  // Each edit works on what the one before left. Sort therefore meets a, b, c, d already in order
  // and must still give a new stamp, and the last edit takes over the stamp of another list.
  const std::function<void(TStringList&)> edits[] = {
      [](TStringList& l) { l.Add("d"); },     [](TStringList& l) { l.Insert(0, "e"); },
      [](TStringList& l) { l.Put(0, "f"); },  [](TStringList& l) { l.Exchange(0, 1); },
      [](TStringList& l) { l.Move(0, 2); },   [](TStringList& l) { l.Delete(0); },
      [](TStringList& l) { l.Sort(); },       [](TStringList& l) { l.Clear(); },
      [](TStringList& l) { l.SetText("x"); }, [](TStringList& l) { l = Of({"y"}); },
  };
  for (const auto& edit : edits) {
    edit(list);
    // Compared with all stamps seen so far, not just the last, so a stamp may not come back later.
    EXPECT_EQ(std::ranges::find(stamps, list.Stamp()), stamps.end()) << stamps.size();
    stamps.push_back(list.Stamp());
  }
  EXPECT_EQ(copy.Stamp(), stamps[0]);
}

// A copy shares the entries until either list changes them: neither sees the other's edits.
TEST(StringList, CopiesKeepTheirOwnEntries) {
  int live = 0;
  TStringList list = Of({"a", "b"});
  // Owned by none of the lists; the test deletes it at the end.
  auto* object = new TCounted(live);
  list.PutObject(0, object);
  const TStringList copy(list);
  TStringList assigned;
  assigned = list;
  list.Put(0, "x");
  list.Add("c");
  EXPECT_EQ(Joined(list), "x|b|c");
  EXPECT_EQ(Joined(copy), "a|b");
  EXPECT_EQ(copy.Objects(0), object);
  // Changes the second copy while the first still holds the old entries, object pointer included.
  assigned.PutObject(0, nullptr);
  assigned.Delete(1);
  EXPECT_EQ(Joined(assigned), "a");
  EXPECT_EQ(list.Objects(0), object);
  EXPECT_EQ(Joined(copy), "a|b");
  // Clearing and sorting go through the same separation: each new copy changes and the one it came
  // from does not.
  TStringList cleared(copy);
  cleared.Clear();
  cleared.Add("n");
  EXPECT_EQ(Joined(copy), "a|b");
  TStringList sorted(copy);
  sorted.Insert(0, "z");
  sorted.Sort();
  EXPECT_EQ(Joined(sorted), "a|b|z");
  EXPECT_EQ(Joined(copy), "a|b");
  delete object;
  EXPECT_EQ(live, 0);
}

TEST(StringList, CopyAndAssignKeepSettings) {
  TStringList list = Of({"b", "a"});
  list.SetSorted(true);
  list.Duplicates = TDuplicates::dupAccept;
  TStringList copy(list);
  EXPECT_TRUE(copy.Sorted());
  // Goes in front of "b" as a second "a", which needs both the sorted flag and the duplicate
  // policy to have been copied.
  copy.Add("a");
  EXPECT_EQ(Joined(copy), "a|a|b");
  TStringList assigned;
  assigned = copy;
  EXPECT_EQ(Joined(assigned), "a|a|b");
  const TStringList& itself = assigned;
  // Assigning a list to itself must not empty it first.
  assigned = itself;
  EXPECT_EQ(assigned.Count(), 3);
  // Source and target are the same list, so exactly the three entries present at the start may be
  // added.
  assigned.AddStrings(assigned);
  EXPECT_EQ(assigned.Count(), 6);
}

TEST(StringList, FileRoundTrip) {
  test::TTempFolder dir;
  // An empty line and a byte beyond ASCII must survive the file.
  TStringList list = Of({"first", "", "\xe4 third"});
  ASSERT_TRUE(list.SaveToFile(dir / "l.txt"));
  TStringList back;
  ASSERT_TRUE(back.LoadFromFile(dir / "l.txt"));
  EXPECT_EQ(Joined(back), Joined(list));
  EXPECT_FALSE(back.LoadFromFile(dir / "missing.txt"));
  // A failed load leaves the three entries of the earlier one.
  EXPECT_EQ(back.Count(), 3);
}
