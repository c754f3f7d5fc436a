/*
 * Builds the name lists for sound actions, tones and pitches, each on its first call, and returns
 * references to static vectors that stay valid from then on.
 */
#include "designer/widgets/SoundLists.h"

#include <array>
#include <string_view>

namespace vel::designer {

const std::vector<std::string>& SoundActionNames() {
  static const std::vector<std::string> names{"None", "Play", "Stop"};
  return names;
}

const std::vector<std::string>& ToneNames() {
  static const std::vector<std::string> names = [] {
    // The list adds up to 44 names: 9 here, 16 pips, 2 DTMF signs, 10 DTMF digits and 7 at the
    // end.
    std::vector<std::string> list{"SILENCE", "SQUARE_WAVE", "SINE_WAVE", "SAWTOOTH_WAVE", "TRIANGLE_WAVE",
                                  "BEEPING", "ALARM",       "WARBLE",    "CAROUSEL"};
    for (int i = 1; i <= 16; ++i) list.push_back("SHORT_PIPS_" + std::to_string(i));
    list.insert(list.end(), {"DTMF_#", "DTMF_*"});
    for (int i = 0; i <= 9; ++i) list.push_back("DTMF_" + std::to_string(i));
    list.insert(list.end(), {"HARP", "XYLOPHONE", "TUBA", "GLOCKENSPIEL", "ORGAN", "TRUMPET", "CLICK"});
    return list;
  }();
  return names;
}

const std::vector<std::string>& PitchNames() {
  static const std::vector<std::string> names = [] {
    static constexpr std::array<std::string_view, 12> notes{"C",  "C#", "D",  "D#", "E",  "F",
                                                            "F#", "G",  "G#", "A",  "A#", "B"};
    std::vector<std::string> list;
    // The keyboard starts at A0 (note 9 of octave 0) and ends at C8.
    for (int key = 9; key <= 8 * 12; ++key)
      list.push_back(std::string(notes[static_cast<std::size_t>(key % 12)]) + std::to_string(key / 12));
    return list;
  }();
  return names;
}

}  // namespace vel::designer
