#include "settings/ParamsDrawing.h"

#include "settings/DraftingState.h"

#include <QString>

#include <cmath>
#include <string>

namespace {

// Texts that are no number, and numbers beyond the 32-bit range, give the default.
double ReadHeight(const pugi::xml_node& node, const char* name, double def)
{
  const double value = ReadSettingFloat(node, name, def);
  return std::isfinite(value) && std::fabs(value) <= 2147483647.0 ? value : def;
}

void WriteTable(pugi::xml_node node)
{
  for (int i = 0; i < LineColorCount && i < LineColorTableSize; ++i) {
    const std::string index = std::to_string(i);
    WriteSettingInt(node, ("LineColor" + index).c_str(), LineColors[size_t(i)].Color);
    WriteSettingBool(node, ("LinesLayerColor" + index).c_str(), LineColors[size_t(i)].PoSloy);
  }
}

void DefaultList(TStringList& list, std::initializer_list<const char*> defaults)
{
  if (!list.empty())
    return;
  for (const char* item : defaults)
    list.emplace_back(item);
}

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
  while (m < mask.size() && mask[m] != QLatin1Char(']')) {
    const QChar first = mask[m];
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

bool Match(const QString& name, qsizetype n, const QString& mask, qsizetype m)
{
  while (m < mask.size()) {
    const QChar mc = mask[m];
    if (mc == QLatin1Char('*')) {
      while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
      if (m == mask.size())
        return true;
      for (qsizetype k = n; k <= name.size(); ++k)
        if (Match(name, k, mask, m))
          return true;
      return false;
    }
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

void TMvrParamsLines::LoadFromXml(const pugi::xml_node& Node)
{
  LineType = ReadSettingOrdinal<uint16_t>(Node, "LineType", 1);
  if (LineType > 9)
    LineType = 1;
  WidthTonk = ReadSettingOrdinal<uint16_t>(Node, "ThinLineThickness", 1);
  WidthTolst = ReadSettingOrdinal<uint16_t>(Node, "ThickLineThickness", 2);
  WidthCustom = ReadSettingFloat(Node, "CustomLineThickness", 2.0);
  if (!(WidthCustom >= 0.01 && WidthCustom <= 10))
    WidthCustom = 2.0;
  LineTypeHide = ReadSettingOrdinal<int32_t>(Node, "InvisibleLinesType", 2);
  for (int i = 0; i < LineColorCount && i < LineColorTableSize; ++i) {
    const std::string index = std::to_string(i);
    TPColor& entry = LineColors[size_t(i)];
    entry.Color = ReadSettingColor(Node, ("LineColor" + index).c_str(), entry.Color);
    entry.PoSloy = ReadSettingBool(Node, ("LinesLayerColor" + index).c_str(), true);
  }
  AllTonk = false;
  WidthAllTonk = 1;
  CurrentLineColor = LineColors[2];
}

void TMvrParamsLines::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingInt(Node, "LineType", LineType);
  WriteSettingInt(Node, "ThinLineThickness", WidthTonk);
  WriteSettingInt(Node, "ThickLineThickness", WidthTolst);
  WriteSettingFloat(Node, "CustomLineThickness", WidthCustom);
  WriteSettingInt(Node, "InvisibleLinesType", LineTypeHide);
  WriteTable(Node);
}

void TMvrParamsText::LoadFromXml(const pugi::xml_node& Node)
{
  HSimStr = ReadHeight(Node, "TextHeight", 3.5);
  Italic = ReadSettingBool(Node, "Italic", true);
  Suzhenie = ReadSettingFloat(Node, "TextRestriction", 1.0);
  Step = ReadSettingFloat(Node, "RowsStep", 0);
  UgolNaklon = ReadSettingFloat(Node, "LineSlope", 0);
  Napravlen = ReadSettingOrdinal<int16_t>(Node, "TextAlignment", 0);
  FontName = ReadSettingString(Node, "FontName", "");
}

void TMvrParamsText::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingFloat(Node, "TextHeight", HSimStr);
  WriteSettingBool(Node, "Italic", Italic);
  WriteSettingFloat(Node, "TextRestriction", Suzhenie);
  WriteSettingFloat(Node, "RowsStep", Step);
  WriteSettingFloat(Node, "LineSlope", UgolNaklon);
  WriteSettingInt(Node, "TextAlignment", Napravlen);
  WriteSettingString(Node, "FontName", FontName);
}

void TMvrParamsRazmer::LoadFromXml(const pugi::xml_node& Node)
{
  DimTextHeight = ReadHeight(Node, "TextHeight", 5.0);
  DimFontName = ReadSettingString(Node, "FontName", "");
  DimItalic = ReadSettingBool(Node, "Italic", true);
  DimArrowType = ReadSettingOrdinal<uint8_t>(Node, "ArrowType", 1);
  DimArrowSize = ReadSettingFloat(Node, "ArrowSize", 5.0);
  DimAdditionalTextMethod = ReadSettingOrdinal<uint8_t>(Node, "MethodOfWritingAdditional", 0);
  ParRaz.toslraz = ReadSettingOrdinal<uint16_t>(Node, "AccuracyOfLinearSize", 1);
  ParRaz.tosuraz = ReadSettingOrdinal<uint16_t>(Node, "AccuracyOfTheAngularSize", 1);
}

void TMvrParamsRazmer::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingFloat(Node, "TextHeight", DimTextHeight);
  WriteSettingString(Node, "FontName", DimFontName);
  WriteSettingBool(Node, "Italic", DimItalic);
  WriteSettingInt(Node, "ArrowType", DimArrowType);
  WriteSettingFloat(Node, "ArrowSize", DimArrowSize);
  WriteSettingInt(Node, "MethodOfWritingAdditional", DimAdditionalTextMethod);
  WriteSettingInt(Node, "AccuracyOfLinearSize", ParRaz.toslraz);
  WriteSettingInt(Node, "AccuracyOfTheAngularSize", ParRaz.tosuraz);
}

void TMvrParamsShtrih::LoadFromXml(const pugi::xml_node& Node)
{
  ParStrih.SetTypStrih(ReadSettingOrdinal<uint16_t>(Node, "ShtrihType", 0));
  ParStrih.SetStepStrih(ReadSettingFloat(Node, "ShtrihStep", 3.0));
  ParStrih.SetNaklStrih(ReadSettingOrdinal<int16_t>(Node, "ShtrihAngle", 45));
  // Files of older versions spell the element "Linstr"; ours write "LinStr".
  const char* name = Node.child("LinStr") ? "LinStr" : "Linstr";
  if (Node.child(name)) {
    const std::vector<uint8_t> bytes = ReadSettingBytes(Node, name);
    if (bytes.size() == LineStyleBuffer.size())
      std::copy(bytes.begin(), bytes.end(), LineStyleBuffer.begin());
  }
}

void TMvrParamsShtrih::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingInt(Node, "ShtrihType", ParStrih.TypStrihV);
  WriteSettingFloat(Node, "ShtrihStep", ParStrih.StepStrihV);
  WriteSettingInt(Node, "ShtrihAngle", ParStrih.NaklStrihV);
  WriteSettingBytes(Node, "LinStr", LineStyleBuffer.data(), LineStyleBuffer.size());
}

