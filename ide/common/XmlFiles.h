// The project's small XML files, read and written through the platform's helpers.
#pragma once

#include "platform/XmlFiles.h"

namespace vel::ide {

using vel::LoadXmlFile;
using vel::SaveXmlFile;

}  // namespace vel::ide
