// Parameter-panel controls that only hold their values. A command gets them where no panel
// shows its fields, so that it never asks whether a control exists; test panels build on
// them to act as the user.
#pragma once

#include "services/DynParameters.h"

#include <string>
#include <utility>

class TDynControlHolder : public virtual IDynControl {
public:
  bool GetVisible() const override { return FVisible; }
  void SetVisible(bool Value) override { FVisible = Value; }
  bool GetEnabled() const override { return FEnabled; }
  void SetEnabled(bool Value) override { FEnabled = Value; }
  std::string GetHint() const override { return FHint; }
  void SetHint(const std::string& Value) override { FHint = Value; }
  int GetTag() const override { return FTag; }
  void SetTag(int Value) override { FTag = Value; }
  TDynChangeEvent GetOnChange() const override { return FOnChange; }
  void SetOnChange(TDynChangeEvent Value) override { FOnChange = std::move(Value); }
  uint16_t GetShortCut() const override { return FShortCut; }
  void SetShortCut(uint16_t Value) override { FShortCut = Value; }
  bool GetFixable() const override { return FFixable; }
  void SetFixable(bool Value) override { FFixable = Value; }

protected:
  // Tells the owner as a change by the user would; a copy of the handler, since it may
  // replace itself.
  void Changed()
  {
    const TDynChangeEvent handler = FOnChange;
    if (handler)
      handler(this);
  }

private:
  bool FVisible = true, FEnabled = true, FFixable = false;
  std::string FHint;
  int FTag = 0;
  TDynChangeEvent FOnChange;
  uint16_t FShortCut = 0;
};

class TDynButtonHolder : public TDynControlHolder, public IDynButton {
public:
  int GetImageIndex() const override { return FImage; }
  void SetImageIndex(int Value) override { FImage = Value; }
  bool GetDown() const override { return FDown; }
  void SetDown(bool Value) override { FDown = Value; }
  bool GetToggle() const override { return FToggle; }
  void SetToggle(bool Value) override { FToggle = Value; }

private:
  int FImage = -1;
  bool FDown = false, FToggle = false;
};

class TDynSeparatorHolder : public TDynControlHolder, public IDynSeparator {};

// A number field; I is IDynFloat or IDynInteger.
template <class I>
class TDynNumberHolder : public TDynControlHolder, public I {
public:
  double GetValue() const override { return FValue; }
  void SetValue(double Value) override { FValue = Value; }
  bool GetFixed() const override { return FFixed; }
  void SetFixed(bool Value) override { FFixed = Value; }
  bool GetReadOnly() const override { return FReadOnly; }
  void SetReadOnly(bool Value) override { FReadOnly = Value; }

private:
  double FValue = 0;
  bool FFixed = false, FReadOnly = false;
};

// The 3D cursor's position control, keeping what is set.
class TDynPosHolder : public IDynPos {
public:
  double GetX() const override { return FX; }
  void SetX(double Value) override { FX = Value; }
  double GetY() const override { return FY; }
  void SetY(double Value) override { FY = Value; }
  double GetZ() const override { return FZ; }
  void SetZ(double Value) override { FZ = Value; }

private:
  double FX = 0, FY = 0, FZ = 0;
};
