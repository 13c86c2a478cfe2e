/*
 * Edits numbered requirement lines and places them on the current sheet. The free functions
 * recognise, read and rewrite an item's number prefix, and the class builds its numbering on them.
 * Its constructor takes the lines from the sheet or starts a first item; after that the caller
 * edits Lines directly and reports it through Changed, which compares the line count with the
 * remembered one. Place removes the text already on the sheet before it puts the new one there
 * through PlaceText.
 */
#include "draftcmds/titleblock/TechRequirements.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draftcmds/texts/TextFiles.h"
#include "draftcmds/texts/TextLayout.h"
#include "draftcmds/titleblock/TitleBlockEditor.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/CodePage.h"
#include "services/Localization.h"
#include "services/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Seven characters long, which is why NewDocument sets the caret column to 7.
constexpr const char* FirstItem = "    1. ";

// The characters of the ANSI code page's bytes 0x80..0xFF (all in the basic plane).
std::array<char16_t, 128> AnsiHighCharacters()
{
  std::array<char16_t, 128> t{};
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::u16string c = Utf8ToUtf16(CodePageToUtf8(std::string(1, char(b)), CodePageAnsi));
    // Zero marks a byte without a single UTF-16 character; DosToAnsiLine leaves a letter alone
    // when its target is such a byte.
    t[size_t(b - 0x80)] = c.size() == 1 ? c[0] : 0;
  }
  return t;
}

// Characters below 0x80 return before the search, so a zero character never matches a zero mark in
// the table. The result is -1 for a character outside the code page.
int AnsiByteOf(const std::array<char16_t, 128>& Table, char16_t C)
{
  if (C < 0x80)
    return int(C);
  for (size_t i = 0; i < Table.size(); ++i)
    if (Table[i] == C)
      return int(i) + 0x80;
  return -1;
}

// The DOS letters' bytes moved to where the ANSI code page keeps the same letters.
int DosByteToAnsi(int B)
{
  // The capitals move as one block, the small letters as two: 0x80 becomes 0xC0, 0xA0 becomes 0xE0
  // and 0xE0 becomes 0xF0.
  if (B >= 0x80 && B <= 0x9F)
    return B + 0x40;
  if (B >= 0xA0 && B <= 0xAF)
    return B + 0x40;
  if (B >= 0xE0 && B <= 0xEF)
    return B + 0x10;
  return B;
}

// The current document of the context's model (null when there is none).
TOblOkn* DocumentOf(const TEditorContext& Context)
{
  if (!Context.Model)
    throw EDraft2DError("No 2D drafting model is attached to the editor");
  return Context.Model->OknTek;
}

} // namespace

bool IsTechItem(const std::string& Line)
{
  return Line.rfind("    ", 0) == 0;
}

int TechItemNumber(const std::string& Line)
{
  const size_t p = Line.find(". ");
  if (p == std::string::npos)
    return 0;
  const std::string n = Line.substr(0, p);
  char* end = nullptr;
  const long v = std::strtol(n.c_str(), &end, 10);
  // strtol skips the leading blanks, so "    12. " gives 12, but it must reach the end of the
  // prefix: "    2a. " gives 0. The test for a prefix of blanks alone is needed because no digits
  // are read there.
  if (n.find_first_not_of(' ') == std::string::npos || *end != '\0' || v < 0 || v > 1000000)
    return 0;
  return int(v);
}

std::string TechItemText(const std::string& Line)
{
  size_t p = Line.find(". ");
  if (p == std::string::npos) {
    p = Line.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : Line.substr(p);
  }
  p += 2;
  while (p < Line.size() && Line[p] == ' ')
    ++p;
  return Line.substr(p);
}

// Takes numbered and plain lines alike: "    7. Weld" with Number 3 becomes "    3. Weld".
std::string NumberedTechItem(const std::string& Line, int Number)
{
  return "    " + std::to_string(Number) + ". " + TechItemText(Line);
}

// Meant to be applied once to a line: 0xA0 becomes 0xE0, and a second pass would move that on to
// 0xF0.
std::string DosToAnsiLine(const std::string& Line)
{
  static const std::array<char16_t, 128> table = AnsiHighCharacters();
  std::u16string s = Utf8ToUtf16(Line);
  for (char16_t& c : s) {
    const int b = AnsiByteOf(table, c);
    // Skips plain ASCII and also the -1 of characters outside the code page.
    if (b < 0x80)
      continue;
    const int to = DosByteToAnsi(b);
    if (to != b && table[size_t(to - 0x80)] != 0)
      c = table[size_t(to - 0x80)];
  }
  return Utf16ToUtf8(s);
}

