/*
 * Fills the title block of a drawing sheet in one of three ways: from the furniture stamp file,
 * from a stamp file of the user's own, or as the standard stamp kept in the document. The two
 * file-based ways find the file, read it into a scratch buffer at scale 1, replace the texts there
 * and copy the result, scaled, into the drawer's own buffer. The standard one writes numbered
 * cells and has them drawn in the document. The current scale in the editor context is shared by
 * reading, text measuring and copying, so the order in which it is switched matters.
 */
#include "drawings/sheets/TitleBlockDrawer.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/titleblock/TitleBlockDraw.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/sheets/DrawingObjects.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/SolidBody.h"
#include "persistence/Stream.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "services/TextCase.h"
#include "settings/DigitsText.h"
#include "settings/MaterialName.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>

using DrawingRules::TDrawingCalc;

namespace {

const TCrDrawingShtamp& Options() { return ActiveSet().Shtamp; }

std::string ProgramDir()
{
  if (TMvrParams* p = MvrParams())
    return p->Paths().EXEDir();
  return ProgramFolder();
}

} // namespace

// A name with a folder in it, such as "stamps/a.frg", is returned untouched; only a bare file name
// is searched for. The result need not exist, so callers must still check the file.
std::string StampFilePath(const std::string& File)
{
  namespace fs = std::filesystem;
  if (fs::path(File).has_parent_path())
    return File;
  std::string dir = ProgramDir();
  if (!dir.empty() && dir.back() != '/')
    dir += '/';
  const std::string own = dir + File;
  // A file of the user's own beside the program comes first; the shipped ones lie in the
  // build's copy beside a program in the build tree, or under the install prefix.
  std::error_code ec;
  // With the error code overload a folder that cannot be examined counts as not found instead of
  // throwing.
  if (fs::exists(own, ec))
    return own;
  for (const char* shipped : {KD_DATA_IN_BUILD_TREE, KD_DATA_FROM_PROGRAM}) {
    // Joining paths with / appends a relative right-hand side, while an absolute one replaces dir
    // altogether.
    const fs::path candidate = fs::path(dir) / shipped / File;
    if (fs::is_regular_file(candidate, ec))
      return candidate.lexically_normal().string();
  }
  // Nothing was found: the path beside the program is returned, and ReadStamp then reports it as
  // missing.
  return own;
}

