/*
 * Out-of-range hatch values fall back to defaults, not to the nearest bound: step 0 becomes 3.0.
 */
#include "settings/DraftingState.h"

void TParStrih::SetTypStrih(uint16_t Typ)
{
  TypStrihV = Typ >= 1 && Typ <= 9 ? Typ : 1;
}

void TParStrih::SetStepStrih(double Step)
{
  StepStrihV = Step >= 0.01 && Step <= 10000 ? Step : 3.0;
}

void TParStrih::SetNaklStrih(int16_t Nakl)
{
  NaklStrihV = Nakl >= -360 && Nakl <= 360 ? Nakl : 45;
}
