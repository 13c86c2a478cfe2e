/*
 * Classifies drilled holes by the z of their direction and their drill mode, and derives from
 * those kinds the view side, the callouts and the edge-hole axes. Drawing names run from the
 * article's data through FormatNameByFormat and FormatName to ExpandNameFormat, then through file
 * name clean-up. Contour and view helpers follow, ending with OrientPanelView, which reports its
 * result through a callback. Nothing here keeps state of its own, but the shorter overloads read
 * the active drawing settings and the current editor at the moment of the call. TransformHoles,
 * EkvidistContour and DeleteInvalidsElemsInContour change their arguments in place.
 */
#include "drawings/drawers/DrawingCalc.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/FontRenderer.h"
#include "drawings/maker/CncFileNames.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/settings/SymbolTables.h"
#include "furniture/FurnitureModel.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ContourOffset.h"
#include "geometry/ElemList2D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Object3D.h"
#include "services/Localization.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>
#include <vector>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

double Dz(const TDrilledHole& H) { return H.Direction().z; }

// The tolerance applies to each coordinate on its own, so a difference of Eps or more in one of
// them is enough to make the vectors differ.
bool Near(const TVector3d& A, const TVector3d& B)
{
  return std::abs(A.x - B.x) < Eps && std::abs(A.y - B.y) < Eps && std::abs(A.z - B.z) < Eps;
}

// The axis names the coordinate that changes sign, not the line of reflection: sAxisX sends (x, y)
// to (-x, y).
T2DMatrix MirrorOf(TSortAxis Axis)
{
  switch (Axis) {
  case sAxisX:
    return MakeScaleMatrix2D(-1, 1);
  case sAxisY:
    return MakeScaleMatrix2D(1, -1);
  default:
    return IdentityMatrix2D;
  }
}

// Angles within Eps of zero give the exact identity, which keeps rounding noise out of the
// product.
T2DMatrix TurnOf(double A) { return std::abs(A) < Eps ? IdentityMatrix2D : MakeRotateMatrix2D(A); }

int CountChecked(const TDrilledHoles& Holes, bool (*Check)(const TDrilledHole&))
{
  int n = 0;
  for (const TDrilledHole* h : Holes)
    if (IsCheckedHole(*h) && Check(*h))
      ++n;
  return n;
}

// Whole numbers only: a sign, then digits and nothing else.
bool ParseInteger(const std::string& Text, long long& Value)
{
  if (Text.empty())
    return false;
  const char* b = Text.data();
  const char* e = b + Text.size();
  // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over by hand.
  if (*b == '+')
    ++b;
  auto [p, ec] = std::from_chars(b, e, Value);
  // Reaching the end of the text is part of success: "12a" is refused although Value already holds
  // 12, so callers must not use Value after false. A number too large for long long is refused
  // through ec.
  return ec == std::errc() && p == e && b != e;
}

// The texts of %Z, %I, %A, %P and %N, in this order.
using TNameFields = std::array<std::string, 5>;

bool IsNameSeparator(char C) { return std::string_view(" ._-,;").find(C) != std::string_view::npos; }
// An empty text passes as well. ExpandNameFormat depends on this when a separator was already
// cleared by an earlier empty field.
bool AllSeparators(const std::string& S) { return std::all_of(S.begin(), S.end(), IsNameSeparator); }

