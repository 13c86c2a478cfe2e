// Objects stored in XBS nodes by their stored properties (PropertyTable.h): one child
// node per property, named after it, most-derived class first. TXBSObject is the base
// of the system's parameter objects; TXBSNode::WriteProperties and ReadProperties serve
// any TPersistentObject.
//
// Stored forms by kind: integers as 32-bit integers; Booleans as Booleans; enumerations
// as the value's identifier (an unknown identifier fails with EPropertyConvertError
// "Invalid property element: %s"); floats as doubles, date-times as date-times; strings
// as text; nested objects as the children of the property's node (a TXBSObject through
// its virtual SaveTo and LoadFrom); sets as an empty node (nothing is read back); 64-bit
// integers as integers when they fit 32 bits, else as their decimal text; string lists
// as one unnamed text child per line; object lists as one child per item named by the
// entry's item name.
#pragma once

#include "persistence/PropertyTable.h"
#include "persistence/XBSDoc.h"

#include <memory>
#include <string>

class TXBSObject : public TPersistentObject {
  KD_PERSISTENT(TXBSObject, TPersistentObject);

public:
  TXBSObject() = default;

  // Writes the stored properties into Node (public fields too when UsePublicFields).
  virtual void SaveTo(TXBSNode* Node) const;
  // SetDefaults, then reads the stored properties from Node (nullptr: defaults only).
  virtual void LoadFrom(TXBSNode* Node);
  // Copies through a temporary document: every property whose name both classes have.
  virtual void Assign(const TXBSObject& Source);
  // Called before every load; descendants set their defaults here.
  virtual void SetDefaults() {}

  // A new instance of the same class (its default constructor), then Assign(*this).
  std::unique_ptr<TXBSObject> Clone() const;

  // The object as a whole document in a string (TXBSDoc::GetDataString) and back.
  std::string GetAsString() const;
  void SetAsString(std::string_view Text);

  bool UsePublicFields() const { return FUsePublic; }
  void SetUsePublicFields(bool Value) { FUsePublic = Value; }

protected:
  bool FUsePublic = false;
};
