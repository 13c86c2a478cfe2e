/*
 * Keeps a project as an owned list of items, reads it from a dbf table or from XML, writes it as
 * XML, expands nested projects and walks the resulting tree file by file. Loading fills FList
 * through AddFile; saving replaces the project's parts of an XML document and leaves its other
 * elements. CreateListAllFiles loads nested projects into their own items, combining signs and
 * counts on the way down, and reports a cycle or a missing file in a message box. Iteration starts
 * with FirstFile, and its position is kept in the projects themselves, so one tree carries one
 * iteration at a time.
 */
#include "projects/ProjectFile.h"

#include "persistence/DbfIII.h"
#include "persistence/Library.h"
#include "persistence/ReplaceFile.h"
#include "persistence/XmlFile.h"
#include "services/TextCase.h"
#include "services/Dialogs.h"
#include "services/Localization.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

const char* const TextCycle = "Замкнутый цикл проекта";
const char* const TextNotFound = "Файл не найден";
const char* const TextStructure = "Ошибка в структуре файла";
const char* const TextOutsideFolder = "Указанные файлы должны находиться в папке, заданной в настройках программы";

std::string LowerExt(const std::string& Name)
{
  const size_t Slash = Name.find_last_of("/\\");
  const size_t Dot = Name.rfind('.');
  // A dot in a folder name is no extension: "a.b/file" gives an empty text, while "b/X.BLN" gives
  // ".bln" with its dot.
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash))
    return {};
  return LowerCaseUtf8(Name.substr(Dot));
}

bool IsDelimiter(char C)
{
  return C == '/' || C == '\\';
}

bool IsPlainFile(const std::string& Path)
{
  // With the error code, a missing or inaccessible path answers False instead of raising.
  std::error_code Error;
  return std::filesystem::is_regular_file(std::filesystem::u8path(Path), Error);
}

// False for a missing or broken file; a file refused for its nesting or encoding is
// an error of the project's structure.
bool LoadProjectDocument(pugi::xml_document& Doc, const std::string& FileName, unsigned Options)
{
  try {
    return LoadXmlFile(Doc, FileName, Options);
  } catch (const EXmlFileError& E) {
    throw EFilerError("Cannot read file \"" + FileName + "\". " + E.Message());
  }
}

int ReadItemInteger(const pugi::xml_node& Node, const char* Name, int Default)
{
  const pugi::xml_node Child = Node.child(Name);
  if (!Child)
    return Default;
  std::string_view Text = Child.text().get();
  while (!Text.empty() && Text.front() == ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ')
    Text.remove_suffix(1);
  if (Text.empty())
    return Default;
  int Value = 0;
  // std::from_chars stops at the first character it cannot use, so "3.5" ends at the dot and
  // raises, as does a value too large for int.
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc() || End != Text.data() + Text.size())
    throw EFilerError("'" + std::string(Text) + "' is not a valid integer value");
  return Value;
}

// The chain of an expansion error, from the top of the stack down.
std::string ChainText(const TProjectFile::TListFileError& Chain)
{
  std::string Text;
  // Entries are pushed from the innermost outwards, so reading backwards puts the outer project
  // first: "inner" then "outer" is shown as outer -> inner.
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
    if (!Text.empty())
      Text += " -> \r";
    Text += *It;
  }
  return Text;
}

} // namespace

// ---------------------------------------------------------------------------

std::string TProjectFile::TProjectSign::GetProjectSign(const std::string& Src, const std::string& Dest) const
{
  // An empty parent sign adds no separator. With "." as FSepar, parent "A" and item "1" give
  // "A.1".
  return FHasPrjSign && !Src.empty() ? Src + FSepar + Dest : Dest;
}

int TProjectFile::TProjectSign::GetProjectCountFile(int Src, int Dest) const
{
  return FIsIncCount ? Src * Dest : Dest;
}

// ---------------------------------------------------------------------------

TProjectFile::TProjectFile(std::shared_ptr<IPathInterface> Path)
    : FPathInterface(std::move(Path)), FCuttingInfo(std::make_unique<TCuttingInfo>()),
      FEstimateInfo(std::make_unique<TEstimateInfo>())
{
}

