// A node of an XBS binary tree document: a name shared through the document's
// identifier table, one variant value or a block of raw bytes, and ordered children.
// Lookups by name (FindNode and everything built on it) compare the 32-bit name hash
// first and then the name itself, so two names of equal hash are told apart.
//
// The nodes of a loaded document live in its node store (XBSNodeStore.h) and their raw
// data points into the bytes it was loaded from until the data is changed; nodes made
// or changed later hold their own memory, as any node made in memory does.
#pragma once

#include "persistence/Stream.h"
#include "persistence/Variant.h"
#include "persistence/XBSError.h"
#include "persistence/XBSIdentTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TXBSDoc;
class TPersistentObject;
class TXBSNodeStore;

// A node's raw data as a read-only view, valid until the data or the node changes; it
// converts to a byte vector where a copy is wanted.
class TXBSBytes {
public:
  using value_type = uint8_t;
  using const_iterator = const uint8_t*;
  using iterator = const uint8_t*;

  TXBSBytes(const uint8_t* Data, size_t Size, size_t Capacity) : FData(Data), FSize(Size), FCapacity(Capacity) {}

  const uint8_t* data() const { return FData; }
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  // Bytes the node has reserved for its data (at least size()).
  size_t capacity() const { return FCapacity; }
  const uint8_t* begin() const { return FData; }
  const uint8_t* end() const { return FData + FSize; }
  uint8_t operator[](size_t Index) const { return FData[Index]; }
  operator std::vector<uint8_t>() const { return std::vector<uint8_t>(begin(), end()); }

  friend bool operator==(const TXBSBytes& A, const TXBSBytes& B);
  friend bool operator==(const TXBSBytes& A, const std::vector<uint8_t>& B) { return A == TXBSBytes(B.data(), B.size(), 0); }

private:
  const uint8_t* FData;
  size_t FSize;
  size_t FCapacity;
};

// Nodes carry no virtual table (a loaded document has millions of them): on a root, Clear
// and Assign are those of its document, whose own are virtual.
class TXBSNode {
public:
  ~TXBSNode();
  TXBSNode(const TXBSNode&) = delete;
  TXBSNode& operator=(const TXBSNode&) = delete;

  // Frees all children, makes the value unassigned and empties the raw data; the name
  // stays.
  void Clear();
  // Clear, then a deep copy of Source's name, value, raw data and children.
  void Assign(const TXBSNode& Source);
  // Clear, then a deep copy of Source's children only.
  void AssignChildren(const TXBSNode& Source);

  // Structure
  TXBSDoc* Doc() const;
  TXBSNode* Owner() const { return FOwner; }
  std::string GetName() const;
  const std::string& NameRef() const;
  // A non-empty name refers to the document's identifier of that name (entered when
  // new); an empty name makes the node unnamed.
  void SetName(std::string_view AName);
  bool IsNamed() const { return FNameObj != nullptr; }
  const TXBSIdentObj* NameObj() const { return FNameObj; }

  int Count() const { return static_cast<int>(FCount); }
  // Child at Index; outside 0..Count-1 raises EXBSIndexError.
  TXBSNode* GetNode(int Index) const;
  TXBSNode* Nodes(int Index) const { return GetNode(Index); }
  // Number of all nodes below this one.
  int64_t GetRecursiveCount() const;

  // A new last child of that name (empty: unnamed).
  TXBSNode* NodeNew(std::string_view Name);
  // First child of that name, nullptr when there is none; unnamed children never match.
  TXBSNode* FindNode(std::string_view Name) const;
  TXBSNode* FindOrCreate(std::string_view Name);
  // Depth-first, pre-order search of the whole subtree below this node by exact name.
  TXBSNode* Search(std::string_view Name) const;
  // Names separated by "/", each step by FindNode.
  TXBSNode* SearchPath(std::string_view NodePath) const;
  // Removes this node from its owner, which frees it; nothing for a root.
  void Delete();
  bool DeleteNode(std::string_view Name);
  void NodesClear();

