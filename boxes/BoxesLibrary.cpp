/*
 * Keeps an owned list of drawer types with one active record, and moves it between memory and
 * files. LoadFromFile chooses by extension between the importer for ".bb" files and the ".bbb"
 * form, which is tried as an XBS document first and as XML second. Either way the records are made
 * from node names through one table of kinds, which saving uses in the other direction. The active
 * index may be out of range between calls, and its accessors deal with that. Saving sorts the list
 * in memory too, so indexes held by callers may then point to other records.
 */
#include "boxes/BoxesLibrary.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxesImporter.h"
#include "persistence/ReplaceFile.h"
#include "persistence/Stream.h"
#include "persistence/XBSError.h"
#include "persistence/XmlFile.h"
#include "platform/Exception.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "services/Utf8.h"
#include "services/XmlValues.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// One row serves both directions: the name is written by GetBoxNodeName and looked up by
// GetNodeBoxClass. Changing a name makes records saved under the old one unknown, and loading
// skips them.
struct TBoxKindName {
  const char* NodeName;
  const TClassInfo& (*Class)();
};

// In the order the kinds are told apart.
const TBoxKindName BoxKinds[] = {
    {"StandartBox", &TBoxParamsStandart::StaticClassInfo},
    {"BoardBox", &TBoxParamsBoard::StaticClassInfo},
    {"SysBox", &TBoxParamsSys::StaticClassInfo},
};

std::unique_ptr<TBoxParamsCustom> CreateOfClass(TBoxParamsClass BoxClass)
{
  // A null class and a class outside the drawer family are both refused here, before an instance
  // is made.
  if (!BoxClass || !BoxClass->InheritsFrom(TBoxParamsCustom::StaticClassInfo()))
    throw EBoxError(TranslateFmt("Класс %s не является типом ящика", BoxClass ? BoxClass->Name() : std::string("nil")));
  std::unique_ptr<TPersistentObject> object = BoxClass->CreateInstance();
  auto* box = dynamic_cast<TBoxParamsCustom*>(object.get());
  if (!box)
    throw EBoxError(TranslateFmt("Не удаётся создать тип ящика класса %s", BoxClass->Name()));
  // Ownership passes over only after the cast has succeeded; until then the first pointer frees
  // the instance if an exception is thrown.
  object.release();
  return std::unique_ptr<TBoxParamsCustom>(box);
}

// From the last dot of the file's own name, that dot included; a name that is only an
// extension (".bbb") counts as one.
std::string LowerExtension(const std::string& FileName)
{
  // A slash found last means that the dot belongs to a folder: "old.bbb/lib" has no extension,
  // "old/Lib.BBB" gives ".bbb".
  const size_t dot = FileName.find_last_of("./");
  if (dot == std::string::npos || FileName[dot] != '.')
    return {};
  return LowerCaseUtf8(std::string_view(FileName).substr(dot));
}

// SaveToFile writes this as the document's name and LoadFromFile refuses an XBS document with
// another one, so changing it shuts out the libraries already saved.
constexpr const char* LibraryRootName = "BoxesLibrary";

// The XML form was never written by this program and its root may bear any name: a
// library is told by its root's name or by content only a library has.
bool IsLibraryXml(const pugi::xml_node& Root)
{
  if (std::string_view(Root.name()) == LibraryRootName)
    return true;
  // Only direct children are looked at: a root named "Data" passes with a SysBox element right
  // under it, but not with one nested deeper.
  for (pugi::xml_node child : Root.children()) {
    if (child.type() != pugi::node_element)
      continue;
    const std::string_view name = child.name();
    if (name == "ActiveIndex" || name == "Box")
      return true;
    for (const TBoxKindName& kind : BoxKinds)
      if (name == kind.NodeName)
        return true;
  }
  return false;
}

} // namespace

TBoxParamsCustom& TBoxesLibrary::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw ERangeError(TranslateFmt("Номер ящика вне списка: %d", Index));
  return *FItems[static_cast<size_t>(Index)];
}

