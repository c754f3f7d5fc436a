/*
 * Keeps strings with attached object pointers in one vector that copies of a list share until one
 * of them changes. Code that alters entries goes through OwnItems, which first splits off a
 * private vector when others still hold it. After a change to strings or positions, Altered resets
 * the stamp and then notifies descendants through Changed. Sorted mode rests on the order staying
 * intact: Find searches by halves, and InsertSorted relies on the position it returns.
 */
#include "platform/StringList.h"

#include <algorithm>
#include <utility>

#include "platform/Text.h"

namespace vel {

namespace {
[[noreturn]] void SortedError() {
  throw EStringListError("Operation not allowed on sorted list");
}
}  // namespace

void TStringList::IndexError(int index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// OwnsObjects is left at its default of false, so two lists never both delete the same objects.
// The stamp is taken over because the strings and their order are the same.
TStringList::TStringList(const TStringList& other)
    : Duplicates(other.Duplicates),
      NameValueSeparator(other.NameValueSeparator),
      FItems(other.FItems),
      FSorted(other.FSorted),
      FCaseSensitive(other.FCaseSensitive),
      FStamp(other.Stamp()) {}

TStringList& TStringList::operator=(const TStringList& other) {
  Assign(other);
  return *this;
}

TStringList::~TStringList() {
  FreeObjects(FItems);
}

// Lets Items return a reference while FItems is null, so an empty list needs no allocation.
const std::vector<TStringList::TItem>& TStringList::NoItems() {
  static const std::vector<TItem> none;
  return none;
}

// After a copy the use count is 2, so the first change in either list clones the vector and the
// other keeps the old one. Only the object pointers are cloned, not the objects. Call this before
// taking a reference or iterator to change, as it may replace the vector.
std::vector<TStringList::TItem>& TStringList::OwnItems() {
  if (!FItems) {
    FItems = std::make_shared<std::vector<TItem>>();
  } else if (FItems.use_count() > 1) {
    FItems = std::make_shared<std::vector<TItem>>(*FItems);
  } else {
    // The copy that shared the entries last may have gone on another thread: its reads come first.
    std::atomic_thread_fence(std::memory_order_acquire);
  }
  return *FItems;
}

// Zero makes the next Stamp call draw a new number. The reset comes before Changed, so a
// descendant that asks for the stamp there gets the new one.
void TStringList::Altered() {
  FStamp.store(0, std::memory_order_relaxed);
  Changed();
}

// The counter is shared by all lists, so two lists have equal stamps only when one took it from
// the other by copy or Assign. Adding 1 keeps 0 free as the mark for "not stamped". If the
// exchange fails, it loads the other thread's number into `stamp`, and that is returned.
uint64_t TStringList::Stamp() const {
  static std::atomic<uint64_t> last{0};
  uint64_t stamp = FStamp.load(std::memory_order_relaxed);
  if (stamp != 0) return stamp;
  const uint64_t fresh = last.fetch_add(1, std::memory_order_relaxed) + 1;
  // Another thread may have stamped the list first: its stamp stays.
  return FStamp.compare_exchange_strong(stamp, fresh, std::memory_order_relaxed) ? fresh : stamp;
}

void TStringList::FreeObject(TObject* obj) {
  if (OwnsObjects) delete obj;
}

// A list that owns no objects passes over the entries: a copy of thousands goes in one step.
void TStringList::FreeObjects(const std::shared_ptr<std::vector<TItem>>& items) {
  if (!OwnsObjects || !items) return;
  for (const TItem& item : *items) delete item.Obj;
}

// Refused in a sorted list because a string replaced in place could break the order that Find
// depends on. The attached object stays.
void TStringList::Put(int index, std::string s) {
  if (FSorted) SortedError();
  if (index < 0 || index >= Count()) IndexError(index);
  OwnItems()[static_cast<std::size_t>(index)].S = std::move(s);
  Altered();
}

void TStringList::PutObject(int index, TObject* obj) {
  if (index < 0 || index >= Count()) IndexError(index);
  // Without this return an owning list would delete the very object it is asked to keep.
  if (Objects(index) == obj) return;
  TObject*& slot = OwnItems()[static_cast<std::size_t>(index)].Obj;
  FreeObject(slot);
  slot = obj;  // strings and positions stay: no change notice
}

int TStringList::Add(std::string s) {
  return AddObject(std::move(s), nullptr);
}

int TStringList::AddObject(std::string s, TObject* obj) {
  if (FSorted) return InsertSorted(std::move(s), obj);
  OwnItems().push_back({std::move(s), obj});
  Altered();
  return Count() - 1;
}

// Find yields the first equal entry or the insertion point, so under dupAccept a new entry goes
// before its equals. Under dupIgnore an existing entry is left as it is and `obj` is not stored.
int TStringList::InsertSorted(std::string s, TObject* obj) {
  int index = 0;
  if (Find(s, index)) {
    if (Duplicates == TDuplicates::dupIgnore) return index;
    if (Duplicates == TDuplicates::dupError) throw EStringListError("String list does not allow duplicates");
  }
  std::vector<TItem>& items = OwnItems();
  items.insert(items.begin() + index, TItem{std::move(s), obj});
  Altered();
  return index;
}

void TStringList::Reserve(int count) {
  // Half as much again, and at least doubled: a list that makes room for each batch it takes,
  // the first one large, seldom moves its entries.
  const auto wanted = static_cast<std::size_t>(std::max(count, 0));
  const std::size_t capacity = Items().capacity();
  // For 100 entries in a new list this reserves 150; a later call for 160 reserves 300, the larger
  // of 240 and twice 150.
  if (wanted > capacity) OwnItems().reserve(std::max(wanted + wanted / 2, 2 * capacity));
}

void TStringList::AddStrings(const TStringList& other) {
  // Held apart: `other` may be this list.
  const std::shared_ptr<const std::vector<TItem>> items = other.FItems;
  if (!items) return;
  // The extra reference held above makes OwnItems clone when `other` is this list, so the loop
  // walks a vector that does not grow under it. AddObject applies this list's own sorting and
  // duplicate rules.
  for (const TItem& item : *items) AddObject(item.S, item.Obj);
}

void TStringList::Insert(int index, std::string s) {
  InsertObject(index, std::move(s), nullptr);
}

void TStringList::InsertObject(int index, std::string s, TObject* obj) {
  if (FSorted) SortedError();
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) IndexError(index);
  std::vector<TItem>& items = OwnItems();
  items.insert(items.begin() + index, TItem{std::move(s), obj});
  Altered();
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  std::vector<TItem>& items = OwnItems();
  TObject* obj = items[static_cast<std::size_t>(index)].Obj;
  items.erase(items.begin() + index);
  // Freed only after the entry is gone, so the object's destructor cannot find a pointer to itself
  // at this entry.
  FreeObject(obj);
  Altered();
}

void TStringList::Clear() {
  // Moving the pointer out leaves FItems null, so the list is already empty while the objects are
  // deleted.
  const std::shared_ptr<std::vector<TItem>> items = std::move(FItems);
  FreeObjects(items);
  Altered();
}

// `to` is the position the entry has afterwards: with A B C D, Move(0, 2) takes A out, leaving B C
// D, and inserts it at 2, giving B C A D. Moving an entry onto itself returns before the sorted
// check, so that is accepted in a sorted list too.
void TStringList::Move(int from, int to) {
  if (from < 0 || from >= Count()) IndexError(from);
  if (to < 0 || to >= Count()) IndexError(to);
  if (from == to) return;
  if (FSorted) SortedError();
  std::vector<TItem>& items = OwnItems();
  TItem item = std::move(items[static_cast<std::size_t>(from)]);
  items.erase(items.begin() + from);
  items.insert(items.begin() + to, std::move(item));
  Altered();
}

void TStringList::Exchange(int a, int b) {
  if (a < 0 || a >= Count()) IndexError(a);
  if (b < 0 || b >= Count()) IndexError(b);
  std::vector<TItem>& items = OwnItems();
  std::swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]);
  Altered();
}

