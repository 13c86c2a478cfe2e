#include "draft2d/elements/FontMetrics.h"

#include "draft2d/base/Draft2DError.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <mutex>

// The resource lives in this static library: its initialiser must be referenced to be
// linked in. Outside any namespace, as the macro needs.
static void InitDraftingFontResource()
{
  Q_INIT_RESOURCE(Font2D);
}

namespace {

// Raw fonts are made at a size of one pixel per font unit, so that every metric and
// outline comes in font units. A first size opens the font to learn its units.
constexpr double ProbeSize = 2048;

// The characters whose shapes an item gets when it is built; others on first use.
std::u32string CommonCharacters()
{
  std::u32string s;
  for (char32_t c = 0x20; c < 0x7F; ++c)
    s += c;
  for (char32_t c = 0x400; c < 0x460; ++c)
    s += c;
  for (char32_t c = 0x391; c < 0x3CA; ++c)
    s += c;
  for (char32_t c = 0x2160; c < 0x216A; ++c)
    s += c;
  s += U"\u00B0\u00B1\u00A7\u2300";
  return s;
}

void RequireFontSystem()
{
  if (!FontSystemRunning())
    throw EDraft2DError("texts cannot be measured: the application's font system is not running");
}

QRawFont OpenInFontUnits(const TFontSource& Source)
{
  QRawFont raw = Source.Open(ProbeSize);
  if (raw.isValid() && raw.unitsPerEm() > 0 && raw.unitsPerEm() != ProbeSize)
    raw.setPixelSize(raw.unitsPerEm());
  return raw;
}

quint32 GlyphIndex(const QRawFont& Raw, char32_t C)
{
  const QString s = QString::fromUcs4(&C, 1);
  quint32 index[2] = {0, 0};
  int n = 2;
  if (!Raw.glyphIndexesForChars(s.constData(), int(s.size()), index, &n) || n < 1)
    return 0;
  return index[0];
}

TGlyphShape ShapeOf(const QRawFont& Raw, quint32 Index)
{
  TGlyphShape g;
  QPointF advance;
  if (Raw.advancesForGlyphIndexes(&Index, &advance, 1, QRawFont::UseDesignMetrics))
    g.Advance = advance.x();
  // Qt's paths run y down; the shapes keep y up.
  for (const QPolygonF& poly : Raw.pathForGlyph(Index).toSubpathPolygons()) {
    qsizetype n = poly.size();
    if (n > 1 && poly.first() == poly.last())
      --n;
    if (n < 3)
      continue;
    for (qsizetype i = 0; i < n; ++i) {
      g.Xy.push_back(float(poly[i].x()));
      g.Xy.push_back(float(-poly[i].y()));
    }
    g.Ends.push_back(uint32_t(g.Xy.size() / 2));
  }
  return g;
}

} // namespace

TFontSource TFontSource::FromData(QByteArray Data)
{
  TFontSource s;
  s.FData = std::move(Data);
  return s;
}

TFontSource TFontSource::Installed(QString Family)
{
  TFontSource s;
  s.FFamily = std::move(Family);
  return s;
}

QRawFont TFontSource::Open(double PixelSize) const
{
  if (!FData.isEmpty())
    return QRawFont(FData, PixelSize, QFont::PreferNoHinting);
  if (FFamily.isEmpty())
    return {};
  QFont f(FFamily);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::NoFontMerging);
  QRawFont raw = QRawFont::fromFont(f);
  // A family the database does not have is matched to another one.
  if (!raw.isValid() || raw.familyName().compare(FFamily, Qt::CaseInsensitive) != 0)
    return {};
  raw.setPixelSize(PixelSize);
  return raw;
}

TFontSource TFontMetricsCache::FindInstalledFont(const std::string& Family)
{
  const QString name = QString::fromStdString(Family);
  if (name.isEmpty() || !QFontDatabase::hasFamily(name))
    return {};
  return TFontSource::Installed(name);
}

TFontSource TFontMetricsCache::DraftingFont()
{
  static std::once_flag once;
  std::call_once(once, InitDraftingFontResource);
  QFile f(DraftingFontResource);
  if (!f.open(QIODevice::ReadOnly))
    throw EDraft2DError(std::string("the drafting font resource ") + DraftingFontResource + " is missing");
  return TFontSource::FromData(f.readAll());
}

