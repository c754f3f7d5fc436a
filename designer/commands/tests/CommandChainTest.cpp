/*
 * Checks command dispatch by comparing text logs. Recording controllers and tracked objects append
 * a line for each step or destruction, and a test compares the whole log with the expected
 * sequence, so a wrong order, a repeated visit and an early release all show up. The chain tests
 * share a fixture with its own control centre, so ids start at 1 in each of them. The remaining
 * tests cover name comparison, typed access to a command's object, and observers, which are called
 * without any chain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/commands/Command.h"
#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/commands/Observable.h"

namespace vel::designer {
namespace {

using TChainLog = std::vector<std::string>;

// An object whose end the log records.
struct TTracked {
  explicit TTracked(TChainLog& log) : Log(log) {}
  ~TTracked() { Log.push_back("object freed"); }
  TChainLog& Log;
};

// Logs every step of the dispatch as "<id> <step>"; an optional reaction runs in the object
// handler.
class TRecordingController : public TController {
 public:
  explicit TRecordingController(TChainLog& log) : FLog(log) {}
  std::function<void(TRecordingController&, std::string_view)> OnObject;

 protected:
  void BeforeCommand(TCommand& command) override { Add("before " + command.Name()); }
  void HandleStringCommand(std::string_view, const std::string& text) override { Add("string " + text); }
  void HandleIntegerCommand(std::string_view, int32_t value) override {
    Add("integer " + std::to_string(value));
  }
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override {
    // As gives null for an object of another type as well as for no object, so both are logged as
    // "object none".
    Add(object.As<TTracked>() != nullptr ? "object tracked" : "object none");
    // The reaction is empty unless a test sets it, and calling an empty std::function throws.
    if (OnObject) OnObject(*this, name);
  }

 private:
  // The id is read at the time of the step, so a controller that was never registered logs as 0.
  void Add(const std::string& step) { FLog.push_back(std::to_string(Id()) + " " + step); }
  TChainLog& FLog;
};

// Adds no behaviour; it gives the FindController test a descendant to tell from its base.
class TDerivedRecordingController final : public TRecordingController {
 public:
  using TRecordingController::TRecordingController;
};

// The steps one controller logs for a command named `name` with these parameters.
TChainLog StepsOf(int id, const std::string& name, const std::string& text, int value, bool tracked) {
  // The order must match ExecuteCommand: before, string, integer, object. StepsOf(1, "probe", "",
  // 42, false) gives "1 before probe", "1 string " with its trailing space, "1 integer 42" and "1
  // object none".
  const std::string at = std::to_string(id) + " ";
  return {at + "before " + name, at + "string " + text, at + "integer " + std::to_string(value),
          at + (tracked ? "object tracked" : "object none")};
}

TChainLog Joined(std::initializer_list<TChainLog> parts) {
  TChainLog all;
  for (const TChainLog& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class CommandChain : public ::testing::Test {
 protected:
  TRecordingController* Add() {
    return FCenter.RegisterController(std::make_unique<TRecordingController>(FLog));
  }

  TChainLog FLog;
  // Declared after FLog and so destroyed before it: the controllers it owns hold references to
  // that log.
  TControlCenter FCenter;
};

TEST_F(CommandChain, EverySenderReachesTheRegisteredControllersInOrder) {
  TRecordingController* first = Add();
  Add();
  TRecordingController* third = Add();
  EXPECT_EQ(first->Id(), 1);
  EXPECT_EQ(third->Id(), 3);

  // Takes the end of the borrowed object, which dies when its lambda returns; in FLog that line
  // would break the expected steps.
  TChainLog tracked;
  struct TCase {
    const char* What;
    std::function<void()> Send;
    TChainLog Expected;
  };
  // The lambdas capture by reference and run only in the loop below, while the controllers and
  // logs they use still exist.
  const TCase cases[] = {
      {"string from the third", [&] { third->SendStringCommand("probe", "text"); },
       Joined({StepsOf(1, "probe", "text", 0, false), StepsOf(2, "probe", "text", 0, false),
               StepsOf(3, "probe", "text", 0, false)})},
      {"integer from the first", [&] { first->SendIntegerCommand("probe", 42); },
       Joined({StepsOf(1, "probe", "", 42, false), StepsOf(2, "probe", "", 42, false),
               StepsOf(3, "probe", "", 42, false)})},
      {"borrowed object from the control centre",
       [&] {
         TTracked object(tracked);
         FCenter.SendObjectCommand("probe", &object);
       },
       Joined({StepsOf(1, "probe", "", 0, true), StepsOf(2, "probe", "", 0, true),
               StepsOf(3, "probe", "", 0, true)})},
      {"owned object with an integer",
       [&] {
         // The command owns the object and is destroyed when ExecuteCommand returns, hence one
         // "object freed" after the third controller's steps.
         third->ExecuteCommand(std::make_unique<TCommand>("probe", 7, std::make_unique<TTracked>(FLog)));
       },
       Joined({StepsOf(1, "probe", "", 7, true),
               StepsOf(2, "probe", "", 7, true),
               StepsOf(3, "probe", "", 7, true),
               {"object freed"}})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Drops the steps of the previous case, since all cases share one log.
    FLog.clear();
    c.Send();
    EXPECT_EQ(FLog, c.Expected);
  }
}

TEST_F(CommandChain, OwnedObjectDiesAfterTheLastControllerBorrowedOneSurvives) {
  Add();
  Add();
  TChainLog borrowedLog;
  auto borrowed = std::make_unique<TTracked>(borrowedLog);
  // A plain pointer makes the object borrowed: the command is destroyed by the end of this
  // statement, yet borrowedLog stays empty.
  FCenter.ExecuteCommand(std::make_unique<TCommand>("probe", 0, borrowed.get()));
  EXPECT_TRUE(borrowedLog.empty());

  FLog.clear();
  FCenter.ExecuteCommand(std::make_unique<TCommand>("probe", 0, std::make_unique<TTracked>(FLog)));
  // Stops the test here on an empty log, where back() and size() - 2 below would be invalid.
  ASSERT_FALSE(FLog.empty());
  EXPECT_EQ(FLog.back(), "object freed");
  // The object handler runs last in each controller, so the second controller's object step comes
  // directly before the release.
  EXPECT_EQ(FLog[FLog.size() - 2], "2 object tracked");

  // A command its caller keeps is dispatched but never freed by the chain.
  TCommand kept("probe", 0, std::make_unique<TTracked>(FLog));
  // From here to the comparison kept is still alive; its object is freed when the test body ends,
  // while the fixture's log still exists.
  FLog.clear();
  FCenter.ExecuteCommand(kept);
  EXPECT_EQ(FLog, Joined({StepsOf(1, "probe", "", 0, true), StepsOf(2, "probe", "", 0, true)}));
  // The mark stays on the command. Sent through FCenter a second time, it would skip the head and
  // stop at the centre, whose own FNext is null.
  EXPECT_TRUE(kept.Routed());
}

TEST_F(CommandChain, CommandSentFromAHandlerRunsItsWholeChainFirst) {
  Add();
  TRecordingController* second = Add();
  Add();
  // The inner command is new and unrouted, so it goes back to the head and visits all three
  // controllers before this handler returns and the outer one can move on to the third.
  second->OnObject = [this](TRecordingController& self, std::string_view name) {
    // The inner command reaches this handler too; without the name test it would send another one
    // without end.
    if (name == "outer")
      self.ExecuteCommand(std::make_unique<TCommand>("inner", 0, std::make_unique<TTracked>(FLog)));
  };
  second->SendCommand("outer");
  EXPECT_EQ(FLog, Joined({StepsOf(1, "outer", "", 0, false),
                          StepsOf(2, "outer", "", 0, false),
                          StepsOf(1, "inner", "", 0, true),
                          StepsOf(2, "inner", "", 0, true),
                          StepsOf(3, "inner", "", 0, true),
                          {"object freed"},
                          StepsOf(3, "outer", "", 0, false)}));
}

TEST_F(CommandChain, ControllerOutsideTheChainHandlesItsCommandAlone) {
  Add();
  // Has no head, so it marks the command routed itself, and no FNext, so the registered controller
  // logs nothing.
  TRecordingController loner(FLog);
  loner.SendStringCommand("probe", "x");
  EXPECT_EQ(FLog, StepsOf(0, "probe", "x", 0, false));
}

TEST_F(CommandChain, RegistrationAfterAnEmptiedRegistryContinuesTheIds) {
  std::vector<TRecordingController*> old;
  for (int i = 0; i < 4; ++i) old.push_back(Add());
  // Each removal takes the front controller, so the head is relinked every time; the last one
  // leaves both the head's FNext and FLast null.
  for (TRecordingController* c : old) FCenter.UnregisterController(c);
  EXPECT_EQ(FCenter.Count(), 0);
  FCenter.SendCommand("probe");  // reaches no destroyed controller
  EXPECT_TRUE(FLog.empty());

  // The registry is empty again, so this one is linked from the head, while the counter goes on
  // from 4 to 5.
  TRecordingController* fifth = Add();
  TRecordingController* sixth = Add();
  EXPECT_EQ(fifth->Id(), 5);
  EXPECT_EQ(sixth->Id(), 6);
  FCenter.SendCommand("probe");
  EXPECT_EQ(FLog, Joined({StepsOf(5, "probe", "", 0, false), StepsOf(6, "probe", "", 0, false)}));
}

TEST_F(CommandChain, UnregisteringOneControllerUnlinksOnlyIt) {
  TRecordingController* first = Add();
  TRecordingController* second = Add();
  TRecordingController* third = Add();
  FCenter.UnregisterController(second);
  FCenter.SendCommand("probe");
  EXPECT_EQ(FLog, Joined({StepsOf(1, "probe", "", 0, false), StepsOf(3, "probe", "", 0, false)}));

  FCenter.UnregisterController(third);  // the last one: the next registration follows the first
  // Gets id 4 although only two controllers are now registered: the counter does not go back when
  // 2 and 3 leave.
  Add();
  FLog.clear();
  first->SendCommand("probe");
  EXPECT_EQ(FLog, Joined({StepsOf(1, "probe", "", 0, false), StepsOf(4, "probe", "", 0, false)}));
}

TEST_F(CommandChain, FindControllerGivesTheFirstRegisteredDescendant) {
  EXPECT_EQ(FCenter.FindController<TRecordingController>(), nullptr);
  // The typed overload returns the derived pointer, which is compared below without a cast.
  auto* derived = FCenter.RegisterController(std::make_unique<TDerivedRecordingController>(FLog));
  FCenter.RegisterController(std::make_unique<TDerivedRecordingController>(FLog));
  // Both registered controllers match either type, so the result shows that the earlier one wins.
  EXPECT_EQ(FCenter.FindController<TRecordingController>(), derived);
  EXPECT_EQ(FCenter.FindController<TDerivedRecordingController>(), derived);
}

TEST_F(CommandChain, NothingRegistersWhileTerminating) {
  FCenter.SetTerminating();
  EXPECT_EQ(Add(), nullptr);
  EXPECT_EQ(FCenter.RegisterController(std::unique_ptr<TController>()), nullptr);
  EXPECT_EQ(FCenter.Count(), 0);
}

TEST(Command, IsCommandComparesTheWholeNameExactly) {
  // Braces are needed: with parentheses this line would declare a function taking a std::string.
  const TCommand command{std::string(cmdAddScreen)};
  EXPECT_TRUE(command.IsCommand(cmdAddScreen));
  // Variants in case, trailing space and length, so that a prefix match or a comparison ignoring
  // case would let one through.
  for (const char* other : {"Add screen", "add screen ", "add scree", "ADD SCREEN", ""}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(command.IsCommand(other));
  }
}

TEST(Command, ObjectReadsOnlyAsTheTypeItWasGivenAs) {
  TChainLog log;
  TTracked object(log);
  const TCommand command("probe", 0, &object);
  EXPECT_EQ(command.GetObjParam().As<TTracked>(), &object);
  // Asking for an unrelated type gives null instead of the same address under a wrong type.
  EXPECT_EQ(command.GetObjParam().As<TChainLog>(), nullptr);
  EXPECT_FALSE(command.OwnsParams());
  EXPECT_FALSE(TCommand("probe").GetObjParam().Assigned());
}

class TRecordingObserver final : public IObserver {
 public:
  TRecordingObserver(TChainLog& log, std::string name) : FLog(log), FName(std::move(name)) {}
  void Refresh(const TCommand& command) override { FLog.push_back(FName + " " + command.Name()); }

 private:
  TChainLog& FLog;
  std::string FName;
};

TEST(Observable, NotifyCallsTheObserversInAttachOrderAndFreesNothing) {
  TChainLog log;
  TObservable model;
  TTracked object(log);
  // The temporary command is gone after this line; the empty log also shows that it did not free
  // the borrowed object.
  model.Notify(TCommand("probe", 0, &object));  // no observers: nothing happens
  EXPECT_TRUE(log.empty());

  TRecordingObserver a(log, "a"), b(log, "b");
  model.Attach(&a);
  model.Attach(&b);
  // A second attachment of the same observer is kept, which gives the third entry "a probe" below.
  model.Attach(&a);
  model.Notify(TCommand("probe", 0, &object));
  EXPECT_EQ(log, (TChainLog{"a probe", "b probe", "a probe"}));
}

}  // namespace
}  // namespace vel::designer