void TStringList::Assign(const TStringList& other) {
  // Assigning a list to itself would otherwise move its entries out and lose them.
  if (&other == this) return;
  std::shared_ptr<std::vector<TItem>> old = std::move(FItems);
  FItems = other.FItems;
  FreeObjects(old);
  Duplicates = other.Duplicates;
  NameValueSeparator = other.NameValueSeparator;
  FSorted = other.FSorted;
  FCaseSensitive = other.FCaseSensitive;
  // The strings now equal those of `other`, so its stamp is kept and Changed is called directly;
  // Altered would reset the stamp to 0.
  FStamp.store(other.Stamp(), std::memory_order_relaxed);
  Changed();
}

// Clears the slot so that an owning list no longer deletes the object; the caller has it from then
// on. The stamp stays because no string changed. An entry without an object does not cause shared
// entries to be cloned.
TObject* TStringList::Extract(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  TObject* obj = Objects(index);
  if (obj) OwnItems()[static_cast<std::size_t>(index)].Obj = nullptr;
  Changed();
  return obj;
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  // Must run before the flag is set, because CustomSort returns at once on a list marked as
  // sorted.
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == FCaseSensitive) return;
  FCaseSensitive = caseSensitive;
  if (FSorted) {
    // Dropped for the length of the sort, since CustomSort does nothing while it is set.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

void TStringList::Sort() {
  CustomSort([](const TStringList& list, int a, int b) { return list.CompareStrings(list[a], list[b]); });
}

void TStringList::CustomSort(const TCompare& compare) {
  if (FSorted || Count() < 2) return;
  // Called for its effect: it makes the entries private once, so that QuickSort can swap through
  // FItems directly.
  OwnItems();
  QuickSort(0, Count() - 1, compare);
  Altered();
}

// The comparison takes positions, so the pivot is tracked by its index `p`, which follows the
// entry when it is swapped. The left part is sorted by recursion and the right part by the outer
// loop. The scans have no bounds check: `compare` must be consistent and give 0 for an entry
// against itself, or they can run out of the range. For C A B the pivot A swaps with C, giving A C
// B, and the next pass swaps C and B.
void TStringList::QuickSort(int l, int r, const TCompare& compare) {
  int i = 0;
  do {
    i = l;
    int j = r;
    int p = (l + r) >> 1;
    do {
      while (compare(*this, i, p) < 0) ++i;
      while (compare(*this, j, p) > 0) --j;
      if (i <= j) {
        if (i != j) std::swap((*FItems)[static_cast<std::size_t>(i)], (*FItems)[static_cast<std::size_t>(j)]);
        if (p == i) {
          p = j;
        } else if (p == j) {
          p = i;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j) QuickSort(l, j, compare);
    l = i;
  } while (i < r);
}

// In a sorted list an equal entry does not end the search but moves the upper bound below it,
// which leads to the first of the equals. For b in a, b, b, c: position 1 matches, position 0 is
// smaller, so `index` ends at 1. A miss in an unsorted list leaves `index` at Count().
bool TStringList::Find(std::string_view s, int& index) const {
  const std::vector<TItem>& items = Items();
  if (!FSorted) {
    for (index = 0; index < Count(); ++index) {
      if (CompareStrings(items[static_cast<std::size_t>(index)].S, s) == 0) return true;
    }
    return false;
  }
  bool found = false;
  int l = 0;
  int h = Count() - 1;
  while (l <= h) {
    const int i = (l + h) >> 1;
    const int c = CompareStrings(items[static_cast<std::size_t>(i)].S, s);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) found = true;
    }
  }
  index = l;
  return found;
}

int TStringList::IndexOf(std::string_view s) const {
  if (FSorted) {
    int index = 0;
    return Find(s, index) ? index : -1;
  }
  const std::vector<TItem>& items = Items();
  for (int i = 0; i < Count(); ++i) {
    if (CompareStrings(items[static_cast<std::size_t>(i)].S, s) == 0) return i;
  }
  return -1;
}

int TStringList::IndexOfObject(const TObject* obj) const {
  for (int i = 0; i < Count(); ++i) {
    if (Objects(i) == obj) return i;
  }
  return -1;
}

// Searches one by one even in a sorted list, since the order is that of whole strings, not names.
// Entries without a separator are passed over.
int TStringList::IndexOfName(std::string_view name) const {
  const std::vector<TItem>& items = Items();
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = items[static_cast<std::size_t>(i)].S;
    const std::size_t p = s.find(NameValueSeparator);
    if (p != std::string::npos && CompareStrings(std::string_view(s).substr(0, p), name) == 0) return i;
  }
  return -1;
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return FCaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

std::string TStringList::Names(int index) const {
  const std::string& s = Get(index);
  const std::size_t p = s.find(NameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int index) const {
  const std::string& s = Get(index);
  const std::size_t p = s.find(NameValueSeparator);
  // Only the first separator divides, so "a=b=c" has the name "a" and the value "b=c".
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

std::string TStringList::Values(std::string_view name) const {
  const int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
  const int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(name) + NameValueSeparator + std::string(value);
  if (i < 0) {
    Add(std::move(line));
  } else if (FSorted) {
    // Put is refused in a sorted list, so the entry is deleted and added again at its new place.
    // Extract comes first, or Delete would free the object in an owning list.
    TObject* obj = Extract(i);
    Delete(i);
    AddObject(std::move(line), obj);
  } else {
    Put(i, std::move(line));
  }
}

std::string TStringList::Text() const {
  std::string r;
  for (const TItem& item : Items()) {
    r += item.S;
    r += "\r\n";
  }
  return r;
}

// `text` must not point into this list's own strings, as Clear may release them before they are
// read.
void TStringList::SetText(std::string_view text) {
  Clear();
  ForEachLine(text,
              [&](std::size_t start, std::size_t length) { Add(std::string(text.substr(start, length))); });
}

std::string TStringList::CommaText() const {
  return DelimitedText(',');
}

void TStringList::SetCommaText(std::string_view text) {
  SetDelimitedText(text, ',');
}

std::string TStringList::DelimitedText(char delimiter, char quote) const {
  // A lone empty entry is written as two quotes, so that it reads back as one entry and not as an
  // empty list.
  if (Count() == 1 && Get(0).empty()) return std::string(2, quote);
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = Get(i);
    bool needsQuote = false;
    for (char c : s) {
      if (static_cast<unsigned char>(c) <= ' ' || c == quote || c == delimiter) {
        needsQuote = true;
        break;
      }
    }
    if (i > 0) r += delimiter;
    if (!needsQuote) {
      r += s;
      continue;
    }
    r += quote;
    for (char c : s) {
      // A quote inside a quoted entry is doubled, which SetDelimitedText turns back into one: c"d
      // is written as "c""d".
      if (c == quote) r += quote;
      r += c;
    }
    r += quote;
  }
  return r;
}

// Reads a, "b,c", as three entries: a, then b,c, then an empty one for the closing delimiter.
// Unless strictDelimiter is set, blanks around entries are skipped and a blank also ends an
// unquoted entry, so a b gives two. As in SetText, the list is cleared before `text` is read.
void TStringList::SetDelimitedText(std::string_view text, char delimiter, char quote, bool strictDelimiter) {
  Clear();
  auto blank = [&](std::size_t i) {
    // The delimiter itself is never a blank; otherwise a tab used as delimiter would be skipped
    // and empty entries lost.
    return i < text.size() && static_cast<unsigned char>(text[i]) <= ' ' && text[i] != delimiter;
  };
  std::size_t i = 0;
  if (!strictDelimiter) {
    while (blank(i)) ++i;
  }
  while (i < text.size()) {
    std::string s;
    if (text[i] == quote) {
      ++i;
      while (i < text.size()) {
        if (text[i] == quote) {
          if (i + 1 < text.size() && text[i + 1] == quote) {
            s += quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        s += text[i++];
      }
    } else {
      const std::size_t start = i;
      while (i < text.size() && text[i] != delimiter && (strictDelimiter || !blank(i))) ++i;
      s = std::string(text.substr(start, i - start));
    }
    Add(std::move(s));
    if (!strictDelimiter) {
      while (blank(i)) ++i;
    }
    if (i < text.size() && text[i] == delimiter) {
      ++i;
      // The loop ends here, so the empty entry after a final delimiter has to be added now.
      if (i == text.size()) Add(std::string());
      if (!strictDelimiter) {
        while (blank(i)) ++i;
      }
    }
  }
}

bool TStringList::LoadFromFile(const std::string& path) {
  std::string bytes;
  // The list is cleared only after the read succeeds, so a failure leaves its entries as they
  // were.
  if (!ReadFileBytes(path, bytes)) return false;
  SetText(bytes);
  return true;
}

bool TStringList::SaveToFile(const std::string& path) const {
  return WriteFileBytes(path, Text());
}

}  // namespace vel