// A name format expanded. A field that is empty takes its brackets and the separator
// that ties it to the text before it (or, at the start, to the text after it) along, so
// that an unnamed product or part leaves no leading dot, empty brackets or a space at
// the end; a name starting with a dot would be a hidden file.
std::string ExpandNameFormat(const std::string& Format, const TNameFields& Fields)
{
  struct TPiece {
    bool Field;
    std::string Text;
  };
  std::vector<TPiece> pieces;
  for (size_t i = 0; i < Format.size(); ++i) {
    // The position of a letter here is its index in TNameFields, so the two orders must change
    // together.
    const char* keys = "ZIAPN";
    // The test for a zero character is needed because strchr also finds the terminator, which
    // would give index 5, past the last field. A '%' before another letter stays as plain text,
    // and lower-case keys work too.
    const char* key = i + 1 < Format.size() && Format[i] == '%' && Format[i + 1] != 0
                          ? std::strchr(keys, std::toupper(static_cast<unsigned char>(Format[i + 1])))
                          : nullptr;
    if (key) {
      pieces.push_back({true, Fields[size_t(key - keys)]});
      ++i;
    } else if (!pieces.empty() && !pieces.back().Field) {
      // Plain characters are gathered into one piece, so the neighbour of a field is the whole
      // text up to the next field, and AllSeparators judges it as a unit.
      pieces.back().Text += Format[i];
    } else {
      pieces.push_back({false, std::string(1, Format[i])});
    }
  }
  const auto literal = [&](size_t I) { return I < pieces.size() && !pieces[I].Field ? &pieces[I].Text : nullptr; };
  bool before = false; // some text stands before the piece at hand
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].Field || !pieces[i].Text.empty()) {
      before = before || !pieces[i].Text.empty();
      continue;
    }
    std::string* left = i > 0 ? literal(i - 1) : nullptr;
    std::string* right = literal(i + 1);
    // Brackets go first, since what remains may then be a mere separator. With "%N (%A)", name
    // "Side" and no code, " (" and ")" become " " and "", and the step below clears the space,
    // leaving "Side".
    if (left && right && left->ends_with('(') && right->starts_with(')')) {
      left->pop_back();
      right->erase(0, 1);
    }
    // Only one side is cleared, so that one separator survives between filled fields: "%Z-%I-%P"
    // with "A", "" and "5" gives "A-5". With the first two empty nothing stands before, the
    // right-hand separators go, and the result is "5".
    if (before && left && AllSeparators(*left))
      left->clear();
    else if (right && AllSeparators(*right))
      right->clear();
  }
  std::string out;
  for (const TPiece& p : pieces)
    out += p.Text;
  // This catches what the piece rules leave, such as dots written in the format itself or found at
  // the start of a field. Leading spaces and dots go, but at the end only spaces do; a text of
  // nothing else becomes empty.
  const size_t first = out.find_first_not_of(" .");
  out.erase(0, first == std::string::npos ? out.size() : first);
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

// The callout's numbers: at most Digits decimals, no trailing zeros.
std::string SizeText(double V, int Digits) { return FloatToStrTrimDigits(Digits, V); }

const TCreateDrawingsParamsDrawing& ActiveDrawing()
{
  return ActiveSet().Drawing;
}

} // namespace

// A hole without an OldHole always takes part; otherwise the Tag of the OldHole must be 0.
bool IsCheckedHole(const TDrilledHole& Hole) { return !Hole.OldHole() || Hole.OldHole()->Tag() == 0; }

bool THoleType::IsAnyHole(const TDrilledHole&) { return true; }
bool THoleType::IsSkvoznHole(const TDrilledHole& H) { return H.DrillMode() == hdmThrough; }
// This test and the next two look at the direction alone and accept blind holes too, whatever
// their names suggest. IsFrontHole, IsBackHole and IsTorecHole add the blind mode to them.
bool THoleType::IsSkvoznFrontHole(const TDrilledHole& H) { return Dz(H) < -Eps; }
bool THoleType::IsSkvoznBackHole(const TDrilledHole& H) { return Dz(H) > Eps; }
bool THoleType::IsSkvoznTorecHole(const TDrilledHole& H) { return std::abs(Dz(H)) < Eps; }
bool THoleType::IsFrontHole(const TDrilledHole& H) { return IsSkvoznFrontHole(H) && H.DrillMode() == hdmBlind; }
bool THoleType::IsBackHole(const TDrilledHole& H) { return IsSkvoznBackHole(H) && H.DrillMode() == hdmBlind; }
bool THoleType::IsTorecHole(const TDrilledHole& H) { return IsSkvoznTorecHole(H) && H.DrillMode() == hdmBlind; }

// The pointers are shared with AllHoles, not copied holes, so a later change to a hole shows in
// both lists.
void THoleType::GetHolesType(const TDrilledHoles& AllHoles, TDrilledHoles& HoleList, const THoleTypeCheck& Check)
{
  for (TDrilledHole* h : AllHoles)
    if (Check(*h))
      HoleList.push_back(h);
}

