/*
 * Converts the drafting records between memory and three outside forms: binary streams, the escape
 * notation of old texts, and XML for the find-and-replace state. Each SaveTo/LoadFrom pair of a
 * record walks the same fields in the same order with no tags between them, so a change to one
 * side needs the same change in the other. The composite records are built from the Pnt functions.
 * The StrTxtNew pair also chooses its layout by file version and passes old texts through
 * TxtToOldEscapes and OldEscapesToTxt, which share the lookup tables at the top.
 */
#include "draft2d/base/DraftRecords.h"

#include "services/Localization.h"
#include "settings/SettingsValues.h"
#include "services/Utf8.h"

#include <algorithm>
#include <iterator>

namespace {

// The Greek letters of the old "@" spans, by Latin letter (0: no entry).
constexpr char32_t UpperGreek[26] = {0x391, 0x392, 0x39E, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                     0,     0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                     0x3A3, 0x3A4, 0,     0x3A8, 0x3A9, 0x3A7, 0x3A5, 0x396};
// Keeps the letter order of the capitals, including the empty places of J and U, because
// SpanLetterOf searches both tables with one index.
constexpr char32_t LowerGreek[26] = {0x3B1, 0x3B2, 0x3BE, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                     0,     0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                     0x3C3, 0x3C4, 0,     0x3C8, 0x3C9, 0x3C7, 0x3C5, 0x3B6};

// The drafting symbols of the "\NN" escapes, by number (0: no entry).
constexpr char32_t Symbols[53] = {
    0x23E4, 0x23E5, 0x25EF, 0x232D, 0x2017, 0x2AFD, 0x23CA, 0x222B, 0x233E, 0x232F, 0x2316,
    0x2A30, 0x2197, 0x21C8, 0x2312, 0x2313, 0x24C2, 0x24C8, 0x24C5, 0x4D,   0x43,   0x52,
    0x25FA, 0x235C, 0x235B, 0x23D4, 0x23D5, 0x5A,   0x2290, 0x2300, 0x2395, 0xB1,   0x2A2F,
    0xA7,   0xB0,   0xFFF8, 0x2220, 0x29A3, 0x22B2, 0x22B3, 0x2264, 0x2265, 0x2248, 0x28,
    0x29,   0xB9,   0,      0,      0,      0x2731, 0,      0x2260, 0x27};

char32_t GreekOf(char32_t C)
{
  if (C >= 'A' && C <= 'Z')
    return UpperGreek[C - 'A'];
  if (C >= 'a' && C <= 'z')
    return LowerGreek[C - 'a'];
  return 0;
}

// The Latin letter or digit that a span writes for C, or 0.
char32_t SpanLetterOf(char32_t C)
{
  // The nine numerals from one to nine lie in a row, so 0x2162 (three) gives '1' + 2 = '3'. Ten
  // has no digit of its own and is written as '0' below.
  if (C >= 0x2160 && C <= 0x2168)
    return U'1' + (C - 0x2160);
  if (C == 0x2169)
    return U'0';
  for (int i = 0; i < 26; ++i) {
    if (UpperGreek[i] == C)
      return U'A' + char32_t(i);
    if (LowerGreek[i] == C)
      return U'a' + char32_t(i);
  }
  return 0;
}

// The escape number of C, or -1. The plain letters and brackets of the table are
// written as they are: an old reader shows them the same, and they keep their room.
int SymbolNumberOf(char32_t C)
{
  if (C < 0x80)
    return -1;
  for (int n = 0; n < int(std::size(Symbols)); ++n)
    if (Symbols[n] == C)
      return n;
  return -1;
}

// Works on whole code points so that the escape code can look two characters ahead by index, and
// so that length limits count characters instead of UTF-8 bytes.
std::u32string Decode(const std::string& S)
{
  std::u32string out;
  size_t pos = 0;
  while (pos < S.size())
    out.push_back(NextCodePoint(S, pos));
  return out;
}

// Accepts ASCII digits only; the escape number is computed by subtracting '0'.
bool IsDigit(char32_t C)
{
  return C >= '0' && C <= '9';
}

} // namespace

void SaveTo(TMvrStreamWrapper& S, const Pnt& P)
{
  S.WriteDouble(P.xp);
  S.WriteDouble(P.yp);
}

