// The specification tables of a drawing set: which part, band, assembly and fitting
// tables a model gets, with what captions and header lines and which column format,
// optionally one set per chosen block of the model, and how the tables are written as
// sheets, text files, workbooks and dBase tables. These are the maker's specification
// steps (TDrawingSetSteps); the maker installs them when it is made.
#pragma once

#include "drawings/maker/DrawingMaker.h"
#include "kernel3d/List3D.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ILibrary;
class TEditorContext;
class TObject3D;
class TSpecifObjList;

// A block of the model chosen for block-wise specifications: the objects that belong
// to it and its place among the other blocks.
class TBlockModel {
public:
  TBlockModel(std::string AName, TBlockModel* AParent);
  ~TBlockModel();
  TBlockModel(const TBlockModel&) = delete;
  TBlockModel& operator=(const TBlockModel&) = delete;

  // Null once freed.
  TList3D* Model() const { return FModel.get(); }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& BlockSize() const { return FBlockSize; }
  bool Checked() const { return FVisible; }
  void SetChecked(bool Value) { FVisible = Value; }
  TBlockModel* Parent() const { return FParent; }
  void SetParent(TBlockModel* Value) { FParent = Value; }
  const std::string& Separator() const { return FSeparator; }
  void SetSeparator(const std::string& Value) { FSeparator = Value; }
  // The names from the outermost block down to this one joined by the specification
  // options' block separator; Separator holds that separator afterwards.
  std::string Caption();

  void Add(TObject3D* Obj);
  // All objects of Block, when it still has its list.
  void Add(const TBlockModel& Block);
  std::unique_ptr<TBlockModel> MakeCopy() const;
  void FreeModel() { FModel.reset(); }
  void SetBlockSize(double X, double Y, double Z);

private:
  std::unique_ptr<TList3D> FModel;
  std::string FName;
  std::string FBlockSize;
  bool FVisible = true;
  TBlockModel* FParent = nullptr;
  std::string FSeparator = "_";
};

// The maker's blocks, in the order the block frame lists them.
class TBlockModelList {
public:
  int Count() const { return int(FItems.size()); }
  TBlockModel* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
  TBlockModel* Add(std::unique_ptr<TBlockModel> Block);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TBlockModel>> FItems;
};

// The specification steps as the maker runs them by default.
void InstallSpecificationSteps(TDrawingSetSteps& Steps);

// All specification tables of Objects into A (sheets, text, workbooks, the GOST file)
// and B (dBase).
void MakeSetSpecifications(TDrawingMaker& Maker, TDrawingObjects& Objects, TSpecificTableList& A,
                           TSpecificTableList& B);
// The same per block of the maker's block list, each on a model of its own.
void MakeBlockSpecifications(TDrawingMaker& Maker, TSpecificTableList& A, TSpecificTableList& B);
// The tables written in every chosen format.
void OutputSpecifications(TDrawingMaker& Maker, TSpecificTableList& A, TSpecificTableList& B);

// A sheet of the maker's sheet list with Caption holding copies of Tables, saved into
// the maker's library under Name (made a valid file name) or shown in a window Name.
void OutputSpecificationSheet(TDrawingMaker& Maker, const std::vector<TSpecificTable*>& Tables,
                              const std::string& Caption, const std::string& Name);

// The tables as one workbook Name: when the set saves into the library and its text
// mode includes the library, through a temporary file into Library (when open) as
// LibraryName; when the mode includes the disk (or the set does not save into the
// library), into Folder.
void OutputSpecificationWorkbook(ILibrary* Library, const std::vector<TSpecificTable*>& Tables,
                                 const std::string& Name, const std::string& LibraryName, const std::string& Folder);

// Runs its action however the scope is left.
class TScopeExit {
public:
  explicit TScopeExit(std::function<void()> Action) : FAction(std::move(Action)) {}
  ~TScopeExit()
  {
    if (FAction)
      FAction();
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

private:
  std::function<void()> FAction;
};

// The drafting context of the maker's workbench, which tables measure their texts in.
TEditorContext& MakerEditorContext(TDrawingMaker& Maker);

// The name a file of the run gets from Text: the specification name format, made a
// valid file name.
std::string SpecificationFileName(TDrawingMaker& Maker, const std::string& Text);
