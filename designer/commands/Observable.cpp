/*
 * Appends non-null observers to a list and calls them synchronously; each must outlive the model's
 * last Notify.
 */
#include "designer/commands/Observable.h"

#include "designer/commands/Command.h"

namespace vel::designer {

void TObservable::Attach(IObserver* observer) {
  if (observer != nullptr) FObservers.push_back(observer);
}

void TObservable::Notify(const TCommand& command) const {
  for (IObserver* observer : FObservers) observer->Refresh(command);
}

}  // namespace vel::designer