// Takes ownership. The reference stays valid when the list grows, because the vector moves
// pointers and not the records. Equal names are not checked for.
TBoxParamsCustom& TBoxesLibrary::Add(std::unique_ptr<TBoxParamsCustom> Box)
{
  FItems.push_back(std::move(Box));
  return *FItems.back();
}

// Puts an index outside the list back to 0 and stores that. For an empty list the answer is 0 as
// well, so it does not prove that there is a record; ActiveItem does.
int TBoxesLibrary::ActiveIndex()
{
  if (FActiveIndex < 0 || FActiveIndex >= Count())
    FActiveIndex = 0;
  return FActiveIndex;
}

void TBoxesLibrary::Delete(int Index)
{
  // An index outside the list is ignored here, while Items throws for it.
  if (Index < 0 || Index >= Count())
    return;
  FItems.erase(FItems.begin() + Index);
}

// A negative index becomes 0 when there are records. One past the end is not corrected but gives
// null, unlike in ActiveIndex.
TBoxParamsCustom* TBoxesLibrary::ActiveItem()
{
  if (!FItems.empty() && FActiveIndex < 0)
    FActiveIndex = 0;
  if (FActiveIndex < 0 || FActiveIndex >= Count())
    return nullptr;
  return FItems[static_cast<size_t>(FActiveIndex)].get();
}

// --- the file --------------------------------------------------------------------------

bool TBoxesLibrary::LoadFromFile(const std::string& FileName)
{
  FLastError.clear();
  // The list is emptied before the file is even looked for, so a failed load does not leave the
  // previous library in place.
  Clear();
  std::error_code ec;
  if (!std::filesystem::exists(FileName, ec)) {
    FLastError = TranslateFmt("Библиотека ящиков %s не найдена", FileName);
    return false;
  }
  const std::string ext = LowerExtension(FileName);
  if (ext == ".bb") {
    // Only a library read whole differs from a file worth saving: a half-read one is
    // never offered for saving.
    IsChanged = false;
    FActiveIndex = 0;
    TBoxesImporter importer(FastenerConverter);
    const bool result = importer.LoadLibraryFromFile(FileName, *this);
    // Can be empty although the result is False: for an unsupported header the importer has
    // already told the user.
    FLastError = importer.LastError();
    // Marks the converted types as unsaved, since so far they exist only in the old format.
    IsChanged = result;
    return result;
  }
  if (ext != ".bbb") {
    FLastError = TranslateFmt("Файл %s не является библиотекой ящиков", FileName);
    return false;
  }

  bool result = true;
  // The handlers only note that XML should be tried; the attempt itself comes after them, with its
  // own error handling.
  bool asXml = false;
  TXBSDoc doc;
  bool read = false;
  // Only the document reader's own failures lead to the XML form or to False; errors
  // of the records' data propagate.
  try {
    doc.LoadFromFile(FileName);
    read = true;
  } catch (const EFileStreamError& e) {
    FLastError = TranslateFmt("Не удаётся открыть библиотеку ящиков %s: %s", {FileName, e.Message()});
    result = false;
  } catch (const EXBSHeaderError&) {
    // No XBS header: the file may still be the XML form.
    asXml = true;
  } catch (const EXBSReadError& e) {
    // An XBS document that cannot be read is no XML either: its own reason is the one to tell.
    FLastError = TranslateFmt("Библиотека ящиков %s повреждена или слишком велика: %s", {FileName, e.Message()});
    result = false;
  } catch (const EReadError&) {
    asXml = true;
  } catch (const EStreamError& e) {
    FLastError = TranslateFmt("Не удаётся прочитать библиотеку ящиков %s: %s", {FileName, e.Message()});
    result = false;
  }
  // Any other document renamed so would open as an empty library, and its next save
  // would write the library over it.
  if (read && doc.GetName() != LibraryRootName) {
    FLastError = TranslateFmt("Файл %s не является библиотекой ящиков: это документ \"%s\"", {FileName, doc.GetName()});
    result = false;
  } else if (read)
    LoadFromRoot(&doc);
  if (asXml) {
    try {
      pugi::xml_document xml;
      // Both readers have failed at this point, so the message names both forms.
      if (!LoadXmlFile(xml, FileName, pugi::parse_default)) {
        FLastError = TranslateFmt("Библиотека ящиков %s не является ни документом XBS, ни документом XML", FileName);
        result = false;
      } else if (!IsLibraryXml(xml.document_element())) {
        FLastError = TranslateFmt("Файл %s не является библиотекой ящиков: это документ \"%s\"",
                                  {FileName, std::string(xml.document_element().name())});
        result = false;
      } else
        LoadFromRootXML(xml.document_element());
    } catch (const EStreamError& e) {
      FLastError = TranslateFmt("Не удаётся прочитать библиотеку ящиков %s: %s", {FileName, e.Message()});
      result = false;
    }
  }
  // Reached after failures too: whatever a ".bbb" load leaves in memory does not count as a
  // change.
  IsChanged = false;
  return result;
}