void LoadFrom(TMvrStreamWrapper& S, Pnt& P)
{
  P.xp = S.ReadDouble();
  P.yp = S.ReadDouble();
}

void SaveTo(TMvrStreamWrapper& S, const Pnt3& P)
{
  S.WriteDouble(P.xp);
  S.WriteDouble(P.yp);
  S.WriteDouble(P.zp);
}

void LoadFrom(TMvrStreamWrapper& S, Pnt3& P)
{
  P.xp = S.ReadDouble();
  P.yp = S.ReadDouble();
  P.zp = S.ReadDouble();
}

void SaveTo(TMvrStreamWrapper& S, const LIN& L)
{
  SaveTo(S, L.pl1);
  SaveTo(S, L.pl2);
}

void LoadFrom(TMvrStreamWrapper& S, LIN& L)
{
  LoadFrom(S, L.pl1);
  LoadFrom(S, L.pl2);
}

void SaveTo(TMvrStreamWrapper& S, const OKR& O)
{
  SaveTo(S, O.pl1);
  S.WriteDouble(O.RO);
}

void LoadFrom(TMvrStreamWrapper& S, OKR& O)
{
  LoadFrom(S, O.pl1);
  O.RO = S.ReadDouble();
}

void SaveTo(TMvrStreamWrapper& S, const DUGA& D)
{
  SaveTo(S, D.pl1);
  SaveTo(S, D.pl2);
  SaveTo(S, D.pl3);
}

// Since ORN is left alone, a newly made DUGA loads as counter-clockwise, its default; a caller
// that needs the other sense must set ORN itself.
void LoadFrom(TMvrStreamWrapper& S, DUGA& D)
{
  LoadFrom(S, D.pl1);
  LoadFrom(S, D.pl2);
  LoadFrom(S, D.pl3);
}

void SaveTo(TMvrStreamWrapper& S, const TPColor& C)
{
  S.WriteInteger(C.Color);
  S.WriteBoolean(C.PoSloy);
}

void LoadFrom(TMvrStreamWrapper& S, TPColor& C)
{
  C.Color = S.ReadInteger();
  C.PoSloy = S.ReadBoolean();
}

// The fixed size adds up as 7 bytes for the four small fields, 24 for three doubles, 32 for two
// points, 8 for dlina and 81 for the text: 152.
void SaveTo(TMvrStreamWrapper& S, const StrTxtOld& T)
{
  S.WriteWord(T.kolsim);
  S.WriteSmallInt(T.zerk);
  S.WriteByte(T.gde_tp);
  S.WriteSmallInt(T.naksim);
  S.WriteDouble(T.nakstr);
  S.WriteDouble(T.hsim);
  S.WriteDouble(T.sug);
  SaveTo(S, T.tp);
  SaveTo(S, T.tk);
  S.WriteDouble(T.dlina);
  S.WriteAlfOld(T.txt);
}

void LoadFrom(TMvrStreamWrapper& S, StrTxtOld& T)
{
  T.kolsim = S.ReadWord();
  T.zerk = S.ReadSmallInt();
  T.gde_tp = S.ReadByte();
  T.naksim = S.ReadSmallInt();
  T.nakstr = S.ReadDouble();
  T.hsim = S.ReadDouble();
  T.sug = S.ReadDouble();
  LoadFrom(S, T.tp);
  LoadFrom(S, T.tk);
  T.dlina = S.ReadDouble();
  T.txt = S.ReadAlfOld();
}

void SaveTo(TMvrStreamWrapper& S, const StrTxtNew& T, int Version)
{
  const bool old = Version < FileVersionUtf8Texts;
  S.WriteWord(T.kolsim);
  S.WriteSmallInt(T.zerk);
  S.WriteByte(T.gde_tp);
  // The old layout holds the slant here, in the middle of the record, while the newer one puts
  // Italic after the text. Just two slants are written, 75 and 90.
  if (old)
    S.WriteSmallInt(T.Italic ? 75 : 90);
  S.WriteDouble(T.nakstr);
  S.WriteDouble(T.hsim);
  S.WriteDouble(T.sug);
  SaveTo(S, T.tp);
  SaveTo(S, T.tk);
  S.WriteDouble(T.dlina);
  if (old) {
    // Shortened here and not left to the stream, so that the cut cannot fall inside an escape such
    // as "\34".
    S.WriteShortString(TxtToOldEscapes(T.txt, 255));
  } else {
    S.WriteStringUTF8(T.txt);
    S.WriteBoolean(T.Italic);
    S.WriteStringUTF8(T.FontName);
  }
}

