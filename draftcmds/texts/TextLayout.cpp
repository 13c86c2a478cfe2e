/*
 * Turns paragraph text into single-line text elements of a drawing. TWrapper fills lines word by
 * word and asks HyphenateWord for break places when a word does not fit. BuildTextBlock and
 * PlaceSheetText reflow through WrapText first and then place one element per non-empty line. Text
 * sizes are in sheet millimetres, so lengths are divided by the current scale on their way into
 * the drawing. The font settings are shared through TextSettings, so a change to them must come
 * before the reflow.
 */
#include "draftcmds/texts/TextLayout.h"

#include "draft2d/base/Draft2DError.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/view/ViewSearch.h"
#include "services/Localization.h"
#include "services/Utf8.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <numbers>
#include <string_view>

namespace {

constexpr double Deg = std::numbers::pi / 180;

// The letter classes of the syllable rules: only lower-case letters, ё not among them.
constexpr std::u32string_view Vowels = U"уеэоаяиюыуеэоаяиюы";
// The signs count as consonants here, so a word holding them still gets a code; MoveSigns then
// repairs pieces that begin with one. Repeated letters change nothing, as the strings are only
// searched for membership.
constexpr std::u32string_view Consonants = U"йцкнгшщзхфвпрлджчсмтьб\"йцкнгшщзхъъфвпрлджчсмтьб";
constexpr std::u32string_view Signs = U"ьъ\"";

// The syllable patterns by length, each with the length of its first piece.
struct TSyllablePattern {
  std::string_view Code;
  int First;
};
// In a code 0 is a vowel and 1 a consonant: 1010 with a first piece of 2 cuts "мо" off "молоко".
constexpr TSyllablePattern Patterns4[] = {{"0110", 2}, {"1010", 2}, {"1001", 2}};
constexpr TSyllablePattern Patterns5[] = {{"10110", 3}, {"01110", 2}, {"10100", 2}, {"10010", 2},
                                          {"11010", 3}, {"11001", 3}, {"01010", 3}};
constexpr TSyllablePattern Patterns6[] = {{"110110", 4}, {"111010", 4}, {"111001", 4}, {"010110", 4},
                                          {"101110", 3}, {"011110", 2}, {"010111", 4}};
constexpr TSyllablePattern Patterns7[] = {
    {"1101101", 4}, {"1011110", 3}, {"1101110", 4}, {"0101111", 5}, {"1110110", 5}};
constexpr TSyllablePattern Patterns8[] = {{"11011110", 4}};

std::span<const TSyllablePattern> PatternsOf(int Length)
{
  switch (Length) {
  case 4:
    return Patterns4;
  case 5:
    return Patterns5;
  case 6:
    return Patterns6;
  case 7:
    return Patterns7;
  case 8:
    return Patterns8;
  default:
    return {};
  }
}

std::u32string ToU32(const std::string& S)
{
  std::u32string r;
  size_t pos = 0;
  while (pos < S.size())
    r.push_back(NextCodePoint(S, pos));
  return r;
}

std::string ToUtf8(std::u32string_view S)
{
  std::string r;
  for (char32_t c : S)
    AppendUtf8(r, c);
  return r;
}

// Positions past the end of the word count as equal.
bool Matches(std::string_view Pattern, const std::string& Code, size_t Start)
{
  // The end of the word can be passed when 7 letters are left, since the pattern of 8 is then
  // tried too.
  for (size_t k = 0; k < Pattern.size(); ++k)
    if (Start + k < Code.size() && Code[Start + k] != Pattern[k])
      return false;
  return true;
}

// The sign characters that begin a piece go to the piece before, one per round.
void MoveSigns(const std::u32string& W, std::vector<int>& Pieces)
{
  int signs = 0;
  for (char32_t c : W)
    signs += Signs.find(c) != std::u32string_view::npos;
  // A round moves one sign, so their number bounds the rounds. "письмо" arrives as 3+3 with "ь"
  // opening the second piece and leaves as 4+2. The sum of the pieces must stay the word's length,
  // because TWrapper cuts the word by them.
  for (int round = 0; round < signs; ++round) {
    size_t boundary = 0, at = 0;
    bool found = false;
    for (size_t j = 0; j + 1 < Pieces.size(); ++j) {
      at += size_t(Pieces[j]);
      if (at < W.size() && Signs.find(W[at]) != std::u32string_view::npos) {
        boundary = j;
        found = true;
        break;
      }
    }
    if (!found)
      break;
    ++Pieces[boundary];
    int& after = Pieces[boundary + 1];
    // A piece of 3 or more just gives up one character. A piece of 2 would keep a single letter,
    // which joins the next piece instead: 2+2+3 becomes 3+4.
    if (after > 2) {
      --after;
    } else if (boundary + 2 < Pieces.size()) {
      // What is left of the short piece joins the piece that follows it.
      Pieces[boundary + 2] += after - 1;
      Pieces.erase(Pieces.begin() + long(boundary) + 1);
    } else if (--after == 0) {
      Pieces.pop_back();
    }
    if (Pieces.size() > 1 && Pieces.back() == 1) {
      Pieces[Pieces.size() - 2] += 1;
      Pieces.pop_back();
    }
  }
}

// Counts characters, not bytes.
size_t CharCount(const std::string& S)
{
  size_t n = 0;
  for (unsigned char c : S)
    n += (c & 0xC0) != 0x80;
  return n;
}

TMvrParamsText DefaultTextSettings()
{
  return {};
}

// Returns the live settings when there are any, so a caller holding the reference sees later
// changes; the static defaults keep it valid otherwise.
const TMvrParamsText& TextSettings()
{
  static const TMvrParamsText defaults = DefaultTextSettings();
  TMvrParams* p = MvrParams();
  return p ? p->Text() : defaults;
}

std::string TrimRight(std::string S)
{
  while (!S.empty() && S.back() == ' ')
    S.pop_back();
  return S;
}

// One run of the reflow: the output and the line being filled.
class TWrapper {
public:
  TWrapper(double Height, double Width, const TMvrParamsText& T)
      : FHeight(Height), FWidth(Width), FFont(T.FontName), FFactor(T.Suzhenie)
  {
    // A blank is reckoned, not measured: 3 for height 5 and factor 1. FSlant is room for the lean
    // of the last italic letter, height times cot 75°, about 1.34 for height 5. It is added in the
    // fit tests but not to FCurW.
    FSpace = Height * 0.6 * T.Suzhenie;
    const double a = (T.Italic ? 75 : 90) * Deg;
    FSlant = T.Italic ? Height * std::cos(a) / std::sin(a) : 0;
  }

