/*
 * Maps sections of the settings tree to fields through static key tables that pair an element name
 * with a field or accessors and a default. Loading and saving a section walk the same table, so a
 * value added there is covered in both directions. Many of the keys reach through to the drafting
 * state, which several sections share, so loading a section can change values outside its own
 * object. The auto-binding set has no table and is stored as Base64 text. Text helpers at both
 * ends of the code serve the list of masks that exempts objects from positions.
 */
#include "settings/ParamsDrawing.h"

#include <QString>

#include <cmath>
#include <string>

namespace {

// Heights beyond the 32-bit range read as the default, as texts that are no number do.
const TSettingOptions HeightRange{.Min = -2147483647.0, .Max = 2147483647.0};

// Tests one character against a set such as "[a-c]" or "[!a-c]". For "[!a-c]" and 'd', negate is
// true and found stays false, so the answer is true and m ends at 6. ok is false when the set has
// no closing bracket; the return value means nothing then.
bool MatchSet(const QString& mask, qsizetype& m, QChar c, bool& ok)
{
  // mask[m] is "["; on return m is past the closing "]".
  ++m;
  bool negate = false;
  if (m < mask.size() && mask[m] == QLatin1Char('!')) {
    negate = true;
    ++m;
  }
  bool found = false;
  // A "]" straight after the opening ends the set, so "[]" matches no character and "[!]" matches
  // any one.
  while (m < mask.size() && mask[m] != QLatin1Char(']')) {
    const QChar first = mask[m];
    // A "-" makes a range only when a character other than "]" follows it; in "[a-]" both 'a' and
    // '-' stand for themselves.
    if (m + 2 < mask.size() && mask[m + 1] == QLatin1Char('-') && mask[m + 2] != QLatin1Char(']')) {
      if (c >= first && c <= mask[m + 2])
        found = true;
      m += 3;
    } else {
      if (c == first)
        found = true;
      ++m;
    }
  }
  ok = m < mask.size();
  if (ok)
    ++m;
  return found != negate;
}

// Compares name from n with mask from m, and both must be used up together. Simple mask characters
// advance in the loop; only "*" recurses, once for each place where the rest of the mask might
// begin. With name "panel12" and mask "*1?" the try at k = 5 succeeds: '1' is equal and "?" takes
// '2'.
bool Match(const QString& name, qsizetype n, const QString& mask, qsizetype m)
{
  while (m < mask.size()) {
    const QChar mc = mask[m];
    if (mc == QLatin1Char('*')) {
      // A run of stars means the same as one; skipping it whole avoids a further level of
      // recursion for each star.
      while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
      if (m == mask.size())
        return true;
      for (qsizetype k = n; k <= name.size(); ++k)
        if (Match(name, k, mask, m))
          return true;
      // The tries above covered the whole remainder of the mask, so there is nothing left to
      // compare here.
      return false;
    }
    // Must stay after the star branch, because a trailing "*" also matches an empty remainder, and
    // before the branches below, which read name[n].
    if (n >= name.size())
      return false;
    if (mc == QLatin1Char('?')) {
      ++m;
      ++n;
    } else if (mc == QLatin1Char('[')) {
      bool closed = false;
      const bool hit = MatchSet(mask, m, name[n], closed);
      if (!closed || !hit)
        return false;
      ++n;
    } else {
      if (mc != name[n])
        return false;
      ++m;
      ++n;
    }
  }
  return n == name.size();
}

} // namespace

