// The title-block editor's state and actions, without widgets: the stamp form, sheet
// format, multiplicity and orientation, the auxiliary columns, the roughness sign and
// the entry cells of the current sheet's title block. The form shows this state and
// hands every action to it; closing applies it to the sheet.
#pragma once

#include "draft2d/model/OblOkn.h"

class TEditorContext;

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TStamp;
class TTextrb;
class TOblBufer;

// The layer of the sheet view that holds the title block (layer 1 of view 0); null when
// the document has none.
TOblBufer* SheetStampLayer(const TOblOkn& Doc);
// The title-block and framed-text elements of that layer; null when there are none.
TStamp* FindSheetStamp(const TOblOkn& Doc);
TTextrb* FindSheetTechText(const TOblOkn& Doc);
// The lines of a framed text, one per inner text, and the first line's height.
std::vector<std::string> TechTextLines(const TTextrb& T, double* FirstHeight = nullptr);

// The format list of the editor: "А0".."А4".
std::vector<std::string> StampFormatNames();
// The roughness texts offered.
std::vector<std::string> RoughnessTexts();

enum class TStampClose { Ok, Cancel, Delete };

class TTitleBlockEditor {
public:
  // On the title block of the current document of Context's model, which it draws in;
  // Parts: the parts-list mode, which makes the list text-document stamp 3 and draws
  // nothing on closing. Editing means the technical-requirements command runs (its
  // editor offers no deleting).
  TTitleBlockEditor(TEditorContext& Context, bool Parts, bool FromTechRequirements = false);

  bool PartsMode() const { return FParts; }
  TListStamp& List() const { return *FList; }
  std::string Caption() const;

  // Controls.
  int FormIndex = 0;
  int FormatIndex = 1;
  int Multiplicity = 1;
  bool Vertical = false;
  bool AuxiliaryColumns = true;
  int RoughnessKind = 0;
  std::string RoughnessText = "6,3";
  bool DeleteVisible() const { return FDeleteVisible; }

  // Activation: the controls from the sheet and the list, caption-less cells made entry
  // cells, the backup taken.
  void Activate();

  // The entry cell at block point (X, Y), strictly inside; -1 for none (fixed cells
  // and borders select nothing).
  int CellAt(double X, double Y) const;
  // The cell being edited (-1: none) and its edit texts.
  int Edited() const { return FEdited; }
  std::array<std::string, 3> Edits;
  // A click in the preview: an open edit is committed, then the cell there is edited.
  void Click(double X, double Y);
  // The edits changed: they go into the edited cell.
  void EditsChanged();
  // "Ввод".
  void Commit();
  // The stored-text choice for the edited cell: its texts go into the edits, and a
  // chosen entry is committed. Nothing when no cell is edited.
  void TakeStoredTexts(const std::array<std::string, 3>& Texts, bool Chosen);
  // The number of edits shown for the edited cell.
  int EditLines() const;

  // The stamp form list changed.
  void FormChanged(int Index);
  // Format, multiplicity or the horizontal button changed: A4 at multiplicity 1 is
  // always vertical.
  void SheetChanged();
  void RoughnessButton(int Tag, bool Down);

  // Closing with the button pressed. In parts-list mode only the list is set.
  void Close(TStampClose How);

  // Places the technical requirements kept from the replaced title block again (the
  // sheet-text layout by default); false with a reason when they do not fit.
  std::function<bool(const std::vector<std::string>& Lines, double Height, std::string& Error)> PlaceTechText;

private:
  void OpenCaptionlessCells();
  TEditorContext& FContext;
  bool FParts;
  bool FFromTT;
  TOblOkn* FDoc = nullptr;
  TListStamp* FList = nullptr;
  std::unique_ptr<TListStamp> FBackup;
  bool FDeleteVisible = false;
  bool FHadStamp = false;
  int FEdited = -1;
};