  // The line being filled outlives the call, so successive input lines run together until an empty
  // line, an indent or the width ends it. FCurW of 0 stands for nothing filled yet.
  void Line(const std::string& L)
  {
    if (L.empty()) {
      if (FCurW != 0)
        Flush();
      FOut.emplace_back();
      return;
    }
    if (L.size() > 3 && L.compare(0, 3, "   ") == 0 && FCurW != 0)
      Flush();
    size_t i = 0;
    const size_t n = L.size();
    while (i < n) {
      size_t j = i;
      while (j < n && L[j] == ' ')
        ++j;
      if (j == n)
        break; // blanks at the end of a line are dropped
      // The blank that no longer fits ends the line and is dropped; further blanks of the same run
      // open the next line.
      for (; i < j; ++i) {
        if (FCurW + FSpace > FWidth) {
          if (FCurW != 0)
            Flush();
        } else {
          FCur += ' ';
          FCurW += FSpace;
        }
      }
      std::string word;
      bool whole = false;
      // An asterisk counts only where a word begins. The text up to the next one, blanks included,
      // is a single unit; without a closing asterisk it runs to the end of the line.
      if (L[j] == '*') {
        const size_t k = L.find('*', j + 1);
        word = L.substr(j + 1, k == std::string::npos ? std::string::npos : k - j - 1);
        i = k == std::string::npos ? n : k + 1;
        whole = true;
      } else {
        const size_t k = L.find(' ', j);
        word = L.substr(j, k == std::string::npos ? std::string::npos : k - j);
        i = k == std::string::npos ? n : k;
      }
      Word(word, whole);
    }
    // This blank stands for the line break of the input; Flush trims it when nothing follows.
    if (FCurW != 0) {
      FCur += ' ';
      FCurW += FSpace;
    }
  }

  std::vector<std::string> Finish()
  {
    if (FCurW > 0)
      Flush();
    return std::move(FOut);
  }

private:
  double Width(const std::string& S) const { return GetTextWidth(FFont, false, S, FHeight, FFactor); }