bool TMvrParamsAutoBinding::Contains(int Member) const
{
  return Member >= 0 && Member < 128 && (AutoBindingStyle[size_t(Member / 8)] >> (Member % 8)) & 1;
}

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

void TMvrParamsAutoBinding::LoadFromXml(const pugi::xml_node& Node)
{
  const char* text = Node.child_value();
  if (text && *text) {
    std::vector<uint8_t> bytes;
    if (DecodeBase64(text, bytes) && bytes.size() == AutoBindingStyle.size())
      std::copy(bytes.begin(), bytes.end(), AutoBindingStyle.begin());
  }
  if (IsEmpty())
    for (int member : {1, 2, 3, 4, 10})
      Include(member);
}

void TMvrParamsAutoBinding::SaveToXml(pugi::xml_node Node) const
{
  while (pugi::xml_node c = Node.first_child())
    Node.remove_child(c);
  Node.append_child(pugi::node_pcdata).set_value(EncodeBase64(AutoBindingStyle.data(), AutoBindingStyle.size()).c_str());
}

bool TMvrParamsDrawing::GetShowGrig() const
{
  return GridStep < 0.005 ? false : FShowGrig;
}

void TMvrParamsDrawing::LoadFromXml(pugi::xml_node Node)
{
  FRazmer.LoadFromXml(FindOrCreateChild(Node, "Sizes"));
  FShtrih.LoadFromXml(FindOrCreateChild(Node, "Hatch"));
  FAutoBinding.LoadFromXml(FindOrCreateChild(Node, "AutoBinding"));
  CursorStep = ReadSettingFloat(Node, "CursorStep", 10.0);
  CurrentStep = CursorStep;
  MasStep = ReadSettingLines(Node, "Steps");
  DefaultList(MasStep, {"10.0", "5.0", "1.0", "0.5", "0.1", "0.05", "0.01", "50.0", "20.0"});
  MasMstb = ReadSettingLines(Node, "Scales");
  DefaultList(MasMstb, {"0.1", "0.25", "0.5", "1.0", "1.5", "2", "2.5", "5", "10"});
  MasGridStep = ReadSettingLines(Node, "MasGridStep");
  DefaultList(MasGridStep, {"2", "4", "8", "16", "32", "64", "128", "256", "512"});
  FShowGrig = ReadSettingBool(Node, "ShowGrid", false);
  GridStep = ReadSettingFloat(Node, "GridStep", 10.0);
  GridPointSize = ReadSettingFloat(Node, "GridPointSize", 1.0);
  MstbTek = ReadSettingFloat(Node, "Scope", 1.0);
  ZoomFactor = ReadSettingFloat(Node, "ZoomFactor", 1.4);
  RecordWmf = ReadSettingBool(Node, "RecordWmf", false);
  OrthoOn = ReadSettingBool(Node, "Ortho", true);
  OrthoZone = ReadSettingFloat(Node, "OrthoZone", 7.0);
  StepOrtogonal = ReadSettingFloat(Node, "OrthoStep", 90.0);
  LayerAvailable = ReadSettingBool(Node, "LayerAvailable", true);
}

