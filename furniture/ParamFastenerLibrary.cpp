/*
 * Holds the fastener groups and moves them between memory, XBS documents and XML. Loading tries
 * XBS first and XML second; groups are built in a temporary list, which then replaces FItems or is
 * merged into it by name and kind. LoadFromFile also sets FFileName and FFileUnreadable, and
 * SaveToFile and Flush consult these to decide whether the file may be written. FItems owns the
 * groups, so the pointers handed out last only as long as their group stays in the library.
 */
#include "furniture/ParamFastenerLibrary.h"

#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "persistence/XmlFile.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/TextCase.h"

#include <filesystem>
#include <utility>

namespace {

constexpr const char* LibraryRoot = "Fasteners";
constexpr const char* GroupNode = "Group";
constexpr const char* ClassNode = "Class";

using TGroupList = std::vector<std::unique_ptr<TParamFastGroup>>;

// Both forms of the file carry the same root; any other file is not a library, and
// reading it as one would make it the library's file.
void CheckRoot(const std::string& Name)
{
  // Raising here makes the callers treat the file as unreadable in this form, so after an XBS
  // mismatch they still try XML.
  if (Name != LibraryRoot)
    throw EReadError("Not a fastener library: the root is \"" + Name + "\", not \"" + LibraryRoot + "\"");
}

void LoadXBSLibrary(TXBSDoc& Doc, const std::string& FileName)
{
  Doc.LoadFromFile(FileName);
  // Without its password only the first node of each level is read.
  if (Doc.Password() == "-")
    throw EReadError("The fastener library is protected by a password");
  CheckRoot(Doc.GetName());
}

// False when the file is no well-formed XML.
bool LoadXMLLibrary(pugi::xml_document& Doc, const std::string& FileName)
{
  // A false result lets the caller keep the XBS reader's reason, while a wrong root raises and
  // replaces it.
  if (!LoadXmlFile(Doc, FileName, pugi::parse_default))
    return false;
  CheckRoot(Doc.document_element().name());
  return true;
}

bool SameFile(const std::string& A, const std::string& B)
{
  // Equal names match even when the file does not exist, a case in which equivalent reports an
  // error.
  if (A == B)
    return true;
  std::error_code ec;
  // This catches two spellings of one path, such as relative and absolute. The error code overload
  // returns false on failure instead of throwing.
  return std::filesystem::equivalent(A, B, ec);
}

} // namespace

// --- TParamFastDB -------------------------------------------------------------------

TParamFastDB::TParamFastDB(const TParamFastenerFactory& Factory) : FFactory(&Factory) {}

TParamFastDB::~TParamFastDB() = default;

TParamFastGroup* TParamFastDB::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw ERangeError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<size_t>(Index)].get();
}

void TParamFastDB::Delete(int Index)
{
  // Called only for its range check, since erasing at a bad index is undefined behaviour.
  Items(Index);
  FItems.erase(FItems.begin() + Index);
}

void TParamFastDB::Clear() { FItems.clear(); }

TParamFastGroup* TParamFastDB::AddGroup(TParamFastType AType, const std::string& AName)
{
  auto group = std::make_unique<TParamFastGroup>(AType, *FFactory);
  group->SetName(AName);
  // Growing the vector moves the owning pointers, not the groups, so group pointers obtained
  // earlier stay valid.
  FItems.push_back(std::move(group));
  return FItems.back().get();
}

TParamFastGroup* TParamFastDB::FindGroup(const std::string& Name) const
{
  const std::string lower = LowerCaseUtf8(Name);
  // The first match in list order wins, whatever its kind, so groups of different kinds that share
  // a name need the overload with a kind.
  for (const auto& group : FItems)
    if (LowerCaseUtf8(group->Name()) == lower)
      return group.get();
  return nullptr;
}

TParamFastGroup* TParamFastDB::FindGroup(const std::string& Name, TParamFastType AType) const
{
  const std::string lower = LowerCaseUtf8(Name);
  for (const auto& group : FItems)
    if (group->FastType() == AType && LowerCaseUtf8(group->Name()) == lower)
      return group.get();
  return nullptr;
}

