#include "settings/DraftingState.h"

TParStrih ParStrih;
std::array<TPColor, LineColorTableSize> LineColors;
int LineColorCount = 10;
TPColor CurrentLineColor;
Tparraz ParRaz;
double DimTextHeight = 5.0;
std::string DimFontName;
bool DimItalic = true;
uint8_t DimArrowType = 1;
double DimArrowSize = 5.0;
uint8_t DimAdditionalTextMethod = 0;
double MstbTek = 1.0;
double ZoomFactor = 1.4;
bool RecordWmf = false;
bool OrthoOn = true;
double OrthoZone = 7.0;
bool LayerAvailable = true;
std::array<uint8_t, 16> LineStyleBuffer{};
TColor DefaultLayerColor = 0;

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

void ResetDraftingState()
{
  ParStrih = TParStrih{};
  LineColors.fill(TPColor{});
  LineColorCount = 10;
  CurrentLineColor = TPColor{};
  ParRaz = Tparraz{};
  DimTextHeight = 5.0;
  DimFontName.clear();
  DimItalic = true;
  DimArrowType = 1;
  DimArrowSize = 5.0;
  DimAdditionalTextMethod = 0;
  MstbTek = 1.0;
  ZoomFactor = 1.4;
  RecordWmf = false;
  OrthoOn = true;
  OrthoZone = 7.0;
  LayerAvailable = true;
  LineStyleBuffer.fill(0);
  DefaultLayerColor = 0;
}
