// Parts-list sheets: a drawing that lays its tables out one under the other or side by
// side, shows itself in a window, is saved into a library or printed through the
// host's print program; the list of sheets the drawing-set maker fills; and the drawer
// by which the sheet layout tells a table block apart.
// Classes ("Specif" is the sources' word for a parts list): TSpecificSheet, TSheetList.
#pragma once

#include "drawings/sheets/DrawingDocument.h"
#include "drawings/drawers/ItemDrawers.h"
#include "drawings/partslists/PartsListTables.h"
#include "settings/PartsListSheets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDrawingObj;
class TDraftModel;
class TEditorContext;
class TOutInfoFormat;

class TSpecificSheet;
// Shows a built sheet in a new window of the host under the name; the window layer
// supplies it (a drawing document alone cannot make windows).
using TSheetWindowMaker = std::function<void(TSpecificSheet& Sheet, const std::string& Name)>;

class TSpecificSheet : public TCustomDrawing, public ISpecificSheet, public ITableOperSheet {
public:
  TSpecificSheet(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model);

  bool GetHorizOrientation() const override { return HorizOrientation; }
  void SetHorizOrientation(bool Value) override { HorizOrientation = Value; }
  int GetTablesOffset() const override { return TablesOffset; }
  void SetTablesOffset(int Value) override { TablesOffset = Value; }
  bool GetTablesInBlocks() const override { return FTablesInBlocks; }
  void SetTablesInBlocks(bool Value) override;
  int CountTables() const override { return int(FItems.size()); }
  void DeleteTable(int Index) override;
  std::shared_ptr<ISpecificTable> NewTable() override;
  // Builds the sheet and shows it in a new window of the host.
  void DrawSheet() override;
  // Builds the sheet, saves it into a new temporary file and hands that to the host's
  // print program; where no temporary file can be made the user may save it elsewhere.
  void Print() override;

  // The table behind entry Index: a plain Exception without a message when the entry is
  // not one of ours, std::out_of_range for an index outside the list.
  TSpecificTable& GetItem(int Index) const;
  const TOutInfoFormat* ColumnAdapter() const { return FColumnAdapter; }
  // Every table takes it too.
  void SetColumnAdapter(const TOutInfoFormat* Value) override;
  void SetScalling(double Value) override { Scalling = Value; }

  // The tables placed from (0, 0), then the whole sheet moved to start at (0, 0).
  void BuildDrawing() override;
  // Nothing is saved for a sheet without elements.
  void SaveToLibrary(ILibrary& ALibrary, const std::string& AName) override;
  // A new window holding the sheet through WindowMaker; none for a sheet without
  // elements or without a window maker.
  void CreateWindow(const std::string& Name) override;
  // A sheet has no title block.
  bool NeedShtamp() override { return false; }
  bool IsEmpty() const;

  bool HorizOrientation = false;
  int TablesOffset = 20;
  double Scalling = 1.0;
  std::string Caption;
  TSheetWindowMaker WindowMaker;

private:
  std::vector<std::shared_ptr<ISpecificTable>> FItems;
  const TOutInfoFormat* FColumnAdapter = nullptr;
  bool FTablesInBlocks = false;
};

class TSheetList : public ISheetMaker {
public:
  TSheetList(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model)
      : FDrawingObj(DrawingObj), FEditor(Editor), FModel(Model)
  {
  }

  bool GetTablesInBlocks() const override { return FTablesInBlocks; }
  void SetTablesInBlocks(bool Value) override { FTablesInBlocks = Value; }
  std::shared_ptr<ISpecificSheet> NewSheet(const std::string& Caption) override;

  int Count() const { return int(FItems.size()); }
  TSpecificSheet& GetItem(int Index) const;

  // Handed to each new sheet.
  TSheetWindowMaker WindowMaker;

private:
  std::vector<std::shared_ptr<ISpecificSheet>> FItems;
  bool FTablesInBlocks = false;
  TDrawingObj* FDrawingObj;
  TEditorContext& FEditor;
  TDraftModel& FModel;
};
