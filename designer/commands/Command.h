// A designer command: a name with at most one integer, one object and one string parameter,
// passed along the controller chain or handed to a model's observers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace vel::designer {

// A command's object parameter: a pointer remembered with the type it was given as. Receivers
// read it as that same type (`As<T>`); any other type reads as nullptr, so a command states the
// type of its object, and senders pass that type (a control of a form travels as QObject*).
class TObjParam {
 public:
  TObjParam() = default;
  TObjParam(std::nullptr_t) {}
  template <class T>
  TObjParam(T* object) : FObject(object), FType(object ? &typeid(T) : nullptr) {}

  template <class T>
  T* As() const {
    return FType != nullptr && *FType == typeid(T) ? static_cast<T*>(FObject) : nullptr;
  }
  bool Assigned() const { return FObject != nullptr; }

 private:
  void* FObject = nullptr;
  const std::type_info* FType = nullptr;
};

class TCommand final {
 public:
  // The object is borrowed: it stays its sender's, and the command never releases it.
  explicit TCommand(std::string name, int32_t intParam = 0, TObjParam objParam = {},
                    std::string strParam = {})
      : FName(std::move(name)), FIntParam(intParam), FObjParam(objParam), FStrParam(std::move(strParam)) {}
  // The command owns the object and releases it when it is freed.
  template <class T>
  TCommand(std::string name, int32_t intParam, std::unique_ptr<T> objParam, std::string strParam = {})
      : TCommand(std::move(name), intParam, TObjParam(objParam.get()), std::move(strParam)) {
    FOwned =
        TOwned(objParam.release(), [](void* object) { std::default_delete<T>()(static_cast<T*>(object)); });
  }
  TCommand(const TCommand&) = delete;
  TCommand& operator=(const TCommand&) = delete;

  // Exact, case-sensitive comparison of the whole name.
  bool IsCommand(std::string_view text) const { return FName == text; }

  const std::string& Name() const { return FName; }
  int32_t GetIntParam() const { return FIntParam; }
  const TObjParam& GetObjParam() const { return FObjParam; }
  const std::string& GetStrParam() const { return FStrParam; }
  bool OwnsParams() const { return FOwned != nullptr; }
  // Set once the command has reached the head of a chain.
  bool Routed() const { return FRouted; }
  void SetRouted(bool routed) { FRouted = routed; }

 private:
  using TOwned = std::unique_ptr<void, void (*)(void*)>;

  std::string FName;
  int32_t FIntParam = 0;
  TObjParam FObjParam;
  std::string FStrParam;
  bool FRouted = false;
  TOwned FOwned{nullptr, [](void*) {}};
};

}  // namespace vel::designer