const TSettingKeys<TMvrParamsLines>& TMvrParamsLines::Keys()
{
  using S = TMvrParamsLines;
  // Built once, on first use, and shared by all objects; that is why the accessors take the object
  // as an argument instead of capturing it.
  static const TSettingKeys<S> keys = [] {
    TSettingKeys<S> k{
        Key("LineType", &S::LineType, 1, {.Min = 0, .Max = 9}),
        Key("ThinLineThickness", &S::WidthTonk, 1),
        Key("ThickLineThickness", &S::WidthTolst, 2),
        Key("CustomLineThickness", &S::WidthCustom, 2.0, {.Min = 0.01, .Max = 10}),
        Key("InvisibleLinesType", &S::LineTypeHide, 2),
    };
    // The entries of the colour table that are in use; an absent colour keeps the one
    // the entry has.
    for (size_t i = 0; i < size_t(LineColorTableSize); ++i) {
      const std::string index = std::to_string(i);
      // The count is looked up when the predicate is called, not when the table is built, so one
      // table suits any count: with 3, entries 0 to 2 are in use. A negative count is taken as 0
      // before the cast, which would otherwise turn it into a huge number. The index is captured
      // by value because the lambdas outlive the loop.
      const auto inUse = [i](const S& s) { return i < size_t(std::max(s.Drafting().LineColorCount, 0)); };
      k.push_back(Key<S, TColor>(
          "LineColor" + index, [i](const S& s) { return s.Drafting().LineColors[i].Color; },
          [i](S& s, TColor v) { s.Drafting().LineColors[i].Color = v; }, TDraftingState{}.LineColors[i].Color,
          {.Read = TSettingRead::KeepCurrent}));
      // back() is the key just added, so this has to follow its push directly. The colour and the
      // layer flag of an entry share the predicate.
      k.back().Present = inUse;
      k.push_back(Key<S, bool>(
          "LinesLayerColor" + index, [i](const S& s) { return s.Drafting().LineColors[i].PoSloy; },
          [i](S& s, bool v) { s.Drafting().LineColors[i].PoSloy = v; }, true));
      k.back().Present = inUse;
    }
    return k;
  }();
  return keys;
}

void TMvrParamsLines::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
  // These two fields have no key, so every load sets them back to fixed values.
  AllTonk = false;
  WidthAllTonk = 1;
  // Copies the third table entry, and so has to come after the keys are loaded; earlier it would
  // pick up the colour from before the load.
  FDrafting.CurrentLineColor = FDrafting.LineColors[2];
}