void TBoxesLibrary::SaveToFile(const std::string& FileName)
{
  TXBSDoc doc;
  doc.Clear();
  doc.SetName(LibraryRootName);
  doc.WriteInteger("Version", 9);
  // Sorts the list and may move the active index, so this call changes the library and not only
  // the document.
  SaveToRoot(&doc);
  TMemoryStream stream;
  // The document is built completely in memory first; an error while writing the records is raised
  // before the target file is touched.
  doc.SaveToStream(stream);
  const std::vector<uint8_t>& bytes = stream.Bytes();
  // A short write returns false, so that a partly written file is reported as an error.
  const int error = WriteFileReplacing(FileName, [&bytes](std::FILE* File) {
    return std::fwrite(bytes.data(), 1, bytes.size(), File) == bytes.size();
  });
  if (error != 0)
    throw EBoxesLibraryError(TranslateFmt("Не удаётся записать библиотеку ящиков %s: %s", {FileName, std::strerror(error)}));
}

void TBoxesLibrary::LoadFromRoot(TXBSNode* Node)
{
  FActiveIndex = Node->ReadInteger("ActiveIndex", 0);
  for (int i = 0; i < Node->Count(); ++i) {
    // Null for a node whose name is not in the table; such nodes are passed over.
    std::unique_ptr<TBoxParamsCustom> box = CreateBoxFromNode(Node->GetNode(i));
    if (box)
      Add(std::move(box));
  }
  // Marks that there is no active record. With records present the index is kept as read, even out
  // of range, and left to the accessors.
  if (FItems.empty())
    FActiveIndex = -1;
}

void TBoxesLibrary::LoadFromRootXML(const pugi::xml_node& Node)
{
  FActiveIndex = XmlReadInt(Node, "ActiveIndex", 0);
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element)
      continue;
    // Elements such as ActiveIndex pass through here too; their names are no drawer kind, so the
    // result is null.
    std::unique_ptr<TBoxParamsCustom> box = CreateBoxFromNodeXML(child);
    if (box)
      Add(std::move(box));
  }
  if (FItems.empty())
    FActiveIndex = -1;
}

void TBoxesLibrary::SaveToRoot(TXBSNode* Node)
{
  // Remembered by pointer, because after sorting the index would mean another record: with "B"
  // active at 0 and "A" at 1, "B" ends at 1.
  TBoxParamsCustom* active = ActiveItem();
  // Stable, so records with equal names keep their order from one save to the next.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const std::unique_ptr<TBoxParamsCustom>& A, const std::unique_ptr<TBoxParamsCustom>& B) {
                     return NameLess(A->Name, B->Name);
                   });
  int position = -1;
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == active)
      position = i;
  // The record being edited stays the active one at its new place.
  if (active)
    FActiveIndex = position;
  // Written after the sort, so that it counts in the order in which the nodes follow. It is -1
  // when there is no active record.
  Node->WriteInteger("ActiveIndex", position);
  for (const std::unique_ptr<TBoxParamsCustom>& box : FItems)
    box->SaveTo(Node->NodeNew(GetBoxNodeName(*box)));
}

// --- records ---------------------------------------------------------------------------

int TBoxesLibrary::FollowFastenerGroupRename(std::string_view OldPath, const std::string& NewPath)
{
  int changed = 0;
  // The leading colons are needed: without them the name would find this method, which takes other
  // arguments.
  for (const auto& box : FItems)
    changed += ::FollowFastenerGroupRename(*box, OldPath, NewPath);
  return changed;
}