void TMvrParamsDrawing::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  FRazmer.SaveToXml(Node.append_child("Sizes"));
  FShtrih.SaveToXml(Node.append_child("Hatch"));
  FAutoBinding.SaveToXml(Node.append_child("AutoBinding"));
  WriteSettingFloat(Node, "CursorStep", CursorStep);
  WriteSettingLines(Node, "Steps", MasStep);
  WriteSettingLines(Node, "Scales", MasMstb);
  WriteSettingLines(Node, "MasGridStep", MasGridStep);
  WriteSettingBool(Node, "ShowGrid", FShowGrig);
  WriteSettingFloat(Node, "GridStep", GridStep);
  WriteSettingFloat(Node, "GridPointSize", GridPointSize);
  WriteSettingFloat(Node, "Scope", MstbTek);
  WriteSettingFloat(Node, "ZoomFactor", ZoomFactor);
  WriteSettingBool(Node, "RecordWmf", RecordWmf);
  WriteSettingBool(Node, "Ortho", OrthoOn);
  WriteSettingFloat(Node, "OrthoZone", OrthoZone);
  WriteSettingFloat(Node, "OrthoStep", StepOrtogonal);
  WriteSettingBool(Node, "LayerAvailable", LayerAvailable);
}

void TMvrModelViewParams::Assign(const TMvrModelViewParams& Src)
{
  if (&Src == this)
    return;
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Params");
  Src.SaveToXml(node);
  LoadFromXml(node);
}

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

