// The commands that edit elements by their grips and values, transform and copy the
// selection and draw construction lines: their panel controls, the modes they restore
// from the command settings and the rules that enable their fields. What each command
// does at a step of the mouse lives with its subject.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "platform/Color.h"
#include "draftcmds/edit/Neighbours.h"
#include "draftcmds/engine/Command.h"

#include <memory>
#include <string>
#include <vector>

class TCommandEngine;

// Registers every class of this file with the engine, by its class name.
void RegisterEditCommands(TCommandEngine& Engine);

// The largest number of copies a copy command makes in one run: more would only
// exhaust memory.
inline constexpr int MaxCopyCount = 10000;

class TcmEditLine : public TcmCommand {
public:
  TcmEditLine(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(const pugi::xml_node& Node) override;

  std::shared_ptr<IDynSeparator> Sep1, Sep2;
  bool SmezhnElem = false;
  std::shared_ptr<IDynButton> EditL1, EditL2, EditL3, EditL4, EditLSm;
  std::shared_ptr<IDynFloat> Length, Angle;
  // The neighbours that follow the moved ends.
  TNeighbours Neighbours;
  // The grip picked, taken at the first step: later clicks search the grips anew.
  int Grip = 0;

  void ComDrawProc(bool Log) override;
  void ModeClick(int Tag);
  void SmezhnClick();
  void ValueTyped();

private:
  void EnableFields();
};

class TcmEditCircle : public TcmCommand {
public:
  TcmEditCircle(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;

  std::shared_ptr<IDynSeparator> Sep1, Sep2;
  int RezbaOkr = 0;
  std::shared_ptr<IDynButton> OkrOsi, OkrVnutrRezba, OkrNarRezba;
  std::shared_ptr<IDynFloat> Diametr, Dx, Dy;
  int Grip = 0;

  void ComDrawProc(bool Log) override;
  void ThreadClick(int Tag);
  void ValueTyped();
};

class TcmEditDug : public TcmCommand {
public:
  TcmEditDug(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(const pugi::xml_node& Node) override;

  std::shared_ptr<IDynSeparator> Sep1, Sep2;
  std::shared_ptr<IDynButton> EditDug1, EditDug2, EditDug3, EditDugSm;
  std::shared_ptr<IDynFloat> Angle, Radius, Dx, Dy;
  TNeighbours Neighbours;
  // The grip picked, taken at the first step: later clicks search the grips anew.
  int Grip = 0;

  void ComDrawProc(bool Log) override;
  void ModeClick(int Tag);
  void ValueTyped();
  // The fields and modes open at the edited grip (1 centre, 2 and 3 ends, 4 middle).
  void ApplyEnablingRule();

private:
  bool FSaved[4] = {false, false, false, false};
};

class TcmEditBitMap : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
};

class TcmEditSpline : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  bool Zamknut = false;
};

class TcmEditSpecznak : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void ComDrawProc(bool Log) override;

  // The grip dragged, taken at the first step; whether its dialog was shown; the lines
  // of a position callout; the end styles of the old leader.
  int Grip = 0;
  bool DialogShown = false;
  std::vector<std::string> PositionLines;
  uint16_t LeaderStart = 0, LeaderEnd = 0;
};

// The text commands share the size of the text dialog under the root of the settings.
class TcmOformTextCustom : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void SaveToRoot(pugi::xml_node Node) override;
  void LoadFromRoot(const pugi::xml_node& Node) override;
  int FormWidth = 700, FormHeight = 270;
};