namespace {

// Without a line break find_first_of gives npos, and substr then takes the whole string.
std::string FirstLine(const std::string& S) { return S.substr(0, S.find_first_of("\r\n")); }

size_t CharCountUtf8(const std::string& S)
{
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "СБ", four bytes long, gives
  // 2.
  return size_t(std::count_if(S.begin(), S.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Keeps the text, its character count and its length in step; the end points are the caller's to
// set.
void ReplaceText(StrTxtNew& T, const std::string& Text, double Width)
{
  T.txt = Text;
  // The count field has 16 bits: a longer text is held at 65535 instead of wrapping round to a
  // small number.
  T.kolsim = static_cast<uint16_t>(std::min<size_t>(CharCountUtf8(Text), 0xFFFF));
  T.dlina = Width;
}

// The measured width and the width factor after squeezing into MaxWidth (0: no limit).
double Squeeze(StrTxtNew& T, double Width, double MaxWidth)
{
  // For example, a width of 120 with a limit of 96 multiplies the factor by 0.8 and returns 96. A
  // text that already fits is not stretched.
  if (MaxWidth > 0 && Width > MaxWidth) {
    // The measure already holds the width factor: scale it, so the text ends at the limit.
    T.sug *= MaxWidth / Width;
    return MaxWidth;
  }
  return Width;
}

// The elements of the scratch layer go when the scope is left.
class TScratch {
public:
  TScratch() : FBuf(ScratchLayerNumber) {}
  ~TScratch() { FBuf.AllClear(); }
  // A copy would clear the buffer a second time in its own destructor, so copying is ruled out.
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  TOblBufer& Buf() { return FBuf; }

private:
  TOblBufer FBuf;
};

// A fragment file read at scale 1 without its furniture elements; false, with the
// reason in Fault, when the file is missing or damaged.
bool ReadStamp(TEditorContext& C, const std::string& File, TOblBufer& Into, std::string& Fault)
{
  std::error_code ec;
  if (!std::filesystem::is_regular_file(File, ec)) {
    Fault = TranslateText("нет такого файла");
    return false;
  }
  double mm = 1;
  try {
    if (!TRWFiles::ReadFrgFromFileMstb(C, File, Into, mm)) {
      // A failed read may leave some elements behind; clearing keeps the caller from using half a
      // stamp.
      Into.AllClear();
      Fault = TranslateText("файл не читается");
      return false;
    }
  } catch (const EStreamError& e) {
    Into.AllClear();
    Fault = TranslateText("файл поврежден") + " (" + e.what() + ")";
    return false;
  }
  // Done before any caller counts or indexes the elements, so the first item and the empty-file
  // test refer to what remains.
  Into.DeleteMebelElems();
  return true;
}

// The furniture title block's block, first in File read into Into; null, with the
// reason in Fault, when the file cannot be used.
TBlock* ReadFurnitureStamp(TEditorContext& C, const std::string& File, TOblBufer& Into, std::string& Fault)
{
  if (!ReadStamp(C, File, Into, Fault))
    return nullptr;
  auto* block = Into.Count() > 0 ? dynamic_cast<TBlock*>(Into.Items(0)) : nullptr;
  // The name is compared in lower case, so "MebStamp" matches however it is capitalised. The block
  // returned still belongs to Into and must not be used after that buffer is cleared.
  if (!block || LowerCaseUtf8(block->zagolowok) != "mebstamp") {
    Fault = TranslateText("в файле нет блока \"MebStamp\"");
    return nullptr;
  }
  return block;
}

// Copies of Source's elements appended to Target, scaled by K about Base.
void CopyScaled(const TOblBufer& Source, TOblBufer& Target, double K, const Pnt& Base)
{
  // The guard directs the new copies into Target, so it has to span the whole loop.
  TOblWriteGuard write(&Target);
  for (int i = 0; i < Source.Count(); ++i)
    Source.Items(i)->Affin(false, 0, Base.xp, Base.yp, K, Base, true);
}

// Null for a place past the end or an element that is not a text. The index must not be negative;
// that is not checked.
TText* TextAt(TOblBufer& B, int Index) { return Index < B.Count() ? dynamic_cast<TText*>(B.Items(Index)) : nullptr; }

// Scale must not be zero. 0.1 gives "1:10" and 0.04 gives "1:25".
std::string SheetScaleText(double Scale) { return "1:" + FormatFloat("0.##", 1 / Scale); }

TMasStamp* Cell(TListStamp& L, int Index)
{
  return Index >= 0 && size_t(Index) < L.Cells.size() ? L.Cells[size_t(Index)].get() : nullptr;
}

// A cell the current form lacks is skipped silently. Line is not checked against the cell's number
// of lines.
void SetCell(TListStamp& L, int Index, const std::string& Value, int Line = 0)
{
  if (TMasStamp* c = Cell(L, Index))
    c->s[size_t(Line)] = Value;
}

} // namespace

// A trial read that draws nothing: an empty result means DrawMebel can use the file, otherwise it
// is the reason to show.
std::string FurnitureStampFault(const std::string& File)
{
  TEditorContext& C = Editor();
  TScratch scratch;
  TMstbTekGuard one(C, 1.0);
  std::string fault;
  ReadFurnitureStamp(C, StampFilePath(File), scratch.Buf(), fault);
  return fault;
}

// Reads a percent sign, a whole number, a dash and a width: "%12-53,5" gives 12 and 53.5. Code and
// Width may already have been changed when the result is false.
bool ParseStampFieldCode(const std::string& Text, int& Code, double& Width)
{
  if (Text.size() < 2 || Text[0] != '%')
    return false;
  // The first dash ends the code, so the code cannot be negative. The width can be, as in "%3--5",
  // and FillUserTexts turns that down.
  const size_t dash = Text.find('-', 1);
  if (dash == std::string::npos)
    return false;
  const char* first = Text.data() + 1;
  const char* mid = Text.data() + dash;
  auto [p, ec] = std::from_chars(first, mid, Code);
  // Stopping before the dash means stray characters, as in "%12a-50", so the text is not a field.
  if (ec != std::errc() || p != mid)
    return false;
  std::string w = Text.substr(dash + 1);
  std::replace(w.begin(), w.end(), ',', '.');
  auto [q, ec2] = std::from_chars(w.data(), w.data() + w.size(), Width);
  // from_chars also accepts "inf" and "nan", hence the test for a finite width.
  return ec2 == std::errc() && q == w.data() + w.size() && std::isfinite(Width);
}

std::string StampDateText()
{
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Two digits for each part and two dots make 8 characters, plus the terminator.
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%y", &local);
  return text;
}

// Centres the new text on the middle of the old one: with ends at 0 and 96 and a new width of 40,
// it starts at 28. The measured width is not scaled; DrawMebel calls this with the current scale
// held at 1.
void FitStampText(StrTxtNew& T, const std::string& Text, double MaxWidth)
{
  double w = GetTextWidth(T.FontName, T.Italic, Text, T.hsim, T.sug);
  w = Squeeze(T, w, MaxWidth);
  const Pnt mid{(T.tp.xp + T.tk.xp) / 2, (T.tp.yp + T.tk.yp) / 2};
  T.tp = {mid.xp - w / 2, mid.yp};
  ReplaceText(T, Text, w);
}

// Unlike FitStampText, this multiplies the width by the current scale and follows the text's
// slope, so the sheet's scale must be in force during the call.
void FitUserText(StrTxtNew& T, const std::string& Text, double MaxWidth)
{
  double w = GetTextWidth(T.FontName, T.Italic, Text, T.hsim, T.sug) * Editor().Drafting.MstbTek;
  w = Squeeze(T, w, MaxWidth);
  const Pnt dir{std::cos(T.nakstr), std::sin(T.nakstr)};
  // Here the old middle is kept and the start moves back half a width along the text; in the other
  // cases the start stays and only the end moves.
  if (T.gde_tp == 1) {
    const Pnt mid{(T.tp.xp + T.tk.xp) / 2, (T.tp.yp + T.tk.yp) / 2};
    T.tp = {mid.xp - dir.xp * w / 2, mid.yp - dir.yp * w / 2};
  }
  T.tk = {T.tp.xp + dir.xp * w, T.tp.yp + dir.yp * w};
  ReplaceText(T, Text, w);
}

std::string TShtampDrawer::Designation() const
{
  if (!DrawingObj || !DrawingObj->Obj())
    return {};
  return TDrawingCalc::FormatNameByFormat(ActiveSet().Drawing.FormatNameStamp,
                                          DrawingObj->Position(), FirstLine(DrawingObj->Obj()->Name()), FurnInfo);
}

std::string TShtampDrawer::AssemblyDesignation() const
{
  return TDrawingCalc::FormatAssemblyName("000", TranslateText("СБ"), FurnInfo);
}

namespace {

TObject3D* ObjectOf(const TDrawingObj* D) { return D ? D->Obj() : nullptr; }

std::string BodyMaterial(const TObject3D* Obj)
{
  const auto* body = dynamic_cast<const TSolidBody*>(Obj);
  return body ? body->GetMaterialName() : std::string();
}

bool HasPlastics(const TObject3D* Obj)
{
  const auto* panel = dynamic_cast<const TFurnPanel*>(Obj);
  return panel && panel->Plastics().Count() > 0;
}

std::string SizesText(double W, double H, TFurnTextureOrientation Texture)
{
  // W and H are the function's own copies, so the exchange does not reach the stored sizes: 600 by
  // 400 simply reads "400x600".
  if (TDrawingCalc::NeedExchangeGabs(Texture, W, H))
    std::swap(W, H);
  return FloatToStrToslraz(W) + "x" + FloatToStrToslraz(H);
}

} // namespace

// The codes are what stamp files contain after the percent sign, so renumbering a case changes the
// meaning of existing files. A field that does not apply often gives a single space, an unknown
// code an empty string; either replaces the code on the sheet.
std::string TShtampDrawer::UserFieldText(int Code, double Scale) const
{
  const TCrDrawingShtamp& o = Options();
  const TObject3D* obj = ObjectOf(DrawingObj);
  const bool part = !IsAssembly;
  const int count = DrawingObj ? DrawingObj->Count() : 0;
  const bool panel = dynamic_cast<const TFurnPanel*>(obj) != nullptr;
  const std::string blank = " ";
  switch (Code) {
  case 1:
  case 13:
    return FurnInfo ? FurnInfo->OrderName : std::string();
  case 2:
    return part ? Designation() : AssemblyDesignation();
  case 3:
    if (!part)
      return TranslateText("Сборочный чертеж");
    return dynamic_cast<const TSolidBody*>(obj) ? FormatMaterialName(BodyMaterial(obj)) : std::string();
  case 4:
    return part ? std::to_string(count) : blank;
  case 5:
    // With 4 pieces of a part and CountInZakaz of 3 this gives 12; an assembly gives 3.
    return std::to_string(part ? count * CountInZakaz : CountInZakaz);
  case 6:
    return o.ValRazrab;
  case 7:
    return StampDateText();
  case 8:
    return part && obj ? obj->Name() : blank;
  case 9:
    // ObjGabs serves as two pairs of sizes here, not as corners: BottomLeft holds one width and
    // height, TopRight (code 10) the other.
    return part && panel ? SizesText(ObjGabs.BottomLeft.x, ObjGabs.BottomLeft.y, TextureOrient) : blank;
  case 10:
    return part && panel ? SizesText(ObjGabs.TopRight.x, ObjGabs.TopRight.y, TextureOrient) : blank;
  case 11:
    return part && HasPlastics(obj) ? "(" + TranslateText("облицована пласть") + ")" : blank;
  case 12:
    return WriteToGabarits ? SheetScaleText(Scale) : FloatToStrNoZeros(Scale);
  case 14:
    return FurnInfo ? FurnInfo->Code : std::string();
  case 15:
    return dynamic_cast<const TSolidBody*>(obj) ? ExtractMaterialArticle(BodyMaterial(obj)) : blank;
  case 16:
    return FurnInfo ? FurnInfo->Name() : std::string();
  case 17:
    return part && obj ? obj->ArtPos() : blank;
  case 18:
    return std::to_string(ListIndex);
  case 19:
    return std::to_string(ListCount);
  case 20:
    return o.ValProveril;
  case 21:
    return o.ValTKontr;
  case 22:
    return o.ValNKontr;
  case 23:
    return o.ValUtv;
  case 24:
    return o.ValFirm;
  default:
    return {};
  }
}

bool TShtampDrawer::DrawShtampMebel() { return DrawMebel(false); }

bool TShtampDrawer::DrawShtampMebelAssembly() { return DrawMebel(true); }

// False with FFileFault empty means there was no order data or object to draw; false with a text
// there means the file could not be used.
bool TShtampDrawer::DrawMebel(bool Assembly)
{
  FFileFault.clear();
  if (!FurnInfo || (!Assembly && !ObjectOf(DrawingObj)))
    return false;
  TEditorContext& C = Editor();
  const double scale = C.Drafting.MstbTek;
  TScratch scratch;
  {
    // The inner scope ends the scale of 1 before the copying below, which runs at the sheet's
    // scale.
    TMstbTekGuard one(C, 1.0);
    TBlock* block = ReadFurnitureStamp(C, StampFilePath(ShtampFile), scratch.Buf(), FFileFault);
    if (!block)
      return false;
    TOblBufer& texts = *block->Inner();
    // Texts are addressed by their place in the block, so their order in the file is fixed. The
    // widths are limits at scale 1. Places not filled, such as 1, 2 and 4 for an assembly, keep
    // the file's own text.
    const auto fill = [&](int Index, const std::string& Text, double MaxWidth) {
      if (TText* t = TextAt(texts, Index))
        FitStampText(t->Tte, Text, MaxWidth);
    };
    const TCrDrawingShtamp& o = Options();
    if (Assembly) {
      fill(0, AssemblyDesignation(), 96);
      fill(3, TranslateText("Сборочный чертеж"), 96);
      fill(5, std::to_string(CountInZakaz), 18);
    } else {
      const TObject3D* obj = ObjectOf(DrawingObj);
      fill(0, Designation(), 96);
      fill(1, obj->Name(), 96);
      if (HasPlastics(obj))
        fill(2, "(" + TranslateText("облицована пласть") + ")", 96);
      fill(3, dynamic_cast<const TSolidBody*>(obj) ? FormatMaterialName(BodyMaterial(obj)) : std::string(), 96);
      fill(4, std::to_string(DrawingObj->Count()), 18);
      fill(5, std::to_string(DrawingObj->Count() * CountInZakaz), 18);
    }
    fill(6, o.ValRazrab, 53);
  }
  // Reached only after a successful read, so a failure leaves the earlier title block in place.
  Clear();
  CopyScaled(scratch.Buf(), DrBufer(), 1 / scale, Pnt{0, 0});
  return true;
}

namespace {

// Goes down into nested blocks, so a field code works at any depth.
void FillUserTexts(const TShtampDrawer& D, TOblBufer& B, double Scale)
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    if (auto* t = dynamic_cast<TText*>(e)) {
      int code = 0;
      double width = 0;
      // A width of 0 is allowed and means no limit. A text that fails the test, such as "%0-10",
      // stays as written.
      if (ParseStampFieldCode(t->Tte.txt, code, width) && code > 0 && width >= 0)
        FitUserText(t->Tte, D.UserFieldText(code, Scale), width);
    } else if (auto* b = dynamic_cast<TBlock*>(e)) {
      FillUserTexts(D, *b->Inner(), Scale);
    }
  }
}

} // namespace

bool TShtampDrawer::DrawShtampUser()
{
  FFileFault.clear();
  if (!FurnInfo)
    return false;
  TEditorContext& C = Editor();
  const double scale = C.Drafting.MstbTek;
  TScratch scratch;
  // Lives to the end of the function, so the sheet's scale comes back on every return, whatever is
  // assigned in between.
  TMstbTekGuard restore(C, 1.0);
  if (!ReadStamp(C, StampFilePath(ShtampFile), scratch.Buf(), FFileFault))
    return false;
  if (scratch.Buf().Count() == 0) {
    FFileFault = TranslateText("файл пуст");
    return false;
  }
  // FitUserText multiplies by the current scale, so the sheet's one is set for the filling and 1
  // again for measuring the bounds.
  C.Drafting.MstbTek = scale;
  FillUserTexts(*this, scratch.Buf(), scale);
  C.Drafting.MstbTek = 1;
  Pnt p1, p2;
  scratch.Buf().Gabarit(p1, p2);
  // The copies measure their texts at the sheet's scale.
  C.Drafting.MstbTek = scale;
  Clear();
  CopyScaled(scratch.Buf(), DrBufer(), WriteToGabarits ? 1.0 : 1 / scale, p1);
  return true;
}

bool TShtampDrawer::DrawShtampA4(TOblOkn& ADoc)
{
  TEditorContext& C = Editor();
  const double scale = C.Drafting.MstbTek;
  const TCrDrawingShtamp& o = Options();
  TMstbTekGuard keep(C, scale);
  const int view = ADoc.Vtekwid;
  ADoc.SetTekwid(0);
  // Puts the document's current view back however the function is left, by an exception too.
  struct TBack {
    TOblOkn& Doc;
    int View;
    ~TBack() { Doc.SetTekwid(View); }
  } back{ADoc, view};

  // The cell list stays with the document and is reused by later calls.
  if (!ADoc.ListStampOkn)
    ADoc.ListStampOkn = std::make_unique<TListStamp>(1);
  TListStamp& L = *ADoc.ListStampOkn;
  // An index of 0 counts as the first sheet too; later sheets get form 2, with only cells 5 and 6
  // filled here.
  const bool first = ListIndex <= 1;
  L.InitSt(first ? 1 : 2);
  L.wsp_graf = false;
  // Like the free area, a format number out of the list is A4.
  L.Nomf = uint8_t(o.MashFormat >= 0 && o.MashFormat <= 3 ? o.MashFormat : 4);
  // The field is one byte: 300 becomes 255, where a bare cast would give 44.
  L.Kratf = uint8_t(std::clamp(o.MashKratn, 0, 255));
  L.Orienf = o.MashOrientHoriz ? 0 : 1;
  const TObject3D* obj = ObjectOf(DrawingObj);
  if (first) {
    if (TMasStamp* c = Cell(L, 14))
      c->fics_txt = TranslateText("Т.контр");
    SetCell(L, 33, o.ValRazrab);
    SetCell(L, 24, o.ValProveril);
    SetCell(L, 15, o.ValTKontr);
    SetCell(L, 7, o.ValNKontr);
    SetCell(L, 1, o.ValUtv);
    if (IsAssembly) {
      SetCell(L, 18, FurnInfo ? FurnInfo->Name() : std::string());
      SetCell(L, 18, TranslateText("Сборочный чертеж"), 1);
      SetCell(L, 54, AssemblyDesignation());
    } else {
      if (dynamic_cast<const TSolidBody*>(obj))
        SetCell(L, 4, FormatMaterialName(BodyMaterial(obj)));
      SetCell(L, 18, obj ? obj->Name() : std::string());
      SetCell(L, 54, Designation());
    }
    SetCell(L, 5, o.ValFirm);
    SetCell(L, 31, SheetScaleText(scale));
    SetCell(L, 20, std::to_string(ListIndex));
    SetCell(L, 22, std::to_string(ListCount));
  } else {
    SetCell(L, 5, !IsAssembly && obj ? Designation() : AssemblyDesignation());
    SetCell(L, 6, std::to_string(ListIndex));
  }
  TNewStructure<TStamp> stamp = NewStamp(*ADoc.TekBufer(), TStampFormat{L.Nomf, L.Kratf, L.Orienf, L.wsp_graf});
  DrawShtamp(C, L, stamp.Made().Height, stamp.Made().Width);
  return true;
}

// Gives the area left for the drawing in model units: the paper size is divided by the current
// scale, so 200 mm at 0.1 becomes 2000.
void TShtampDrawer::GetGabarits(TBoundRect2P& Rect) const
{
  const TCrDrawingShtamp& o = Options();
  TBoundRect2P r{{0, 0}, {210, 297}};
  if (o.ShtampType == shtA4) {
    static constexpr double Sides[5][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
    const int f = o.MashFormat >= 0 && o.MashFormat <= 3 ? o.MashFormat : 4;
    // Only the second side is multiplied: format 3 taken twice is 420 by 594, then turned by the
    // orientation below.
    const double a = Sides[f][0], b = Sides[f][1] * o.MashKratn;
    const double w = o.MashOrientHoriz ? std::max(a, b) : std::min(a, b);
    const double h = o.MashOrientHoriz ? std::min(a, b) : std::max(a, b);
    // The first sheet keeps 66 free at the bottom, later ones 25. A single upright format 4 on the
    // first sheet gives 25, 66 to 200, 273 before scaling.
    r = {{25, ListIndex <= 1 ? 66.0 : 25.0}, {w - 10, h - 24}};
  } else if (o.ShtampType == shtUser && o.WriteToGabarits) {
    r = {o.Gab1, o.Gab2};
  }
  Rect = r / CurrentMstbTek();
}