// Directions are compared with their sign, so otherwise equal holes drilled from opposite faces
// differ. The fastener is not compared.
bool THoleType::CompareHolesWithoutPos(const TDrilledHole& Hole1, const TDrilledHole& Hole2)
{
  return Near(Hole1.Direction(), Hole2.Direction()) && std::abs(Hole1.Radius() - Hole2.Radius()) < Eps &&
         std::abs(Hole1.Diameter() - Hole2.Diameter()) < Eps && std::abs(Hole1.Depth() - Hole2.Depth()) < Eps &&
         Hole1.DrillMode() == Hole2.DrillMode();
}

bool THoleType::CompareHoles(const TDrilledHole& Hole1, const TDrilledHole& Hole2)
{
  return CompareHolesWithoutPos(Hole1, Hole2) && Near(Hole1.Position(), Hole2.Position());
}

std::string THoleType::GetHoleStringName(const TDrilledHole& Hole)
{
  const char* word = nullptr;
  // Blind holes get their word from the face they enter, while a through hole gets the same word
  // whichever way it points.
  if (IsFrontHole(Hole))
    word = "лиц";
  else if (IsBackHole(Hole))
    word = "обр";
  else if (IsSkvoznHole(Hole))
    word = "скв";
  else if (IsTorecHole(Hole))
    word = "торц";
  return word ? TranslateText(word) + "." : std::string();
}

