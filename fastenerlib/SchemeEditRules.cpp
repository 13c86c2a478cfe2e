/*
 * Holds the decisions of the installation scheme editor as plain functions without state of their
 * own. They choose the visible fields, correct typed values, merge the edited length table into a
 * scheme's relations and pick the tree text. Only the merge changes its argument.
 */
#include "fastenerlib/SchemeEditRules.h"

#include "services/Localization.h"

#include <cmath>

// Starts with everything hidden, and each type switches on what it needs. A fixed indent of a
// symmetric scheme hides the step, though its label is still filled in.
TSchemeLayout SchemeLayout(TSchemeType Type, bool FixedIndent, bool HasSecondFastener)
{
  TSchemeLayout l;
  switch (Type) {
  case stFix:
    l.StartIndent = true;
    l.StartLabel = "Фиксированный отступ от базы";
    l.EndIndent = true;
    l.Step = true;
    l.StepLabel = "Кратность шага основного крепежа";
    l.SecondFastener = true;
    l.Offset = HasSecondFastener;
    l.Table = true;
    break;
  case stSymmetric:
    l.StartIndent = true;
    l.StartLabel = FixedIndent ? "Фиксированный отступ от краев" : "Минимальный отступ от краев";
    l.FixCheck = true;
    l.PercentCheck = true;
    l.Step = !FixedIndent;
    l.StepLabel = "Кратность шага основного крепежа";
    l.SecondFastener = true;
    l.Offset = HasSecondFastener;
    l.FewAdditional = HasSecondFastener;
    l.Table = true;
    break;
  case stRearWall:
    l.Step = true;
    l.StepLabel = "Минимальный шаг";
    break;
  }
  return l;
}

double LimitStartIndent(double Value, bool Percent, TSchemeType Type)
{
  // 60 per cent becomes 50; 60 as a length stays 60.
  return Percent && Type == stSymmetric && Value > 50 ? 50 : Value;
}

// With a step of 32, an offset of 0.05 gives 32, while -5 stays -5.
double OffsetOrStep(double Offset, double PrimStep) { return std::abs(Offset) < 0.1 ? PrimStep : Offset; }

void ReadRelations(TFurnInstallRelations& Relations, const std::vector<TFurnInstallRelation>& Rows)
{
  // The new list is complete before Clear, since its tail is read from Relations. Two rows over
  // three relations give row 0, row 1, relation 2.
  std::vector<TFurnInstallRelation> all = Rows;
  for (int i = static_cast<int>(Rows.size()); i < Relations.Count(); ++i)
    all.push_back(Relations[i]);
  Relations.Clear();
  for (const TFurnInstallRelation& r : all)
    Relations.AddNewRelation(r.Length, r.Count);
}

std::string SchemeNodeText(const TInstallationScheme& Scheme, bool MarkErrors)
{
  if (Scheme.Deleted())
    return TranslateText("Схема удалена");
  if (!MarkErrors || Scheme.IsValid())
    return Scheme.Name();
  return TranslateText("(Ошибка в схеме)") + " " + Scheme.Name();
}
