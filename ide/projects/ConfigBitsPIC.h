// TConfigBitsPIC: the configuration bits of PIC devices, with their default settings.
#pragma once

#include "ide/projects/ConfigBits.h"

namespace vel::ide {

class TConfigBitsPIC final : public TConfigBits {
 public:
  bool IsDefaultSetting(std::string_view fieldDescription, std::string_view settingDescription,
                        std::string_view deviceName) const override;
};

}  // namespace vel::ide