void TMvrModelViewParams::LoadFromXml(const pugi::xml_node& Node)
{
  ViewStyle = ReadSettingOrdinal<int32_t>(Node, "ViewStyle", 3);
  HideLinesColor = ReadSettingColor(Node, "HideLinesColor", 0xC0C0C0);
  HideLinesStyle = ReadSettingOrdinal<int32_t>(Node, "HideLinesStyle", 0);
  ShowGabaritSizes = ReadSettingBool(Node, "ShowGabaritSizes", true);
  MakeObjectsBlocks = ReadSettingBool(Node, "MakeObjectsBlocks", true);
  DrawPanelsTextureDirection = ReadSettingBool(Node, "DrawPanelsTextureDirection", false);
  DrawMstb = ReadSettingFloat(Node, "DrawMstb", 0.1);
  FastDrawStyle =
      static_cast<TMvrModelViewParamsFastDrawStyle>(ReadSettingInt(Node, "FastDrawStyle", fdsBodyAndHoles, 0, 1));
  FastenerScale = ReadSettingFloat(Node, "FastenerScale", 1.0);
  PositionsEnabled = ReadSettingBool(Node, "PositionsEnabled", true);
  PositionsType = ReadSettingOrdinal<int32_t>(Node, "PositionsType", 0);
  PositionsForFast = ReadSettingBool(Node, "PositionsForFast", true);
  PositionsForDetails = ReadSettingBool(Node, "PositionsForDetails", true);
  PositionsForAsm = ReadSettingBool(Node, "PositionsForAsm", true);
  PositionsDeleteDuplicates = ReadSettingBool(Node, "PositionsDeleteDuplicates", false);
  PositionsExceptions = FromCommaText(ReadSettingString(Node, "PositionsExceptions", ""));
}

void TMvrModelViewParams::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingInt(Node, "ViewStyle", ViewStyle);
  WriteSettingHexColor(Node, "HideLinesColor", HideLinesColor);
  WriteSettingInt(Node, "HideLinesStyle", HideLinesStyle);
  WriteSettingBool(Node, "ShowGabaritSizes", ShowGabaritSizes);
  WriteSettingBool(Node, "MakeObjectsBlocks", MakeObjectsBlocks);
  WriteSettingBool(Node, "DrawPanelsTextureDirection", DrawPanelsTextureDirection);
  WriteSettingFloat(Node, "DrawMstb", DrawMstb);
  WriteSettingInt(Node, "FastDrawStyle", FastDrawStyle);
  WriteSettingFloat(Node, "FastenerScale", FastenerScale);
  WriteSettingBool(Node, "PositionsEnabled", PositionsEnabled);
  WriteSettingInt(Node, "PositionsType", PositionsType);
  WriteSettingBool(Node, "PositionsForFast", PositionsForFast);
  WriteSettingBool(Node, "PositionsForDetails", PositionsForDetails);
  WriteSettingBool(Node, "PositionsForAsm", PositionsForAsm);
  WriteSettingBool(Node, "PositionsDeleteDuplicates", PositionsDeleteDuplicates);
  WriteSettingString(Node, "PositionsExceptions", ToCommaText(PositionsExceptions));
}

std::string ToCommaText(const TStringList& Items)
{
  std::string text;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i > 0)
      text += ',';
    const std::string& item = Items[i];
    bool quote = item.empty();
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
      if (p == Text.size())
        items.emplace_back();
    }
  }
  return items;
}

bool MatchesMask(std::string_view Name, std::string_view Mask)
{
  const QString name = QString::fromUtf8(Name.data(), qsizetype(Name.size()));
  const QString mask = QString::fromUtf8(Mask.data(), qsizetype(Mask.size()));
  return Match(name, 0, mask, 0);
}