// PlaceText keeps a reference to Context, which must therefore outlive this object. Whether the
// sheet can take the text is settled here once and not looked up again.
TTechRequirements::TTechRequirements(TEditorContext& Context)
    : PlaceText([&Context](const std::vector<std::string>& L, double H, std::string& E) {
        return PlaceSheetText(Context, L, H, E);
      }),
      FContext(Context)
{
  TEditorScope scope(FContext);
  const TOblOkn* doc = DocumentOf(FContext);
  FCanPlace = doc && FindSheetStamp(*doc);
  const TTextrb* placed = doc ? FindSheetTechText(*doc) : nullptr;
  FPlaced = placed != nullptr;
  if (placed)
    Lines = TechTextLines(*placed);
  if (Lines.empty())
    NewDocument();
  CountStrMemo = int(Lines.size());
}

std::string TTechRequirements::Status() const
{
  return std::to_string(CaretLine + 1) + ":" + std::to_string(CaretColumn + 1);
}

void TTechRequirements::NewDocument()
{
  Lines = {FirstItem};
  CaretLine = 0;
  CaretColumn = 7;
  CountPoz = 1;
  CountStrMemo = 1;
}

void TTechRequirements::Changed()
{
  // Only a drop in the line count triggers numbering from 1. With items 1, 2 and 3, deleting the
  // second line turns item 3 into 2; lines whose number is already right are not rewritten.
  if (int(Lines.size()) < CountStrMemo) {
    int n = 0;
    for (std::string& l : Lines)
      if (IsTechItem(l) && TechItemNumber(l) != ++n)
        l = NumberedTechItem(l, n);
  }
  CountStrMemo = int(Lines.size());
}

// Shifts the existing numbers instead of counting anew, so gaps among them remain.
void TTechRequirements::Renumber(int From, int Delta)
{
  for (size_t i = size_t(std::max(From, 0)); i < Lines.size(); ++i)
    if (IsTechItem(Lines[i]))
      Lines[i] = NumberedTechItem(Lines[i], TechItemNumber(Lines[i]) + Delta);
}

void TTechRequirements::InsertNumber(int Line)
{
  if (Line < 0 || Line >= int(Lines.size()) || IsTechItem(Lines[size_t(Line)]))
    return;
  // The new number is one more than the count of items above. Between items 1 and 2, a plain line
  // becomes item 2 and the old 2 becomes 3.
  int n = 1;
  for (int i = 0; i < Line; ++i)
    n += IsTechItem(Lines[size_t(i)]) ? 1 : 0;
  Renumber(Line + 1, 1);
  Lines[size_t(Line)] = NumberedTechItem(Lines[size_t(Line)], n);
  CountStrMemo = int(Lines.size());
}

void TTechRequirements::DeleteNumber(int Line)
{
  if (Line < 0 || Line >= int(Lines.size()) || !IsTechItem(Lines[size_t(Line)]))
    return;
  Lines[size_t(Line)] = TechItemText(Lines[size_t(Line)]);
  // The line itself stays, so the line count does not drop and Changed would not renumber; the
  // items below are shifted here instead.
  Renumber(Line + 1, -1);
  CountStrMemo = int(Lines.size());
}

void TTechRequirements::ConvertFromDos()
{
  for (std::string& l : Lines)
    l = DosToAnsiLine(l);
}

void TTechRequirements::Load(const std::string& FileName)
{
  // Read into a local first, so that a file error leaves the current lines in place.
  std::vector<std::string> read = ReadTextLines(FileName);
  Lines = std::move(read);
  CountPoz = 1;
  CountStrMemo = int(Lines.size());
  CaretLine = 0;
  CaretColumn = 0;
}

void TTechRequirements::Save(const std::string& FileName) const
{
  // An empty list writes no file.
  if (!Lines.empty())
    WriteTextLines(FileName, Lines);
}

bool TTechRequirements::CheckHeight() const
{
  double v = 0;
  return StrToFloatRange(HeightText, v, 1, 1000);
}

bool TTechRequirements::Place()
{
  if (Lines.empty() || !FCanPlace)
    return false;
  TEditorScope scope(FContext);
  TOblOkn* doc = DocumentOf(FContext);
  if (!doc)
    return false;
  if (FPlaced) {
    if (TTextrb* old = FindSheetTechText(*doc)) {
      TOblBufer& layer = *SheetStampLayer(*doc);
      TOtkat& undo = *doc->OblOtkat;
      undo.Open();
      layer.Delete(layer.IndexOf(old));
      undo.es = false;
    }
    // Cleared as soon as the old text is gone, so the flag still matches the sheet when the
    // placement below fails.
    FPlaced = false;
  }
  double height = 5.0;
  if (!StrToFloatRange(HeightText, height, 2, 100))
    height = 5.0;
  std::string error;
  const bool ok = PlaceText && PlaceText(Lines, height, error);
  // The message also appears when PlaceText returns true but left an error text; the result still
  // follows ok alone.
  if (!ok || !error.empty())
    TDialogs2D::MsgDlg(TranslateText("Тех.требования не разместить на чертеже автоматически"));
  FPlaced = ok;
  return ok;
}