TProjectFile::~TProjectFile() = default;

TProjectFile* TProjectFile::Items(int Index) const
{
  if (!IsFileProject() || Index < 0 || Index >= Count())
    return nullptr;
  return FList[static_cast<size_t>(Index)].get();
}

TProjectFile::TProjectFileType TProjectFile::FileTypeOfName(const std::string& AName)
{
  const std::string Ext = LowerExt(AName);
  if (Ext == ".ldw" || Ext == ".b3d")
    return pftModel;
  if (Ext == ".bln" || Ext == ".blf")
    return pftLibrary;
  if (Ext == ".obl")
    return pftCutting;
  if (Ext == ".shn")
    return pftCabinet;
  if (Ext == ".fr3d")
    return pftFragment;
  // Whatever is not recognised, a name without extension included, counts as a nested project.
  return pftProject;
}

std::string TProjectFile::ItemFolder() const
{
  if (!FPathInterface)
    return {};
  switch (FFileType) {
  case pftModel:
    // Models and drawings share one type, so the extension decides the folder.
    return LowerExt(FName) == ".ldw" ? FPathInterface->GetDrawingsPath() : FPathInterface->GetModelsPath();
  case pftLibrary:
    return FPathInterface->GetLibrariesPath();
  case pftCutting:
    return FPathInterface->GetPanelListsPath();
  case pftProject:
    return FPathInterface->GetProjectsPath();
  case pftCabinet:
    return FPathInterface->GetCabinetsPath();
  case pftFragment:
    return FPathInterface->GetFragmentsPath();
  }
  return {};
}

std::string TProjectFile::FullName() const
{
  std::string Result = ItemFolder() + FName;
  // A library item also needs its entry inside the library; two backslashes separate it from the
  // file.
  if (FFileType == pftLibrary)
    Result += "\\\\" + FSubFile;
  return Result;
}

void TProjectFile::Clear()
{
  // The object's own sign, count and type are left alone. ExpandProject relies on this: it sets
  // the sign and count of a nested project before loading it and uses them for the items below.
  FProjectName.clear();
  FList.clear();
  ClearInfo();
}

void TProjectFile::ClearInfo()
{
  FCuttingInfo->Clear();
  FEstimateInfo->Clear();
}

TProjectFile* TProjectFile::AddFile()
{
  // Items are held by pointer, so those handed out stay valid when the list grows.
  FList.push_back(std::make_unique<TProjectFile>(FPathInterface));
  return FList.back().get();
}

int TProjectFile::AddItem(const std::string& AName, const std::string& ASubName, const std::string& ASign)
{
  TProjectFile* Item = AddFile();
  Item->FFileType = FileTypeOfName(AName);
  Item->FName = AName;
  Item->FSubFile = ASubName;
  Item->FSign = ASign;
  return Count() - 1;
}

TProjectFile* TProjectFile::FindItem(const std::string& AName, const std::string& ASubName) const
{
  for (const auto& Item : FList)
    if (SameTextUtf8(Item->FName, AName) && SameTextUtf8(Item->FSubFile, ASubName))
      return Item.get();
  return nullptr;
}

void TProjectFile::Delete(int Index)
{
  if (Index >= 0 && Index < Count())
    FList.erase(FList.begin() + Index);
}

bool TProjectFile::Exchange(int A, int B)
{
  if (A < 0 || A >= Count() || B < 0 || B >= Count())
    return false;
  std::swap(FList[static_cast<size_t>(A)], FList[static_cast<size_t>(B)]);
  return true;
}

void TProjectFile::SortByName()
{
  // Compares bytes, so case counts: "B" comes before "a". Items with equal names may change their
  // order, as std::sort is not stable.
  std::sort(FList.begin(), FList.end(), [](const auto& A, const auto& B) { return A->FName < B->FName; });
}

void TProjectFile::SortBySign()
{
  std::sort(FList.begin(), FList.end(), [](const auto& A, const auto& B) { return A->FSign < B->FSign; });
}

