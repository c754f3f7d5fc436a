// The conversion of designer files older than format version 7: their widgets are loaded with the
// legacy classes and re-created as the current class of the same name; their information block
// is rewritten with the current keys.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "designer/screens/QnDiagram.h"
#include "platform/StringList.h"

namespace vel::designer {

class TClassRegistry;

// An old file the conversion cannot read; the message says why.
class TImportError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "object Button1: TDgrButton" becomes "object Button1: TDgrButtonOld".
void RenameToOldClasses(TStringList& lines);

// The screen groups of the "SCREEN_SECTION" block and the count after them. Throws TImportError
// when the block does not begin with ScreenName, lacks ScreenCount after the last group, or
// counts other than the groups it holds.
std::vector<TImportVistelScreenStruct> ReadScreenRecords(const TStringList& lines);

// Receives a message about a widget that converts with a loss, such as a picture that does not
// decode.
using TConversionReport = std::function<void(const std::string& message)>;

// Re-creates every widget of the old canvas (groups aside) on the new one as its current class,
// assigned from the legacy widget. Outside FT8xx designs (`controller`) text widgets drop the
// system font. Throws TImportError for a class without a current twin. `report` (may be empty)
// hears of each widget of the screen `screenName` whose picture did not decode.
void ConvertBlocks(const TatDiagram& oldDiagram, TatDiagram& newDiagram, const TClassRegistry& classes,
                   const std::string& controller, const std::string& screenName = {},
                   const TConversionReport& report = {});

// The information block in the current form, after "ScreenCount=" and the count.
TStringList ConvertProjectInfo(const TStringList& lines, int32_t screenCount);

// The whole designer file converted: screens, then the information block. `classes` knows the
// legacy and the current classes. Throws TImportError (or the component text's error).
std::string ConvertOldDesign(const TStringList& oldLines, const TClassRegistry& classes,
                             const TConversionReport& report = {});
// The resource collection file converted: its one canvas as a hidden screen "ResourceCollection".
std::string ConvertResourceCollection(const TStringList& oldLines, const TClassRegistry& classes,
                                      const std::string& controller, const TConversionReport& report = {});

}  // namespace vel::designer
