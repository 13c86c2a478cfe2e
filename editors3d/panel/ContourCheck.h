// The contour editor that checks what it edits: a closed outline, no crossings, no
// duplicates, no degenerate elements, limits on the number of contours. Every problem
// goes to the action notification window with the elements concerned, and the editor
// refuses to close while any remains. Its check is the contour check of the 3D tools.
#pragma once

#include "editors3d/contour/ContourEditor.h"
#include "view3d/ActionServices.h"

#include <cstdint>
#include <string>

class IActionNotificationWindow;
class T2DElemList;
class TObject3D;

enum TAllowedContourTypes : uint8_t { actAny = 0, actCloset = 1, actOpen = 2 };

// A contour problem whose objects are element indexes of an editor's working copy;
// picking it selects those elements and shows them.
class TFurnContourError : public TActionNotify {
public:
  TFurnContourError(const std::string& Descr, TContourEditorAction* Editor);
  void Select() override;
  TContourEditorAction* Editor() const { return FEditor; }

private:
  TContourEditorAction* FEditor;
};

class TContourCheckEditorAction : public TContourEditorAction {
public:
  using TContourEditorAction::TContourEditorAction;
  std::string ClassName() const override { return "TContourCheckEditorAction"; }

  void Start() override;
  void Stop() override;
  // Runs the check, which refreshes the window; always something to show.
  bool GetNotifyState() override;
  bool CanClose() override { return !FindContourErrors(); }

  // True when the edited contour has errors (checked with the editor's own limits).
  virtual bool FindContourErrors();

  // True when Contour has no error. Elements shorter than Eps are removed from it.
  // Each problem is reported to NotifyWnd (opened with "Ошибки контура" when hidden):
  // as an error selecting elements of ContourEditor, else bound to CheckedObject, else
  // plain. Each of the three may be null.
  static bool CheckContour(T2DElemList& Contour, TAllowedContourTypes ContourTypes, int MinContourNumber,
                           int MaxContourNumber, IActionNotificationWindow* NotifyWnd,
                           TContourEditorAction* ContourEditor, TObject3D* CheckedObject);

  // The notification window of the action's options; null without one.
  IActionNotificationWindow* GetNotifyWindow() const;
  // Opens Wnd with the caption of contour errors when it is hidden.
  static void OpenErrorWindow(IActionNotificationWindow* Wnd);

  bool OneContour() const { return FOneContour; }
  void SetOneContour(bool Value) { FOneContour = Value; }
  TAllowedContourTypes AllowedContourTypes() const { return FAllowedContourTypes; }
  void SetAllowedContourTypes(TAllowedContourTypes Value) { FAllowedContourTypes = Value; }
  int MinContourNumber() const { return FMinContourNumber; }
  void SetMinContourNumber(int Value) { FMinContourNumber = Value; }
  int MaxContourNumber() const { return FMaxContourNumber; }
  void SetMaxContourNumber(int Value) { FMaxContourNumber = Value; }
  bool NotClosedContour() const { return FAllowedContourTypes != actCloset; }
  void SetNotClosedContour(bool Value) { FAllowedContourTypes = Value ? actAny : actCloset; }

protected:
  bool FOneContour = true;
  TAllowedContourTypes FAllowedContourTypes = actCloset;
  int FMaxContourNumber = 0;
  int FMinContourNumber = 1;
};
