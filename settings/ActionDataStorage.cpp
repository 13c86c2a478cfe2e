/*
 * Keeps the settings of commands in one XML document, with an element per command below the root,
 * and passes them on to a section of the application environment when there is one. Loading and
 * saving of a command run through callbacks that get the element and the section. String lists
 * live in memory and reach the document only when flushed, which SaveToFile and their destructor
 * do. A file that failed to load is remembered, and neither Close nor SaveToFile writes over it
 * until a later load of it ends otherwise.
 */
#include "settings/ActionDataStorage.h"

#include "persistence/AppEnvironment.h"
#include "persistence/ReplaceFile.h"
#include "persistence/XBSDoc.h"
#include "persistence/XmlFile.h"
#include "services/TextCase.h"
#include "services/XmlValues.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* RootName = "ActionData";

// The name a file goes by when telling whether it failed to load: links and "." or ".."
// steps resolved where they exist.
std::string FileKey(const std::string& FileName)
{
  std::error_code Error;
  std::filesystem::path Path = std::filesystem::weakly_canonical(FileName, Error);
  // Where links cannot be resolved, the "." and ".." steps are taken out of the text of the path
  // alone.
  if (Error)
    Path = std::filesystem::absolute(FileName, Error).lexically_normal();
  return Path.string();
}

// The order of the list items. IndexOf and Add search by halves and rely on it, so it has to fold
// letters just as SameTextUtf8 does, or equal texts would not be found.
bool ListLess(const std::string& A, const std::string& B)
{
  return LowerCaseUtf8(A) < LowerCaseUtf8(B);
}

} // namespace

// --- string lists -----------------------------------------------------------------------

TActionDataStorageList::TActionDataStorageList(TActionDataStorage* AStorage, std::string AName)
    : FStorage(AStorage), FName(std::move(AName))
{
  // The element is created if it is missing. An empty one gives an empty text and so an empty
  // list.
  SetText(FStorage->NodeByName(FName, true).text().get());
}

TActionDataStorageList::~TActionDataStorageList()
{
  // This writes into the storage, so the storage and its document must still exist when a list is
  // destroyed.
  Flush();
}

const std::string& TActionDataStorageList::Strings(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw ERangeError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<size_t>(Index)];
}

int TActionDataStorageList::IndexOf(const std::string& S) const
{
  // Finds the first item not ordered before S. It is a match only if it also equals S without
  // regard to case, so "шКАФ" finds "Шкаф".
  const auto It = std::lower_bound(FItems.begin(), FItems.end(), S, ListLess);
  if (It != FItems.end() && SameTextUtf8(*It, S))
    return static_cast<int>(It - FItems.begin());
  return -1;
}

int TActionDataStorageList::Add(const std::string& S)
{
  // A text already present in another case is not added: its index is returned and the first
  // spelling stays. A new text goes to its sorted place, which moves the indexes of the items
  // behind it.
  const auto It = std::lower_bound(FItems.begin(), FItems.end(), S, ListLess);
  if (It != FItems.end() && SameTextUtf8(*It, S))
    return static_cast<int>(It - FItems.begin());
  return static_cast<int>(FItems.insert(It, S) - FItems.begin());
}

void TActionDataStorageList::Delete(int Index)
{
  // Called only for its range check, as erasing at a wrong index is undefined.
  Strings(Index);
  FItems.erase(FItems.begin() + Index);
}

std::string TActionDataStorageList::Text() const
{
  std::string Result;
  for (const std::string& S : FItems)
    Result += S + "\r\n";
  return Result;
}

// Splits at CR, LF or CRLF. In "a\r\nb" the break is at 1, the LF moves End to 2, and the next
// item starts at 3. Items go through Add, so they end up sorted and without duplicates. An empty
// line becomes an empty item, but a break at the very end adds none, so the output of Text reads
// back as the same list.
void TActionDataStorageList::SetText(const std::string& Value)
{
  FItems.clear();
  size_t Start = 0;
  while (Start < Value.size()) {
    size_t End = Value.find_first_of("\r\n", Start);
    if (End == std::string::npos) {
      Add(Value.substr(Start));
      break;
    }
    Add(Value.substr(Start, End - Start));
    if (Value[End] == '\r' && End + 1 < Value.size() && Value[End + 1] == '\n')
      ++End;
    Start = End + 1;
  }
}

