// The plain value records of 2D drafting: points, segments, circles, arcs, text
// lines, the hit-test result, the dimension and zoom records, with their stream forms
// (the building blocks of fragment and sheet files) and the translated name tables.
#pragma once

#include "persistence/MvrStream.h"
#include "settings/DraftingState.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class IDraftElemList;

// The oldest file version read, the version of the older-format writer, the version
// from which texts are UTF-8 and the version written now.
inline constexpr int FileVersionOldest = 35;
inline constexpr int FileVersionOld = 81;
inline constexpr int FileVersionUtf8Texts = 100;
inline constexpr int FileVersionCurrent = 100;
inline constexpr int LineTypeCount = 10;

struct Pnt {
  double xp = 0;
  double yp = 0;

  // Both coordinates equal within the tolerance of the current editor context.
  bool Equals(const Pnt& P) const;
  friend constexpr Pnt operator+(const Pnt& A, const Pnt& B) { return {A.xp + B.xp, A.yp + B.yp}; }
  friend constexpr Pnt operator-(const Pnt& A, const Pnt& B) { return {A.xp - B.xp, A.yp - B.yp}; }
  friend constexpr Pnt operator*(const Pnt& A, double K) { return {A.xp * K, A.yp * K}; }
  friend constexpr Pnt operator/(const Pnt& A, double K) { return {A.xp / K, A.yp / K}; }
  bool operator==(const Pnt&) const = default;
};

struct Pnt3 {
  double xp = 0;
  double yp = 0;
  double zp = 0;
  bool operator==(const Pnt3&) const = default;
};

// A segment from pl1 to pl2.
struct LIN {
  Pnt pl1;
  Pnt pl2;
  bool operator==(const LIN&) const = default;
};

// A circle; pl1 is the centre.
struct OKR {
  Pnt pl1;
  double RO = 0;
  bool operator==(const OKR&) const = default;
};

// An arc from pl1 to pl2 about pl3, counter-clockwise when ORN; the radius is the
// distance of pl1 from pl3.
struct DUGA {
  bool ORN = true;
  Pnt pl1;
  Pnt pl2;
  Pnt pl3;
  bool operator==(const DUGA&) const = default;
};

// A text line of old files: the slant naksim in degrees (90 upright, 75 italic).
struct StrTxtOld {
  uint16_t kolsim = 0;
  int16_t zerk = 0;
  uint8_t gde_tp = 0;
  int16_t naksim = 90;
  double nakstr = 0;
  double hsim = 0;
  double sug = 0;
  Pnt tp;
  Pnt tk;
  double dlina = 0;
  std::string txt;
  bool operator==(const StrTxtOld&) const = default;
};

struct StrTxtNew {
  uint16_t kolsim = 0;
  int16_t zerk = 0;
  uint8_t gde_tp = 0;
  double nakstr = 0;
  double hsim = 0;
  double sug = 0;
  Pnt tp;
  Pnt tk;
  double dlina = 0;
  std::string txt;
  std::string FontName;
  bool Italic = false;
  bool operator==(const StrTxtNew&) const = default;
};

// What a hit test found, and the picked element that commands pass around.
struct Primitiv {
  uint8_t npr = 0; // type code of the element; 0 for none
  TPColor ColorPr;
  uint8_t ins = 0; // type code of the structure the hit lies in; 0 for a plain element
  uint16_t nomsl = 0;
  int32_t nomerwid = 0;
  double mstbw = 0;
  int32_t adrsloy = 0;
  IDraftElemList* OblAdres = nullptr; // not owned
  int32_t adres = 0;
  int32_t adres_ins = 0;
  bool jrk_swet = false;
  uint16_t tl = 0;
  uint16_t tns = 0;
  uint16_t tks = 0;
  double Width = 0;
  Pnt pl;
  double MIN = 0;
  int32_t MINRastr = 0;
  double max = 0;
  bool Paz = false;
  int32_t inkont = 0;
  LIN L;
  OKR O;
  DUGA D;
  StrTxtNew tt;
};

// Dimension arrow and text parameters; also a record of old files.
struct Tparraz80 {
  uint8_t KakKw = 0;
  uint8_t strraz = 1;
  double strrazmm = 5.0; // arrow length, millimetres
  double htxtrn = 5.0;   // text height
  std::string FontName;
  bool Italic = true;
  bool operator==(const Tparraz80&) const = default;
};

