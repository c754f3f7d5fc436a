// The touch events: active flag, handler names and the sound of each event.
#pragma once

#include <cstdint>
#include <string>

#include "designer/properties/Interface.h"

namespace vel::designer {

// Gives each of the four touch events Up, Down, Click and Press the same five values: a handler
// name, tone, pitch, volume and sound. With a getter and a setter apiece that makes 40 methods,
// and GetActive and SetActive stand apart from the single events. A fifth event would mean ten
// more methods here and ten more names in the Operations text of the table entry.
class IQnEventProperties : public virtual IInterface {
 public:
  // Must stay equal to the identifier in this interface's entry in PropertyInterfaces.
  static constexpr std::string_view Guid = "{60F1D729-FB0C-4C2F-9788-D340F49E45AB}";

  virtual bool GetActive() = 0;
  // Strings are returned by value, so a result stays as it was when the widget changes later.
  virtual std::string GetOnUp() = 0;
  virtual std::string GetOnDown() = 0;
  virtual std::string GetOnClick() = 0;
  virtual std::string GetOnPress() = 0;
  virtual std::string GetToneUp() = 0;
  virtual std::string GetToneDown() = 0;
  virtual std::string GetToneClick() = 0;
  virtual std::string GetTonePress() = 0;
  // Pitch is text like tone and sound; of the five values only volume is a number.
  virtual std::string GetPitchUp() = 0;
  virtual std::string GetPitchDown() = 0;
  virtual std::string GetPitchClick() = 0;
  virtual std::string GetPitchPress() = 0;
  virtual int32_t GetVolumeUp() = 0;
  virtual int32_t GetVolumeDown() = 0;
  virtual int32_t GetVolumeClick() = 0;
  virtual int32_t GetVolumePress() = 0;
  virtual std::string GetSoundUp() = 0;
  virtual std::string GetSoundDown() = 0;
  virtual std::string GetSoundClick() = 0;
  virtual std::string GetSoundPress() = 0;
  virtual void SetToneUp(const std::string& value) = 0;
  virtual void SetToneDown(const std::string& value) = 0;
  virtual void SetToneClick(const std::string& value) = 0;
  virtual void SetTonePress(const std::string& value) = 0;
  virtual void SetPitchUp(const std::string& value) = 0;
  virtual void SetPitchDown(const std::string& value) = 0;
  virtual void SetPitchClick(const std::string& value) = 0;
  virtual void SetPitchPress(const std::string& value) = 0;
  virtual void SetVolumeUp(int32_t value) = 0;
  virtual void SetVolumeDown(int32_t value) = 0;
  virtual void SetVolumeClick(int32_t value) = 0;
  virtual void SetVolumePress(int32_t value) = 0;
  virtual void SetSoundUp(const std::string& value) = 0;
  virtual void SetSoundDown(const std::string& value) = 0;
  virtual void SetSoundClick(const std::string& value) = 0;
  virtual void SetSoundPress(const std::string& value) = 0;
  virtual void SetActive(bool value) = 0;
  virtual void SetOnUp(const std::string& value) = 0;
  virtual void SetOnDown(const std::string& value) = 0;
  virtual void SetOnClick(const std::string& value) = 0;
  virtual void SetOnPress(const std::string& value) = 0;
};

}  // namespace vel::designer