void TActionDataStorageList::Flush()
{
  // The element is looked up each time and not kept, because Clear and loading remove the elements
  // of the document.
  pugi::xml_node Node = FStorage->NodeByName(FName, true);
  Node.text().set(Text().c_str());
}

// --- storage ----------------------------------------------------------------------------

TActionDataStorage::TActionDataStorage(std::string AFileName, TAppEnvironment* Environment)
    : FFileName(std::move(AFileName)), FEnvironment(Environment)
{
  // Makes the root element, which the other methods need even when there is no file to load.
  Clear();
  if (!FFileName.empty())
    LoadFromFile(FFileName);
}

TActionDataStorage::~TActionDataStorage()
{
  if (!FClosed) {
    try {
      Close();
    } catch (const std::exception&) {
      // Nobody to tell: the file keeps what it held.
    }
  }
  Clear();
  // Each list flushes into the document as it is destroyed, so they go here, while FData still
  // exists. Nothing of that reaches the file any more.
  FStrLists.clear();
}

void TActionDataStorage::Close()
{
  // Set before anything can throw, so that the destructor does not try a failed save a second
  // time.
  FClosed = true;
  if (FFileName.empty())
    return;
  // A file that failed to load stays as it is: writing it would lose every setting in it.
  if (std::find(FFailedFiles.begin(), FFailedFiles.end(), FileKey(FFileName)) != FFailedFiles.end())
    return;
  SaveToFile(FFileName);
}

TAppEnvironment* TActionDataStorage::Environment() const
{
  // An environment given to the constructor goes before the shared one. The result can be null,
  // and the callers test for it.
  return FEnvironment ? FEnvironment : GetAppEnvironment();
}

void TActionDataStorage::Clear()
{
  pugi::xml_node Root = FData.document_element();
  if (!Root)
    Root = FData.append_child(RootName);
  Root.set_name(RootName);
  RemoveChildElements(Root);
}

TActionDataLoadResult TActionDataStorage::LoadFromFile(const std::string& FileName)
{
  // Clear alone would keep the old root and whatever stands beside it, so the document is emptied
  // first and then gets a new root.
  FData.reset();
  Clear();
  const std::string Key = FileKey(FileName);
  // A new attempt decides afresh: an earlier failure of this file no longer blocks saving.
  FFailedFiles.erase(std::remove(FFailedFiles.begin(), FFailedFiles.end(), Key), FFailedFiles.end());
  TActionDataLoadResult Result;
  // Ends a load that went wrong: the document goes back to an empty root, so nothing half read is
  // kept, and the key is noted to protect the file from being written over.
  const auto Fail = [&](const std::string& Why) {
    FData.reset();
    Clear();
    FFailedFiles.push_back(Key);
    Result.Status = TActionDataLoadResult::NotLoaded;
    Result.Error = "The command settings \"" + FileName + "\" " + Why;
    FLoadResult = Result;
    return Result;
  };

  std::error_code Error;
  const std::filesystem::file_status Status = std::filesystem::status(FileName, Error);
  // A missing file is no failure: its key is not noted, so a later save may create it. This comes
  // before the test of Error, which may be set for an absent file too.
  if (Status.type() == std::filesystem::file_type::not_found) {
    Result.Status = TActionDataLoadResult::Missing;
    FLoadResult = Result;
    return Result;
  }
  if (Error)
    return Fail("cannot be read: " + Error.message());
  if (Status.type() != std::filesystem::file_type::regular)
    return Fail("are no file");

  std::string Bytes;
  {
    // Streams need not set errno. It is cleared here so that an older error is not reported, and
    // EIO stands in if it is still zero.
    errno = 0;
    std::ifstream In(FileName, std::ios::binary);
    if (!In)
      return Fail(std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EIO));
    std::ostringstream Text;
    // For an empty file this sets the fail state of Text, not of In, so Bytes is simply empty and
    // the parser decides.
    Text << In.rdbuf();
    if (In.bad())
      return Fail(std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EIO));
    Bytes = Text.str();
  }
  try {
    if (!ParseXmlBytes(FData, Bytes, pugi::parse_default))
      return Fail("are no well-formed XML");
  } catch (const EXmlFileError& E) {
    return Fail(std::string("cannot be read: ") + E.what());
  }
  // The root of the file may have any name and is renamed to the one used here.
  FData.document_element().set_name(RootName);
  Result.Status = TActionDataLoadResult::Loaded;
  FLoadResult = Result;
  return Result;
}