TParamFastGroup* TParamFastDB::FindGroup(TXBSNode* Node) const
{
  // A throwaway group reads the node, so name and kind are interpreted just as in a real load.
  TParamFastGroup loaded(pftNone, *FFactory);
  loaded.LoadFrom(Node);
  return FindGroup(loaded.Name(), loaded.FastType());
}

TParamFastGroup* TParamFastDB::FindOrAddGroup(TXBSNode* Node)
{
  auto loaded = std::make_unique<TParamFastGroup>(pftNone, *FFactory);
  loaded->LoadFrom(Node);
  if (loaded->FastType() == pftBox)
    return nullptr;
  // When the group already exists, the definitions read from the node are dropped, not merged.
  if (TParamFastGroup* existing = FindGroup(loaded->Name(), loaded->FastType()))
    return existing;
  FItems.push_back(std::move(loaded));
  return FItems.back().get();
}

// Several defaults share the kind pftScrew, so only their names tell them apart. Names pass
// through TranslateText and therefore follow the translation in use at the time of the call.
void TParamFastDB::LoadDefaults()
{
  static constexpr struct {
    TParamFastType Type;
    const char* Name;
  } Defaults[] = {
      {pftLCorner, "Уголки"},
      {pftScrew, "Евровинты"},
      {pftScrew, "Шурупы"},
      {pftScrew, "Гвозди"},
      {pftShelfPin, "Полкодержатели"},
      {pftPin, "Шканты"},
      {pftMiniFix, "Стяжки"},
      {pftHole, "Отверстия сквозные"},
      {pftBlindHole, "Отверстия глухие"},
      {pftHinge, "Петли"},
      {pftDblMiniFix, "Двойные стяжки"},
      {pftKnobHandle, "Ручки-кнопки"},
      {pftCabHandle, "Ручки-скобы"},
  };
  Clear();
  for (const auto& group : Defaults)
    AddGroup(group.Type, TranslateText(group.Name));
}

void TParamFastDB::LoadFrom(TXBSNode* Node, bool DoClear)
{
  // Every group is read before the library changes, so a damaged node leaves it as it was.
  TGroupList loaded;
  for (int i = 0; i < Node->Count(); ++i) {
    TXBSNode* child = Node->Nodes(i);
    // When replacing, box groups are skipped by their class value before they are read; when
    // merging, MergeGroups drops them after reading.
    if (DoClear && child->ReadInteger(ClassNode) == pftBox)
      continue;
    loaded.push_back(std::make_unique<TParamFastGroup>(pftNone, *FFactory));
    loaded.back()->LoadFrom(child);
  }
  if (DoClear)
    FItems = std::move(loaded);
  else
    MergeGroups(loaded);
}

void TParamFastDB::SaveTo(TXBSNode* Node) const
{
  for (const auto& group : FItems)
    group->SaveTo(Node->NodeNew(GroupNode));
}

void TParamFastDB::LoadFromXML(const pugi::xml_node& Node)
{
  // The assignment happens after all groups have been read, so an exception during reading leaves
  // the present groups in place.
  FItems = ReadXMLGroups(Node);
}

std::vector<std::unique_ptr<TParamFastGroup>> TParamFastDB::ReadXMLGroups(const pugi::xml_node& Node) const
{
  TGroupList loaded;
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling()) {
    // Comments and text between the groups are passed over; element names are not checked.
    if (child.type() != pugi::node_element)
      continue;
    loaded.push_back(std::make_unique<TParamFastGroup>(pftNone, *FFactory));
    loaded.back()->LoadFromXML(child);
  }
  return loaded;
}

// Groups that are appended are moved out and leave null entries in Loaded, so the caller should
// discard the list afterwards.
void TParamFastDB::MergeGroups(std::vector<std::unique_ptr<TParamFastGroup>>& Loaded)
{
  for (auto& group : Loaded) {
    if (group->FastType() == pftBox)
      continue;
    // The search also sees groups appended earlier in this loop: of two new groups with the same
    // name and kind, the first is appended and the second merged into it.
    if (TParamFastGroup* existing = FindGroup(group->Name(), group->FastType()))
      existing->Merge(*group);
    else
      FItems.push_back(std::move(group));
  }
}

