// Errors and remarks of a box setup. The maker and the box builders record what is
// wrong here instead of raising; the preview lists them and marks the scene objects an
// entry names. An error is hard (the boxes cannot be made as asked), a remark soft.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TObject3D;

class TBoxSetupError {
public:
  // The text with its prefix: the translated "Ошибка" or "Замечание", ": ", the text.
  std::string FullText() const;

  // Already formatted and translated by whoever adds the entry.
  std::string Text;
  // Identities of the scene objects concerned; -1 for none.
  int32_t ObjId1 = -1;
  int32_t ObjId2 = -1;
  bool IsHardError = false;
  // The picture that illustrates the entry; empty for none.
  std::string ResourseString;
};

// The entries in the order they were added.
class TBoxSetupErrorList {
public:
  // A new last entry; an absent object gives the identity -1.
  TBoxSetupError& AddNew(const std::string& Text, const TObject3D* Obj1, const TObject3D* Obj2, bool IsHardError);
  bool ExistsHardErrors() const;
  // Whether an entry names exactly these two objects, in either order.
  bool FindError(const TObject3D& Obj1, const TObject3D& Obj2) const;

  int Count() const { return static_cast<int>(FItems.size()); }
  // ERangeError outside 0..Count-1.
  TBoxSetupError& Items(int Index) const;
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TBoxSetupError>> FItems;
};