  // The width of the current line with Part appended.
  double Measure(const std::string& Part) const
  {
    const std::string cand = FCur + Part;
    // A longer line is not measured whole: its known width and that of the part are summed.
    return CharCount(cand) <= 255 ? Width(cand) : FCurW + Width(Part);
  }

  void Word(std::string W, bool Whole)
  {
    const double m = Measure(W);
    if (m + FSlant <= FWidth) {
      FCur += W;
      FCurW = m;
      return;
    }
    // A point would make HyphenateWord return the word in one piece, so it is taken off first and
    // put back after the last piece.
    const bool dot = W.size() > 0 && W.back() == '.';
    if (dot)
      W.pop_back();
    const THyphenation h = Whole ? THyphenation{{int(CharCount(W))}} : HyphenateWord(W);
    if (h.Count() > 1) {
      const std::u32string u = ToU32(W);
      size_t pos = 0;
      for (int p = 0; p < h.Count(); ++p) {
        const std::string piece = ToUtf8(std::u32string_view(u).substr(pos, size_t(h.Pieces[size_t(p)])));
        pos += size_t(h.Pieces[size_t(p)]);
        const double pm = Measure(piece);
        // The width of a blank is kept free for a hyphen after the piece: with width 100, blank 3
        // and no slant, pieces may fill the line up to 97.
        if (pm + FSlant <= FWidth - FSpace) {
          FCur += piece;
          FCurW = pm;
          continue;
        }
        // Before the first piece the break falls between words, so no hyphen is due. A piece wider
        // than the whole line still gets a line of its own, which keeps the loop moving.
        if (p != 0)
          FCur += '-';
        if (FCurW != 0)
          Flush();
        FCur = piece;
        FCurW = Width(piece);
      }
    } else {
      if (FCurW != 0)
        Flush();
      FCur = W;
      FCurW = Width(W);
    }
    if (dot) {
      FCur += '.';
      FCurW += Width(".");
    }
  }

  void Flush()
  {
    FOut.push_back(TrimRight(std::move(FCur)));
    FCur.clear();
    FCurW = 0;
  }

  double FHeight, FWidth;
  std::string FFont;
  double FFactor;
  double FSpace = 0, FSlant = 0;
  std::string FCur;
  double FCurW = 0;
  std::vector<std::string> FOut;
};

TPColor HeightColor(const TEditorContext& C, double Height)
{
  return C.Drafting.LineColors[Height > 5 ? 1 : 2];
}

} // namespace

THyphenation HyphenateWord(const std::string& Word)
{
  const std::u32string w = ToU32(Word);
  THyphenation r;
  if (w.size() <= 3) {
    r.Pieces.push_back(int(w.size()));
    return r;
  }
  std::string code;
  for (char32_t c : w) {
    if (Vowels.find(c) != std::u32string_view::npos)
      code += '0';
    else if (Consonants.find(c) != std::u32string_view::npos)
      code += '1';
    else {
      r.Pieces.push_back(int(w.size()));
      return r;
    }
  }
  size_t start = 0;
  // Pieces are cut from the front, longest patterns first, while more than 3 characters are left.
  // "молоко" is 101010: no pattern of 6 or 5 fits, 1010 gives 2, then 1010 gives 2 again, and the
  // remaining 2 letters close the word as 2+2+2.
  while (w.size() - start > 3) {
    const int rest = int(w.size() - start);
    const int top = rest > 6 ? 8 : rest;
    int first = 0;
    for (int len = top; len >= 4 && first == 0; --len)
      for (const TSyllablePattern& p : PatternsOf(len))
        if (Matches(p.Code, code, start)) {
          first = p.First;
          break;
        }
    if (first == 0)
      break;
    r.Pieces.push_back(first);
    start += size_t(first);
  }
  if (start < w.size())
    r.Pieces.push_back(int(w.size() - start));
  if (r.Pieces.size() > 1)
    MoveSigns(w, r.Pieces);
  return r;
}

void WrapText(TEditorContext& C, std::vector<std::string>& Lines, double Height, double Width)
{
  if (Width <= 0)
    return;
  TEditorScope scope(C);
  TEditorContext& c = C;
  const double scale = c.Drafting.MstbTek;
  struct TScaleBack {
    TEditorContext& C;
    double S;
    ~TScaleBack() { C.Drafting.MstbTek = S; }
  } back{c, scale};
  // Height and Width are sheet sizes, so the text is measured at scale 1; the destructor above
  // puts the scale back on an exception too. Lines are replaced only at the end, so a failed
  // reflow leaves them as they were.
  c.Drafting.MstbTek = 1;
  TWrapper w(Height, Width, TextSettings());
  for (const std::string& l : Lines)
    w.Line(l);
  Lines = w.Finish();
}