void TProjectFile::SortByCountFile()
{
  std::sort(FList.begin(), FList.end(),
            [](const auto& A, const auto& B) { return A->FCountFile < B->FCountFile; });
}

bool TProjectFile::ContainsFolder(const std::string& SrcFolder, std::string& FileName)
{
  // With the folder "C:\Mod\" the name "c:\mod\kit\a.b3d" becomes "kit\a.b3d"; "c:\models\a.b3d"
  // is refused, because the character after the prefix is no separator. On a refusal FileName
  // stays as it was.
  std::string Folder = LowerCaseUtf8(SrcFolder);
  while (!Folder.empty() && IsDelimiter(Folder.back()))
    Folder.pop_back();
  if (Folder.empty())
    return false;
  const std::string Name = LowerCaseUtf8(FileName);
  // Case folding keeps the byte length of the letters it folds, so the prefix
  // length carries over to the original text.
  if (Name.size() <= Folder.size() || Name.compare(0, Folder.size(), Folder) != 0 ||
      !IsDelimiter(Name[Folder.size()]))
    return false;
  size_t Start = Folder.size();
  while (Start < FileName.size() && IsDelimiter(FileName[Start]))
    ++Start;
  if (Start == FileName.size()) // the folder itself names no file in it
    return false;
  FileName.erase(0, Start);
  return true;
}

// ---------------------------------------------------------------------------
// Files

bool TProjectFile::LoadFromFile(const std::string& FileName)
{
  // An extension other than .dbf and .bprj answers False without clearing the object.
  const std::string Ext = LowerExt(FileName);
  bool Result = false;
  if (Ext == ".dbf") {
    // Tells a table that could not be read from one that was read but refused: in the second case
    // the project name is kept, although the error still goes on to the caller.
    bool Loaded = false;
    try {
      LoadFromDbf(FileName, Loaded);
    } catch (const EFilerError&) {
      if (Loaded)
        FProjectName = FileName;
      throw;
    }
    Result = Loaded;
  } else if (Ext == ".bprj") {
    pugi::xml_document Doc;
    Clear();
    if (LoadProjectDocument(Doc, FileName, pugi::parse_default))
      Result = LoadFromXml(Doc);
  }
  if (Result)
    FProjectName = FileName;
  return Result;
}

bool TProjectFile::LoadFromString(const std::string& Value)
{
  Clear();
  if (Value.empty())
    return false;
  pugi::xml_document Doc;
  if (!Doc.load_buffer(Value.data(), Value.size(), pugi::parse_default, pugi::encoding_utf8))
    return false;
  return LoadFromXml(Doc);
}

bool TProjectFile::LoadFromXml(const pugi::xml_document& Doc)
{
  const pugi::xml_node Root = Doc.child("Document");
  // Without a DataProject element this still succeeds with an empty project: pugixml's null nodes
  // have no children and an empty text.
  const pugi::xml_node DataProject = Root.child("DataProject");
  try {
    for (const pugi::xml_node Child : DataProject.child("ListFiles").children()) {
      if (Child.type() != pugi::node_element)
        continue;
      // Type and count are checked before AddFile, so a bad value adds no half-filled item.
      const int Type = ReadItemInteger(Child, "Type", 0);
      if (Type < pftModel || Type > pftFragment)
        throw EFilerError("Wrong item type " + std::to_string(Type));
      const int CountValue = ReadItemInteger(Child, "Count", 0);
      TProjectFile* Item = AddFile();
      Item->FFileType = static_cast<TProjectFileType>(Type);
      Item->FName = ReadProjectString(Child, "Name");
      Item->FSubFile = ReadProjectString(Child, "SubName");
      Item->FSign = ReadProjectString(Child, "Sign");
      Item->FNote = ReadProjectString(Child, "Note");
      Item->FComment = ReadProjectString(Child, "Comment");
      Item->SetCountFile(CountValue);
    }
  } catch (const Exception&) {
    return false;
  }
  FCuttingInfo->LoadFromNode(DataProject.child("CuttingInfo"));
  try {
    FEstimateInfo->LoadFromString(DataProject.child("EstimateInfo").text().get());
  } catch (const EExternalInfoError&) {
    // A damaged estimate leaves its list empty; the text is kept to be written back.
  }
  return true;
}