namespace DrawingRules {

// For example, -π/2 becomes 3π/2 and 5π becomes π.
double TDrawingCalc::AngleNormalize(double Ang)
{
  if (Ang < 0)
    Ang += TwoPi;
  while (Ang > TwoPi)
    Ang -= TwoPi;
  // The loop stops at exactly 2π, and rounding may leave a value just below it; both are brought
  // to 0 so that a full turn compares equal to no turn.
  return std::abs(Ang - TwoPi) < Eps ? 0.0 : Ang;
}

T2DMatrix TDrawingCalc::GetMirror2DMatrixNorm(TSortAxis Axis, double AngR)
{
  return MultiplyMatrix2D(MirrorOf(Axis), TurnOf(AngleNormalize(AngR)));
}

// With the same axis and the negated angle this undoes GetMirror2DMatrixNorm, because a mirror is
// its own inverse and the factors stand in reverse order.
T2DMatrix TDrawingCalc::GetMirror2DMatrixObr(TSortAxis Axis, double AngR)
{
  return MultiplyMatrix2D(TurnOf(AngR), MirrorOf(Axis));
}

// The mirror is done as a half turn about the other axis, so it stays a rotation: sAxisX sends (x,
// y, z) to (-x, y, -z) before the turn about Z. The sign of z flips, so holes put through this
// matrix trade front for back.
TMatrix4 TDrawingCalc::GetMirror3DMatrix(TSortAxis Axis, double AngR)
{
  TMatrix4 m = IdentityMatrix;
  if (Axis == sAxisX)
    m = CreateRotationMatrixY(std::numbers::pi);
  else if (Axis == sAxisY)
    m = CreateRotationMatrixX(std::numbers::pi);
  return MultiplyMatrices(CreateRotationMatrixZ(AngR), m);
}

// The result lies within -π to π and is not normalised. Only the x and y of the direction count.
double TDrawingCalc::HoleAngle(const TDrilledHole& Hole) { return std::atan2(Hole.Direction().y, Hole.Direction().x); }

// Gives an axis only for blind edge holes that run along X or Y; through holes, face holes and
// edge holes at a slant in the plane give sNone.
TSortAxis TDrawingCalc::TorecHoleAxis(const TDrilledHole& Hole)
{
  if (!THoleType::IsTorecHole(Hole))
    return sNone;
  if (std::abs(Hole.Direction().y) < Eps)
    return sAxisX;
  if (std::abs(Hole.Direction().x) < Eps)
    return sAxisY;
  return sNone;
}

// The holes themselves are changed, so a second call with the same matrix moves them again, as
// does a pointer listed twice.
void TDrawingCalc::TransformHoles(const TMatrix4& Matrix, const TDrilledHoles& AHoles)
{
  for (TDrilledHole* h : AHoles) {
    h->SetPosition(TransformPoint(h->Position(), Matrix));
    h->SetDirection(TransformDirection(h->Direction(), Matrix));
  }
}

// Each comparison is strict, so a tie leaves the panel as it is, except that equal groove counts
// hand the decision to the blind holes. Holes hidden by the user are left out.
bool TDrawingCalc::NeedMirrorPanel(TFirstViewMirror MirrorType, const TDrilledHoles& Holes,
                                   const std::vector<TDrCutSide>& DrCutList)
{
  const auto moreBack = [&] {
    return CountChecked(Holes, THoleType::IsBackHole) > CountChecked(Holes, THoleType::IsFrontHole);
  };
  switch (MirrorType) {
  case fvmMaxBackHoles:
    return moreBack();
  case fvmMinBackHoles:
    return CountChecked(Holes, THoleType::IsBackHole) < CountChecked(Holes, THoleType::IsFrontHole);
  case fvmMaxSkvoznHoles: {
    int back = 0, front = 0;
    for (const TDrilledHole* h : Holes) {
      if (!IsCheckedHole(*h) || !THoleType::IsSkvoznHole(*h))
        continue;
      // Through holes drilled into an edge have a z near zero and count for neither side.
      back += Dz(*h) > Eps;
      front += Dz(*h) < -Eps;
    }
    return back > front;
  }
  case fvmMaxCuts: {
    int front = 0, back = 0;
    for (const TDrCutSide& c : DrCutList)
      (c.FrontSide ? front : back)++;
    // One front and three back grooves mirror the panel. Two of each, or none at all, leave the
    // choice to the blind holes.
    return front == back ? moreBack() : back > front;
  }
  default:
    return false;
  }
}

// The length rules turn only when the sides are in the wrong order: rpLengthAxisX turns a panel
// 400 wide and 700 high, but not a square one. The texture rules ignore the size.
bool TDrawingCalc::NeedRotatePanel(TRotatePanel RotatePanel, double GWidth, double GHeight,
                                   TFurnTextureOrientation Texture)
{
  switch (RotatePanel) {
  case rpLengthAxisX:
    return GHeight > GWidth;
  case rpLengthAxisY:
    return GWidth > GHeight;
  case rpTextureAxisX:
    return Texture == ftoVertical;
  case rpTextureAxisY:
    return Texture == ftoHorizontal;
  default:
    return false;
  }
}

// A vertical texture decides regardless of the size; the sides are compared only when there is no
// texture.
bool TDrawingCalc::NeedExchangeGabs(TFurnTextureOrientation Texture, double GWidth, double GHeight)
{
  return Texture == ftoVertical || (Texture == ftoNone && GHeight > GWidth);
}

bool TDrawingCalc::BlindHolesOnBothSides(const TDrilledHoles& Holes)
{
  return CountChecked(Holes, THoleType::IsFrontHole) > 0 && CountChecked(Holes, THoleType::IsBackHole) > 0;
}

// True also for an empty list. IsCheckedHole is not consulted, and holes that fit none of the four
// kinds do not count: five front holes and two through ones make two kinds, hence false.
bool TDrawingCalc::GetHolesEqualsType(const TDrilledHoles& Holes)
{
  int counts[4] = {};
  for (const TDrilledHole* h : Holes) {
    counts[0] += THoleType::IsFrontHole(*h);
    counts[1] += THoleType::IsBackHole(*h);
    counts[2] += THoleType::IsSkvoznHole(*h);
    counts[3] += THoleType::IsTorecHole(*h);
  }
  int kinds = 0;
  for (int c : counts)
    kinds += c > 0;
  return kinds <= 1;
}

std::string TDrawingCalc::GetHolesText(const TDrilledHole& Hole, int RealCount, bool WithName, bool WithType,
                                       const TMvrFastSymbols& Symbols, int Digits)
{
  const THole* old = Hole.OldHole();
  const std::string fastName = Hole.Fastener() ? Hole.Fastener()->Name() : std::string();
  const bool oldBlind = old && old->DrillMode() == hdmBlind;
  // The symbol is looked up by the depth and mode of the OldHole where there is one, while the
  // printed depth comes from the hole itself, so the two can differ.
  const TMvrHoleSymbol* symbol =
      Symbols.FindHole(fastName, Hole.Diameter(), old ? old->Depth() : Hole.Depth(), oldBlind);

  // Built from left to right as count, size, name and type. Four blind front holes of diameter 8
  // and depth 12, with type but no name and before translation, read "4отв ", the sign, "8x12" and
  // " лиц".
  std::string text;
  if (RealCount > 1)
    text = std::to_string(RealCount) + TranslateText("отв") + " ";
  const bool blind = Hole.DrillMode() == hdmBlind;
  const std::string depth = blind ? "x" + SizeText(std::abs(Hole.Depth()), Digits) : std::string();
  std::string size;
  // A hole with a contour prints no diameter, so a word stands in its place. The count above has
  // already written that word when there are several holes, hence the test for exactly one.
  if (Hole.Contour()) {
    if (RealCount == 1)
      text += TranslateText("отв");
    if (blind)
      text += " " + TranslateText("гл.");
  } else {
    size = SizeText(std::abs(Hole.Diameter()), Digits);
    text += TFontRenderer::ConvertText("\\29") + size;
  }
  text += depth;
  // From here size serves only for the comparison with the short name, so it must hold the same
  // diameter and depth as the text, without the sign.
  size += depth;
  if (WithName) {
    const std::string shortName =
        symbol ? symbol->GetShortName() : TMvrHoleSymbol::GetShortNameExt(fastName, false);
    // A fastener whose short name is just its size, such as "8x12", would otherwise have it
    // printed twice.
    if (shortName != size)
      text += " " + shortName;
  }
  // Through holes get no type word here, unlike in GetHoleStringName.
  if (WithType) {
    if (THoleType::IsFrontHole(Hole))
      text += " " + TranslateText("лиц");
    else if (THoleType::IsBackHole(Hole))
      text += " " + TranslateText("обр");
    else if (THoleType::IsTorecHole(Hole))
      text += " " + TranslateText("торц");
  }
  return text;
}

std::string TDrawingCalc::GetHolesText(const TDrilledHole& Hole, int RealCount, bool WithName, bool WithType)
{
  const TEditorContext* ed = CurrentEditor();
  // Without a current editor the decimals come from a default-constructed Tparraz, so callouts can
  // be made with no drawing open.
  const int digits = ed ? ed->Drafting.ParRaz.toslraz : Tparraz{}.toslraz;
  return GetHolesText(Hole, RealCount, WithName, WithType, CreateDrawingsParams().FastSymbols, digits);
}

// Val counts from 1, and smaller values are not allowed because the letter index is i - 1. Thus 1
// gives "А", 26 "Я", 27 "А1" and 53 "А2".
std::string TDrawingCalc::GetSymbolAlfavit(int Val, bool UpperCase)
{
  // А..Я without З, Й, О, Ъ, Ы, Ь: letters that read like digits or cannot start a word.
  static const char32_t Upper[] = U"АБВГДЕЖИКЛМНПРСТУФХЦЧШЩЭЮЯ";
  // Must equal the number of letters in Upper.
  constexpr int n = 26;
  const int q = (Val - 1) / n;
  const int i = Val - q * n;
  char32_t letter = Upper[i - 1];
  // In Unicode the small letters А to Я lie 0x20 above the capitals. This does not hold for Ё, so
  // it could not simply be added to the table.
  if (!UpperCase)
    letter += 0x20;
  QString s = QString::fromUcs4(&letter, 1);
  if (q > 0)
    s += QString::number(q);
  return s.toStdString();
}

// Pads whole numbers to three digits, not counting the sign: "7" gives "007", "-7" gives "-007"
// and "1234" stays. Text that is not a whole number, or one too large to parse, comes back
// unchanged.
std::string TDrawingCalc::GetArtPosFormat(const std::string& AArtPos)
{
  long long v = 0;
  if (!ParseInteger(AArtPos, v))
    return AArtPos;
  const std::string digits = std::to_string(v < 0 ? -v : v);
  return (v < 0 ? "-" : "") + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

std::string TDrawingCalc::GetObjArtPosFormat(const TObject3D& Obj) { return GetArtPosFormat(Obj.ArtPos()); }

std::string TDrawingCalc::FormatName(const TCreateDrawingsParamsDrawing& Options, const std::string& AFormat,
                                     std::string AZakaz, std::string AIzdelie, std::string AArtIzdelie,
                                     std::string AArtPos, std::string AName)
{
  long long pos = 0;
  // Takes off leading zeros, such as those GetArtPosFormat adds, so that SetCountChar below starts
  // from the bare number: "007" becomes "7".
  if (Options.FormatUseLength && ParseInteger(AArtPos, pos))
    AArtPos = std::to_string(pos);
  // Transliteration comes before the length step because it can change the number of characters.
  // Only the field values pass through it, not the plain text of the format.
  if (Options.FormatTransLiter) {
    for (std::string* s : {&AZakaz, &AIzdelie, &AArtIzdelie, &AArtPos, &AName})
      *s = TSetFileNameCNC::Transliteration(*s);
  }
  if (Options.FormatUseLength) {
    AArtIzdelie = TSetFileNameCNC::SetCountChar(AArtIzdelie, Options.FormatLengthArtikul);
    AZakaz = TSetFileNameCNC::SetCountChar(AZakaz, Options.FormatLengthZakaz);
    AIzdelie = TSetFileNameCNC::SetCountChar(AIzdelie, Options.FormatLengthIzdelie);
    AArtPos = TSetFileNameCNC::SetCountChar(AArtPos, Options.FormatLengthPosition);
  }
  // The fields must be listed in the order of TNameFields, since ExpandNameFormat picks them by
  // index.
  std::string r = ExpandNameFormat(AFormat, {AZakaz, AIzdelie, AArtIzdelie, AArtPos, AName});
  r = ValidFileName(r, false);
  std::string out;
  out.reserve(r.size());
  // Spaces are replaced last, because ExpandNameFormat needs to see real spaces to recognise
  // separators and trim the ends.
  for (char c : r) {
    if (c == ' ')
      out += Options.SpaceSymbol;
    else
      out += c;
  }
  return out;
}

std::string TDrawingCalc::FormatName(const std::string& AFormat, const std::string& AZakaz,
                                     const std::string& AIzdelie, const std::string& AArtIzdelie,
                                     const std::string& AArtPos, const std::string& AName)
{
  return FormatName(ActiveDrawing(), AFormat, AZakaz, AIzdelie, AArtIzdelie, AArtPos, AName);
}

// A null Article gives three empty fields, which ExpandNameFormat then drops together with their
// separators.
std::string TDrawingCalc::FormatNameByFormat(const std::string& AFormat, const std::string& AArtPos,
                                             const std::string& AName, const TFurnArticle* Article)
{
  return FormatName(AFormat, Article ? Article->OrderName : std::string(), Article ? Article->Name() : std::string(),
                    Article ? Article->Code : std::string(), AArtPos, AName);
}

// This and the next two functions differ only in which format of the active set they use.
std::string TDrawingCalc::FormatDrawingName(const std::string& AArtPos, const std::string& AName,
                                            const TFurnArticle* Article)
{
  return FormatNameByFormat(ActiveDrawing().FormatNameDrawing, AArtPos, AName, Article);
}

std::string TDrawingCalc::FormatAssemblyName(const std::string& AArtPos, const std::string& AName,
                                             const TFurnArticle* Article)
{
  return FormatNameByFormat(ActiveDrawing().FormatNameAssembly, AArtPos, AName, Article);
}

std::string TDrawingCalc::FormatSpecifName(const std::string& AArtPos, const std::string& AName,
                                           const TFurnArticle* Article)
{
  return FormatNameByFormat(ActiveDrawing().FormatNameSpecif, AArtPos, AName, Article);
}

// The sign of Offs picks the side relative to the direction of the contour. List is replaced by
// the result, so it ends up empty if the offset yields nothing.
void TDrawingCalc::EkvidistContour(T2DElemList& List, double Offs)
{
  if (List.Count() == 0)
    return;
  // Reversing the contour moves the side point taken below to the other side of the first element,
  // so the distance itself can be passed as positive.
  if (Offs < 0) {
    List.InvertDirection();
    Offs = -Offs;
  }
  T2DPoint side{};
  GetElemSidePoint(*List.First(), side, 100 * Eps);
  T2DElemList result;
  OffsetContour(List, result, side, 0, true, Offs);
  List.Clear();
  List.AddList(result, true);
}

// Prefers the longest piece that lies on the panel. If the panel spans x from 0 to 60 and a line
// runs from 50 to 200, the pieces are 10 and 140 long, and the one of 10 is returned.
std::unique_ptr<T2DElement> TDrawingCalc::GetMaxLengthElem(const T2DElemList& Contour, const T2DElemList& PanelContour)
{
  if (Contour.Count() == 0)
    return nullptr;
  const auto longest = [](const T2DElemList& L, const auto& Accept) -> const T2DElement* {
    const T2DElement* best = nullptr;
    // The strict comparison keeps the first of equally long elements, so the choice follows the
    // list order.
    for (int i = 0; i < L.Count(); ++i)
      if (Accept(*L[i]) && (!best || L[i]->ObjLength() > best->ObjLength()))
        best = L[i];
    return best;
  };
  T2DElemList pieces;
  SplitElemsAtIntersections(Contour, PanelContour, pieces);
  // The pieces no longer cross the panel contour, so the midpoint alone tells where a whole piece
  // lies. Points within Eps of the contour are accepted separately, so that pieces running along
  // the edge count too.
  const T2DElement* best = longest(pieces, [&](const T2DElement& E) {
    T2DPoint mid{};
    if (!E.PointOn(0.5, mid))
      return false;
    const T2DPoint c = PanelContour.ClosestPoint(mid);
    return std::hypot(c.x - mid.x, c.y - mid.y) < Eps || PanelContour.IsPointInside(mid);
  });
  // When no piece lies on the panel, the longest whole element of the contour is taken, wherever
  // it is.
  if (!best)
    best = longest(Contour, [](const T2DElement&) { return true; });
  // A copy is needed because best may point into pieces, which ends with this function.
  return best->MakeCopy();
}

void TDrawingCalc::DeleteInvalidsElemsInContour(T2DElemList& List)
{
  // Going backwards keeps the indices still to be visited valid after a deletion. The negated
  // comparison also removes elements whose length is not a number.
  for (int i = List.Count() - 1; i >= 0; --i)
    if (!(List[i]->ObjLength() > EpsSmall))
      List.Delete(i);
}

// Any axis other than sAxisX compares y, sNone included. On a tie both this and MinPnt return P2.
T2DPoint TDrawingCalc::MaxPnt(const T2DPoint& P1, const T2DPoint& P2, TSortAxis SortAxis)
{
  const bool greater = SortAxis == sAxisX ? P1.x > P2.x : P1.y > P2.y;
  return greater ? P1 : P2;
}

T2DPoint TDrawingCalc::MinPnt(const T2DPoint& P1, const T2DPoint& P2, TSortAxis SortAxis)
{
  const bool smaller = SortAxis == sAxisX ? P1.x < P2.x : P1.y < P2.y;
  return smaller ? P1 : P2;
}

} // namespace DrawingRules

TColor TDrawingObjHelper::ObjColor(const TObject3D& Obj)
{
  for (const TObject3D* o = &Obj; o; o = o->Owner()) {
    if (o->Color() != ColorNotSet)
      return o->Color();
    // The designer is asked only at the topmost owner. Without one the result is ColorNotSet,
    // which makes ObjColorTP fall back to its table.
    if (!o->Owner())
      return o->DS() ? o->DS()->LinesColor() : ColorNotSet;
  }
  return ColorNotSet;
}

TPColor TDrawingObjHelper::ObjColorTP(const TObject3D& Obj, int LineType,
                                      const std::array<TPColor, LineColorTableSize>& ColorTL)
{
  const TColor c = ObjColor(Obj);
  if (c != ColorNotSet)
    return MakePColor(c, false);
  // Clamping keeps at() from throwing: a line type outside the table takes its first or last
  // entry.
  return ColorTL.at(static_cast<size_t>(std::clamp(LineType, 0, LineColorTableSize - 1)));
}

// The panel's normal is its local z axis. The codes for X and Y are swapped against the indices of
// DominantAxis, and the switch in OrientPanelView relies on these codes.
int GetPanelFaceAxis(TFurnPanel& Panel)
{
  switch (DominantAxis(Panel.NObjectToGlobal({0, 0, 1}))) {
  case 0:
    return 1;
  case 1:
    return 0;
  default:
    return 2;
  }
}

TVector3d GetLocalAxisVector(const TVector3d& V)
{
  static const TVector3d Axes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  const int i = DominantAxis(V);
  const double c = i == 0 ? V.x : i == 1 ? V.y : V.z;
  // The negative axes stand three places after the positive ones: (0.2, -0.9, 0.1) has index 1 and
  // a negative component, so entry 4, (0, -1, 0), is returned.
  return Axes[i + (c < 0 ? 3 : 0)];
}

// Calls Transform at most twice, first with a turn and no mirror, then with a mirror about sAxisY
// and no turn. The order matters, as the two do not commute in general. An empty Transform makes
// the call do nothing.
void OrientPanelView(TFurnPanel& Panel, const TPanelViewTransform& Transform)
{
  if (!Transform)
    return;
  TVector3d u, v, w;
  switch (GetPanelFaceAxis(Panel)) {
  case 1:
    u = {0, 0, 1}, v = {0, 1, 0}, w = {1, 0, 0};
    break;
  case 0:
    u = {1, 0, 0}, v = {0, 0, -1}, w = {0, -1, 0};
    break;
  default:
    u = {1, 0, 0}, v = {0, 1, 0}, w = {0, 0, -1};
    break;
  }
  // The reference directions for the face are global; from here on everything is worked out in the
  // panel's own coordinates, where the normal is z.
  const TVector3d lu = Panel.NGlobalToObject(u);
  const TVector3d lv = Panel.NGlobalToObject(v);
  const TVector3d lw = Panel.NGlobalToObject(w);
  TVector3d p = GetLocalAxisVector(lv);
  // p is a signed unit axis, so its z is either 0 or ±1. A nonzero z means that the direction runs
  // along the normal and cannot fix a turn within the plane, so the next candidate is tried.
  if (std::abs(p.z) >= Eps)
    p = GetLocalAxisVector(lw);
  if (std::abs(p.z) >= Eps)
    p = GetLocalAxisVector(lu);
  TVector3d n{0, 0, 1};
  const double d = n * lw;
  // The normal is chosen to point against lw. When it is square to lw that test says nothing, and
  // lu decides instead.
  if (std::abs(d) < EpsSmall) {
    if (n * lu > 0)
      n = {0, 0, -1};
  } else if (d > 0) {
    n = {0, 0, -1};
  }
  const bool mirrored = n.z < 0;
  const TVector3d q = p / n;
  double angle;
  if (std::abs(q.y) >= std::abs(q.x))
    angle = q.y <= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  else
    angle = q.x < 0 ? -std::numbers::pi : 0.0;
  // Turns the negative quarter and half turns into 3π/2 and π, so Transform receives π/2, π or
  // 3π/2; a zero turn is not reported.
  angle = DrawingRules::TDrawingCalc::AngleNormalize(angle);
  if (std::abs(angle) >= Eps)
    Transform(sNone, angle);
  if (mirrored)
    Transform(sAxisY, 0);
}

// A null pointer gives false, as dynamic_cast passes null through; the same holds for the two
// tests below.
bool IsFurnBlock(const TObject3D* Obj) { return dynamic_cast<const TFurnBlock*>(Obj) != nullptr; }

bool IsDraftBlockAsBlock(const TObject3D* Obj, bool AsBlock)
{
  return AsBlock && dynamic_cast<const TDraftBlock*>(Obj) != nullptr;
}

// The complement of IsDraftBlockAsBlock: for a TDraftBlock and the same AsBlock exactly one of the
// two is true, for other objects neither.
bool IsDraftBlockAsAssembly(const TObject3D* Obj, bool AsBlock)
{
  return !AsBlock && dynamic_cast<const TDraftBlock*>(Obj) != nullptr;
}

TSortAxis OtherAxis(TSortAxis Axis)
{
  return Axis == sAxisX ? sAxisY : Axis == sAxisY ? sAxisX : sNone;
}
