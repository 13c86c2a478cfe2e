// For-each access to children, descendants, plain lists, identifier lists and the
// selection. An enumerator is its own enumerable: each instance is walked once, and
// T3DEnumerable shares it between the range-for and the caller.
#pragma once

#include "kernel3d/Class3D.h"

#include <memory>

class TObject3D;
class T3DObjectList;
class TList3D;
class TUIDList;
class TModel3D;

class T3DObjectEnumerator {
public:
  explicit T3DObjectEnumerator(T3DObjectClass AFilter) : FFilter(AFilter) {}
  virtual ~T3DObjectEnumerator() = default;

  virtual TObject3D* GetGenericCurrent() = 0;
  virtual bool MoveNext() = 0;
  virtual void Reset() = 0;
  TObject3D* GetCurrent() { return GetGenericCurrent(); }
  T3DObjectClass Filter() const { return FFilter; }

protected:
  bool Accepts(const TObject3D* Obj) const;

  T3DObjectClass FFilter;
};

class T3DEnumerable {
public:
  class iterator {
  public:
    explicit iterator(T3DObjectEnumerator* E) : FE(E) { Advance(); }
    TObject3D* operator*() const { return FE->GetCurrent(); }
    iterator& operator++()
    {
      Advance();
      return *this;
    }
    bool operator!=(const iterator& Other) const { return FE != Other.FE; }

  private:
    void Advance()
    {
      if (FE && !FE->MoveNext()) {
        FE = nullptr;
      }
    }
    T3DObjectEnumerator* FE;
  };

  explicit T3DEnumerable(std::shared_ptr<T3DObjectEnumerator> E) : FE(std::move(E)) {}
  // Asking for the enumerator gives the same instance again.
  T3DObjectEnumerator* GetEnumerator() const { return FE.get(); }
  iterator begin() const { return iterator(FE.get()); }
  iterator end() const { return iterator(nullptr); }

private:
  std::shared_ptr<T3DObjectEnumerator> FE;
};

// The direct children of a list.
class T3DObjListEnumerator : public T3DObjectEnumerator {
public:
  T3DObjListEnumerator(const T3DObjectList* AList, T3DObjectClass AFilter = nullptr);
  TObject3D* GetGenericCurrent() override;
  bool MoveNext() override;
  void Reset() override { FIndex = -1; }

private:
  const T3DObjectList* FList;
  int FIndex = -1;
};

// The entries of a plain list, only those of the filter class when one is given.
class T3DListEnumerator : public T3DObjectEnumerator {
public:
  T3DListEnumerator(const TList3D* AList, T3DObjectClass AFilter = nullptr);
  TObject3D* GetGenericCurrent() override;
  bool MoveNext() override;
  void Reset() override { FIndex = -1; }

private:
  const TList3D* FList;
  int FIndex = -1;
};

// The objects of an identifier list that still exist.
class TUIDListEnumerator : public T3DObjectEnumerator {
public:
  explicit TUIDListEnumerator(const TUIDList* AList, T3DObjectClass AFilter = nullptr);
  TObject3D* GetGenericCurrent() override;
  bool MoveNext() override;
  void Reset() override { FIndex = -1; }

private:
  const TUIDList* FList;
  int FIndex = -1;
};

// All descendants of a list, depth-first in child order; the root is not yielded.
// It reads the live tree.
class T3DRecursiveEnumerator : public T3DObjectEnumerator {
public:
  T3DRecursiveEnumerator(const T3DObjectList* ARoot, T3DObjectClass AFilter = nullptr);
  TObject3D* GetGenericCurrent() override;
  bool MoveNext() override;
  void Reset() override;

private:
  bool Step();

  const T3DObjectList* FRoot;
  const T3DObjectList* FActiveList;
  int FIndex = -1;
};

// Walks the selection, skipping objects whose owner is selected too; optionally it goes
// on with highlighted objects not already covered that way. A filter class, when given,
// restricts both.
class T3DSelectionEnumerator : public T3DObjectEnumerator {
public:
  T3DSelectionEnumerator(TModel3D* AModel, T3DObjectClass AFilter, bool Picked);
  TObject3D* GetGenericCurrent() override;
  bool MoveNext() override;
  void Reset() override { FIndex = -1; }

private:
  TModel3D* FModel;
  int FIndex = -1;
  bool FHighlights;
};