// Ignores case and returns the first match, or null. The pointer still belongs to the library.
TBoxParamsCustom* TBoxesLibrary::FindBoxByName(std::string_view AName) const
{
  const std::string name = LowerCaseUtf8(AName);
  for (const std::unique_ptr<TBoxParamsCustom>& box : FItems)
    if (LowerCaseUtf8(box->Name) == name)
      return box.get();
  return nullptr;
}

// Appends the record without calling SetDefaults or looking for a free name; InsertBox does both.
TBoxParamsCustom& TBoxesLibrary::NewBox(TBoxParamsClass BoxClass) { return Add(CreateOfClass(BoxClass)); }
TBoxParamsCustom& TBoxesLibrary::NewStandartBox() { return NewBox(&TBoxParamsStandart::StaticClassInfo()); }
TBoxParamsCustom& TBoxesLibrary::NewSysBox() { return NewBox(&TBoxParamsSys::StaticClassInfo()); }
TBoxParamsCustom& TBoxesLibrary::NewBoardBox() { return NewBox(&TBoxParamsBoard::StaticClassInfo()); }

TBoxParamsCustom& TBoxesLibrary::InsertBox(int Index, TBoxParamsClass BoxClass)
{
  std::unique_ptr<TBoxParamsCustom> box = CreateOfClass(BoxClass);
  box->SetDefaults();
  // An index outside the list is moved to the nearest end: -1 inserts at the front, 99 in a list
  // of three appends.
  Index = std::clamp(Index, 0, Count());
  // The new record is not in the list yet, so it cannot find itself. Numbers are added to the
  // unchanged base: if "Box" and "Box1" are taken, the next try is "Box2", not "Box11".
  if (FindBoxByName(box->Name)) {
    const std::string base = box->Name;
    for (int n = 1;; ++n) {
      std::string candidate = base + std::to_string(n);
      if (!FindBoxByName(candidate)) {
        box->Name = std::move(candidate);
        break;
      }
    }
  }
  auto it = FItems.insert(FItems.begin() + Index, std::move(box));
  return **it;
}

std::string TBoxesLibrary::GetBoxNodeName(const TBoxParamsCustom& Value)
{
  // Derived classes match as well, so the first fitting row wins and the order of the table
  // matters.
  for (const TBoxKindName& kind : BoxKinds)
    if (Value.ClassInfo().InheritsFrom(kind.Class()))
      return kind.NodeName;
  return "Box";
}

// The comparison is exact, including case; any other name gives null, which the loaders take as a
// node to skip.
TBoxParamsClass TBoxesLibrary::GetNodeBoxClass(std::string_view Value)
{
  for (const TBoxKindName& kind : BoxKinds)
    if (Value == kind.NodeName)
      return &kind.Class();
  return nullptr;
}

std::unique_ptr<TBoxParamsCustom> TBoxesLibrary::CreateBoxFromNode(TXBSNode* Node)
{
  if (!Node)
    return nullptr;
  TBoxParamsClass kind = GetNodeBoxClass(Node->GetName());
  if (!kind)
    return nullptr;
  std::unique_ptr<TBoxParamsCustom> box = CreateOfClass(kind);
  // If loading throws, the half-filled record is freed and does not reach the list.
  box->LoadFrom(Node);
  return box;
}

std::unique_ptr<TBoxParamsCustom> TBoxesLibrary::CreateBoxFromNodeXML(const pugi::xml_node& Node)
{
  TBoxParamsClass kind = GetNodeBoxClass(Node.name());
  if (!kind)
    return nullptr;
  std::unique_ptr<TBoxParamsCustom> box = CreateOfClass(kind);
  box->LoadFromXML(Node);
  return box;
}

// Compares UTF-16 code units, with no regard to language or case: "Z" (90) comes before "b" (98).
// FindBoxByName, by contrast, ignores case.
bool TBoxesLibrary::NameLess(std::string_view A, std::string_view B)
{
  return Utf8ToUtf16(A) < Utf8ToUtf16(B);
}
