/*
 * Carries a command through a linked list of controllers by recursion along FNext. A sender inside
 * the chain first hands an unrouted command to the head, which marks it routed and starts the
 * walk, so the sender's own position does not matter. The control centre holds ownership in
 * FRegistry and the order in the raw FNext links; registering and unregistering must change both
 * together.
 */
#include "designer/commands/Controller.h"

#include <algorithm>
#include <iterator>

namespace vel::designer {

TController::~TController() {
  FHead = nullptr;
  FNext = nullptr;
}

void TController::ExecuteCommand(std::unique_ptr<TCommand> command) {
  if (command) ExecuteCommand(*command);
  // The whole chain has run: the command, and the object it owns, die here.
}

void TController::ExecuteCommand(TCommand& command) {
  if (!command.Routed()) {
    // The head's id stays 0 and the centre's is -1, so a command sent through the centre (0 != -1)
    // goes to the head, where 0 == 0 ends the handover.
    if (FHead != nullptr && FHead->FId != FId) {
      FHead->ExecuteCommand(command);
      return;
    }
    // Set before the command moves on; otherwise the next controller would send it back to the
    // head without end.
    command.SetRouted(true);
  }
  BeforeCommand(command);
  HandleStringCommand(command.Name(), command.GetStrParam());
  HandleIntegerCommand(command.Name(), command.GetIntParam());
  HandleObjectCommand(command.Name(), command.GetObjParam());
  if (FNext != nullptr) FNext->ExecuteCommand(command);
}

void TController::SendCommand(std::string_view name) {
  ExecuteCommand(std::make_unique<TCommand>(std::string(name)));
}

void TController::SendStringCommand(std::string_view name, std::string_view text) {
  ExecuteCommand(std::make_unique<TCommand>(std::string(name), 0, nullptr, std::string(text)));
}

void TController::SendIntegerCommand(std::string_view name, int32_t value) {
  ExecuteCommand(std::make_unique<TCommand>(std::string(name), value));
}

void TController::SendObjectCommand(std::string_view name, TObjParam object) {
  ExecuteCommand(std::make_unique<TCommand>(std::string(name), 0, object));
}

void TController::BeforeCommand(TCommand&) {}
void TController::HandleNameCommand(std::string_view) {}
void TController::HandleStringCommand(std::string_view, const std::string&) {}
void TController::HandleObjectCommand(std::string_view, const TObjParam&) {}
void TController::HandleIntegerCommand(std::string_view, int32_t) {}

std::unique_ptr<TController> TController::NewController() {
  return std::make_unique<TController>();
}

TControlCenter::TControlCenter() : FHeadController(std::make_unique<TController>()) {
  FHeadController->FHead = FHeadController.get();
  FHead = FHeadController.get();
  FId = -1;
}

TControlCenter::~TControlCenter() = default;

TController* TControlCenter::RegisterController(std::unique_ptr<TController> controller) {
  if (FTerminating || !controller) return nullptr;
  TController* c = controller.get();
  FRegistry.push_back(std::move(controller));
  c->FId = ++FCount;
  // Tested after the push, so 1 means the chain was empty and FLast may be null.
  if (FRegistry.size() == 1)
    FHeadController->FNext = c;
  else
    FLast->FNext = c;
  c->FHead = FHeadController.get();
  FLast = c;
  return c;
}

void TControlCenter::UnregisterController(TController* controller) {
  auto it =
      std::find_if(FRegistry.begin(), FRegistry.end(),
                   [controller](const std::unique_ptr<TController>& c) { return c.get() == controller; });
  if (it == FRegistry.end()) return;
  TController* previous = it == FRegistry.begin() ? FHeadController.get() : std::prev(it)->get();
  // Must precede the erase, which destroys the controller whose FNext is read here.
  previous->FNext = controller->FNext;
  if (FLast == controller) FLast = it == FRegistry.begin() ? nullptr : previous;
  FRegistry.erase(it);
}

TControlCenter& ControlCenter() {
  static TControlCenter center;
  return center;
}

}  // namespace vel::designer