// One zoom-window entry and the zoom history (entries 1 to 10; index 0 unused).
struct tip_okno {
  double kf_okn = 0;
  double x_okn = 0;
  double y_okn = 0;
  bool operator==(const tip_okno&) const = default;
};
using Mtip_okn = std::array<tip_okno, 11>;

struct TParamOtw {
  int32_t kak = 0;
  int32_t kol = 0;
  int32_t kolx = 0;
  int32_t koly = 0;
  double dx = 0;
  double dx1 = 0;
  double dx2 = 0;
  double fi = 0;
  double tl = 0;
};

using TCountElems = std::array<int32_t, 40>;
using Mas_PointSplain = std::array<double, 50>;

// Stream forms, little-endian, in field order. A short stream raises the stream's
// read error; the record is then partly filled.
void SaveTo(TMvrStreamWrapper& S, const Pnt& P);
void LoadFrom(TMvrStreamWrapper& S, Pnt& P);
void SaveTo(TMvrStreamWrapper& S, const Pnt3& P);
void LoadFrom(TMvrStreamWrapper& S, Pnt3& P);
void SaveTo(TMvrStreamWrapper& S, const LIN& L);
void LoadFrom(TMvrStreamWrapper& S, LIN& L);
void SaveTo(TMvrStreamWrapper& S, const OKR& O);
void LoadFrom(TMvrStreamWrapper& S, OKR& O);
// ORN is not stored: loading keeps the sense the arc had.
void SaveTo(TMvrStreamWrapper& S, const DUGA& D);
void LoadFrom(TMvrStreamWrapper& S, DUGA& D);
void SaveTo(TMvrStreamWrapper& S, const TPColor& C);
void LoadFrom(TMvrStreamWrapper& S, TPColor& C);
// 152 bytes: the text as a length byte and 80 bytes.
void SaveTo(TMvrStreamWrapper& S, const StrTxtOld& T);
void LoadFrom(TMvrStreamWrapper& S, StrTxtOld& T);
// Before version 100 the text is a 255-byte field with old escapes and a slant
// instead of Italic and the font name; from 100 on UTF-8 with Italic and the font.
// Old reads the 80-byte text field of the oldest files.
void SaveTo(TMvrStreamWrapper& S, const StrTxtNew& T, int Version);
void LoadFrom(TMvrStreamWrapper& S, StrTxtNew& T, bool Old, int Version);

// The translated names of the line types (index = code) and of the hatch materials.
std::array<std::string, LineTypeCount> FillLineTypeNames();
std::array<std::string, 9> FillHatchMaterialNames();

// The old-text escapes of files before version 100: "@" spans of Latin letters and
// digits for Greek letters and Roman numerals, "\" and two digits for the drafting
// symbols.
std::string OldEscapesToTxt(const std::string& S);
// The inverse. Characters that cannot be written are: "@" (written "?"); a backslash
// is written "\@@" so that no digits after it are read as an escape. When MaxChars
// is given, the result holds at most that many characters and ends on a whole escape.
std::string TxtToOldEscapes(const std::string& S, size_t MaxChars = SIZE_MAX);

// One replacement of the find-and-replace command.
struct TReplaceTextItem {
  std::string Old;
  std::string New;
};

enum class TReplacedObject : uint8_t { roText, roSpecznak, roShtamp };
enum class TReplacedType : uint8_t { rtCurrent, rtOpened, rtDirectory, rtLibrary };

// The find-and-replace state of the drawing texts.
class TReplaceTextData {
public:
  std::vector<TReplaceTextItem> FResults;
  std::string FindText;
  std::string ReplaceText;
  uint8_t ReplacedObjects = 0x07; // bit n for TReplacedObject n
  TReplacedType ReplaceType = TReplacedType::rtCurrent;
  void* Undo = nullptr; // not owned
  std::vector<std::string> FFindHistory;
  std::vector<std::string> FReplaceHistory;
  bool Replace = false;

  void NewFind();
  void AddResult(const std::string& Old, const std::string& New);
  int ReplaceCount() const { return static_cast<int>(FResults.size()); }
  // "1:   old -> new", one line a result.
  void ReslutsToList(std::vector<std::string>& Items) const;

  // The attribute "ReplaceType" and the child "ReplacedObjects" (the set as a
  // one-byte buffer); a missing child takes every kind of object.
  void SaveTo(pugi::xml_node Node) const;
  void LoadFrom(const pugi::xml_node& Node);
};
