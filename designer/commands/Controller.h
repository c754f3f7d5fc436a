// The designer's controllers and the one chain that passes every command to each of them in
// registration order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designer/commands/Command.h"

namespace vel::designer {

class TControlCenter;

class TController {
 public:
  TController() = default;
  TController(const TController&) = delete;
  TController& operator=(const TController&) = delete;
  virtual ~TController();

  // 0 while never registered, then 1, 2, 3 ... in registration order; -1 for the control centre.
  int32_t Id() const { return FId; }
  TController* Head() const { return FHead; }
  TController* Next() const { return FNext; }

  // Dispatches the command through the chain and frees it at the end of the chain. A command
  // not yet routed goes to the head first when this controller belongs to a chain; from a
  // controller outside any chain it reaches this controller alone.
  void ExecuteCommand(std::unique_ptr<TCommand> command);
  // The same for a command its caller keeps: the chain never frees it.
  void ExecuteCommand(TCommand& command);

  void SendCommand(std::string_view name);
  void SendStringCommand(std::string_view name, std::string_view text);
  void SendIntegerCommand(std::string_view name, int32_t value);
  // The object stays the sender's.
  void SendObjectCommand(std::string_view name, TObjParam object);

 protected:
  // Every command a controller receives passes these, in this order: BeforeCommand, then the
  // string, integer and object handlers with the command's name and that parameter.
  virtual void BeforeCommand(TCommand& command);
  // Never called by the dispatch; kept as the base's name-only handler.
  virtual void HandleNameCommand(std::string_view name);
  virtual void HandleStringCommand(std::string_view name, const std::string& text);
  virtual void HandleObjectCommand(std::string_view name, const TObjParam& object);
  virtual void HandleIntegerCommand(std::string_view name, int32_t value);
  virtual std::unique_ptr<TController> NewController();

 private:
  friend class TControlCenter;

  int32_t FId = 0;
  TController* FHead = nullptr;  // not owned
  TController* FNext = nullptr;  // not owned
};

// The registry of the designer's controllers. It owns every registered controller; the chain is
// its head controller followed by the registered controllers in registration order.
class TControlCenter final : public TController {
 public:
  TControlCenter();
  ~TControlCenter() override;

  // Appends the controller to the chain and gives it the next id (ids are never reused). Returns
  // the controller, or nullptr when it is nil or the application is terminating (it is then
  // freed at once).
  TController* RegisterController(std::unique_ptr<TController> controller);
  template <class T>
  T* RegisterController(std::unique_ptr<T> controller) {
    T* registered = controller.get();
    return RegisterController(std::unique_ptr<TController>(std::move(controller))) ? registered : nullptr;
  }
  // Unlinks the controller from the chain and frees it. No handler may unregister a controller
  // while a command is being dispatched.
  void UnregisterController(TController* controller);
  // The first registered controller that is a T or a descendant of T; nullptr when none is.
  template <class T>
  T* FindController() const {
    for (const std::unique_ptr<TController>& c : FRegistry)
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }
  int Count() const { return static_cast<int>(FRegistry.size()); }
  // From now on registration is ignored.
  void SetTerminating() { FTerminating = true; }

 private:
  std::unique_ptr<TController> FHeadController;
  std::vector<std::unique_ptr<TController>> FRegistry;  // destroyed before the head controller
  TController* FLast = nullptr;  // the most recently registered controller still in the chain
  int32_t FCount = 0;            // registrations made so far
  bool FTerminating = false;
};

// The control centre of the process, created on first use; senders outside the controllers
// dispatch through it.
TControlCenter& ControlCenter();

}  // namespace vel::designer
