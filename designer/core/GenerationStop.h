// EGenerationStopped: a controller's answer to "on generate code" when the generation must not
// write any file; the text says why.
#pragma once

#include <stdexcept>

namespace vel::designer {

class EGenerationStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vel::designer