  // Value and raw data
  const TVariant& Value() const { return FValue; }
  // Copies the value and empties the raw data.
  void SetValue(const TVariant& AValue);
  bool GetAsBool() const { return FValue.AsBool(); }
  int32_t GetAsInteger() const { return FValue.AsInteger(); }
  double GetAsFloat() const { return FValue.AsFloat(); }
  // Empty text for a null value.
  std::string GetAsString() const { return FValue.AsString(); }
  // The setters replace the value only: raw data already present stays.
  void SetAsBool(bool V) { PutValue(TVariant(V)); }
  void SetAsInteger(int32_t V) { PutValue(TVariant(V)); }
  void SetAsFloat(double V) { PutValue(TVariant(V)); }
  void SetAsString(std::string_view V) { PutValue(TVariant(V)); }
  // Unassigned value, no children, no raw data (a null value is not empty).
  bool IsEmpty() const;

  size_t GetDataSize() const { return FDataSize; }
  TXBSBytes Data() const { return TXBSBytes(FDataBytes, FDataSize, FDataOwned ? DataCapacity() : FDataSize); }
  // Value := unassigned; raw data := a copy of Count bytes.
  void SetData(const void* Buffer, size_t Count);
  // Copies the raw data out; Count must equal the data size (EReadError "Invalid data size").
  void GetData(void* Buffer, size_t Count) const;
  // A stream over the raw data; the value becomes unassigned. The node must outlive it.
  std::unique_ptr<TStream> GetDataStream();

  // This node's subtree as a whole document in a string, one character per byte of the
  // system's code page (see TXBSDoc::GetDataString); setting loads such a string.
  std::string GetDataString() const;
  void SetDataString(std::string_view Text);

  // 0 when equal by data, values and children (names are not compared).
  static int Compare(const TXBSNode* Node1, const TXBSNode* Node2);
  double Complexity(double DataScale) const;
  void LoadStrings(std::vector<std::string>& Strings) const;
  void SaveStrings(const std::vector<std::string>& Strings);
  // Readable dump into a list of lines; nothing once the list holds more than
  // LinesLimit lines (when that is above 0).
  void WriteAsXml(std::vector<std::string>& Xml, const std::string& Ident, int LinesLimit) const;

  // Typed children. Write... appends a new child when it writes at all; Overwrite...
  // replaces the value of the first child of that name (made when missing); Read...
  // reads the first child of that name.
  void WriteBool(std::string_view Name, bool Value, bool Default = false);
  void WriteInteger(std::string_view Name, int32_t Value, int32_t Default = 0);
  void WriteFloat(std::string_view Name, double Value);
  // Written when |Value - Default| > 1e-12.
  void WriteFloat(std::string_view Name, double Value, double Default);
  void WriteString(std::string_view Name, std::string_view Value, std::string_view Default = {});
  void WriteDateTime(std::string_view Name, TDateTime Value);
  void WriteDateTime(std::string_view Name, TDateTime Value, TDateTime Default);
  // Written unless Value is unassigned (a null value is written).
  void WriteVariant(std::string_view Name, const TVariant& Value);
  void WriteData(std::string_view Name, const void* Buffer, size_t Count);

  void OverwriteBool(std::string_view Name, bool Value);
  void OverwriteInteger(std::string_view Name, int32_t Value);
  void OverwriteFloat(std::string_view Name, double Value);
  void OverwriteString(std::string_view Name, std::string_view Value);
  void OverwriteDateTime(std::string_view Name, TDateTime Value);
  void OverwriteVariant(std::string_view Name, const TVariant& Value);

  bool ReadBool(std::string_view Name, bool Default = false) const;
  int32_t ReadInteger(std::string_view Name, int32_t Default = 0) const;
  double ReadFloat(std::string_view Name, double Default = 0) const;
  std::string ReadString(std::string_view Name, std::string_view Default = {}) const;
  TDateTime ReadDateTime(std::string_view Name, TDateTime Default = 0) const;
  // Unassigned when missing.
  TVariant ReadVariant(std::string_view Name) const;
  bool ReadData(std::string_view Name, void* Buffer, size_t Count) const;

