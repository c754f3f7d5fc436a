// TIDEUtils: class-level utilities of the IDE: the architecture and output language it serves,
// file-name checks, identifiers of the target language, and the matching of a search box's
// filter against node texts.
#pragma once

#include <Qt>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/StringList.h"

class QIODevice;
class QPainter;
class QRect;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel::ide {

enum class TArchitecture : uint8_t {
  _arUnknown,
  _arPIC,
  _arDsPIC,
  _arAVR,
  _ar8051,
  _arPIC32,
  _arARM,
  _arARM_ST,
  _arARM_CEC,
  _arARM_NXP,
  _arFT90x,
  _arVistel,
};

enum class TLanguage : uint8_t { _lngUnknown, _lngC, _lngPascal, _lngBasic };

// Roles of a tree item's column 0 that the tree operations read: the item's data text, and the
// number that follows the caption in the default node text (none when the item has no number).
inline constexpr int NodeDataTextRole = Qt::UserRole + 1;
inline constexpr int NodeNumberRole = Qt::UserRole + 2;

// How a node's text is taken: a package node's text (kept as its data text; a category node's
// caption in the category view), the data text, or the caption followed by the number.
struct TNodeTextMode {
  bool Flat = false;
  bool Package = false;
  bool DataText = false;
};

// The expansion of every node of a tree, valid while the tree keeps those nodes.
using TExpandStates = std::vector<std::pair<const QTreeWidgetItem*, bool>>;

// Which reserved words besides the language's apply to an identifier: those of the display
// designer's generated code, and also those of the FT8xx widgets.
enum class TDesignerWords { None, Designer, DesignerEve };

// A resource the program does not hold.
struct EResNotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TIDEUtils {
 public:
  TIDEUtils() = delete;

  static TArchitecture GetArchitecture() { return TArchitecture::_arPIC; }
  static TLanguage GetLanguage() { return TLanguage::_lngPascal; }
  static std::string GetArchitectureName(TArchitecture value);  // _arPIC gives "pic"
  static std::string GetLanguageName(TLanguage value);          // _lngPascal gives "korvapascal"

  // The part after the last "/" or ":" begins with a digit.
  static bool StartsWithDigit(std::string_view name);
  // Empty is valid; a leading digit or a blank, " * - / : < > ? \ | is not.
  static bool IsValidFileName(std::string_view name);
  // "_" in front of a reserved word or a leading digit; characters outside identifiers become "_".
  static std::string MakeIdentifier(std::string_view name, TDesignerWords words = TDesignerWords::None);

  // A new read-only stream over the program's own resource of that name; EResNotFound when
  // there is none.
  static std::unique_ptr<QIODevice> GetResourceStream(const std::string& name);

  // True when the folder (with its trailing "/") holds a "*.vrprj" file.
  static bool FolderHasProject(std::string_view folder);
  // The subfolders (without trailing "/") that hold a project, in the file system's order;
  // folders the user may not write to are skipped.
  static void ListProjectFolders(std::string_view folder, TStringList& out);

  // "\" alone becomes empty; a filter beginning with "*" gets "\" in front.
  static std::string NormalizeFilter(std::string_view filter);
  // Plain filters match anywhere; "ab*" matches texts that begin with "ab"; inside a pattern a
  // "*" stands for identifier characters and "|".
  static bool WildcardMatch(std::string_view filter, std::string_view text);
  // The filter as a case-insensitive regular expression; a bad pattern matches nothing.
  static bool RegexMatch(std::string_view filter, std::string_view text);
  // The expression whose matches are highlighted in node captions.
  static std::string HighlightPattern(std::string_view filter);
  // Every run of two or more `c` becomes one.
  static void CollapseRuns(std::string& text, char c);

  // A node's text: its data text, or its caption followed by its number; empty without a node.
  static std::string GetNodeText(const QTreeWidgetItem* node, bool dataText);
  static std::string GetNodeText(const QTreeWidgetItem* node, TNodeTextMode mode);
  // One line "absolute index=text" per expanded node, in tree order (the list is cleared first).
  static void SaveCheckedNodes(const QTreeWidget* tree, TStringList* list, bool dataText);
  // Expands every node whose line (compared without regard to case) is in the list.
  static void RestoreCheckedNodes(QTreeWidget* tree, const TStringList* list, bool dataText);
  // Records whether each node is expanded (the list is cleared first).
  static void SaveExpandStates(QTreeWidget* tree, TExpandStates* states);
  // Gives every node still in the tree its recorded expansion and makes every node visible.
  static void RestoreExpandStates(QTreeWidget* tree, const TExpandStates* states);
  // Shows the nodes that match (and their ancestors, expanded); hides the rest. An empty filter
  // shows every node.
  static void FilterTree(std::string_view filter, QTreeWidget* tree, bool dataText, bool regularExpression);
  static void FilterTree(std::string_view filter, QTreeWidget* tree, TNodeTextMode mode,
                         bool regularExpression);
  // The spans (start, length) of the text that the search box's filter highlights.
  static std::vector<std::pair<int, int>> HighlightSpans(std::string_view filter, std::string_view text);
  // Paints grey boxes behind those spans of a caption about to be drawn into `rect`.
  static void HighlightMatches(std::string_view filter, QPainter& painter, std::string_view text,
                               const QRect& rect);
};

}  // namespace vel::ide
