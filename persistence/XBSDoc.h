// The XBS binary tree document: the root node of a tree, its identifier table and the
// file format. Layout (little-endian): magic $FF000001; a flags byte (bit 0: the body is
// one zlib stream; bit 1: a password record follows the table); the body: the identifier
// table, the optional password record, then the root node record, depth first.
// A node record is the name index (-1 unnamed), the child count, a value tag and its
// payload.
//
// A password changes how the identifier names are stored (each name is XOR-scrambled);
// it is a feature of the file format that other programs of the system rely on and hides
// nothing from anyone who reads this code.
#pragma once

#include "persistence/XBSNode.h"

#include <functional>
#include <memory>
#include <string>

// Settings of the persistence layer that a program may change once at start-up, before
// documents are used.
struct TXBSOptions {
  // Pass phrase of the identifier table that HeaderDataString carries.
  std::string HeaderPassPhrase = "kelmirud";
};
TXBSOptions& XBSOptions();

// Node: the node just read; Stop: set to end the load (ancestors still get their calls).
using TXBSNodeLoadEvent = std::function<void(TXBSNode* Node, bool& Stop)>;
using TXBSDocEvent = std::function<void(TXBSDoc* Sender)>;

class TXBSDoc : public TXBSNode {
public:
  TXBSDoc();
  explicit TXBSDoc(std::string_view RootName);
  virtual ~TXBSDoc();

  // Back to an empty document: every node, the root's value and raw data and all
  // identifiers are dropped, then the root gets its name back.
  virtual void Clear();
  // Clear, takes a source document's Compress flag, then copies the tree; the table then
  // holds the names in use. Password and Version are not copied.
  virtual void Assign(const TXBSNode& Source);

  virtual void SaveToStream(TStream& Stream) const;
  // Replaces the tree from the stream's position. Damaged or truncated data raises
  // EXBSReadError (EXBSHeaderError when the data is no XBS document at all); what was read
  // before the error stays in the tree. A compressed body that inflates beyond
  // XBSMaxBodySize is refused before any node is read (EXBSReadError).
  virtual void LoadFromStream(TStream& Stream);
  // Writes a temporary file beside FileName and renames it over FileName, so that a
  // failed save leaves the old file as it was.
  virtual void SaveToFile(const std::string& FileName) const;
  virtual void LoadFromFile(const std::string& FileName);

  // The document as SaveToStream writes it, one character per byte of the system's code
  // page (AnsiToUtf8): the form in which documents travel inside text values.
  std::string GetDataString() const;
  void SetDataString(std::string_view Text);
  // The same bytes without conversion.
  std::string GetRawByteStr() const;
  void SetRawByteStr(std::string_view Bytes);
  // The identifier table alone, scrambled with XBSOptions().HeaderPassPhrase. Setting it
  // makes the next load keep this table (the file's own names and password are then
  // ignored); the children of the root are freed, as their names go with the old table.
  std::string GetHeaderDataString() const;
  void SetHeaderDataString(std::string_view Text);

  bool Compress() const { return FCompress; }
  void SetCompress(bool V) { FCompress = V; }
  // An empty password stores the names as they are. After a load with a wrong password
  // it is "-".
  const std::string& Password() const { return FPassword; }
  void SetPassword(std::string V) { FPassword = std::move(V); }
  int32_t Version() const { return FVersion; }
  void SetVersion(int32_t V) { FVersion = V; }
  TXBSNodeLoadEvent OnNodeLoaded;
  // Called when a file carries a password record and Password is empty.
  TXBSDocEvent OnQueryPassword;

  const TXBSIdentTable& Table() const { return FTable; }
  bool HeaderLoaded() const { return FHeaderLoaded; }

private:
  friend class TXBSNode;
  void ClearNodes();
  // Frees every node below the root, and the store of the last load with them.
  void FreeTree();
  void ReadBody(class TXBSReader& Reader, bool HasPassword);
  void ReadTree(class TXBSReader& Reader, bool Stop);
  int32_t ReadNode(class TXBSReader& Reader, TXBSNode& Node);
  void LoadCompressed(TStream& Stream, bool HasPassword);
  // Returns the bytes of Packed the zlib stream took.
  size_t LoadCompressedStreaming(const class TXBSBlock& Packed, size_t PackedSize, size_t Limit, bool HasPassword);
  void WriteTree(class TXBSWriter& Writer) const;

  TXBSIdentTable FTable{20};
  bool FCompress = false;
  std::string FPassword;
  int32_t FVersion = 0;
  bool FHeaderLoaded = false;
  // Nodes and bytes of the last load, while its nodes live.
  std::unique_ptr<TXBSNodeStore> FStore;
};