void TProjectFile::LoadFromDbf(const std::string& FileName, bool& Loaded)
{
  Clear();
  TDbfIII Table;
  try {
    if (!Table.LoadFromFile(FileName))
      return;
  } catch (const EDbfError& E) {
    throw EFilerError(E.Message());
  }
  Loaded = true;
  std::vector<std::string> Outside;
  for (int Rec = 1; Rec <= Table.Count(); ++Rec) {
    std::string NameFile = Table.ReadFieldSym("NameFile", Rec, true);
    if (Table.KodErr != TDbfIII::ErrNone)
      throw EFilerError(TranslateText(TextStructure));
    const std::string PathBlf = Table.ReadFieldSym("PathBlf", Rec, true);
    const double Kol = Table.ReadFieldNum("Kol", Rec);
    TProjectFile* Item = AddFile();
    Item->FFileType = PathBlf.empty() ? pftModel : pftLibrary;
    const std::string Folder =
        PathBlf.empty() ? FPathInterface->GetModelsPath() : FPathInterface->GetLibrariesPath();
    // A file outside the folder is added with its full name and reported after the last record, so
    // the list is complete when that error is raised.
    if (!ContainsFolder(Folder, NameFile))
      Outside.push_back(NameFile);
    Item->FName = NameFile;
    Item->FSubFile = PathBlf;
    // In the default rounding mode halves go to the even number: 2.5 gives 2, 3.5 gives 4.
    Item->SetCountFile(static_cast<int>(std::nearbyint(Kol)));
    Item->FSign = Table.ReadFieldSym("Obozn", Rec, true);
    Item->FNote = Table.ReadFieldSym("Prim", Rec, true);
    Item->FComment = Table.ReadFieldSym("Komment", Rec, true);
  }
  if (!Outside.empty()) {
    std::string Text = TranslateText(TextOutsideFolder) + "\r";
    for (auto It = Outside.rbegin(); It != Outside.rend(); ++It) {
      if (It != Outside.rbegin())
        Text += "\r";
      Text += *It;
    }
    throw EFilerError(Text);
  }
}

void TProjectFile::WriteToNode(pugi::xml_node DataProject) const
{
  pugi::xml_node ListFiles = DataProject.child("ListFiles");
  if (!ListFiles)
    ListFiles = DataProject.append_child("ListFiles");
  // Children are removed and written anew, so saving over an existing document does not double the
  // items.
  while (pugi::xml_node Child = ListFiles.first_child())
    ListFiles.remove_child(Child);
  for (const auto& Item : FList) {
    pugi::xml_node File = ListFiles.append_child("File");
    File.append_child("Type").text().set(static_cast<int>(Item->FFileType));
    File.append_child("Name").text().set(Item->FName.c_str());
    File.append_child("SubName").text().set(Item->FSubFile.c_str());
    File.append_child("Sign").text().set(Item->FSign.c_str());
    File.append_child("Note").text().set(Item->FNote.c_str());
    File.append_child("Comment").text().set(Item->FComment.c_str());
    File.append_child("Count").text().set(Item->FCountFile);
  }
  pugi::xml_node Cutting = DataProject.child("CuttingInfo");
  if (!Cutting)
    Cutting = DataProject.append_child("CuttingInfo");
  FCuttingInfo->SaveToNode(Cutting);
  WriteProjectValue(DataProject, "EstimateInfo", FEstimateInfo->SaveToString());
}

namespace {

pugi::xml_node ChildOrNew(pugi::xml_node Parent, const char* Name)
{
  pugi::xml_node Child = Parent.child(Name);
  return Child ? Child : Parent.append_child(Name);
}

} // namespace

