// The title block of a generated drawing: the furniture title block and a user's title
// block read from fragment files and filled in, or the standard sheet-format title
// block drawn into the sheet view of the drawing's document; and the part of the sheet
// that stays free for views. Fragment files are in sheet millimetres; what the drawer
// leaves in its buffer is in drawing units of the scale current when it was called.
#pragma once

#include "drawings/drawers/ItemDrawers.h"
#include "furniture/FurnPanel.h"

#include <string>

class TDrawingObj;
class TFurnArticle;
class TOblOkn;
struct StrTxtNew;

class TShtampDrawer : public TCustomItemDrawer {
public:
  int ListIndex = 1;
  int ListCount = 1;
  TDrawingObj* DrawingObj = nullptr; // not owned
  TFurnArticle* FurnInfo = nullptr;  // not owned
  std::string ShtampFile;
  int CountInZakaz = 0;
  // A panel's finished width and height, then its full contour width and height.
  TBoundRect2P ObjGabs;
  TFurnTextureOrientation TextureOrient = ftoNone;
  bool WriteToGabarits = false;
  bool IsAssembly = false;

  // The furniture title block of a part, or of an assembly; false when nothing was
  // drawn (no object or product, no file, no "mebstamp" block first in it).
  bool DrawShtampMebel();
  bool DrawShtampMebelAssembly();
  // The user's fragment with its field codes filled; false when nothing was drawn.
  bool DrawShtampUser();
  // The sheet frame with the standard title block in the sheet view of ADoc.
  bool DrawShtampA4(TOblOkn& ADoc);
  // The free area of the current sheet in drawing units.
  void GetGabarits(TBoundRect2P& Rect) const;

  // The text that fills field Code (1..24) of a user title block; empty for another code.
  std::string UserFieldText(int Code, double Scale) const;

  // Why the last furniture or user title block found nothing to draw in its file
  // (missing, damaged, no "mebstamp" block, empty); empty when the file was not the
  // cause.
  const std::string& FileFault() const { return FFileFault; }

private:
  std::string FFileFault;
  bool DrawMebel(bool Assembly);
  std::string Designation() const;
  std::string AssemblyDesignation() const;
};

// A title-block file named without a folder lies in the program folder, else in the
// shipped files beside a program in the build tree or under the install prefix; the
// program folder's path when it is in none of them.
std::string StampFilePath(const std::string& File);
// The name of the furniture title block's fragment file.
inline constexpr const char* FurnitureStampFile = "MebStamp.frw";
// Why the furniture title block cannot be drawn from File (missing, damaged, no
// "mebstamp" block first); empty when it can. Reads with the current editor.
std::string FurnitureStampFault(const std::string& File);
// A field code "%<code>-<width>"; false for any other text.
bool ParseStampFieldCode(const std::string& Text, int& Code, double& Width);
// Today as "dd.mm.yy".
std::string StampDateText();
// The text put into a title-block cell of the furniture title block, squeezed to
// MaxWidth and centred on its line.
void FitStampText(StrTxtNew& T, const std::string& Text, double MaxWidth);
// The text of a user field code, squeezed to MaxWidth unless it is 0; measured at the
// current scale.
void FitUserText(StrTxtNew& T, const std::string& Text, double MaxWidth);