// Two different switches meet here: Old selects the 80-byte text field, while the local old,
// derived from Version, selects the slant field and the escape decoding.
void LoadFrom(TMvrStreamWrapper& S, StrTxtNew& T, bool Old, int Version)
{
  const bool old = Version < FileVersionUtf8Texts;
  T.kolsim = S.ReadWord();
  T.zerk = S.ReadSmallInt();
  T.gde_tp = S.ReadByte();
  // Any slant other than 90 becomes italic, so a text stored at 80 degrees would be saved again as
  // 75.
  if (old)
    T.Italic = S.ReadSmallInt() != 90;
  T.nakstr = S.ReadDouble();
  T.hsim = S.ReadDouble();
  T.sug = S.ReadDouble();
  LoadFrom(S, T.tp);
  LoadFrom(S, T.tk);
  T.dlina = S.ReadDouble();
  if (Old)
    T.txt = S.ReadAlfOld();
  else if (old)
    T.txt = S.ReadShortString();
  else
    T.txt = S.ReadStringUTF8();
  // Old records carry no font name; clearing it keeps a reused record from holding on to its
  // former font.
  if (old) {
    T.FontName.clear();
    T.txt = OldEscapesToTxt(T.txt);
  } else {
    T.Italic = S.ReadBoolean();
    T.FontName = S.ReadStringUTF8();
  }
}

// The position in the list is the line type code, so the order must not change: index 8 is the
// line of custom thickness.
std::array<std::string, LineTypeCount> FillLineTypeNames()
{
  return {TranslateText("Вспомогательная"),
          TranslateText("Сплошная толстая основная"),
          TranslateText("Сплошная тонкая"),
          TranslateText("Штриховая"),
          TranslateText("Штрихпунктирная тонкая"),
          TranslateText("Штрихпунктирная утолщенная"),
          TranslateText("Сплошная волнистая"),
          TranslateText("Штрихпунктирная с двумя точками тонкая"),
          TranslateText("Заданной толщины"),
          TranslateText("Сплошная тонкая с изломами")};
}

std::array<std::string, 9> FillHatchMaterialNames()
{
  return {TranslateText("Металл"),   TranslateText("Неметалл"), TranslateText("Камень"),
          TranslateText("Керамика"), TranslateText("Бетон"),    TranslateText("Стекло"),
          TranslateText("Вода"),     TranslateText("Грунт"),    TranslateText("Дерево")};
}

// Makes one pass with a single flag for being inside a span. For example, "@a@5\34" gives a small
// alpha, a plain 5 and the degree sign.
std::string OldEscapesToTxt(const std::string& S)
{
  const std::u32string s = Decode(S);
  std::string out;
  bool span = false;
  size_t i = 0;
  while (i < s.size()) {
    const char32_t c = s[i];
    if (c == '@') {
      span = !span;
      ++i;
      continue;
    }
    // Inside a span a character without a Greek letter or numeral, such as J or a space, is
    // dropped.
    if (span && c != '\\') {
      if (c >= '1' && c <= '9')
        AppendUtf8(out, 0x2160 + (c - '1'));
      else if (c == '0')
        AppendUtf8(out, 0x2169);
      else if (const char32_t g = GreekOf(c))
        AppendUtf8(out, g);
      ++i;
      continue;
    }
    // A backslash ends a span: what follows is read as outside one.
    span = false;
    // Both digits must be present. A number beyond the table or with an empty entry, such as "\99"
    // or "\46", is not an escape: the backslash is copied and the digits follow as plain text.
    if (c == '\\' && i + 2 < s.size() && IsDigit(s[i + 1]) && IsDigit(s[i + 2])) {
      const int n = int(s[i + 1] - '0') * 10 + int(s[i + 2] - '0');
      if (n < int(std::size(Symbols)) && Symbols[n] != 0) {
        AppendUtf8(out, Symbols[n]);
        i += 3;
        continue;
      }
    }
    AppendUtf8(out, c);
    ++i;
  }
  return out;
}

