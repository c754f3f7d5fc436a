// Highlighter base: token scanning contract plus display attributes, free of any GUI toolkit.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EnumSet.h"

namespace vel {

enum class TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };
using TFontStyles = TEnumSet<TFontStyle>;

inline constexpr int32_t clNone = 0x1FFFFFFF;  // "no colour": the editor's default applies

// Display style of one kind of token.
class TSynHighlighterAttributes {
 public:
  TSynHighlighterAttributes(std::string name, TFontStyles style) : FName(std::move(name)), FStyle(style) {}
  TSynHighlighterAttributes(const TSynHighlighterAttributes&) = delete;
  TSynHighlighterAttributes& operator=(const TSynHighlighterAttributes&) = delete;

  const std::string& Name() const { return FName; }
  TFontStyles Style() const { return FStyle; }
  int32_t Foreground() const { return FForeground; }
  int32_t Background() const { return FBackground; }
  void SetStyle(TFontStyles style);
  void SetForeground(int32_t colour);
  void SetBackground(int32_t colour);
  // Takes style and colours, not the name.
  void Assign(const TSynHighlighterAttributes& source);

  std::function<void()> OnChange;  // set by the highlighter that lists the attribute

 private:
  void Changed();

  std::string FName;
  TFontStyles FStyle;
  int32_t FForeground = clNone;
  int32_t FBackground = clNone;
};

class TSynCustomHighlighter {
 public:
  TSynCustomHighlighter() = default;
  TSynCustomHighlighter(const TSynCustomHighlighter&) = delete;
  TSynCustomHighlighter& operator=(const TSynCustomHighlighter&) = delete;
  virtual ~TSynCustomHighlighter() = default;

  // Attributes in the order the highlighter added them (owned by the highlighter).
  int AttrCount() const { return static_cast<int>(FAttributes.size()); }
  TSynHighlighterAttributes& Attribute(int index) const { return *FAttributes.at(index); }

  // Called when an attribute or a setting of the highlighter changes.
  std::function<void()> OnChange;
  std::string FileFilter;  // open-dialog filter; starts as DefaultFilter()

  virtual std::string DefaultFilter() const = 0;
  virtual std::string LanguageName() const = 0;
  virtual std::string SampleText() const = 0;
  virtual std::bitset<256> WordChars() const = 0;
  // The attribute of a shared role number (0 comment, 1 identifier, 2 keyword, ...), or null.
  virtual TSynHighlighterAttributes* DefaultAttribute(int index) = 0;

  virtual void LoadText(std::string_view text, int32_t lineNumber) = 0;
  virtual void ScanToken() = 0;
  virtual bool AtEnd() const = 0;
  virtual std::string CurrentTokenText() const = 0;
  virtual int32_t CurrentTokenStart() const = 0;
  virtual TSynHighlighterAttributes* KindAttribute() = 0;  // null for the end of text

  // Scan state carried from one line to the next.
  virtual uint8_t RangeState() const = 0;
  virtual void SetRangeState(uint8_t range) = 0;
  virtual void ResetRangeState() = 0;

 protected:
  void AddAttribute(TSynHighlighterAttributes& attribute);
  void DefHighlightChange() const {
    if (OnChange) OnChange();
  }

 private:
  std::vector<TSynHighlighterAttributes*> FAttributes;
};

}  // namespace vel