void TParamFastDB::SaveToXML(pugi::xml_node& Node) const
{
  for (const auto& group : FItems) {
    pugi::xml_node child = Node.append_child(GroupNode);
    group->SaveToXML(child);
  }
}

void TParamFastDB::LoadFromFile(const std::string& FileName)
{
  // Must be worked out before the next two lines overwrite both fields. It compares the name as
  // text, so another spelling of the path brings the message again.
  const bool toldBefore = FFileUnreadable && FFileName == FileName;
  // Set before reading, so the library belongs to this file even when loading fails and the
  // defaults are used.
  FFileName = FileName;
  FFileUnreadable = false;
  std::string reason;
  try {
    TXBSDoc doc(LibraryRoot);
    LoadXBSLibrary(doc, FileName);
    LoadFrom(&doc, true);
    return;
  } catch (const std::exception& E) {
    // Kept for the message in case the XML attempt does not give a better reason.
    reason = E.what();
  }
  try {
    pugi::xml_document doc;
    if (LoadXMLLibrary(doc, FileName)) {
      LoadFromXML(doc.document_element());
      return;
    }
  } catch (const std::exception& E) {
    // The file is XML, so its own fault says more than the XBS reader's.
    reason = E.what();
  }
  // Reached when neither form could be read, whether the file is missing or damaged.
  LoadDefaults();
  std::error_code ec;
  // Only a definite not_found counts as a new library; a status that cannot be determined, for
  // example for lack of access, leaves the file protected.
  if (std::filesystem::status(FileName, ec).type() == std::filesystem::file_type::not_found)
    return; // a new library: the next Flush makes the file
  // Writing the defaults there would throw away the user's library, which may only have
  // been damaged in a way that can be mended.
  FFileUnreadable = true;
  // Reloading the same unreadable file stays silent, but the file remains protected because the
  // flag was set again above.
  if (!toldBefore)
    TDialogs::ErrBox(TranslateFmt("Не удалось прочитать библиотеку крепежа %s: %s. Используются группы по "
                                  "умолчанию, файл библиотеки не изменяется.",
                                  {FileName, reason}));
}

// FFileName and FFileUnreadable are left alone, so a later Flush still goes to the library's own
// file.
void TParamFastDB::AddFromFile(const std::string& FileName)
{
  std::string reason;
  try {
    TXBSDoc doc(LibraryRoot);
    LoadXBSLibrary(doc, FileName);
    // With DoClear false, LoadFrom reads all groups before merging, which gives the XBS path the
    // same order as the XML path below.
    LoadFrom(&doc, false);
    return;
  } catch (const std::exception& E) {
    reason = E.what();
  }
  try {
    pugi::xml_document doc;
    if (LoadXMLLibrary(doc, FileName)) {
      // Read whole before merging, so that a damaged group changes nothing.
      TGroupList loaded = ReadXMLGroups(doc.document_element());
      MergeGroups(loaded);
      return;
    }
  } catch (const std::exception& E) {
    // As in LoadFromFile, a fault found in well-formed XML replaces the XBS reason.
    reason = E.what();
  }
  throw EReadError("Cannot read the fastener library \"" + FileName + "\": " + reason);
}

bool TParamFastDB::IsUnreadableFile(const std::string& FileName) const
{
  // The comparison goes through SameFile, so a different spelling of the path does not get round
  // the protection.
  return FFileUnreadable && SameFile(FileName, FFileName);
}

void TParamFastDB::SaveToFile(const std::string& FileName) const
{
  // Checked before the document is built. Saving under another file's name is still allowed while
  // the library's own file is unreadable.
  if (IsUnreadableFile(FileName))
    throw EFCreateError("Cannot create file \"" + FileName +
                        "\". The fastener library there could not be read and is kept as it is.");
  TXBSDoc doc(LibraryRoot);
  SaveTo(&doc);
  doc.SaveToFile(FileName);
}

void TParamFastDB::Flush() const
{
  // Unlike SaveToFile, which raises for a protected file, this returns quietly; a failure in the
  // actual write still reaches the caller.
  if (FFileName.empty() || FFileUnreadable)
    return;
  SaveToFile(FFileName);
}
