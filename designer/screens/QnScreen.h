// TQnScreen: one page of the screen pager, holding the screen's canvas (TQnDiagram), its size
// in pixels, its caption and the checked renaming of the screen.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "designer/componenttext/Streamable.h"
#include "designer/screens/QnDiagram.h"

class QVBoxLayout;

namespace vel::designer {

class TScreenPager;

class TQnScreen final : public QWidget, public TStreamable {
 public:
  // A screen of the pager (its owner) or of none; the new canvas gets a unique name.
  explicit TQnScreen(TScreenPager* pager = nullptr);

  TQnDiagram* QnDiagram() const { return FDiagram; }
  TScreenPager* Pager() const { return FPager; }

  std::string GetName() const override { return FDiagram->GetName(); }
  // The name goes through MakeObjectName; a name another screen or an object holds is refused
  // and the inspector is asked to show the old one again ("refresh screen in inspector").
  void SetName(const std::string& value) override;
  const std::string& Caption() const { return FCaption; }

  int32_t ScreenWidth() const { return FScreenWidth; }
  int32_t ScreenHeight() const { return FScreenHeight; }
  // Also the page size of the canvas, in pixels.
  void SetScreenWidth(int32_t width);
  void SetScreenHeight(int32_t height);

  bool ImportingScreen = false;

  // Replaces the canvas with the one the file of component text describes; the undo history
  // starts anew. False, with the screen unchanged, when the file cannot be read or holds no
  // screen; the error's text then says why.
  bool LoadFromFile(const std::string& fileName, std::string* error = nullptr);
  // Takes the object as the screen's canvas when it is one (the undo history starts anew);
  // false, with the object left alone, otherwise.
  bool LoadDiagram(std::unique_ptr<TStreamable>& object);
  // Writes the canvas as component text (through a temporary file).
  bool SaveToFile(const std::string& fileName) const;

  // Hooks on the canvas's events, kept across LoadFromFile; an empty callback is ignored.
  void SetOnAfterResize(std::function<void(TDiagramControl&)> handler);
  void SetOnSelectionChanged(std::function<void()> handler);
  void SetOnAfterMove(std::function<void()> handler);
  void SetOnMoving(std::function<void(TDiagramControl&)> handler);
  void SetOnInsertDControl(std::function<void(TDiagramControl&)> handler);
  void SetOnMouseWheelUp(std::function<void(Qt::KeyboardModifiers, QPoint, bool&)> handler);
  void SetOnMouseWheelDown(std::function<void(Qt::KeyboardModifiers, QPoint, bool&)> handler);
  void SetOnKeyUp(std::function<void(int&, Qt::KeyboardModifiers)> handler);
  // Called after a successful rename.
  void SetOnNameChange(std::function<void(TQnScreen&)> handler);

  const TClassInfo& ClassInfo() const override;

 private:
  void SetCaption(const std::string& caption);
  void AttachDiagram(TQnDiagram* diagram);
  void ApplyHooks();
  void RefreshInInspector();

  TScreenPager* FPager = nullptr;  // not owned
  TQnDiagram* FDiagram = nullptr;  // a child widget
  QVBoxLayout* FLayout = nullptr;  // a child
  std::string FCaption;
  int32_t FScreenWidth = 480;
  int32_t FScreenHeight = 272;
  std::function<void(TDiagramControl&)> FOnAfterResize;
  std::function<void()> FOnSelectionChanged;
  std::function<void()> FOnAfterMove;
  std::function<void(TDiagramControl&)> FOnMoving;
  std::function<void(TDiagramControl&)> FOnInsertDControl;
  std::function<void(Qt::KeyboardModifiers, QPoint, bool&)> FOnMouseWheelUp;
  std::function<void(Qt::KeyboardModifiers, QPoint, bool&)> FOnMouseWheelDown;
  std::function<void(int&, Qt::KeyboardModifiers)> FOnKeyUp;
  std::function<void(TQnScreen&)> FOnNameChange;
};

}  // namespace vel::designer
