// The stored settings of all interactive commands: one XML document, the file
// "ActionData.xml" of the settings folder, with the root "ActionData" and one element per
// command class, which the command writes and reads itself; beside it each command has
// a section of the same name in the application environment (XBS). The drafting commands
// of the 2D windows keep their settings in the same document. String lists handed out by
// the storage are kept as the text of an element of their name.
#pragma once

#include "platform/Exception.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TAppEnvironment;
class TActionDataStorage;
class TXBSNode;

// A save the storage refuses (over a file that failed to load) or that the system failed.
KD_DECLARE_EXCEPTION(EActionDataError, Exception);

// How reading the settings file went. A file that failed to load is never written over
// by the storage: its settings stay for the user to rescue.
struct TActionDataLoadResult {
  enum TStatus { Loaded, Missing, NotLoaded };
  TStatus Status = Missing;
  // What failed, naming the file; empty unless NotLoaded.
  std::string Error;
  bool Failed() const { return Status == NotLoaded; }
};

// A sorted list of distinct lines (compared without regard to case) kept as the text of
// the storage's element of its name: the lines each ended by a carriage return and a
// line feed.
class TActionDataStorageList {
public:
  // Reads the element AName of the storage (made when missing).
  TActionDataStorageList(TActionDataStorage* AStorage, std::string AName);
  // Flushes.
  ~TActionDataStorageList();
  TActionDataStorageList(const TActionDataStorageList&) = delete;
  TActionDataStorageList& operator=(const TActionDataStorageList&) = delete;

  const std::string& Name() const { return FName; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises ERangeError outside 0..Count-1.
  const std::string& Strings(int Index) const;
  // The index of the line, kept or already present.
  int Add(const std::string& S);
  void Delete(int Index);
  // -1 when absent.
  int IndexOf(const std::string& S) const;
  void Clear() { FItems.clear(); }
  std::string Text() const;
  // Lines split at CR, LF or CR LF.
  void SetText(const std::string& Value);
  // Writes the text into the storage's element (made when missing).
  void Flush();

private:
  TActionDataStorage* FStorage;
  std::string FName;
  std::vector<std::string> FItems;
};

class TActionDataStorage {
public:
  // An empty file name keeps everything in memory. Otherwise the file is read now
  // (LoadResult tells how that went) and written back by Close or at destruction.
  // Environment: where the commands' XBS sections live; nullptr means the global
  // environment at the time of use.
  explicit TActionDataStorage(std::string AFileName = {}, TAppEnvironment* Environment = nullptr);
  // The save of Close unless Close ran; as a destructor cannot report, its errors are
  // lost: callers that must know call Close first.
  ~TActionDataStorage();
  TActionDataStorage(const TActionDataStorage&) = delete;
  TActionDataStorage& operator=(const TActionDataStorage&) = delete;

  // Writes the file (when there is one and it did not fail to load); raises
  // EActionDataError when that fails. The storage then no longer writes at destruction.
  void Close();

  // One root "ActionData" without child elements.
  void Clear();
  // Replaces the document by the file's. A missing file gives an empty document
  // (Missing); a file that cannot be read or is no XML gives one too and is NotLoaded, and
  // from then on SaveToFile refuses to write over it until it loads.
  TActionDataLoadResult LoadFromFile(const std::string& FileName);
  // Flushes the lists handed out and writes the document indented, replacing the file
  // safely. Raises EActionDataError when the write fails or FileName failed to load.
  void SaveToFile(const std::string& FileName);

  // The first element of that name (exact bytes) under the root; with Create appended
  // when missing, else an empty node.
  pugi::xml_node NodeByName(const std::string& ActionName, bool Create);
  pugi::xml_node GetRoot();
  // The list handed out under AName (exact name), or a new one owned by the storage.
  TActionDataStorageList* GetStringList(const std::string& AName);

  // The element and the environment section named by the command's class read by the
  // command, when present; nothing is created. TAction provides ClassName(),
  // LoadFrom(pugi::xml_node) and LoadFromXBS(TXBSNode*).
  template <class TAction>
  void LoadAction(TAction* Action)
  {
    LoadActionData(
        Action->ClassName(), [Action](pugi::xml_node Node) { Action->LoadFrom(Node); },
        [Action](TXBSNode* Node) { Action->LoadFromXBS(Node); });
  }
  // The command writes its element (child elements replaced; attributes and text stay)
  // and its section (cleared first). An element or section left without anything is
  // removed. TAction provides ClassName(), SaveTo(pugi::xml_node) and SaveToXBS(TXBSNode*).
  template <class TAction>
  void SaveAction(TAction* Action)
  {
    SaveActionData(
        Action->ClassName(), [Action](pugi::xml_node Node) { Action->SaveTo(Node); },
        [Action](TXBSNode* Node) { Action->SaveToXBS(Node); });
  }
  void LoadActionData(const std::string& ClassName, const std::function<void(pugi::xml_node)>& LoadXml,
                      const std::function<void(TXBSNode*)>& LoadXBS);
  void SaveActionData(const std::string& ClassName, const std::function<void(pugi::xml_node)>& SaveXml,
                      const std::function<void(TXBSNode*)>& SaveXBS);

  const std::string& FileName() const { return FFileName; }
  // The result of the last LoadFromFile (of the constructor's, at first).
  const TActionDataLoadResult& LoadResult() const { return FLoadResult; }
  pugi::xml_document& Data() { return FData; }
  // The given environment, else the global one (nullptr once the program freed it).
  TAppEnvironment* Environment() const;

private:
  std::string FFileName;
  pugi::xml_document FData;
  std::vector<std::unique_ptr<TActionDataStorageList>> FStrLists;
  TAppEnvironment* FEnvironment;
  TActionDataLoadResult FLoadResult;
  // The files that failed to load and so are not written over.
  std::vector<std::string> FFailedFiles;
  bool FClosed = false;
};
