// The one-colour interfaces: each reads and writes the colour property it is named after.
#pragma once

#include "designer/properties/Interface.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

class IQnBackColorProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{D75EE9F6-8D77-4A82-8E19-5AB448AC9987}";

  virtual TColor GetBackColor() = 0;
  virtual void SetBackColor(TColor value) = 0;
};

// The colour a picture is blended with.
class IQnBlendColorProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{AB986D81-E311-440B-B615-96C554E81AB2}";

  virtual TColor GetBlendColor() = 0;
  virtual void SetBlendColor(TColor value) = 0;
};

// The pen colour of the sketch area.
class IQnDrawColorProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{32A94327-BCF0-4786-A956-D1E1C1958D56}";

  virtual TColor GetDrawColor() = 0;
  virtual void SetDrawColor(TColor value) = 0;
};

class IQnThumbColorProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{6F995728-4BB4-4496-ABA2-CB0B8315B05B}";

  virtual TColor GetThumbColor() = 0;
  virtual void SetThumbColor(TColor value) = 0;
};

}  // namespace vel::designer
