/*
 * Works out the state behind the dimension dialogs and the tolerance table, and moves it between
 * the editor's shared parameters, the settings and the drawn dimensions. In the text dialog,
 * Activate fills the fields from Par(), the toggle handlers rearrange them, and Accept runs Close
 * before it composes the text and stores it in the dimension. The Show helpers for the deviations
 * write into Par() as well as into the fields, so the order of calls in a handler decides which
 * numbers remain. The parameters dialog checks its input, then stores it, and only then may
 * restyle existing dimensions.
 */
#include "draftcmds/dimensions/DimensionDialogs.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionText.h"
#include "platform/Exception.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <cmath>
#include <filesystem>

namespace {

// Returned by reference: what a handler writes here changes the editor's state at once, not only
// when the dialog is accepted.
Tparraz& Par()
{
  return Editor().Drafting.ParRaz;
}

bool TableExists()
{
  // With an error code the check gives false for a path that cannot be examined instead of
  // throwing, so the choose button is simply disabled.
  std::error_code ec;
  return std::filesystem::is_regular_file(ToleranceTablePath(), ec);
}

std::string Trim(const std::string& S)
{
  const size_t b = S.find_first_not_of(' ');
  // Text of nothing but spaces gives an empty code; past this test find_last_not_of must find a
  // character. Tabs are not trimmed.
  if (b == std::string::npos)
    return {};
  return S.substr(b, S.find_last_not_of(' ') - b + 1);
}

// Degrees from three fields: the sign of any field makes the whole negative.
double AngleOf(const TDimAngleFields& F)
{
  // The fields are added as magnitudes, because zero degrees cannot carry a minus: 0, -30, 0 gives
  // 0.5 here and -0.5 below.
  const double a = std::abs(F.Degrees) + std::abs(F.Minutes) / 60 + std::abs(F.Seconds) / 3600;
  return F.Degrees < 0 || F.Minutes < 0 || F.Seconds < 0 ? -a : a;
}

// "0.###;-0.###;0".
std::string PairNumber(double X)
{
  if (X == 0)
    return "0";
  // Three fixed decimals, then the trailing zeros go: 0.050 becomes 0.05 and 100.000 becomes 100.
  // The trimming needs a separator and stops at it, so the zeros of the whole part survive.
  std::string t = FloatToStrF(std::abs(X), TFloatFormat::ffFixed, 15, 3);
  const char sep = FormatSettings().DecimalSeparator;
  if (t.find(sep) != std::string::npos) {
    while (t.back() == '0')
      t.pop_back();
    if (t.back() == sep)
      t.pop_back();
  }
  return X < 0 ? "-" + t : t;
}

// Works on the text, so a mirrored pair shows the same digits. "0" is returned as it is and does
// not turn into "-0". T must not be empty.
std::string Negated(const std::string& T)
{
  if (T == "0")
    return T;
  return T.front() == '-' ? T.substr(1) : "-" + T;
}

std::string Upper(std::string S)
{
  // Only the Latin letters a to z change; other bytes, such as those of multi-byte characters,
  // stay as they are.
  for (char& c : S)
    if (c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
  return S;
}

} // namespace

double RoundHalfUpDigits(int N, double X)
{
  double v = X;
  for (int i = 0; i < N; ++i)
    v *= 10;
  double r = std::trunc(v);
  // The digit is itself rounded before the test, so the limit lies a little below one half. With N
  // = 1, 0.146 gives v = 1.46, the digit 4.6 rounds to 5 and the result is 0.2; 0.144 gives 0.1.
  // For a negative value the difference is negative too and the test fails: -2.7 with N = 0 gives
  // -2.
  if (std::nearbyint((v - r) * 10) >= 5)
    r += 1;
  for (int i = 0; i < N; ++i)
    r *= 0.1;
  return r;
}

TDimensionParamsFields LoadDimensionParams()
{
  const TEditorContext& c = Editor();
  TDimensionParamsFields f;
  // An arrow type outside 1 to 4 is shown as type 1, so the item stays within 0 to 3: types 0 and
  // 7 both give item 0, type 3 gives item 2.
  const int type = c.ParRaz80.strraz == 0 || c.ParRaz80.strraz > 4 ? 1 : c.ParRaz80.strraz;
  f.ArrowItem = type - 1;
  f.ArrowSize = FloatToStrNoZeros(c.ParRaz80.strrazmm);
  f.TextHeight = FloatToStrNoZeros(c.ParRaz80.htxtrn);
  f.FontName = c.ParRaz80.FontName;
  f.Italic = c.ParRaz80.Italic;
  f.ToleranceMode = c.ParRaz80.KakKw;
  f.LinearDigits = c.Drafting.ParRaz.toslraz;
  f.AngularAccuracy = c.Drafting.ParRaz.tosuraz;
  return f;
}

bool StoreDimensionParams(const TDimensionParamsFields& F, bool EditMode, int& FailedField)
{
  double size = 0, height = 0;
  FailedField = 0;
  // Both numbers go into locals first, so a rejected text height cannot leave a new arrow size
  // behind.
  if (!StrToFloatRange(F.ArrowSize, size, 1, 10)) {
    FailedField = 1;
    return false;
  }
  if (!StrToFloatRange(F.TextHeight, height, 0.1, 1000)) {
    FailedField = 2;
    return false;
  }
  TEditorContext& c = Editor();
  Tparraz80& p = c.ParRaz80;
  // Items count from 0 and arrow types from 1, the reverse of the shift in LoadDimensionParams.
  p.strraz = uint8_t(F.ArrowItem + 1);
  p.strrazmm = size;
  p.htxtrn = height;
  p.FontName = F.FontName;
  p.Italic = F.Italic;
  p.KakKw = uint8_t(F.ToleranceMode);
  // The editor's drafting state and the settings' "Sizes" keep the same values.
  auto keep = [&](TDraftingState& D) {
    D.DimArrowType = p.strraz;
    D.DimArrowSize = size;
    D.DimTextHeight = height;
    D.DimFontName = F.FontName;
    D.DimItalic = F.Italic;
    D.DimAdditionalTextMethod = p.KakKw;
    D.ParRaz.toslraz = uint16_t(F.LinearDigits);
    D.ParRaz.tosuraz = uint16_t(F.AngularAccuracy);
  };
  keep(c.Drafting);
  if (TMvrParams* s = MvrParams())
    keep(s->Drafting());
  // Has to follow the storing above, because the restyling reads its values from the editor's
  // context and not from F.
  if (EditMode && F.ApplyToAll)
    ApplyDimensionParamsToAll();
  return true;
}

// Restyles the lines, arcs and texts inside each dimension in place and calls itself for the list
// inside a block. No text is composed again here; the dimension is only drawn with its new style.
void ApplyDimensionParams(TOblBufer& List)
{
  const Tparraz80& p = Editor().ParRaz80;
  for (int i = 0; i < List.Count(); ++i) {
    TElement& e = *List.Items(i);
    if (e.nom == ElemBlock && e.Inner()) {
      ApplyDimensionParams(*e.Inner());
      continue;
    }
    if (e.nom != ElemDimension)
      continue;
    // The cast relies on the nom test just above, which lets only dimensions through.
    TRazmer& r = static_cast<TRazmer&>(e);
    r.strmm = p.strrazmm;
    TOblBufer& inner = *r.Structur;
    for (int k = 0; k < inner.Count(); ++k) {
      TElement& x = *inner.Items(k);
      if (x.nom == ElemLine || x.nom == ElemArc) {
        // The dots of subtype 3 stay dots.
        if (x.tipns != 0 && !(r.tiprazm == 2 && r.podtip == 3 && x.tipns == 4))
          x.tipns = p.strraz;
        if (x.tipks != 0 && !(r.tiprazm == 1 && r.podtip == 3 && x.tipks == 4))
          x.tipks = p.strraz;
      } else if (x.nom == ElemText) {
        TText& t = static_cast<TText&>(x);
        t.Tte.FontName = p.FontName;
        t.Tte.Italic = p.Italic;
        t.Tte.hsim = p.htxtrn;
      }
    }
    r.Draw();
  }
}

void ApplyDimensionParamsToAll()
{
  TDraftModel& m = Model();
  for (size_t i = 1; i < m.OblSloi.size(); ++i)
    if (m.OblSloi[i])
      ApplyDimensionParams(*m.OblSloi[i]);
  if (m.Hooks.Repaint2D)
    m.Hooks.Repaint2D();
  if (m.OknTek)
    m.OknTek->SetEditOkn(true);
}

TDimensionTextPresenter::TDimensionTextPresenter(bool Editing) : FEditing(Editing) {}

void TDimensionTextPresenter::ShowQuality(bool Visible, bool Button, const std::string& Text)
{
  QualityVisible = Visible;
  // Hiding the field leaves Code as it was; a handler that wants the code gone has to clear it, as
  // SetPositional does for a thread.
  if (Visible)
    Code = Text;
  ChooseVisible = Button;
  ChooseEnabled = TableExists();
}

void TDimensionTextPresenter::ShowUpper(bool Visible, const std::string& Caption, double X)
{
  Upper.Visible = Visible;
  if (Visible) {
    Upper.Caption = TranslateText(Caption);
    Upper.Value = X;
  }
  // Set even when the field is hidden: ShowUpper(false, "", 0) clears the shared value, while
  // Upper.Value keeps its last number. ShowLower works the same way with ndop.
  Par().vdop = X;
}

void TDimensionTextPresenter::ShowLower(bool Visible, const std::string& Caption, double X)
{
  Lower.Visible = Visible;
  if (Visible) {
    Lower.Caption = TranslateText(Caption);
    Lower.Value = X;
  }
  Par().ndop = X;
}

void TDimensionTextPresenter::ShowAngleValue(bool Visible, double Angle)
{
  const int acc = Par().tosuraz;
  // All three numbers are filled, the hidden ones too. Accuracy 0 shows degrees alone, 1 adds the
  // minutes, 2 or more also the seconds.
  SplitAngle(false, AngleValue.Degrees, AngleValue.Minutes, AngleValue.Seconds, Angle);
  AngleValue.Visible = Visible;
  AngleValue.MinutesVisible = Visible && acc != 0;
  AngleValue.SecondsVisible = Visible && acc >= 2;
}

// A deviation shows all three fields or none, whatever accuracy is chosen for the value itself.
void TDimensionTextPresenter::ShowAngular(TDimAngleFields& F, bool Visible, double Angle)
{
  F.Visible = F.MinutesVisible = F.SecondsVisible = Visible;
  SplitAngle(true, F.Degrees, F.Minutes, F.Seconds, Angle);
}

// Shows what Par() holds at this moment, so a handler that changes the code or deviations has to
// do it before this call or refresh the fields after it.
void TDimensionTextPresenter::StandardTolerances()
{
  ShowQuality(true, true, Par().Kwalitet);
  ShowUpper(true, "Верхний допуск", Par().vdop);
  ShowLower(true, "Нижний допуск", Par().ndop);
}

// Reads the shared flags, clears the toggles that the kind does not allow, then replays the
// remaining flags through the handlers, so that opening the dialog gives the same fields as
// pressing the buttons.
void TDimensionTextPresenter::Activate()
{
  TEditorContext& c = Editor();
  Tparraz& p = Par();
  FKind = c.Dim.DimKind;
  FSubtype = c.Dim.DimSubtype;
  Value = c.Dim.PrimitivTek.MIN;
  // A new dimension starts without deviations. For an edited one EditText has put the dimension's
  // own into Par(), and they must survive.
  if (!FEditing)
    p.vdop = p.ndop = p.vUdop = p.nUdop = 0;
  // A negative zwezda means no star and is shown as an empty field; LeaveStar turns an empty field
  // back into -1.
  Star = p.zwezda < 0 ? std::string() : std::to_string(p.zwezda);
  Before = c.Dim.PrimitivText1.tt.txt;
  After = c.Dim.PrimitivText2.tt.txt;
  Under = FEditing ? c.Dim.PrimitivAux.tt.txt : std::string();
  ShelfChecked = p.polka;
  AutoChecked = !(p.polka || p.Handrn);
  // The shared flag is cleared along with the button; otherwise the tests of p.diametr, p.rezba
  // and p.faska further down would switch the mode on again.
  auto disable = [](TDimToggle& T, bool& Flag) {
    T.Down = false;
    T.Enabled = false;
    Flag = false;
  };
  if (Angular()) {
    // Deviations arrive in vdop and ndop for angles too, but the angular fields work on vUdop and
    // nUdop, which Close fills and Accept reads.
    p.vUdop = p.vdop;
    p.nUdop = p.ndop;
    ValueVisible = QualityVisible = ChooseVisible = false;
    Upper.Visible = Lower.Visible = false;
    AccuracyVisible = true;
    AngularAccuracy = p.tosuraz;
    ShowAngleValue(true, Value);
    ShowAngular(AngularUpper, true, p.vUdop);
    ShowAngular(AngularLower, true, p.nUdop);
    disable(Diameter, p.diametr);
    disable(Thread, p.rezba);
    disable(Chamfer, p.faska);
    if (p.pozdop) {
      Positional.Down = true;
      SetPositional(true);
    }
    return;
  }
  if (FKind != 1 && FKind != 3 && FKind != 4 && FKind != 5)
    return;
  // Rounded before the tolerance lookup, which uses Value to find its range.
  Value = RoundHalfUpDigits(p.toslraz, Value);
  AngleValue.Visible = AngleValue.MinutesVisible = AngleValue.SecondsVisible = false;
  AccuracyVisible = false;
  if (FKind == 1) {
    AutoEnabled = true;
    if (FSubtype <= 1) {
      Diameter.Enabled = Thread.Enabled = Chamfer.Enabled = true;
    } else {
      disable(Diameter, p.diametr);
      disable(Thread, p.rezba);
      disable(Chamfer, p.faska);
    }
  }
  // With AutoEnabled off, Accept sets Handrn whatever the box says.
  if (FKind == 3 || FKind == 4 || (FKind == 5 && FSubtype == 1)) {
    AutoChecked = false;
    AutoEnabled = false;
  }
  if (FKind >= 3) {
    disable(Diameter, p.diametr);
    disable(Chamfer, p.faska);
  }
  ValueVisible = true;
  LinearDigits = p.toslraz;
  // Comes before the toggles, since a thread or a chamfer replaces captions and hides fields that
  // are set here.
  StandardTolerances();
  if (p.diametr) {
    Diameter.Down = true;
    SetDiameter(true);
  }
  if (p.rezba) {
    Thread.Down = true;
    SetThread(true);
  }
  if (p.faska) {
    Chamfer.Down = true;
    SetChamfer(true);
  }
  if (p.pozdop) {
    Positional.Down = true;
    SetPositional(true);
  }
  ChooseVisible = ChooseVisible && QualityVisible;
  UpdateToleranceFields();
}

void TDimensionTextPresenter::SetDiameter(bool Down)
{
  Tparraz& p = Par();
  Diameter.Down = Down;
  if (!Down) {
    p.diametr = false;
    return;
  }
  p.diametr = true;
  Chamfer.Down = Thread.Down = false;
  p.faska = p.rezba = false;
  // A positional tolerance takes the place of the deviations, so the fields stay hidden and the
  // shared deviations become 0.
  if (p.pozdop) {
    ShowQuality(false, false, "");
    ShowUpper(false, "", 0);
    ShowLower(false, "", 0);
    return;
  }
  // The lookup first puts the deviations for Code into Par(), and StandardTolerances then shows
  // them from there.
  UpdateToleranceFields();
  StandardTolerances();
}

void TDimensionTextPresenter::SetThread(bool Down)
{
  Tparraz& p = Par();
  Thread.Down = Down;
  if (Down) {
    p.rezba = true;
    Diameter.Down = Chamfer.Down = false;
    p.diametr = p.faska = false;
    ShowQuality(true, false, p.Kwalitet);
    // For a thread the upper field and vdop hold the pitch instead of a deviation. In editing the
    // number already in vdop is taken, otherwise the pitch starts at 0.
    ShowUpper(true, "Шаг резьбы", FEditing ? p.vdop : 0);
    Upper.ReadOnly = false;
    ShowLower(false, "", 0);
    return;
  }
  p.rezba = false;
  if (p.pozdop) {
    ShowQuality(false, false, "");
    ShowUpper(false, "", 0);
    ShowLower(false, "", 0);
    return;
  }
  StandardTolerances();
  UpdateToleranceFields();
}

void TDimensionTextPresenter::SetChamfer(bool Down)
{
  Tparraz& p = Par();
  Chamfer.Down = Down;
  if (Down) {
    p.faska = true;
    Diameter.Down = Thread.Down = Positional.Down = false;
    p.diametr = p.rezba = p.pozdop = false;
    ShowQuality(false, false, "");
    // Here vdop carries the chamfer angle, 45 unless an edited dimension brings its own number.
    ShowUpper(true, "Угол фаски", FEditing ? p.vdop : 45);
    Upper.ReadOnly = false;
    ShowLower(false, "", 0);
    return;
  }
  p.faska = false;
  ShowQuality(true, true, p.Kwalitet);
  // The angle must not remain as a deviation, so both start from 0 again; UpdateToleranceFields
  // then fills them if there is a code.
  ShowUpper(true, "Верхний допуск", 0);
  ShowLower(true, "Нижний допуск", 0);
  UpdateToleranceFields();
}

void TDimensionTextPresenter::SetPositional(bool Down)
{
  Tparraz& p = Par();
  Positional.Down = Down;
  p.pozdop = Down;
  // An angular dimension only hides or shows its deviation fields; the angles in Par() are kept
  // and reappear when the button is released.
  if (Angular()) {
    ShowAngular(AngularUpper, !Down, p.vUdop);
    ShowAngular(AngularLower, !Down, p.nUdop);
    return;
  }
  // A thread keeps its pitch field; its code goes.
  auto threadFields = [&](double Pitch) {
    ShowQuality(true, false, "");
    Code.clear();
    p.Kwalitet.clear();
    ShowUpper(true, "Шаг резьбы", Pitch);
    ShowLower(false, "", 0);
  };
  if (Down) {
    // A chamfer and a positional tolerance exclude each other, as SetChamfer ensures from its
    // side; a diameter or a thread may stay on.
    Chamfer.Down = false;
    p.faska = false;
    if (p.rezba) {
      threadFields(0);
    } else {
      ShowQuality(false, false, "");
      ShowUpper(false, "", 0);
      ShowLower(false, "", 0);
    }
    return;
  }
  if (p.rezba) {
    threadFields(FEditing ? p.vdop : 0);
    return;
  }
  StandardTolerances();
  UpdateToleranceFields();
}

void TDimensionTextPresenter::UpdateToleranceFields()
{
  Tparraz& p = Par();
  Code = Trim(Code);
  p.Kwalitet = Code;
  // A thread or chamfer gets no lookup, as its vdop is not a deviation. A remembered error also
  // leads here, once: the fields become editable and the error is cleared, so the next call
  // searches the table again.
  if (Code.empty() || p.rezba || p.faska || !FLastError.empty()) {
    Upper.Value = p.vdop;
    Lower.Value = p.ndop;
    Upper.ReadOnly = Lower.ReadOnly = false;
    FLastError.clear();
    return;
  }
  try {
    FLastError = LookupTolerance(Code, p.vdop, p.ndop, Value);
  } catch (const Exception& E) {
    // A failed read must not leave the deviations of an earlier code behind.
    p.vdop = p.ndop = 0;
    FLastError = E.Message();
  }
  Upper.Value = p.vdop;
  Lower.Value = p.ndop;
  Upper.ReadOnly = Lower.ReadOnly = true;
}

bool TDimensionTextPresenter::LeaveStar()
{
  StarError.clear();
  if (Star.empty()) {
    Par().zwezda = -1;
    return true;
  }
  int n = 0;
  // Three characters at most keep n below 1000. "007" gives 7, "12" is numeric but fails the limit
  // of 9, and "1a" fails at the letter.
  bool digits = Star.size() <= 3;
  for (char ch : Star) {
    digits = digits && ch >= '0' && ch <= '9';
    if (digits)
      n = n * 10 + (ch - '0');
  }
  if (digits && n < 10) {
    Par().zwezda = int8_t(n);
    return true;
  }
  StarError = TranslateText("Значение должено быть в интервале от 0 до 9");
  AppMessageBox(TranslateText("Ошибка"), StarError, 16);
  // zwezda keeps its earlier value for now; the field is emptied, so leaving it once more stores
  // -1.
  Star.clear();
  return false;
}

void TDimensionTextPresenter::SetLinearDigits(int Digits)
{
  LinearDigits = Digits;
  Par().toslraz = uint16_t(Digits);
  // Rounds the value as already rounded: 12.34 becomes 12.3 at one digit and stays 12.3 when two
  // digits are chosen again.
  Value = RoundHalfUpDigits(Digits, Value);
}

void TDimensionTextPresenter::SetAngularAccuracy(int Accuracy)
{
  AngularAccuracy = Accuracy;
  Par().tosuraz = uint16_t(Accuracy);
  // The angle is taken from the fields, which the user may have changed, because Value follows
  // them only in Close.
  ShowAngleValue(true, AngleOf(AngleValue));
}

// The two boxes exclude each other, but clearing one does not check the other; with both off,
// Accept sets Handrn without polka.
void TDimensionTextPresenter::SetAuto(bool Checked)
{
  AutoChecked = Checked;
  if (Checked)
    ShelfChecked = false;
}

void TDimensionTextPresenter::SetShelf(bool Checked)
{
  ShelfChecked = Checked;
  if (Checked)
    AutoChecked = false;
}

void TDimensionTextPresenter::Close()
{
  Tparraz& p = Par();
  if (!Angular()) {
    p.Kwalitet = Code;
    p.vdop = Upper.Value;
    p.ndop = Lower.Value;
    return;
  }
  const TDimAngleFields& v = AngleValue;
  // Added without the sign rule of AngleOf: 30, 15, 36 gives 30 + 0.25 + 0.01 = 30.26. The
  // deviations below may be negative and do use it.
  Value = v.Degrees + v.Minutes / 60 + v.Seconds / 3600;
  p.vUdop = AngleOf(AngularUpper);
  p.nUdop = AngleOf(AngularLower);
}

void TDimensionTextPresenter::Accept(TRazmer& Dim)
{
  // Has to run first: the deviations below are read from Par(), and the Value of an angle is
  // computed there.
  Close();
  TEditorContext& c = Editor();
  Tparraz& p = Par();
  const double up = Angular() ? p.vUdop : p.vdop;
  const double low = Angular() ? p.nUdop : p.ndop;
  int attr = 0;
  // One attribute at most, with the codes that EditText turns back into flags; an angular
  // dimension keeps 0.
  if (!Angular())
    attr = p.diametr ? 1 : p.rezba ? 2 : p.faska ? 3 : 0;
  p.polka = ShelfChecked;
  p.Handrn = !(AutoChecked && AutoEnabled);
  const std::string text =
      ComposeDimensionText(FKind, Code, attr, Value, up, low, p.zwezda, p.pozdop, Before, After, Under);
  Primitiv& t1 = c.Dim.PrimitivText1;
  Primitiv& t2 = c.Dim.PrimitivText2;
  t1.tt.txt = text;
  // For kind 1, subtype 3 the second text record stays empty, though Under still goes to the
  // composed text and into the dimension.
  t2.tt.txt = FKind == 1 && FSubtype == 3 ? std::string() : Under;
  t1.MIN = MeasureDimensionText(::Editor(), t1.tt.txt);
  t2.MIN = MeasureDimensionText(::Editor(), t2.tt.txt);
  SetParamRazmer(Dim, TRazmerParams{.Kind = uint8_t(FKind),
                                    .Attribute = uint8_t(attr),
                                    .Under = Under,
                                    .After = After,
                                    .Before = Before,
                                    .Lower = low,
                                    .Upper = up,
                                    .Value = Value,
                                    .Grade = Code,
                                    .KakWrKw = c.ParRaz80.KakKw,
                                    .Mark = p.zwezda,
                                    .Tolerance = p.pozdop});
}

TToleranceChoice BuildToleranceChoice(const std::string& ValueText, double Value)
{
  TToleranceChoice r;
  r.Title = TranslateText("Значение размера") + " = " + ValueText + " " + TranslateText("мм") + ".";
  r.Corner = "     " + TranslateText("мм") + "  ";
  const TToleranceTable t = ReadToleranceTable(ToleranceTablePath());
  // The first range is listed too, as the lookup uses it.
  size_t j = 0;
  // Finds the first bound not below the value, which needs ascending bounds. With 3, 6, 10 a value
  // of 6 gives j = 1, and 6.1 gives j = 2; 11 runs past the end and only the message is returned.
  while (j < t.Bounds.size() && Value > t.Bounds[j])
    ++j;
  if (j == t.Bounds.size()) {
    r.Message = TranslateText("Допусков для данного размера нет в файле допусков.");
    return r;
  }
  r.RangeText = TranslateText("До") + " " + FloatToText(t.Bounds[j]);
  for (size_t k = 0; k < t.Codes.size(); ++k) {
    const std::string a = PairNumber(t.UpperOf(k, j)), b = PairNumber(t.LowerOf(k, j));
    if (a == "0" && b == "0")
      continue;
    r.ShaftCodes.push_back(t.Codes[k]);
    r.ShaftPairs.push_back(a + " " + b);
    r.HoleCodes.push_back(Upper(t.Codes[k]));
    // The hole's upper deviation is the negated lower one of the shaft and the other way round: "0
    // -0.021" becomes "0.021 0". The four lists grow together, so one index serves them all.
    r.HolePairs.push_back(Negated(b) + " " + Negated(a));
  }
  return r;
}
