/*
 * Shows the kind and name of one drawer record through a working copy: loading fills the copy,
 * applying assigns it to the target, and both end in Show, which refreshes the labels from it.
 */
#include "app/BoxNameHost.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QFormLayout>
#include <QLabel>

TFrmBoxNameHost::TFrmBoxNameHost(QWidget* parent) : TFrame(parent)
{
  auto* layout = new QFormLayout(this);
  FKind = new QLabel(this);
  FKind->setObjectName("LabelKind");
  FName = new QLabel(this);
  FName->setObjectName("LabelName");
  layout->addRow(ToQt(TranslateText("Тип ящика")), FKind);
  layout->addRow(ToQt(TranslateText("Название ящика")), FName);
  AfterConstruction();
}

TFrmBoxNameHost::~TFrmBoxNameHost() = default;

void TFrmBoxNameHost::InitBoxes()
{
  LoadBoxParams(nullptr, true);
  EnabledBox(false);
}

void TFrmBoxNameHost::LoadBoxParams(TBoxParamsCustom* Target, bool ReadOnly)
{
  // Applying writes through this raw pointer, so the target must live until another load replaces
  // it.
  FTarget = Target;
  FWork = Target ? Target->MakeCopy() : nullptr;
  FReadOnly = ReadOnly;
  Show();
}

bool TFrmBoxNameHost::ApplyBoxParams(TBoxErrorList& Errors)
{
  (void)Errors; // the kinds' own checks arrive with their frames
  // With no record loaded, apply returns false and leaves Errors untouched.
  if (!FTarget || !FWork)
    return false;
  FTarget->Assign(*FWork);
  Show();
  return true;
}

void TFrmBoxNameHost::EnabledBox(bool Value)
{
  FEnabled = Value;
  // Replaces the ReadOnly given to LoadBoxParams, so a read-only load must follow
  // EnabledBox(true).
  FReadOnly = !Value;
  setEnabled(Value && FWork);
}

std::string TFrmBoxNameHost::KindCaption(const TBoxParamsCustom& Params)
{
  if (dynamic_cast<const TBoxParamsSys*>(&Params))
    return TranslateText("Система Box");
  if (dynamic_cast<const TBoxParamsStandart*>(&Params))
    return TranslateText("Направляющие");
  if (dynamic_cast<const TBoxParamsBoard*>(&Params))
    return TranslateText("Выдвижная полка");
  // A record of none of these kinds gets an empty caption.
  return {};
}

void TFrmBoxNameHost::Show()
{
  FKind->setText(FWork ? ToQt(KindCaption(*FWork)) : QString());
  FName->setText(FWork ? ToQt(FWork->Name) : QString());
  setEnabled(FEnabled && FWork);
}