std::string TextBlockTooNarrowMessage()
{
  return TranslateText("Ширина текстового блока меньше высоты текста");
}

bool BuildTextBlock(TEditorContext& C, TBlokTxt* Block, TOblBufer* Target, TTextBlockParams& P)
{
  TEditorScope scope(C);
  TEditorContext& c = C;
  const double scale = c.Drafting.MstbTek;
  const bool apart = !PntEqual(P.StartPoint, P.EndPoint);
  if (apart) {
    // The points are in drawing units: at scale 2 points 50 apart give a width of 100. Too narrow
    // a gap returns before P.Lines are touched. Equal points skip the reflow, and the lines go in
    // as they are from the start point.
    const double width = PntDistance(P.StartPoint, P.EndPoint) * scale;
    if (width <= P.Height)
      return false;
    WrapText(c, P.Lines, P.Height, width);
  }
  if (!Block && !Target)
    return false;
  const TMvrParamsText& t = TextSettings();
  // Lines advance at a right angle to the text: with angle 0, step 7 and scale 2 the vector is (0,
  // -3.5), and step -7 gives (0, 3.5).
  const double dir = P.Angle + (P.Step <= 0 ? 90 : 270) * Deg;
  const double stepLen = std::abs(P.Step) / scale;
  const Pnt stepVec{std::cos(dir) * stepLen, std::sin(dir) * stepLen};
  const int align = apart ? std::clamp<int>(t.Napravlen, 0, 2) : 0;
  Pnt anchor = P.StartPoint;
  if (align == 1)
    anchor = {(P.StartPoint.xp + P.EndPoint.xp) / 2, (P.StartPoint.yp + P.EndPoint.yp) / 2};
  else if (align == 2)
    anchor = P.EndPoint;

  auto place = [&](TOblBufer& Inner, TPColor Colour) {
    for (const std::string& line : P.Lines) {
      if (!line.empty()) {
        const double w = GetTextWidth(t.FontName, P.Italic, line, P.Height, P.WidthFactor);
        const double back = align == 0 ? 0 : align == 1 ? w / 2 : w;
        TTextSpec s;
        s.Color = Colour;
        s.FontName = t.FontName;
        s.Text = line;
        s.gde_tp = uint8_t(align);
        s.WidthFactor = P.WidthFactor;
        s.Height = P.Height;
        s.Angle = P.Angle;
        s.Italic = P.Italic;
        // Start is the left end of the text in each alignment: a text 40 wide is set back by 20
        // when centred and by 40 at the end point.
        s.Start = {anchor.xp - std::cos(P.Angle) * back, anchor.yp - std::sin(P.Angle) * back};
        AddText(Inner, s);
      }
      // Done for empty lines too, so that a paragraph break keeps its gap.
      anchor.xp += stepVec.xp;
      anchor.yp += stepVec.yp;
    }
  };

  if (Block) {
    Block->step = P.Step;
    TOblWriteGuard write(Block->Structur.get());
    place(*Block->Structur, Block->ColorEl);
    return true;
  }
  TNewStructure<TBlokTxt> made = NewBlokTxt(*Target, P.StartPoint, P.EndPoint, P.Step);
  const TPColor colour = HeightColor(c, P.Height);
  made.Made().ColorEl = colour;
  made.Made().Structur->Color = colour.Color;
  made.Made().step = P.Step;
  place(made.Target(), colour);
  return true;
}