void TMvrParamsLines::SaveToXml(pugi::xml_node Node) const
{
  // Clearing first keeps elements that no key writes any more, such as colours past the current
  // count, from lingering in the section.
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

const TSettingKeys<TMvrParamsText>& TMvrParamsText::Keys()
{
  using S = TMvrParamsText;
  static const TSettingKeys<S> keys{
      Key("TextHeight", &S::HSimStr, 3.5, HeightRange),
      Key("Italic", &S::Italic, true),
      Key("TextRestriction", &S::Suzhenie, 1.0),
      Key("RowsStep", &S::Step, 0.0),
      Key("LineSlope", &S::UgolNaklon, 0.0),
      Key("TextAlignment", &S::Napravlen, 0),
      Key("FontName", &S::FontName, ""),
  };
  return keys;
}

void TMvrParamsText::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsText::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

// The values belong to the drafting state, not to this object. The two accuracies sit one level
// deeper, in ParRaz, where a plain member pointer of TDraftingState cannot reach, so they have
// accessors of their own.
const TSettingKeys<TMvrParamsRazmer>& TMvrParamsRazmer::Keys()
{
  using S = TMvrParamsRazmer;
  using D = TDraftingState;
  static const TSettingKeys<S> keys{
      DraftingKey<S>("TextHeight", &D::DimTextHeight, 5.0, HeightRange),
      DraftingKey<S>("FontName", &D::DimFontName, ""),
      DraftingKey<S>("Italic", &D::DimItalic, true),
      DraftingKey<S>("ArrowType", &D::DimArrowType, 1),
      DraftingKey<S>("ArrowSize", &D::DimArrowSize, 5.0),
      DraftingKey<S>("MethodOfWritingAdditional", &D::DimAdditionalTextMethod, 0),
      Key<S, uint16_t>(
          "AccuracyOfLinearSize", [](const S& s) { return s.Drafting().ParRaz.toslraz; },
          [](S& s, uint16_t v) { s.Drafting().ParRaz.toslraz = v; }, 1),
      Key<S, uint16_t>(
          "AccuracyOfTheAngularSize", [](const S& s) { return s.Drafting().ParRaz.tosuraz; },
          [](S& s, uint16_t v) { s.Drafting().ParRaz.tosuraz = v; }, 1),
  };
  return keys;
}

void TMvrParamsRazmer::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsRazmer::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

// The first three values are read from the fields but written through the setters of ParStrih, so
// a loaded value takes the same route as any other change made through them.
const TSettingKeys<TMvrParamsShtrih>& TMvrParamsShtrih::Keys()
{
  using S = TMvrParamsShtrih;
  static const TSettingKeys<S> keys{
      Key<S, uint16_t>(
          "ShtrihType", [](const S& s) { return s.Drafting().ParStrih.TypStrihV; },
          [](S& s, uint16_t v) { s.Drafting().ParStrih.SetTypStrih(v); }, 1),
      Key<S, double>(
          "ShtrihStep", [](const S& s) { return s.Drafting().ParStrih.StepStrihV; },
          [](S& s, double v) { s.Drafting().ParStrih.SetStepStrih(v); }, 3.0),
      Key<S, int16_t>(
          "ShtrihAngle", [](const S& s) { return s.Drafting().ParStrih.NaklStrihV; },
          [](S& s, int16_t v) { s.Drafting().ParStrih.SetNaklStrih(v); }, 45),
      // Files of older versions spell the element "Linstr"; ours write "LinStr".
      DraftingKey<S>("LinStr", &TDraftingState::LineStyleBuffer, TDraftingState{}.LineStyleBuffer,
                     {.Read = TSettingRead::KeepCurrent, .OldName = "Linstr"}),
  };
  return keys;
}

void TMvrParamsShtrih::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsShtrih::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

// Member n is bit n % 8, counted from the lowest, of byte n / 8: member 10 is bit 2 of byte 1. The
// range test comes first and limits the byte index to 0 to 15; a number outside 0 to 127 is never
// contained.
bool TMvrParamsAutoBinding::Contains(int Member) const
{
  return Member >= 0 && Member < 128 && (AutoBindingStyle[size_t(Member / 8)] >> (Member % 8)) & 1;
}

// Numbers outside 0 to 127 are ignored. The bit arithmetic is done in a wider type, hence the cast
// back to a byte.
void TMvrParamsAutoBinding::Include(int Member)
{
  if (Member >= 0 && Member < 128)
    AutoBindingStyle[size_t(Member / 8)] = uint8_t(AutoBindingStyle[size_t(Member / 8)] | (1u << (Member % 8)));
}

void TMvrParamsAutoBinding::Exclude(int Member)
{
  if (Member >= 0 && Member < 128)
    AutoBindingStyle[size_t(Member / 8)] = uint8_t(AutoBindingStyle[size_t(Member / 8)] & ~(1u << (Member % 8)));
}

bool TMvrParamsAutoBinding::IsEmpty() const
{
  for (uint8_t b : AutoBindingStyle)
    if (b)
      return false;
  return true;
}

// The set is the text of the element itself. Text that does not decode, or decodes to another
// length, leaves the current set as it is.
void TMvrParamsAutoBinding::LoadFromXml(const pugi::xml_node& Node)
{
  const char* text = Node.child_value();
  if (text && *text) {
    std::vector<uint8_t> bytes;
    if (DecodeBase64(text, bytes) && bytes.size() == AutoBindingStyle.size())
      std::copy(bytes.begin(), bytes.end(), AutoBindingStyle.begin());
  }
  // An empty set is replaced by the default members, whether nothing was stored or the stored set
  // had no bits. The defaults give 0x1E in byte 0 and 0x04 in byte 1.
  if (IsEmpty())
    for (int member : {1, 2, 3, 4, 10})
      Include(member);
}

void TMvrParamsAutoBinding::SaveToXml(pugi::xml_node Node) const
{
  // Removes text nodes too, since the value is text. A leftover node would come before the new
  // one, and child_value would go on returning the old set.
  while (pugi::xml_node c = Node.first_child())
    Node.remove_child(c);
  Node.append_child(pugi::node_pcdata).set_value(EncodeBase64(AutoBindingStyle.data(), AutoBindingStyle.size()).c_str());
}

// A grid step below 0.005 reports the grid as hidden but leaves FShowGrig alone, so the user's
// choice is still saved and applies again once the step grows.
bool TMvrParamsDrawing::GetShowGrig() const
{
  return GridStep < 0.005 ? false : FShowGrig;
}

// The first three keys hand a child element to a nested section object. The others are split
// between fields of this object and the drafting state.
const TSettingKeys<TMvrParamsDrawing>& TMvrParamsDrawing::Keys()
{
  using S = TMvrParamsDrawing;
  using D = TDraftingState;
  static const TSettingKeys<S> keys{
      ElementKey("Sizes", &S::FRazmer),
      ElementKey("Hatch", &S::FShtrih),
      ElementKey("AutoBinding", &S::FAutoBinding),
      Key("CursorStep", &S::CursorStep, 10.0),
      Key("Steps", &S::MasStep, {"10.0", "5.0", "1.0", "0.5", "0.1", "0.05", "0.01", "50.0", "20.0"}),
      Key("Scales", &S::MasMstb, {"0.1", "0.25", "0.5", "1.0", "1.5", "2", "2.5", "5", "10"}),
      Key("MasGridStep", &S::MasGridStep, {"2", "4", "8", "16", "32", "64", "128", "256", "512"}),
      Key("ShowGrid", &S::FShowGrig, false),
      Key("GridStep", &S::GridStep, 10.0),
      Key("GridPointSize", &S::GridPointSize, 1.0),
      DraftingKey<S>("Scope", &D::MstbTek, 1.0),
      DraftingKey<S>("ZoomFactor", &D::ZoomFactor, 1.4),
      DraftingKey<S>("RecordWmf", &D::RecordWmf, false),
      DraftingKey<S>("Ortho", &D::OrthoOn, true),
      DraftingKey<S>("OrthoZone", &D::OrthoZone, 7.0),
      Key("OrthoStep", &S::StepOrtogonal, 90.0),
      DraftingKey<S>("LayerAvailable", &D::LayerAvailable, true),
      Key("PrintProgram", &S::PrintProgram, "Print10"),
  };
  return keys;
}

void TMvrParamsDrawing::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
  // CurrentStep has no key of its own; it restarts from the cursor step just loaded.
  CurrentStep = CursorStep;
}

