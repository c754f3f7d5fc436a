/*
 * Puts the position into the message and also keeps the parts, so that callers need not parse it.
 */
#include "designer/componenttext/ComponentTextError.h"

namespace vel::designer {

TComponentTextError::TComponentTextError(int32_t line, int32_t column, const std::string& text)
    : std::runtime_error("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + text),
      FLine(line),
      FColumn(column),
      FText(text) {}

}  // namespace vel::designer