TFontMetricsCache::TFontMetricsCache(TFinder Finder, TFontSource Drafting) : FFinder(std::move(Finder))
{
  RequireFontSystem();
  auto item = std::make_unique<TFontMetricsCacheItem>();
  item->FontFamily = std::move(Drafting);
  FItems.push_back(std::move(item));
  FSystemFont = FItems.back().get();
  // The drafting font is built like any other; it has no font to fall back to.
  TFontMetricsCacheItem* built = CreateFontMetrics("");
  if (!built)
    throw EDraft2DError(std::string("the drafting font \"") + DraftingFontFamily + "\" cannot be used: no font, or no outline for \"0\"");
}

TFontMetricsCache::~TFontMetricsCache() = default;

int TFontMetricsCache::ItemsBuilt() const
{
  std::shared_lock lock(FLock);
  return int(FItems.size());
}

const TFontMetricsCacheItem& TFontMetricsCache::GetFontMetrics(const std::string& Name)
{
  {
    std::shared_lock lock(FLock);
    if (auto it = FByName.find(Name); it != FByName.end())
      return *it->second;
  }
  std::unique_lock lock(FLock);
  // Another thread may have built it in between.
  if (auto it = FByName.find(Name); it != FByName.end())
    return *it->second;
  TFontMetricsCacheItem* item = CreateFontMetrics(Name);
  if (!item) {
    FByName.emplace(Name, FSystemFont);
    return *FSystemFont;
  }
  return *item;
}

// Under the exclusive lock. Null when the name is served by the drafting font.
TFontMetricsCacheItem* TFontMetricsCache::CreateFontMetrics(const std::string& Name)
{
  TFontMetricsCacheItem* item = nullptr;
  std::unique_ptr<TFontMetricsCacheItem> fresh;
  if (Name.empty()) {
    item = FSystemFont;
  } else {
    TFontSource source = FFinder ? FFinder(Name) : TFontSource{};
    if (source.IsNull())
      return nullptr;
    fresh = std::make_unique<TFontMetricsCacheItem>();
    fresh->FontFamily = std::move(source);
    item = fresh.get();
  }
  const QRawFont raw = OpenInFontUnits(item->FontFamily);
  if (!raw.isValid())
    return nullptr;
  item->FontName = Name.empty() ? DraftingFontFamily : Name;
  item->EmHeight = raw.unitsPerEm();
  item->Ascent = raw.ascent();
  item->Descent = raw.descent();
  item->LineSpacing = raw.ascent() + raw.descent() + raw.leading();
  const QRectF zero = raw.pathForGlyph(GlyphIndex(raw, U'0')).boundingRect();
  item->CapHeight = zero.isEmpty() ? 0 : -zero.top();
  // A "0" without an outline above the base line would divide the em size by zero: the
  // drafting font's metrics serve that font.
  if (!(item->CapHeight > 0) || !std::isfinite(item->CapHeight) || !(item->EmHeight > 0))
    return nullptr;
  const std::u32string common = CommonCharacters();
  for (char32_t c : common)
    item->FGlyphs.emplace(c, ShapeOf(raw, GlyphIndex(raw, c)));
  if (fresh)
    FItems.push_back(std::move(fresh));
  FByName.emplace(Name, item);
  return item;
}

// Under the exclusive lock.
void TFontMetricsCache::AddShapes(const TFontMetricsCacheItem& Item, const std::u32string& Chars)
{
  const QRawFont raw = OpenInFontUnits(Item.FontFamily);
  for (char32_t c : Chars)
    if (!Item.FGlyphs.contains(c))
      Item.FGlyphs.emplace(c, raw.isValid() ? ShapeOf(raw, GlyphIndex(raw, c)) : TGlyphShape{});
}

void TFontMetricsCache::Shapes(const TFontMetricsCacheItem& Item, std::u32string_view Text,
                               std::vector<const TGlyphShape*>& Out)
{
  Out.clear();
  std::u32string missing;
  {
    std::shared_lock lock(FLock);
    for (char32_t c : Text) {
      auto it = Item.FGlyphs.find(c);
      if (it == Item.FGlyphs.end()) {
        missing += c;
        Out.push_back(nullptr);
      } else {
        Out.push_back(&it->second);
      }
    }
  }
  if (missing.empty())
    return;
  std::unique_lock lock(FLock);
  AddShapes(Item, missing);
  for (size_t i = 0; i < Text.size(); ++i)
    if (!Out[i])
      Out[i] = &Item.FGlyphs.at(Text[i]);
}

bool FontSystemRunning()
{
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

TFontMetricsCache& SharedFontMetricsCache()
{
  static TFontMetricsCache cache;
  return cache;
}