bool PlaceSheetText(TEditorContext& C, std::vector<std::string> Lines, double Height, std::string& Error)
{
  Error.clear();
  if (!C.Model)
    throw EDraft2DError("No 2D drafting model is attached to the editor");
  TEditorScope scope(C);
  TDraftModel& m = *C.Model;
  TOblOkn* okn = m.OknTek;
  if (!okn || okn->Count() == 0) {
    Error = TranslateText("Нет листа для текста");
    return false;
  }
  // View and layer are noted before the switch to view 0 and put back on every way out, exceptions
  // included.
  struct TViewBack {
    TEditorContext& C;
    TOblOkn* Okn;
    int View;
    uint16_t Layer;
    ~TViewBack()
    {
      Okn->SetTekwid(View);
      C.SloyTek = Layer;
    }
  } back{C, okn, okn->Vtekwid, C.SloyTek};
  okn->SetTekwid(0);
  TOblBufer* layer = okn->TekBufer();
  // The title block nearest to the cursor: the distance to its box, 0 inside.
  const TStamp* stamp = nullptr;
  double best = SearchFar;
  const Pnt at = C.CursorPnt;
  for (int i = 0; layer && i < layer->Count(); ++i)
    if (auto* s = dynamic_cast<TStamp*>(layer->Items(i))) {
      Pnt p1, p2;
      s->Gabarit(p1, p2);
      // For a box from 0 to 10 both ways and a cursor at (13, 14) the parts are 3 and 4, the
      // distance 5. On a tie the earlier title block stays.
      const double dx = std::max({p1.xp - at.xp, 0.0, at.xp - p2.xp});
      const double dy = std::max({p1.yp - at.yp, 0.0, at.yp - p2.yp});
      if (std::hypot(dx, dy) < best) {
        best = std::hypot(dx, dy);
        stamp = s;
      }
    }
  // A null layer ends here as well, so the code below may use it without a test.
  if (!stamp) {
    Error = TranslateText("На листе нет основной надписи");
    return false;
  }
  const double W = stamp->Width, H = stamp->Height;
  const TListStamp* list = okn->ListStampOkn.get();
  const int form = list ? list->NomerStamp : 1;
  const int format = list ? list->Nomf : stamp->nomf;
  const int multiple = list ? list->Kratf : stamp->kratf;
  const int kind = form == 1 || form == 3 ? 1 : 2;
  // WrapText and the texts below read these same settings, so they are set before both. The change
  // stays in the program's settings after the call.
  if (TMvrParams* p = MvrParams()) {
    p->Text().Suzhenie = 1;
    p->Text().Italic = true;
  }
  const TMvrParamsText& t = TextSettings();
  const double step = 2 * Height;
  const bool narrow = format == 4 && multiple == 1;
  WrapText(C, Lines, Height, narrow ? 165 : 175);
  if (Lines.empty()) {
    Error = TranslateText("Файл пуст");
    return false;
  }
  // Whole lines that fit above the title block: with H 297 and height 3.5 the step is 7, which
  // gives 25 lines for kind 1 and 35 for kind 2. A second column, for formats below 4, may take 7
  // or 1 more. The remainder is checked before the structure is made, so a text too long places
  // nothing.
  const int first = int(std::trunc((H - (kind == 1 ? 120 : 50)) / step));
  int counts[2] = {std::min<int>(std::max(first, 0), int(Lines.size())), 0};
  if (int(Lines.size()) > counts[0] && format < 4)
    counts[1] = std::min<int>(std::max(first + (kind == 1 ? 7 : 1), 0), int(Lines.size()) - counts[0]);
  if (counts[0] + counts[1] < int(Lines.size())) {
    Error = TranslateText("остаток > 0");
    return false;
  }
  const double scale = C.Drafting.MstbTek;
  const TPColor colour = HeightColor(C, Height);
  int index = 0;
  {
    TNewStructure<TTextrb> made = NewTextrb(*layer);
    for (int col = 0; col < 2; ++col) {
      const int n = counts[col];
      if (n == 0)
        continue;
      // Column 0 is the right-hand one and column 1 lies 185 to its left: with W 420 they begin at
      // 230 and 45.
      const double left = narrow ? W - 15 - 165 : W - 185.0 * (col + 1) - 5;
      const double base = col == 1 ? 20 : kind == 1 ? 90 : 40;
      // The last line sits at base and the others stack above it: 3 lines with step 7 and base 90
      // lie at 104, 97 and 90.
      const double top = n * step + base;
      for (int i = 1; i <= n; ++i, ++index) {
        const std::string& line = Lines[size_t(index)];
        if (line.empty())
          continue;
        TTextSpec s;
        s.Color = colour;
        s.FontName = t.FontName;
        s.Text = line;
        s.WidthFactor = t.Suzhenie;
        s.Height = Height;
        s.Italic = t.Italic;
        s.Start = {left / scale, (top - i * step) / scale};
        AddText(made.Target(), s);
      }
    }
  }
  // The undo record names the last element of the layer, so nothing else may be added after the
  // text structure and before this.
  if (TOtkat* undo = TekOtkat()) {
    undo->Open();
    undo->SetAdres(layer->Count() - 1, layer->Count() - 1, layer);
  }
  return true;
}
