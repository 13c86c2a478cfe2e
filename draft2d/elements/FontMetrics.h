// The metrics and glyph shapes of the fonts that drafting texts use, kept once per font
// name for the whole process. The user-interface thread and the workers that read
// fragments with texts share the one cache, so every access goes through its lock; the
// raw fonts of Qt belong to one thread and are made, used and dropped inside the lock.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The family "GostMavor" of the drafting font, and its Qt resource.
inline constexpr const char* DraftingFontFamily = "GostMavor";
inline constexpr const char* DraftingFontResource = ":/FONT2D";

// Where the glyphs of a family come from: the bytes of a font file, or a family of the
// machine's font database. Open makes a raw font for the calling thread.
class TFontSource {
public:
  TFontSource() = default;
  static TFontSource FromData(QByteArray Data);
  static TFontSource Installed(QString Family);
  bool IsNull() const { return FData.isEmpty() && FFamily.isEmpty(); }
  // Invalid when the data is no font or the family is not there.
  QRawFont Open(double PixelSize) const;

private:
  QByteArray FData;
  QString FFamily;
};

// One glyph in font units, y up from the base line: its advance and its outline as
// closed polygons (contour k ends before Ends[k]).
struct TGlyphShape {
  double Advance = 0;
  std::vector<float> Xy; // x0, y0, x1, y1, ...
  std::vector<uint32_t> Ends;
};

// The metrics of one font family in its own font units, regular style.
class TFontMetricsCacheItem {
public:
  std::string FontName; // "GostMavor" for the drafting font
  double EmHeight = 0;
  double Ascent = 0;
  double Descent = 0;
  double LineSpacing = 0;
  double CapHeight = 0; // the top of the outline of "0" above the base line
  TFontSource FontFamily;

private:
  friend class TFontMetricsCache;
  // Filled on first use of a character, under the cache's lock; the shapes never move.
  mutable std::unordered_map<char32_t, TGlyphShape> FGlyphs;
};

class TFontMetricsCache {
public:
  // The source of an installed family, or a null source when there is none of that name.
  using TFinder = std::function<TFontSource(const std::string& Family)>;
  static TFontSource FindInstalledFont(const std::string& Family);
  // The drafting font from the program's resource.
  static TFontSource DraftingFont();

  // Builds the drafting font's metrics at once; raises EDraft2DError when the font
  // system is not there (no application object) or the drafting font is unusable.
  explicit TFontMetricsCache(TFinder Finder = FindInstalledFont, TFontSource Drafting = DraftingFont());
  ~TFontMetricsCache();
  TFontMetricsCache(const TFontMetricsCache&) = delete;
  TFontMetricsCache& operator=(const TFontMetricsCache&) = delete;

  // The metrics of Name (exact, case-sensitive), built on its first request. The empty
  // name, a family that is not installed and one whose "0" has no outline (whose cap
  // height would be 0) give the drafting font's item.
  const TFontMetricsCacheItem& GetFontMetrics(const std::string& Name);
  const TFontMetricsCacheItem& SystemFont() const { return *FSystemFont; }
  // The shapes of Text's characters in Item's font, in order; a character the font has
  // no glyph for gets the font's missing-glyph shape. The pointers stay valid as long
  // as the cache.
  void Shapes(const TFontMetricsCacheItem& Item, std::u32string_view Text, std::vector<const TGlyphShape*>& Out);
  // How many items were built (one per font that has its own).
  int ItemsBuilt() const;

private:
  TFontMetricsCacheItem* CreateFontMetrics(const std::string& Name);
  void AddShapes(const TFontMetricsCacheItem& Item, const std::u32string& Chars);

  mutable std::shared_mutex FLock;
  TFinder FFinder;
  std::map<std::string, TFontMetricsCacheItem*, std::less<>> FByName;
  std::vector<std::unique_ptr<TFontMetricsCacheItem>> FItems;
  TFontMetricsCacheItem* FSystemFont = nullptr;
};

// Whether Qt's font system runs (a GUI application object exists); without it no cache
// can be built.
bool FontSystemRunning();

// The one cache of the process, built on first use.
TFontMetricsCache& SharedFontMetricsCache();
