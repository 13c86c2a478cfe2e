// Undo/redo of a drawing document. Each step remembers which range of elements an edit
// appended to a buffer and which elements it took out or replaced (with their buffer and
// position); undo removes that range and restores the taken elements. A step owns the
// elements it keeps until they are returned to a buffer.
#pragma once

#include "draft2d/model/Element.h"

#include <memory>
#include <vector>

class TOblBufer;
class TOblOkn;

struct TElOblOtkat {
  TOblBufer* OblP = nullptr; // not owned
  int32_t AdrP = 0;
  std::unique_ptr<TElement> Elem;
  bool zameni = false;
};

class TElOtkat {
public:
  int32_t adr1 = -1;
  int32_t adr2 = -1;
  int32_t adrk1 = -1;
  int32_t adrk2 = -1;
  double nmstb = 1.0;
  int32_t param = 0;
  double znaparam = 0;
  int32_t New = 0;
  TOblBufer* OblA = nullptr; // not owned
  std::vector<TElOblOtkat> OblOtkat;

  bool HasRange() const { return adr1 >= 0 && adr2 >= adr1; }
  // Frees the recorded elements.
  void DeleteElems();
  // Whether the step names Buffer (its range or a record).
  bool Names(const TOblBufer* Buffer) const;
};

class TOtkat {
public:
  // Owner: the document whose lists these are; Nazad True for the undo list.
  TOtkat(TOblOkn* Owner, bool tip);
  ~TOtkat();
  TOtkat(const TOtkat&) = delete;
  TOtkat& operator=(const TOtkat&) = delete;

  bool Nazad;
  bool NoV = false;
  bool es = false;
  int32_t CountOtkat = 0;

  int Count() const { return static_cast<int>(FSteps.size()); }
  TElOtkat& Items(int Index) const;
  TElOtkat* Last() const { return FSteps.empty() ? nullptr : FSteps.back().get(); }

  void Open();
  void Add(int a1, int a2, TOblBufer* Obl);
  void SetAdres(int a1, int a2, TOblBufer* Obl);
  void AddCount();
  void AddElObl(TOblBufer* Obl, int adr, std::unique_ptr<TElement> P);
  void AddElOblC(TOblBufer* Obl, int adr, const TElement& P, bool zam);
  void DelElOblC();
  void ZaswetEl(int a1, int a2);
  void Get();
  void GetOO();
  void Verni();
  void Delete(int Index, bool DeleteElems);
  void ClearO(TOtkat* V, bool DeleteElems);
  // Drops (freeing their elements) every step that names one of the buffers.
  void DropStepsNaming(const std::vector<const TOblBufer*>& Buffers);

private:
  void NewStep(std::unique_ptr<TElOtkat> Step);
  // Undoes the last step; Reverse receives the steps that redo it, or none.
  void Undo(TOtkat* Reverse);
  TOtkat& Other() const;

  TOblOkn* FOwner;
  std::vector<std::unique_ptr<TElOtkat>> FSteps;
};

// The selection transforms: every element of OblSelect transformed into Obl (the
// current layer when null), or into its source's buffer with one undo step each.
void AffinSelectedToObl(const Pnt& d, const Pnt& tpov, bool gde, TOblBufer* Obl, bool ris, double ms, double fi);
void AffinSelected(const Pnt& d, const Pnt& tpov, bool commit, double ms, double fi);
