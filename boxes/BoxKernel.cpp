/*
 * Names a fastener for the chooser, hands the caller a copy of the choice, and reads or writes an
 * object's numeric properties by name. Value and SetValue look the property up again on each call,
 * so giving a row another Obj is enough to retarget it.
 */
#include "boxes/BoxKernel.h"

#include "draft2d/base/NumberTexts.h"
#include "furniture/ParamFastName.h"
#include "furniture/ParamFastener.h"
#include "persistence/PropertyTable.h"
#include "services/NumberText.h"
#include "settings/MaterialName.h"

std::string TBoxKernel::FastenerPath(const TParamFastener* Fast)
{
  if (!Fast)
    return {};
  std::string path = Fast->Path();
  // A path that already ends in a backslash gets no second one: "A\" and "B" give "A\B", while an
  // empty path gives "\B".
  if (path.empty() || path.back() != '\\')
    path += '\\';
  return path + Fast->Name();
}

std::unique_ptr<TParamFastener> TBoxKernel::SelectFast(IParamFastenerChooser& Chooser, const TParamFastener* Fast,
                                                       TParamFastFilter Filter)
{
  // A local, because the chooser writes the chosen path back into it; that text is dropped here.
  std::string path = FastenerPath(Fast);
  TParamFastener* chosen = Chooser.ChooseParamFastener(path, Filter);
  return chosen ? chosen->MakeCopy() : nullptr;
}

TPropValue::TPropValue(std::string APropName, std::string AGridName, TPersistentObject* AObj)
    : Obj(AObj), PropName(std::move(APropName)), GridName(std::move(AGridName))
{
}

namespace {

const TPropertyInfo& FloatProperty(const TPersistentObject* Obj, const std::string& Name)
{
  if (!Obj)
    throw EBoxKernelError("The grid row " + Name + " has no object");
  const TPropertyInfo* p = Obj->ClassInfo().FindProperty(Name);
  if (!p || !p->IsFloat())
    throw EBoxKernelError(Obj->ClassInfo().Name() + " has no number property " + Name);
  return *p;
}

} // namespace

double TPropValue::Value() const { return FloatProperty(Obj, PropName).GetFloat(*Obj); }

void TPropValue::SetValue(double AValue)
{
  const TPropertyInfo& p = FloatProperty(Obj, PropName);
  // FloatProperty also accepts a property without a setter, so such a row can be read and only
  // writing raises.
  if (!p.SetFloat)
    throw EBoxKernelError(Obj->ClassInfo().Name() + "." + PropName + " is read-only");
  p.SetFloat(*Obj, AValue);
}

TPropValue* TPropList::Add(std::unique_ptr<TPropValue> Item)
{
  FItems.push_back(std::move(Item));
  // Stays valid while the list grows, since the vector moves the pointers and not the rows.
  return FItems.back().get();
}

TPropValue* TPropList::Add(const std::string& PropName, const std::string& GridName, TPersistentObject* AObj)
{
  return Add(std::make_unique<TPropValue>(PropName, GridName, AObj));
}

void TPropList::SetObj(TPersistentObject* AObj)
{
  for (auto& item : FItems)
    item->Obj = AObj;
  // Set for an empty list too; Clear does not reset it.
  Loaded = true;
}

std::string PropValueText(double Value) { return FloatToStrTrimDigits(2, Value); }

bool ParsePropValueText(const std::string& Text, double& Value) { return TryTextToFloat(Text, Value); }

TFastNameCells FastNameCells(const TParamFastener* Fast)
{
  if (!Fast)
    return {};
  const std::string name = ParamFastDisplayName(Fast);
  return {ExtractMaterialName(name), ExtractMaterialArticle(name)};
}
