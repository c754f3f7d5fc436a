// TMainModel: the designer main window's model, the active screen; it hands the main
// controller's notices to the designer main form.
#pragma once

#include <QPointer>
#include <cstdint>
#include <string_view>

#include "designer/commands/Command.h"
#include "designer/commands/Observable.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

class TMainModel final : public TObservable {
 public:
  // nullptr while no screen is active (or the active one was freed).
  TQnScreen* ActiveScreen() const { return FActiveScreen; }
  void SetActiveScreen(TQnScreen* screen) { FActiveScreen = screen; }

  // Notifies the observers with a command of that name and parameter.
  void NotifyInteger(std::string_view name, int32_t value) const;
  void NotifyObject(std::string_view name, TObjParam object) const;

 private:
  QPointer<TQnScreen> FActiveScreen;
};

}  // namespace vel::designer