class TcmOformTextEdit : public TcmOformTextCustom {
public:
  TcmOformTextEdit(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void GetPrompt(std::string& Text) override;
  void DoMouseDown() override;
  void ComDrawProc(bool Log) override;

  // The grip dragged (1 move, 2 stretch, 3 the dialog), taken at the first step; the
  // point it was taken at and the point the rubber outline was drawn for.
  int Grip = 0;
  Pnt GripPoint, RubberPoint;
};

class TcmRazmEdit : public TcmCommand {
public:
  TcmRazmEdit(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void BeforeDestroy() override;
  void ComDrawProc(bool Log) override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(const pugi::xml_node& Node) override;

  std::shared_ptr<IDynSeparator> Sep1;
  double Fi = 0;
  bool CurSizeAssigned = false;
  std::shared_ptr<IDynButton> EditNadpis, EditMalDuga, EditBolshDuga, EditOrto;
  // The edit flow's choices: the small arc of an angular dimension, orthogonal moves.
  bool DimSmallArc = true;
  bool DimOrtho = true;

  void ArcClick(int Tag);
  void OrtoClick();
  void NadpisClick();
};

class TcmEditElem : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void GetPrompt(std::string& Text) override;
  void ComDrawProc(bool Log) override;
};

class TcmEditPovorotOs : public TcmCommand {
public:
  TcmEditPovorotOs(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void GetPrompt(std::string& Text) override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(const pugi::xml_node& Node) override;
  std::shared_ptr<IDynFloat> Angle;
};

class TcmOperPovorotSdvig : public TcmCommand {
public:
  TcmOperPovorotSdvig(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;
  void GetPrompt(std::string& Text) override;
  void ValueTyped();
  std::shared_ptr<IDynFloat> Dx, Dy, Angle;
};

class TcmOperPovorotTochka : public TcmCommand {
public:
  TcmOperPovorotTochka(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;
  void GetPrompt(std::string& Text) override;
  void DoMouseDown() override;

  std::shared_ptr<IDynSeparator> Sep1;
  double Fi = 0;
  bool Ravn = false;
  std::shared_ptr<IDynButton> PovorotMove, PovorotCopy;
  std::shared_ptr<IDynFloat> Angle;

  void ModeClick(int Tag);
};

class TcmOperSimmetr : public TcmCommand {
public:
  TcmOperSimmetr(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;
  void GetPrompt(std::string& Text) override;
  std::shared_ptr<IDynButton> Simmetr2T, SimmetrOtr;
  void ModeClick(int Tag);
};

class TcmOperCopyOnLine : public TcmCommand {
public:
  TcmOperCopyOnLine(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void GetPrompt(std::string& Text) override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;
  std::shared_ptr<IDynInteger> Count;
  std::shared_ptr<IDynFloat> Step;
  // The typed count as the copies take it: the absolute integer part, at least one;
  // false (with the step's error) beyond MaxCopyCount.
  bool CountTyped();
};

class TcmOperCopyOnCircle : public TcmCommand {
public:
  TcmOperCopyOnCircle(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;
  void GetPrompt(std::string& Text) override;
  void DoMouseDown() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(const pugi::xml_node& Node) override;

  double AngleFragm = 0;
  bool Povorot = false;
  double Fi = 0;
  int KsKopiFr = 2;
  bool Ravn = false, RavnDug = false;
  std::shared_ptr<IDynFloat> Angle;
};

class TcmOperCopyOnGrid : public TcmCommand {
public:
  TcmOperCopyOnGrid(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(const pugi::xml_node& Node) override;
  void AfterCreate() override;
  void ComDrawProc(bool Log) override;
  TParamOtw ParOtw;
  bool FormShow = false;
};

class TcmEditRezNitLin : public TcmCommand {
public:
  TcmEditRezNitLin(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void GetPrompt(std::string& Text) override;
  std::shared_ptr<IDynFloat> Dx, Dy;
  double FDx = 0, FDy = 0;
};

class TcmEditRezNitPoint : public TcmEditRezNitLin {
public:
  using TcmEditRezNitLin::TcmEditRezNitLin;
};

// The line type and colour a change gives, and whether the colour is the layer's.
class TLineTypeParams {
public:
  int LineTypeNew = 0;
  TColor ColorOld = 0, ColorNew = 0;
  int PoSloyOld = 0, PoSloyNew = 0;
};

class TcmEditChangeLineType : public TcmCommand {
public:
  TcmEditChangeLineType(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  std::unique_ptr<TLineTypeParams> LineTypeParams;
};

class TcmStrVspomPostr : public TcmEditChangeLineType {
public:
  TcmStrVspomPostr(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void GetPrompt(std::string& Text) override;
  void DoMouseDown() override;
  void ComDrawProc(bool Log) override;

  std::shared_ptr<IDynSeparator> Sep1, Sep2;
  std::shared_ptr<IDynButton> VspomAngleLine, VspomAngleLineOtr, VspomNormal, VspomBissektr, VspomParallel,
      VspomIzmLineType;
  std::shared_ptr<IDynFloat> Length, Angle;
  bool IsParamChanged = false;

  void ModeClick(int Tag);
  void ValueTyped();

private:
  void ApplyAvailability();
};

class TcmOperSelectKontur : public TcmCommand {
public:
  TcmOperSelectKontur(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void AfterCreate() override;
  void GetPrompt(std::string& Text) override;
  void DoMouseDown() override;
  virtual void SubCommandClick(int Tag);

  bool Zamknut = false;
  double Dlkontur = 0;
  std::shared_ptr<IDynButton> SelectPoint, SelectElem;
};

class TcmOformShtrih : public TcmOperSelectKontur {
public:
  using TcmOperSelectKontur::TcmOperSelectKontur;
  void AfterCreate() override;
  void UpdateCtrls() override;
};

class TcmInfoDlinaKontur : public TcmOperSelectKontur {
public:
  TcmInfoDlinaKontur(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  void DoMouseDown() override;
  std::shared_ptr<IDynFloat> Length;
};
