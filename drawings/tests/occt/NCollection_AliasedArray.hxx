// Debian's OpenCASCADE 7.6.3 development headers include this header without shipping it
// (Poly_ArrayOfNodes.hxx and Poly_ArrayOfUVNodes.hxx refer to it). The benchmark calls
// nothing of those arrays; this stand-in declares what the two headers use, with the
// library's member order (data, stride, size, ownership) so that the classes holding an
// array keep their size. Only the targets that use OpenCASCADE see this folder.
#pragma once

#include <Standard_TypeDef.hxx>
#include <Standard_DefineAlloc.hxx>
#include <Standard_OutOfMemory.hxx>
#include <Standard_OutOfRange.hxx>

#include <cstdlib>
#include <cstring>
#include <utility>

// Holds a run of equally sized elements as raw bytes plus a stride, so one class can serve element
// types chosen only at access time. The memory is either allocated here or borrowed from the
// caller, and myDeletable alone records which. Value and ChangeValue turn an index into a byte
// offset and cast to the requested type. Ownership passes by the move constructor or Move; copying
// is disabled, because two owners would free the same block.
template <int MyAlignSize = 16>
class NCollection_AliasedArray {
public:
  DEFINE_STANDARD_ALLOC

  explicit NCollection_AliasedArray(Standard_Integer theStride)
      : myData(NULL), myStride(theStride), mySize(0), myDeletable(Standard_False)
  {
  }
  NCollection_AliasedArray(Standard_Integer theStride, Standard_Integer theLength)
      : myData(NULL), myStride(theStride), mySize(theLength), myDeletable(Standard_True)
  {
    // With length 0 nothing is allocated and myData stays NULL, which std::free accepts in the
    // destructor.
    if (theLength > 0) {
      myData = static_cast<Standard_Byte*>(std::aligned_alloc(MyAlignSize, RoundUp(theLength * theStride)));
      if (!myData) {
        throw Standard_OutOfMemory("NCollection_AliasedArray");
      }
    }
  }
  // Borrows theLength consecutive elements starting at theBegin. They must outlive this array,
  // which doesn't free them.
  template <typename Type_t>
  NCollection_AliasedArray(const Type_t& theBegin, Standard_Integer theLength)
      : myData((Standard_Byte*)&theBegin), myStride((Standard_Integer)sizeof(Type_t)), mySize(theLength),
        myDeletable(Standard_False)
  {
  }
  NCollection_AliasedArray(NCollection_AliasedArray&& theOther)
      : myData(theOther.myData), myStride(theOther.myStride), mySize(theOther.mySize),
        myDeletable(theOther.myDeletable)
  {
    // theOther keeps its pointer and size and becomes a borrowing view of the same block.
    theOther.myDeletable = Standard_False;
  }
  NCollection_AliasedArray(const NCollection_AliasedArray&) = delete;
  NCollection_AliasedArray& operator=(const NCollection_AliasedArray&) = delete;
  ~NCollection_AliasedArray()
  {
    if (myDeletable) {
      std::free(myData);
    }
  }

  Standard_Integer Length() const { return mySize; }
  Standard_Integer Size() const { return mySize; }
  Standard_Integer Stride() const { return myStride; }
  Standard_Boolean IsEmpty() const { return mySize == 0; }

  NCollection_AliasedArray& Move(NCollection_AliasedArray& theOther)
  {
    // Without this test, moving an array onto itself would free the block it then goes on using.
    if (&theOther != this) {
      if (myDeletable) {
        std::free(myData);
      }
      myData = theOther.myData;
      myStride = theOther.myStride;
      mySize = theOther.mySize;
      myDeletable = theOther.myDeletable;
      theOther.myDeletable = Standard_False;
    }
    return *this;
  }

  template <typename Type_t>
  const Type_t& Value(Standard_Integer theIndex) const
  {
    Standard_OutOfRange_Raise_if(theIndex < 0 || theIndex >= mySize, "NCollection_AliasedArray::Value");
    // The offset uses the stride given at construction, not sizeof(Type_t): with stride 12, index
    // 2 starts at byte 24.
    return *reinterpret_cast<const Type_t*>(myData + myStride * theIndex);
  }
  template <typename Type_t>
  Type_t& ChangeValue(Standard_Integer theIndex)
  {
    Standard_OutOfRange_Raise_if(theIndex < 0 || theIndex >= mySize, "NCollection_AliasedArray::ChangeValue");
    return *reinterpret_cast<Type_t*>(myData + myStride * theIndex);
  }

protected:
  static size_t RoundUp(Standard_Integer theBytes)
  {
    // std::aligned_alloc wants a size that is a multiple of the alignment: 36 bytes at 16 give (36
    // + 15) / 16 * 16 = 48.
    return (static_cast<size_t>(theBytes) + MyAlignSize - 1) / MyAlignSize * MyAlignSize;
  }

  Standard_Byte* myData;
  Standard_Integer myStride;
  Standard_Integer mySize;
  Standard_Boolean myDeletable;
};