void TProjectFile::SaveToFile(const std::string& FileName)
{
  // An existing file is loaded first so that elements WriteToNode does not touch survive the save.
  pugi::xml_document Doc;
  // A broken file is replaced; one refused for its nesting or encoding raises and stays.
  if (IsPlainFile(FileName))
    LoadProjectDocument(Doc, FileName, pugi::parse_default | pugi::parse_declaration);
  DeclareXmlUtf8(Doc);
  WriteToNode(ChildOrNew(ChildOrNew(Doc, "Document"), "DataProject"));
  // The whole text is ready before writing starts, and the callback answers False when fewer bytes
  // than that were written.
  const std::string Text = XmlDocumentText(Doc);
  const int Error = WriteFileReplacing(FileName, [&Text](std::FILE* File) {
    return std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
  });
  if (Error != 0)
    throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(Error));
  FProjectName = FileName;
}

std::string TProjectFile::SaveToString() const
{
  pugi::xml_document Doc;
  DeclareXmlUtf8(Doc);
  WriteToNode(Doc.append_child("Document").append_child("DataProject"));
  return XmlDocumentText(Doc);
}

// ---------------------------------------------------------------------------
// Expansion

struct TProjectFile::TExpansion {
  TProjectSign Sign;
  // Grows while an error travels outwards; the deepest file comes first.
  TListFileError Errors;
  // Lower-cased names of the nested projects on the branch now being expanded; the top project is
  // not entered.
  TNodeFiles Nodes;
};

// For a .bln file the named entry must exist in the library as well; for other types the file is
// enough.
bool TProjectFile::ProjectItemExists(const TProjectFile& I)
{
  if (!IsPlainFile(I.ItemFolder() + I.FName))
    return false;
  if (LowerExt(I.FName) == ".bln")
    return GetLibManager().FileExists(I.FullName());
  return true;
}

// Works depth-first: the sign and count of a nested P are already combined with those above it
// when its items are handled. With FIsIncCount, counts of 2, 3 and 4 down a branch are combined to
// 6 and then 24. The new values are stored in the items themselves, so a second run over the same
// list starts from them.
void TProjectFile::ExpandProject(TProjectFile& P, TExpansion& Run)
{
  try {
    for (auto& Owned : P.FList) {
      TProjectFile& I = *Owned;
      I.FSign = Run.Sign.GetProjectSign(P.FSign, I.FSign);
      I.SetCountFile(Run.Sign.GetProjectCountFile(P.FCountFile, I.FCountFile));
      if (!ProjectItemExists(I)) {
        I.ClearItems();
        Run.Errors.push_back(I.FullName());
        throw EExistsFileError(TextNotFound);
      }
      if (!I.IsFileProject())
        continue;
      I.ClearItems();
      // A name still on the branch means that the project contains itself. Case is ignored, and
      // the entry goes once the project is done, so two neighbours may use the same project.
      const std::string Key = LowerCaseUtf8(I.FName);
      if (Run.Nodes.count(Key) != 0) {
        Run.Errors.push_back(I.FName);
        throw ECycleFileError(TextCycle);
      }
      bool Loaded = false;
      try {
        Loaded = I.LoadFromFile(I.ItemFolder() + I.FName);
      } catch (const std::exception&) {
        // A load that raises is treated like one that answers False, and both are reported as a
        // missing file.
        Loaded = false;
      }
      if (!Loaded) {
        I.ClearItems();
        Run.Errors.push_back(I.FullName());
        throw EExistsFileError(TextNotFound);
      }
      Run.Nodes[Key] = 1;
      try {
        ExpandProject(I, Run);
      } catch (const EExistsFileError&) {
        Run.Nodes.erase(Key);
        I.ClearItems();
        // On a missing file the enclosing project joins the chain here; on a cycle the handler at
        // the end of the method does it.
        Run.Errors.push_back(I.FullName());
        throw;
      } catch (...) {
        Run.Nodes.erase(Key);
        I.ClearItems();
        throw;
      }
      Run.Nodes.erase(Key);
    }
  } catch (const ECycleFileError&) {
    Run.Errors.push_back(P.FProjectName);
    throw;
  }
}