void TMvrParamsDrawing::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

// Copies by saving Src into a scratch document and loading that, so exactly the fields with a key
// are carried over. A new key extends the copy as well; a field without one keeps its value in the
// target.
void TMvrModelViewParams::Assign(const TMvrModelViewParams& Src)
{
  if (&Src == this)
    return;
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Params");
  Src.SaveToXml(node);
  LoadFromXml(node);
}

// Both sides are lowered because the mask comparison is case-sensitive; going through QString also
// lowers letters outside ASCII. The mask "Screw*" thus excludes "SCREW 4x16". With no masks every
// name may have a position.
bool TMvrModelViewParams::CanPosition(const std::string& AObjName) const
{
  const std::string name = QString::fromStdString(AObjName).toLower().toStdString();
  for (const std::string& mask : PositionsExceptions)
    if (MatchesMask(name, QString::fromStdString(mask).toLower().toStdString()))
      return false;
  return true;
}

bool TMvrModelViewParams::DrawPositions() const
{
  return PositionsEnabled && (PositionsForFast || PositionsForDetails || PositionsForAsm);
}

// None of these fields has a key, so loading, saving and Assign leave them alone; this is where
// they are reset.
void TMvrModelViewParams::ClearInterfaceParams()
{
  InterCaption.clear();
  InterWithGagSizes = false;
  InterWithObjInBlocks = true;
  InterWithMstbView = false;
  InterWithMstbFast = false;
  InterPositions = true;
  InterFast = true;
}

