// The editor's own clipboard formats on the editor's clipboard store (the window
// system's clipboard in the program): drawing fragments ("Mavor FRW") and 3D objects
// ("Mavor 3d objects"). What the clipboard holds
// may come from any process, so a fragment goes through the bounded record reader and
// the 3D objects through the XBS reader, both of which refuse damaged data.
#pragma once

#include "draft2d/editor/ClipboardStore.h"
#include "geometry/ElemList2D.h"
#include "geometry/Vector3D.h"
#include "platform/Exception.h"

#include <memory>
#include <string>

class T2DEditor;
class TDesigner3D;
class TList3D;
class TMemoryStream;
class TOblBufer;

KD_DECLARE_EXCEPTION(EClipboardError, Exception);

// The fragment payload's own header: base point x and y, and the scale.
inline constexpr int FrwClipboardHeaderSize = 24;

class TExtClipboard {
public:
  // Works in Editor's context. The 3D payloads get a password of this object, 8
  // hexadecimal digits taken at random: another running program cannot read them.
  explicit TExtClipboard(T2DEditor& Editor);
  ~TExtClipboard();
  TExtClipboard(const TExtClipboard&) = delete;
  TExtClipboard& operator=(const TExtClipboard&) = delete;

  const std::string& Password() const { return FPassword; }

  bool IsFRWAvailable() const;
  bool Is2DAvailable() const { return IsFRWAvailable(); }
  bool Is3DAvailable() const;
  bool IsFRWor3DAvailable() const { return IsFRWAvailable() || Is3DAvailable(); }

  // The list as a fragment with the base point KomPnt[3] and the current scale,
  // replacing what the clipboard held; an empty list puts nothing (false).
  bool SaveObjectsFRW(TOblBufer& AOblBufer);
  // The fragment on the clipboard into the list (emptied first, given the current
  // layer's colour); its base point goes to KomPnt[3]. Texts copied at another scale
  // are rescaled to the current one, the text heights only when the user says so.
  // False with FileStructureError in PendingMessage for a damaged fragment, and false
  // after the error box when the clipboard holds none.
  bool LoadObjectsFRW(TOblBufer& AOblBufer);
  // A plane contour as a fragment with base point (0, 0), and back, moved so that the
  // base point is the origin (lines, circles and arcs only).
  void SaveObjects2D(const T2DElemList& Root);
  void LoadObjects2D(T2DElemList& Root);

  // The objects of List in global coordinates, with the reference point Pos and the
  // designer's camera.
  void SaveObjects3D(TDesigner3D& DS, const TList3D& List, const TVector3d& Pos);
  // The objects on the clipboard appended to List (the caller owns them), moved so that
  // the reference point is the origin; with LoadCamera the designer takes the camera
  // they were copied with. False, nothing added, when the clipboard holds none, they
  // were put there by another program (the password differs), or the data is damaged.
  bool LoadObjects3D(TDesigner3D& DS, TList3D& List, bool LoadCamera);

  // The error box of a failed clipboard operation.
  static void ShowClipboardError(const EClipboardError& E);

private:
  // Copies the data of the format into FClipData; EClipboardError when the clipboard
  // cannot be reached or holds none.
  void GetClipData(const char* Format);
  // Puts FClipData under the format when it holds bytes, and frees it.
  void PutClipData(const char* Format);

  T2DEditor& FEditor;
  std::unique_ptr<TMemoryStream> FClipData;
  std::string FPassword;
};