// Builds the text from pieces that are written whole or not at all, and stops at the first one
// that does not fit. With no limit, alpha followed by 5 becomes "@a@5". A span still open at the
// end is left unclosed.
std::string TxtToOldEscapes(const std::string& S, size_t MaxChars)
{
  const std::u32string s = Decode(S);
  std::string out;
  size_t chars = 0;
  bool inSpan = false;
  // Appends one piece that an old reader must see whole; false when it does not fit.
  const auto put = [&](std::u32string_view piece) {
    // The limit counts code points, so a Cyrillic letter uses one place although it takes two
    // bytes in the result.
    if (chars + piece.size() > MaxChars)
      return false;
    for (char32_t c : piece)
      AppendUtf8(out, c);
    chars += piece.size();
    return true;
  };
  for (char32_t c : s) {
    if (const char32_t letter = SpanLetterOf(c)) {
      // The first letter of a span needs two places, "@" and itself; the following ones need one.
      // With a limit of 3, two Greek letters fit as "@ab" and a third is left out.
      const char32_t open[2] = {U'@', letter};
      if (!(inSpan ? put(std::u32string_view(&letter, 1)) : put(std::u32string_view(open, 2))))
        break;
      inSpan = true;
      continue;
    }
    std::u32string piece;
    // The closing "@" travels in the same piece as the character after it, so a full text never
    // ends on a closing mark alone.
    if (inSpan)
      piece += U'@';
    if (c == '@') {
      piece += U'?';
    } else if (c == '\\') {
      // The two marks open and close an empty span, so the reader is outside a span afterwards, as
      // inSpan records below.
      piece += U"\\@@";
    } else if (const int n = SymbolNumberOf(c); n >= 0) {
      piece += U'\\';
      // Two digits are needed by the reader, so number 5 is written "\05".
      piece += char32_t(U'0' + n / 10);
      piece += char32_t(U'0' + n % 10);
    } else {
      piece += c;
    }
    if (!put(piece))
      break;
    inSpan = false;
  }
  return out;
}

// Starts a new search but keeps its scope, ReplaceType and ReplacedObjects, and both histories.
void TReplaceTextData::NewFind()
{
  FindText.clear();
  ReplaceText.clear();
  FResults.clear();
}

void TReplaceTextData::AddResult(const std::string& Old, const std::string& New)
{
  FResults.push_back({Old, New});
}

// Appends to Items without clearing it; the numbering starts at 1 whatever the list already holds.
void TReplaceTextData::ReslutsToList(std::vector<std::string>& Items) const
{
  for (size_t i = 0; i < FResults.size(); ++i)
    Items.push_back(std::to_string(i + 1) + ":   " + FResults[i].Old + " -> " + FResults[i].New);
}

void TReplaceTextData::SaveTo(pugi::xml_node Node) const
{
  // Removing the former attribute and child first lets the same node be saved repeatedly without
  // collecting duplicates.
  Node.remove_attribute("ReplaceType");
  Node.append_attribute("ReplaceType").set_value(static_cast<int>(ReplaceType));
  Node.remove_child("ReplacedObjects");
  Node.append_child("ReplacedObjects").text().set(EncodeBase64(&ReplacedObjects, 1).c_str());
}

void TReplaceTextData::LoadFrom(const pugi::xml_node& Node)
{
  // A missing attribute reads as 0, and a number outside 0 to 3 falls back to rtCurrent, so the
  // cast yields a declared value.
  const int type = Node.attribute("ReplaceType").as_int(0);
  ReplaceType = type >= 0 && type <= static_cast<int>(TReplacedType::rtLibrary) ? static_cast<TReplacedType>(type)
                                                                                : TReplacedType::rtCurrent;
  // The full set stays in force unless the child decodes to exactly one byte. Only the three known
  // bits are kept: 0x0D becomes 0x05. A stored 0 is accepted as an empty set.
  ReplacedObjects = 0x07;
  const pugi::xml_node objects = Node.child("ReplacedObjects");
  std::vector<uint8_t> bytes;
  if (objects && DecodeBase64(objects.child_value(), bytes) && bytes.size() == 1)
    ReplacedObjects = static_cast<uint8_t>(bytes[0] & 0x07);
}