  // Keyed queries over the children (values compared by VarEquals).
  TXBSNode* QueryNode(const TVariant& KeyValue) const;
  TXBSNode* QueryNode(std::string_view KeyName, const TVariant& KeyValue) const;
  TXBSNode* QueryNewNode(const TVariant& KeyValue, std::string_view NodeName);
  TXBSNode* QueryNewNode(std::string_view KeyName, const TVariant& KeyValue, std::string_view NodeName);
  TVariant QueryValue(const TVariant& KeyValue, std::string_view Field) const;

  // Whole objects by their stored properties (XBSObject.cpp).
  void WriteObject(std::string_view Name, const TPersistentObject& Obj);
  void ReadObject(std::string_view Name, TPersistentObject& Obj) const;
  static void WriteProperties(TXBSNode* Node, const TPersistentObject& Obj, bool UsePublic);
  static void ReadProperties(TXBSNode* Node, TPersistentObject& Obj, bool UsePublic);

protected:
  TXBSNode(TXBSDoc* ADoc, std::string_view AName); // root of a document
  TXBSNode(TXBSNode* AOwner, std::string_view AName);

  // Appends a new unnamed child.
  TXBSNode* AddChild();
  void ClearValueAndData();
  // Frees the children without touching value, data or name.
  void FreeChildren();
  void CopyFrom(const TXBSNode& Source, bool WithSelf);

private:
  friend class TXBSDoc;
  friend class TXBSDataStream;

  struct TStoreTag {};
  // A node of the document's store, made by the loader as the next child of AOwner.
  TXBSNode(TStoreTag, TXBSNode* AOwner);

  void PutValue(TVariant&& V);
  void PutData(const void* Buffer, size_t Count);
  // Gives the raw data memory of its own (a copy of a view).
  void OwnData();
  void ReserveData(size_t Capacity);
  void FreeData();
  // Bytes reserved for data of its own, kept just before the data.
  size_t DataCapacity() const { return reinterpret_cast<const size_t*>(FDataBytes)[-2]; }
  void AppendChild(TXBSNode* Child);
  // Room for Capacity children from the store, for a node just loaded.
  void ReserveChildrenInStore(TXBSNodeStore& Store, uint32_t Capacity);
  // Lists a node of the store once it holds memory outside the store.
  void NoteHeld();
  // Frees what a node of the store holds outside it; heap children are freed, children
  // of the store are left to the store.
  void ReleaseHeld();
  // Frees the children on the heap and the child list; those of the store are left to it.
  void FreeHeapChildren();
  // Frees the subtrees of those nodes, however deep, without recursion.
  static void DisposeAll(std::vector<TXBSNode*> Pending);
  // Takes the child list out of the node (children stay alive).
  void DetachChildren(std::vector<TXBSNode*>& Into);

  // Every loaded node takes these bytes, so they are kept few: the document is found
  // through the owners (a root has none), and the flags share a word with the capacity.
  TXBSNode* FOwner;
  TXBSIdentObj* FNameObj = nullptr;
  TVariant FValue;
  TXBSNode** FChildren = nullptr;
  uint32_t FCount = 0;
  uint32_t FCapacity : 28 = 0;
  uint32_t FInStore : 1 = 0;       // made by the loader in the document's store
  uint32_t FChildrenOwned : 1 = 0; // FChildren comes from the heap, not the store
  uint32_t FListed : 1 = 0;        // in the store's list of nodes that hold memory
  uint32_t FDataOwned : 1 = 0;     // else the data is a view into the loaded bytes
  const uint8_t* FDataBytes = nullptr;
  size_t FDataSize = 0;
};

// A stream whose bytes are a node's raw data. Writing past the end enlarges the data
// (capacity in steps of 8192 bytes); the data always has the stream's size.
class TXBSDataStream : public TStream {
public:
  explicit TXBSDataStream(TXBSNode* ANode);

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FNode->FDataSize); }
  void SetSize(int64_t NewSize) override;

  TXBSNode* Node() const { return FNode; }

private:
  TXBSNode* FNode;
  int64_t FPosition = 0;
};
