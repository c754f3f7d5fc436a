// Designer models tell the forms that show them about a change by handing them a command.
#pragma once

#include <vector>

namespace vel::designer {

class TCommand;

class IObserver {
 public:
  virtual ~IObserver() = default;
  // The observer reads the command's name and parameters; it neither keeps nor frees it.
  virtual void Refresh(const TCommand& command) = 0;
};

class TObservable {
 public:
  TObservable() = default;
  TObservable(const TObservable&) = delete;
  TObservable& operator=(const TObservable&) = delete;
  virtual ~TObservable() = default;

  // The observer is not owned and is never detached; one attached twice is called twice.
  void Attach(IObserver* observer);
  // Calls Refresh on every attached observer in attach order. The command is not dispatched
  // along the controller chain and not freed; a command built from a plain pointer never
  // releases its object.
  void Notify(const TCommand& command) const;

 private:
  std::vector<IObserver*> FObservers;
};

}  // namespace vel::designer