bool TProjectFile::CreateListAllFiles(bool HasSignPrj, const std::string& SepSign, bool IsIncCount)
{
  TExpansion Run;
  Run.Sign.FHasPrjSign = HasSignPrj;
  Run.Sign.FIsIncCount = IsIncCount;
  Run.Sign.FSepar = SepSign;
  try {
    ExpandProject(*this, Run);
    return true;
  } catch (const ECycleFileError&) {
    // The last entry is the top project itself, added by the outermost handler; the message begins
    // with the project below it.
    if (!Run.Errors.empty())
      Run.Errors.pop_back();
    TDialogs::MsgBox(TranslateText(TextCycle) + "\r" + ChainText(Run.Errors));
  } catch (const EExistsFileError&) {
    TDialogs::MsgBox(TranslateText(TextNotFound) + "\r" + ChainText(Run.Errors));
  } catch (const EFilerError& E) {
    TDialogs::MsgBox(E.Message());
  }
  return false;
}

// ---------------------------------------------------------------------------
// Iteration

void TProjectFile::SettleOnFile()
{
  // Passes over nested projects that have no files left. For a list of an empty project and a
  // file, position 0 is already at its end, so this moves to 1 and stops on the file. A nested
  // project must have had FirstFile called before its end is tested, hence the call after the
  // step.
  while (FCurrentItem >= 0 && FCurrentItem < Count()) {
    TProjectFile& I = *FList[static_cast<size_t>(FCurrentItem)];
    if (!I.IsFileProject() || !I.EofFiles())
      return;
    ++FCurrentItem;
    if (FCurrentItem < Count() && FList[static_cast<size_t>(FCurrentItem)]->IsFileProject())
      FList[static_cast<size_t>(FCurrentItem)]->FirstFile();
  }
}

void TProjectFile::FirstFile()
{
  FCurrentItem = 0;
  if (Count() > 0 && FList[0]->IsFileProject())
    FList[0]->FirstFile();
  SettleOnFile();
}

void TProjectFile::NextFile()
{
  if (FCurrentItem < 0 || EofFiles())
    return;
  TProjectFile& I = *FList[static_cast<size_t>(FCurrentItem)];
  if (I.IsFileProject()) {
    // Steps within the nested project first; this level moves on when that one is at its end. With
    // a project of a and b followed by c, the order is a, b, c.
    I.NextFile();
    if (!I.EofFiles())
      return;
  }
  ++FCurrentItem;
  if (FCurrentItem < Count() && FList[static_cast<size_t>(FCurrentItem)]->IsFileProject())
    FList[static_cast<size_t>(FCurrentItem)]->FirstFile();
  SettleOnFile();
}

TProjectFile* TProjectFile::CurrentFile() const
{
  if (FCurrentItem < 0 || EofFiles())
    return nullptr;
  TProjectFile* I = FList[static_cast<size_t>(FCurrentItem)].get();
  // Goes down to the file itself, so a nested project is never the answer.
  return I->IsFileProject() ? I->CurrentFile() : I;
}

bool TProjectFile::HasEstimateInfoCountHand(const std::string& Src)
{
  static const std::string Open = "<CountHand>";
  static const std::string Close = "</CountHand>";
  size_t From = 0;
  for (;;) {
    // Works on the raw text without parsing the XML, so a malformed text is no obstacle.
    const size_t Start = Src.find(Open, From);
    if (Start == std::string::npos)
      return false;
    const size_t ValueStart = Start + Open.size();
    const size_t End = Src.find(Close, ValueStart);
    if (End == std::string::npos)
      return false;
    std::string Text = Src.substr(ValueStart, End - ValueStart);
    while (!Text.empty() && Text.front() == ' ')
      Text.erase(0, 1);
    while (!Text.empty() && Text.back() == ' ')
      Text.pop_back();
    double Value = 0;
    const auto [Stop, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    // The number must fill the element: "1,5" yields 1 up to the comma and is reset to 0.
    if (Error != std::errc() || Stop != Text.data() + Text.size())
      Value = 0;
    // The same limit as CountHandEps in ExternalInfo.cpp; the two must agree, or this answer would
    // differ from the items that TEstimateInfo lists.
    if (std::fabs(Value) >= 1e-8)
      return true;
    From = End + Close.size();
  }
}
