/*
 * Holds the state of the text dialog and turns it back into text records. Open reads the records
 * into lines, fields and Es_ flags, the setters change the fields and raise their flags, and
 * Accept writes the result into the records. A raised flag means the value holds for all records;
 * a lowered one leaves each record its own. The line step is kept in the shared text settings, not
 * in the records.
 */
#include "draftcmds/texts/TextDialog.h"

#include "persistence/Variant.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Deg = std::numbers::pi / 180;

TMvrParamsText* Settings()
{
  TMvrParams* p = MvrParams();
  return p ? &p->Text() : nullptr;
}

// Compares exactly, with no tolerance for numbers. With no records it is true and front is not
// touched.
template <class F>
bool Common(const std::vector<Primitiv>& R, F Field)
{
  return std::all_of(R.begin(), R.end(), [&](const Primitiv& p) { return Field(p.tt) == Field(R.front().tt); });
}

} // namespace

// A comma counts as the decimal point, so "3,5" gives 3.5. Text that is no number, or no finite
// one, gives Fallback.
double FieldNumber(const std::string& Text, double Fallback)
{
  std::string t = Text;
  std::replace(t.begin(), t.end(), ',', '.');
  double v = 0;
  return TryStrToFloat(t, v) && std::isfinite(v) ? v : Fallback;
}

std::string FieldText(double Value)
{
  return FloatToStr(std::round(Value * 10000) / 10000);
}

TTextDialogPresenter::TTextDialogPresenter(std::vector<Primitiv> Records) : FRecords(std::move(Records)) {}

// The step is read before the check for records, so it is filled even when there are none.
void TTextDialogPresenter::Open()
{
  Lines.clear();
  for (const Primitiv& p : FRecords)
    Lines.push_back(p.tt.txt);
  CountStr = !FRecords.empty() && FRecords.front().ins != 0;
  if (TMvrParamsText* t = Settings())
    StepText = FieldText(t->Step);
  if (FRecords.empty())
    return;
  const StrTxtNew& f = FRecords.front().tt;
  Es_Naprstr = Common(FRecords, [](const StrTxtNew& t) { return t.gde_tp; });
  Align = Es_Naprstr ? std::clamp<int>(f.gde_tp, 0, 2) : -1;
  Es_Hsim = Common(FRecords, [](const StrTxtNew& t) { return t.hsim; });
  HeightText = Es_Hsim ? FieldText(f.hsim) : std::string();
  Es_FontName = Common(FRecords, [](const StrTxtNew& t) { return t.FontName; });
  FontChosen = Es_FontName;
  FontName = Es_FontName ? f.FontName : std::string();
  Es_Italic = Common(FRecords, [](const StrTxtNew& t) { return t.Italic; });
  Italic = !Es_Italic ? TCheckState::Grey : f.Italic ? TCheckState::Checked : TCheckState::Unchecked;
  Es_Sug = Common(FRecords, [](const StrTxtNew& t) { return t.sug; });
  WidthFactorText = Es_Sug ? FieldText(f.sug) : std::string();
  Es_NakStr = Common(FRecords, [](const StrTxtNew& t) { return t.nakstr; });
  AngleText = Es_NakStr ? FieldText(f.nakstr / Deg) : std::string();
}

void TTextDialogPresenter::TextChanged(std::vector<std::string> NewLines)
{
  Lines = std::move(NewLines);
}

bool TTextDialogPresenter::StepVisible() const
{
  return CountStr && Lines.size() >= 2;
}

bool TTextDialogPresenter::OkEnabled() const
{
  // A single empty line is refused, but two lines are enough even if both are empty.
  return std::any_of(Lines.begin(), Lines.end(), [](const std::string& l) { return !l.empty(); }) ||
         Lines.size() > 1;
}

void TTextDialogPresenter::SetHeight(const std::string& Text)
{
  HeightText = Text;
  Es_Hsim = true;
}

void TTextDialogPresenter::LeaveHeight()
{
  TMvrParamsText* t = Settings();
  if (!t || HeightText.empty())
    return;
  t->HSimStr = FieldNumber(HeightText, t->HSimStr);
  // A visible step field belongs to the user and is left alone; otherwise a height of 3.5 sets the
  // step to 7.
  if (!StepVisible()) {
    t->Step = 2 * t->HSimStr;
    StepText = FieldText(t->Step);
  }
}

void TTextDialogPresenter::SetWidthFactor(const std::string& Text)
{
  WidthFactorText = Text;
  Es_Sug = true;
}

void TTextDialogPresenter::SetAngle(const std::string& Text)
{
  AngleText = Text;
  Es_NakStr = true;
}

void TTextDialogPresenter::ChooseFont(const std::string& Name)
{
  FontName = Name;
  FontChosen = true;
  Es_FontName = true;
}

void TTextDialogPresenter::ClickItalic()
{
  Italic = Italic == TCheckState::Checked ? TCheckState::Unchecked : TCheckState::Checked;
  Es_Italic = true;
}

void TTextDialogPresenter::ChooseAlign(int Value)
{
  Align = std::clamp(Value, 0, 2);
  Es_Naprstr = true;
}

// A text block gets a fresh list, one record per typed line, so lines can be added or removed.
// Otherwise the records stay in number and order, line i goes to record i, and a record without a
// line gets an empty text.
const std::vector<Primitiv>& TTextDialogPresenter::Accept()
{
  if (CountStr) {
    if (TMvrParamsText* t = Settings())
      t->Step = FieldNumber(StepText, t->Step);
    // Copied before the list is cleared; each new record inherits from it the fields not set here,
    // ins among them.
    Primitiv templ = FRecords.empty() ? Primitiv{} : FRecords.front();
    StrTxtNew& tt = templ.tt;
    // Align is -1 when the records were mixed, which would turn into 255 in a uint8_t.
    tt.gde_tp = uint8_t(std::max(Align, 0));
    tt.hsim = FieldNumber(HeightText, tt.hsim);
    tt.Italic = Italic == TCheckState::Checked;
    tt.sug = FieldNumber(WidthFactorText, tt.sug);
    // The field is in degrees and nakstr in radians, so the fallback is converted before the
    // result is turned back: 30 becomes 0.5236.
    tt.nakstr = FieldNumber(AngleText, tt.nakstr / Deg) * Deg;
    tt.FontName = FontName;
    FRecords.clear();
    for (const std::string& l : Lines) {
      templ.tt.txt = l;
      FRecords.push_back(templ);
    }
    return FRecords;
  }
  for (size_t i = 0; i < FRecords.size(); ++i) {
    StrTxtNew& tt = FRecords[i].tt;
    tt.txt = i < Lines.size() ? Lines[i] : std::string();
    if (Es_Naprstr && Align >= 0)
      tt.gde_tp = uint8_t(Align);
    if (Es_Hsim)
      tt.hsim = FieldNumber(HeightText, tt.hsim);
    if (Es_Italic && Italic != TCheckState::Grey)
      tt.Italic = Italic == TCheckState::Checked;
    if (Es_FontName)
      tt.FontName = FontName;
    if (Es_Sug)
      tt.sug = FieldNumber(WidthFactorText, tt.sug);
    if (Es_NakStr)
      tt.nakstr = FieldNumber(AngleText, tt.nakstr / Deg) * Deg;
  }
  return FRecords;
}
