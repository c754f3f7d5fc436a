// The values the property inspector offers for the sounds of the touch events.
#pragma once

#include <string>
#include <vector>

namespace vel::designer {

// "None", "Play", "Stop".
const std::vector<std::string>& SoundActionNames();
// The 44 tones of the sound synthesiser, "SILENCE" to "CLICK".
const std::vector<std::string>& ToneNames();
// The 88 keys of a piano in sharp notation, "A0" to "C8".
const std::vector<std::string>& PitchNames();

}  // namespace vel::designer
