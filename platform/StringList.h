// The class library's string list: strings with attached objects, sorted mode, Name=Value access.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// Base of everything a string list can carry as its attached object.
class TObject {
 public:
  virtual ~TObject() = default;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

struct EStringListError : std::exception {
  explicit EStringListError(std::string m) : Message(std::move(m)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

class TStringList {
 public:
  using TCompare = std::function<int(const TStringList&, int, int)>;

  TStringList() = default;
  explicit TStringList(bool ownsObjects) : OwnsObjects(ownsObjects) {}
  TStringList(const TStringList& other);             // copies strings and object pointers, never ownership
  TStringList& operator=(const TStringList& other);  // as Assign
  virtual ~TStringList();

  // An owning list deletes attached objects when their entry goes (Delete, Clear, destruction).
  bool OwnsObjects = false;
  TDuplicates Duplicates = TDuplicates::dupIgnore;  // used only while Sorted
  char NameValueSeparator = '=';

  int Count() const { return FItems ? static_cast<int>(FItems->size()) : 0; }
  const std::string& operator[](int index) const { return Get(index); }
  // Inline: lookups over a list's entries call these at every step.
  const std::string& Get(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return (*FItems)[static_cast<std::size_t>(index)].S;
  }
  void Put(int index, std::string s);  // not allowed in a sorted list
  TObject* Objects(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return (*FItems)[static_cast<std::size_t>(index)].Obj;
  }
  void PutObject(int index, TObject* obj);  // an owning list deletes the object replaced

  // Sorted lists insert at the sorted position (Duplicates policy applies; dupIgnore returns the
  // index of the existing entry, dupError raises EStringListError).
  virtual int Add(std::string s);
  virtual int AddObject(std::string s, TObject* obj);
  void AddStrings(const TStringList& other);
  // Room for `count` entries in all: adding up to that many moves no entry.
  virtual void Reserve(int count);
  void Insert(int index, std::string s);  // not allowed in a sorted list
  void InsertObject(int index, std::string s, TObject* obj);
  virtual void Delete(int index);
  virtual void Clear();
  void Move(int from, int to);
  void Exchange(int a, int b);
  // Strings, object pointers, Sorted, CaseSensitive, Duplicates and the separator; ownership
  // stays as set (an owning list frees its own objects first).
  void Assign(const TStringList& other);

  // Releases the attached object of an entry without deleting it, even in an owning list; the
  // entry stays, with no object.
  TObject* Extract(int index);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);  // turning sorting on sorts the list
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);  // re-sorts a sorted list
  void Sort();
  void CustomSort(const TCompare& compare);  // quick sort as the class library's, not stable

  // Find: binary search in a sorted list (the first of equal entries); on a miss `index` is the
  // insertion point. On an unsorted list it falls back to a linear search.
  virtual bool Find(std::string_view s, int& index) const;
  virtual int IndexOf(std::string_view s) const;  // -1 when absent
  int IndexOfObject(const TObject* obj) const;
  int IndexOfName(std::string_view name) const;
  int CompareStrings(std::string_view a, std::string_view b) const;

  // Name=Value access.
  std::string Names(int index) const;  // empty when the entry has no separator
  std::string ValueFromIndex(int index) const;
  std::string Values(std::string_view name) const;
  // An empty value deletes the entry; a missing name appends "name=value".
  void SetValue(std::string_view name, std::string_view value);

  // Lines joined with CR LF, each line closed by CR LF. SetText splits on CR LF, LF or CR.
  std::string Text() const;
  void SetText(std::string_view text);
  // Entries separated by ","; an entry with a blank, comma or quote is quoted with '"'.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  std::string DelimitedText(char delimiter, char quote = '"') const;
  void SetDelimitedText(std::string_view text, char delimiter, char quote = '"',
                        bool strictDelimiter = false);

  // A number that stands for the strings in their order: every change gives a new one, a copy
  // keeps it. Never 0. Look-ups keep what they learned of a list under it.
  uint64_t Stamp() const;

  bool LoadFromFile(const std::string& path);      // bytes as lines; false when unreadable
  bool SaveToFile(const std::string& path) const;  // Text(), written atomically

 protected:
  struct TItem {
    std::string S;
    TObject* Obj = nullptr;
  };
  // Called after the list changed its strings or their positions; hashed descendants drop their
  // indexes here.
  virtual void Changed() {}
  const std::vector<TItem>& Items() const { return FItems ? *FItems : NoItems(); }
  // Adds as AddObject does, but for an unsorted list without a change notice: an append moves no
  // entry, so a descendant whose indexes take in appends themselves keeps them. Returns the index.
  int AddKeepingIndexes(std::string s, TObject* obj) {
    if (FSorted) return TStringList::AddObject(std::move(s), obj);
    OwnItems().push_back({std::move(s), obj});
    FStamp.store(0, std::memory_order_relaxed);
    return Count() - 1;
  }

 private:
  [[noreturn, gnu::cold]] static void IndexError(int index);
  static const std::vector<TItem>& NoItems();
  // The entries, this list's own: entries a copy shares are copied first.
  std::vector<TItem>& OwnItems();
  void FreeObject(TObject* obj);
  void FreeObjects(const std::shared_ptr<std::vector<TItem>>& items);
  void QuickSort(int l, int r, const TCompare& compare);
  int InsertSorted(std::string s, TObject* obj);
  // The strings or their positions changed: a new stamp when asked, and the change notice.
  void Altered();

  // The entries (null while none); a copy shares them until either list changes them, so lists
  // of thousands of folders pass from compiler to compiler without copying every name.
  std::shared_ptr<std::vector<TItem>> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  mutable std::atomic<uint64_t> FStamp{0};  // 0 until asked after a change
};

}  // namespace vel