const TSettingKeys<TMvrModelViewParams>& TMvrModelViewParams::Keys()
{
  using S = TMvrModelViewParams;
  static const TSettingKeys<S> keys{
      Key("ViewStyle", &S::ViewStyle, 3),
      Key("HideLinesColor", &S::HideLinesColor, 0xC0C0C0, {.Form = TSettingForm::HexColor}),
      Key("HideLinesStyle", &S::HideLinesStyle, 0),
      Key("ShowGabaritSizes", &S::ShowGabaritSizes, true),
      Key("MakeObjectsBlocks", &S::MakeObjectsBlocks, true),
      Key("DrawPanelsTextureDirection", &S::DrawPanelsTextureDirection, false),
      Key("DrawMstb", &S::DrawMstb, 0.1),
      Key("FastDrawStyle", &S::FastDrawStyle, fdsBodyAndHoles, {.Min = 0, .Max = 1}),
      Key("FastenerScale", &S::FastenerScale, 1.0),
      Key("PositionsEnabled", &S::PositionsEnabled, true),
      Key("PositionsType", &S::PositionsType, 0),
      Key("PositionsForFast", &S::PositionsForFast, true),
      Key("PositionsForDetails", &S::PositionsForDetails, true),
      Key("PositionsForAsm", &S::PositionsForAsm, true),
      Key("PositionsDeleteDuplicates", &S::PositionsDeleteDuplicates, false),
      Key<S, std::string>(
          "PositionsExceptions", [](const S& s) { return ToCommaText(s.PositionsExceptions); },
          [](S& s, std::string v) { s.PositionsExceptions = FromCommaText(v); }, ""),
  };
  return keys;
}

void TMvrModelViewParams::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrModelViewParams::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

// Writes a list that FromCommaText reads back unchanged. The items a b, an empty one and c"d
// become "a b","","c""d".
std::string ToCommaText(const TStringList& Items)
{
  std::string text;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i > 0)
      text += ',';
    const std::string& item = Items[i];
    // An empty item is quoted so that a list holding just one empty item differs from an empty
    // list, which gives empty text.
    bool quote = item.empty();
    // Blanks need quotes because the reader ends a bare item at them. The cast keeps UTF-8 bytes
    // above 127 from counting as negative, and so as blanks, where char is signed.
    for (char c : item)
      if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"')
        quote = true;
    if (!quote) {
      text += item;
      continue;
    }
    text += '"';
    for (char c : item) {
      if (c == '"')
        text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

// Splits at commas and also at blanks outside quotes: "a b,c" gives three items, and "a,,b" gives
// a, an empty item and b. Empty or blank text gives no items.
TStringList FromCommaText(std::string_view Text)
{
  TStringList items;
  size_t p = 0;
  auto blank = [&](size_t i) { return i < Text.size() && static_cast<unsigned char>(Text[i]) <= ' '; };
  while (blank(p))
    ++p;
  while (p < Text.size()) {
    std::string item;
    if (Text[p] == '"') {
      ++p;
      // A doubled quote stands for one quote character and a single one ends the item. Without a
      // closing quote the item runs to the end of the text.
      while (p < Text.size()) {
        if (Text[p] == '"') {
          if (p + 1 < Text.size() && Text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += Text[p++];
      }
    } else {
      while (p < Text.size() && Text[p] != ',' && !blank(p))
        item += Text[p++];
    }
    items.push_back(std::move(item));
    while (blank(p))
      ++p;
    if (p < Text.size() && Text[p] == ',') {
      ++p;
      while (blank(p))
        ++p;
      // A comma at the very end announces one more, empty item, which the outer loop would not add
      // because no text is left: "a," gives two items.
      if (p == Text.size())
        items.emplace_back();
    }
  }
  return items;
}

// Decoding to QString first makes "?" and sets work on UTF-16 units rather than bytes, so a
// Cyrillic letter counts as one character. The mask must cover the whole name, and case matters.
bool MatchesMask(std::string_view Name, std::string_view Mask)
{
  const QString name = QString::fromUtf8(Name.data(), qsizetype(Name.size()));
  const QString mask = QString::fromUtf8(Mask.data(), qsizetype(Mask.size()));
  return Match(name, 0, mask, 0);
}
