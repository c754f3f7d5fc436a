// Text written top to bottom and its vertical alignment.
#pragma once

#include "designer/properties/Interface.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

class IQnVerticalTextProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{C82B7A1E-BB59-47D4-8391-7DF3BA79B268}";

  virtual bool GetVerticalText() = 0;
  virtual TTextAlignmentVertical GetTextAlignVertical() = 0;
  virtual void SetVerticalText(bool value) = 0;
  virtual void SetTextAlignVertical(TTextAlignmentVertical value) = 0;
};

}  // namespace vel::designer
