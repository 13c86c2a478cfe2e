// The editor of one drawer type as the main form sees it: a page per box kind, the
// kind of a record found by its class, and for each kind an adapter that binds the
// kind's frame and the guide-rail lengths frame to a working copy of the record. An
// apply writes every control into the copy, collects every input error, and copies
// the result into the caller's record only when there was none.
#pragma once

#include "app/frames/FrameKernel.h"

#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QTableWidget;
class QWidget;
class TBoxParamsCustom;
class TCutDocument;
class TCutParams;
class TFrmBoxGuideRails;

// What the frames are given by the program.
struct TBoxFrameContext {
  TSelectFastFunc SelectFast;
  // Opens the groove preset chooser on Cuts; the chosen preset of Cuts, nullptr on
  // cancel. Without it the frames open the program's chooser.
  std::function<TCutParams*(TCutDocument& Cuts)> ChooseCutBox;
};

// The base of the kind adapters. A kind supplies its frame, the page of that frame
// that holds the guide-rail lengths, its pictures, the record class it edits and its
// tab's caption; it reads and writes its own controls in LoadFrame and SaveFrame,
// calling the base's first (LoadFrame) or last (SaveFrame).
class TBoxesFrameAdapter {
public:
  virtual ~TBoxesFrameAdapter();
  TBoxesFrameAdapter(const TBoxesFrameAdapter&) = delete;
  TBoxesFrameAdapter& operator=(const TBoxesFrameAdapter&) = delete;

  // Makes the adapter of a kind and its frames on the page Parent.
  template <class TAdapter>
  static std::unique_ptr<TAdapter> Create(QWidget* Parent, const TBoxFrameContext& Context)
  {
    std::unique_ptr<TAdapter> adapter(new TAdapter);
    static_cast<TBoxesFrameAdapter*>(adapter.get())->Initialize(Parent, Context);
    return adapter;
  }

  // Takes a working copy of Params (not owned) and shows it.
  virtual void LoadBoxParams(TBoxParamsCustom* Params, bool AEnabledBox);
  // Writes the controls into the working copy; with ErrorList still empty afterwards
  // the caller's record is assigned from it. True exactly then.
  bool ApplyBoxParams(TErrorList& ErrorList);

  bool EnabledBox() const { return FEnabledBox; }
  virtual void SetEnabledBox(bool Value);

  // Whether a record is of this kind (its class or one derived from it).
  virtual bool IsKindOf(const TBoxParamsCustom& Params) const = 0;
  virtual std::string TabName() const = 0;

  TBoxParamsCustom* ParamsCustom() const { return FParams.get(); }
  QWidget* FrameCustom() const { return FFrame; }
  TFrmBoxGuideRails* FrameBoxesGuideRails() const { return FFrameBoxesGuideRails; }

  // Sets Enabled of every descendant of Control, in child order; a child the kind
  // skips is left as it is with everything below it. Control itself stays.
  void EnableChildControls(QWidget* Control, bool Value);
  // The edit's number (either decimal mark); a text that is no number turns the edit
  // aqua, focuses it, adds "Некорректный ввод параметров" during an apply and gives 0.
  double ReadEditFloat(QLineEdit* Edit);
  // The same for one cell, without the colour.
  double ReadGridFloat(QTableWidget* Grid, int ACol, int ARow);

protected:
  TBoxesFrameAdapter() = default;

  // The kind's frame, made on Owner.
  virtual QWidget* CreateFrame(QWidget* Owner) = 0;
  virtual void BindFrame() = 0;
  virtual void LoadImages() = 0;
  virtual bool IsControlSkipped(QWidget* Control) const;
  virtual QWidget* GetGuideRailsParent() const = 0;
  virtual void LoadFrame();
  virtual bool SaveFrame(TErrorList& ErrorList);
  virtual void UpdateControls() {}

  const TBoxFrameContext& Context() const { return FContext; }

private:
  void Initialize(QWidget* Parent, const TBoxFrameContext& Context);

  std::unique_ptr<TBoxParamsCustom> FParams;
  TBoxParamsCustom* FParamsAddr = nullptr;
  QWidget* FFrame = nullptr;
  bool FEnabledBox = true;
  TErrorList* FErrorList = nullptr;
  TFrmBoxGuideRails* FFrameBoxesGuideRails = nullptr;
  TBoxFrameContext FContext;
};

// The adapter of a kind whose frame is TFrm and whose records are of TParams (or
// derived from it): the record test and the typed frame and working copy.
template <class TFrm, class TParams>
class TBoxesFrameAdapterOf : public TBoxesFrameAdapter {
public:
  bool IsKindOf(const TBoxParamsCustom& Params) const override
  {
    return dynamic_cast<const TParams*>(&Params) != nullptr;
  }
  TFrm* Frame() const { return &dynamic_cast<TFrm&>(*FrameCustom()); }
  TParams* Params() const { return ParamsCustom() ? &dynamic_cast<TParams&>(*ParamsCustom()) : nullptr; }
};

// One box kind of the host: the adapter's maker and its class name (for the page's
// name "Tab" + ClassName).
struct TBoxFrameKind {
  std::string ClassName;
  std::function<std::unique_ptr<TBoxesFrameAdapter>(QWidget* Page, const TBoxFrameContext& Context)> Make;
};

class TFrmBoxParams : public QTabWidget {
  Q_OBJECT

public:
  explicit TFrmBoxParams(QWidget* Parent = nullptr);
  ~TFrmBoxParams() override;

  // Once after creation: a page and an adapter per kind, in the order given (the first
  // kind that accepts a record edits it), then read-only.
  void InitBoxes(const std::vector<TBoxFrameKind>& Kinds, const TBoxFrameContext& Context);
  // Shows Params (not owned) on its kind's page; with no kind for it every tab is
  // hidden and nothing is loaded.
  void LoadBoxParams(TBoxParamsCustom* Params, bool ReadOnly);
  // The active adapter's apply; false without a loaded record.
  bool ApplyBoxParams(TErrorList& ErrorList);
  // The active adapter's working copy; nullptr without one.
  TBoxParamsCustom* Params() const;
  bool EnabledBox() const;
  void SetEnabledBox(bool Value);

  int AdapterCount() const { return static_cast<int>(FAdapterList.size()); }
  TBoxesFrameAdapter& Adapter(int Index) const { return *FAdapterList.at(static_cast<size_t>(Index)); }
  TBoxesFrameAdapter* ActiveAdapter() const;

private:
  std::vector<std::unique_ptr<TBoxesFrameAdapter>> FAdapterList;
  TBoxParamsCustom* FParamsAddr = nullptr;
};