void TActionDataStorage::SaveToFile(const std::string& FileName)
{
  // Close leaves such a file quietly, but a direct call gets an error. Saving under another name
  // is still possible.
  if (std::find(FFailedFiles.begin(), FFailedFiles.end(), FileKey(FileName)) != FFailedFiles.end())
    throw EActionDataError("The command settings \"" + FileName +
                           "\" are not written over: the file failed to load");
  // Changes to the lists are only in memory until now and would be missing from the text built
  // below.
  for (const auto& List : FStrLists)
    List->Flush();
  DeclareXmlUtf8(FData);
  const std::string Text = XmlDocumentText(FData);
  // A short write returns false, so that it is not taken for success.
  const int Error = WriteFileReplacing(FileName, [&Text](std::FILE* File) {
    return std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
  });
  if (Error != 0)
    throw EActionDataError("Cannot create file \"" + FileName + "\". " + std::strerror(Error));
}

pugi::xml_node TActionDataStorage::GetRoot()
{
  return FData.document_element();
}

pugi::xml_node TActionDataStorage::NodeByName(const std::string& ActionName, bool Create)
{
  pugi::xml_node Root = GetRoot();
  // Names are compared exactly, case included, and the first match wins. Without Create a missing
  // name gives an empty node, which tests as false.
  for (pugi::xml_node Node = Root.first_child(); Node; Node = Node.next_sibling())
    if (Node.type() == pugi::node_element && ActionName == Node.name())
      return Node;
  return Create ? Root.append_child(ActionName.c_str()) : pugi::xml_node();
}

// Hands out one list per name, since two would overwrite each other's element when flushed. The
// storage owns it, and the pointer stays valid as more lists are added, because the vector holds
// pointers and not the lists themselves.
TActionDataStorageList* TActionDataStorage::GetStringList(const std::string& AName)
{
  for (const auto& List : FStrLists)
    if (List->Name() == AName)
      return List.get();
  FStrLists.push_back(std::make_unique<TActionDataStorageList>(this, AName));
  return FStrLists.back().get();
}

void TActionDataStorage::LoadActionData(const std::string& ClassName, const std::function<void(pugi::xml_node)>& LoadXml,
                                        const std::function<void(TXBSNode*)>& LoadXBS)
{
  // Both sources are read if both exist. The section comes second, so where the two callbacks set
  // the same value, the one from the section stays.
  if (pugi::xml_node Node = NodeByName(ClassName, false))
    LoadXml(Node);
  if (TAppEnvironment* Env = Environment())
    if (TXBSNode* Section = Env->Section(ClassName, false))
      LoadXBS(Section);
}

void TActionDataStorage::SaveActionData(const std::string& ClassName, const std::function<void(pugi::xml_node)>& SaveXml,
                                        const std::function<void(TXBSNode*)>& SaveXBS)
{
  pugi::xml_node Node = NodeByName(ClassName, true);
  // Old child elements go first, so that a setting the command no longer writes does not linger.
  // This changes only the document; the file follows with SaveToFile or Close.
  RemoveChildElements(Node);
  SaveXml(Node);
  // Only an element left with nothing at all goes: attributes are what some commands store.
  if (!Node.first_child() && !Node.first_attribute())
    GetRoot().remove_child(Node);
  if (TAppEnvironment* Env = Environment()) {
    TXBSNode* Section = Env->Section(ClassName, true);
    Section->Clear();
    SaveXBS(Section);
    // The section was created just to be filled, so it is removed again if the command stored
    // nothing.
    if (Section->IsEmpty())
      Section->Delete();
  }
}
