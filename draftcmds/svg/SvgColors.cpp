// The colour keywords of SVG 1.1 (the CSS3 extended colour keywords) with their values.
#include "draftcmds/svg/SvgModel.h"

#include <string_view>
#include <unordered_map>

namespace {

// Both views point at string literals, which last as long as the program, so the lookup table can
// copy the views without owning any text.
struct TNamedColor {
  // Written in lower case throughout. The lookup compares exactly, so a new entry with a capital
  // letter would be found just by that spelling.
  std::string_view Name;
  // A hash sign and six hexadecimal digits, two each for red, green and blue.
  std::string_view Value;
};

// Names must be unique, values need not be: aqua and cyan share one, as do the gray and grey
// spellings. The order has no effect on the lookup, because the entries go into a hash table, and
// the array takes its size from the list.
constexpr TNamedColor NamedColors[] = {
    {"aliceblue", "#F0F8FF"}, {"antiquewhite", "#FAEBD7"}, {"aqua", "#00FFFF"}, {"aquamarine", "#7FFFD4"},
    {"azure", "#F0FFFF"}, {"beige", "#F5F5DC"}, {"bisque", "#FFE4C4"}, {"black", "#000000"},
    {"blanchedalmond", "#FFEBCD"}, {"blue", "#0000FF"}, {"blueviolet", "#8A2BE2"}, {"brown", "#A52A2A"},
    {"burlywood", "#DEB887"}, {"cadetblue", "#5F9EA0"}, {"chartreuse", "#7FFF00"}, {"chocolate", "#D2691E"},
    {"coral", "#FF7F50"}, {"cornflowerblue", "#6495ED"}, {"cornsilk", "#FFF8DC"}, {"crimson", "#DC143C"},
    {"cyan", "#00FFFF"}, {"darkblue", "#00008B"}, {"darkcyan", "#008B8B"}, {"darkgoldenrod", "#B8860B"},
    {"darkgray", "#A9A9A9"}, {"darkgreen", "#006400"}, {"darkgrey", "#A9A9A9"}, {"darkkhaki", "#BDB76B"},
    {"darkmagenta", "#8B008B"}, {"darkolivegreen", "#556B2F"}, {"darkorange", "#FF8C00"},
    {"darkorchid", "#9932CC"}, {"darkred", "#8B0000"}, {"darksalmon", "#E9967A"}, {"darkseagreen", "#8FBC8F"},
    {"darkslateblue", "#483D8B"}, {"darkslategray", "#2F4F4F"}, {"darkslategrey", "#2F4F4F"},
    {"darkturquoise", "#00CED1"}, {"darkviolet", "#9400D3"}, {"deeppink", "#FF1493"},
    {"deepskyblue", "#00BFFF"}, {"dimgray", "#696969"}, {"dimgrey", "#696969"}, {"dodgerblue", "#1E90FF"},
    {"firebrick", "#B22222"}, {"floralwhite", "#FFFAF0"}, {"forestgreen", "#228B22"}, {"fuchsia", "#FF00FF"},
    {"gainsboro", "#DCDCDC"}, {"ghostwhite", "#F8F8FF"}, {"gold", "#FFD700"}, {"goldenrod", "#DAA520"},
    {"gray", "#808080"}, {"grey", "#808080"}, {"green", "#008000"}, {"greenyellow", "#ADFF2F"},
    {"honeydew", "#F0FFF0"}, {"hotpink", "#FF69B4"}, {"indianred", "#CD5C5C"}, {"indigo", "#4B0082"},
    {"ivory", "#FFFFF0"}, {"khaki", "#F0E68C"}, {"lavender", "#E6E6FA"}, {"lavenderblush", "#FFF0F5"},
    {"lawngreen", "#7CFC00"}, {"lemonchiffon", "#FFFACD"}, {"lightblue", "#ADD8E6"},
    {"lightcoral", "#F08080"}, {"lightcyan", "#E0FFFF"}, {"lightgoldenrodyellow", "#FAFAD2"},
    {"lightgray", "#D3D3D3"}, {"lightgreen", "#90EE90"}, {"lightgrey", "#D3D3D3"}, {"lightpink", "#FFB6C1"},
    {"lightsalmon", "#FFA07A"}, {"lightseagreen", "#20B2AA"}, {"lightskyblue", "#87CEFA"},
    {"lightslategray", "#778899"}, {"lightslategrey", "#778899"}, {"lightsteelblue", "#B0C4DE"},
    {"lightyellow", "#FFFFE0"}, {"lime", "#00FF00"}, {"limegreen", "#32CD32"}, {"linen", "#FAF0E6"},
    {"magenta", "#FF00FF"}, {"maroon", "#800000"}, {"mediumaquamarine", "#66CDAA"},
    {"mediumblue", "#0000CD"}, {"mediumorchid", "#BA55D3"}, {"mediumpurple", "#9370DB"},
    {"mediumseagreen", "#3CB371"}, {"mediumslateblue", "#7B68EE"}, {"mediumspringgreen", "#00FA9A"},
    {"mediumturquoise", "#48D1CC"}, {"mediumvioletred", "#C71585"}, {"midnightblue", "#191970"},
    {"mintcream", "#F5FFFA"}, {"mistyrose", "#FFE4E1"}, {"moccasin", "#FFE4B5"}, {"navajowhite", "#FFDEAD"},
    {"navy", "#000080"}, {"oldlace", "#FDF5E6"}, {"olive", "#808000"}, {"olivedrab", "#6B8E23"},
    {"orange", "#FFA500"}, {"orangered", "#FF4500"}, {"orchid", "#DA70D6"}, {"palegoldenrod", "#EEE8AA"},
    {"palegreen", "#98FB98"}, {"paleturquoise", "#AFEEEE"}, {"palevioletred", "#DB7093"},
    {"papayawhip", "#FFEFD5"}, {"peachpuff", "#FFDAB9"}, {"peru", "#CD853F"}, {"pink", "#FFC0CB"},
    {"plum", "#DDA0DD"}, {"powderblue", "#B0E0E6"}, {"purple", "#800080"}, {"red", "#FF0000"},
    {"rosybrown", "#BC8F8F"}, {"royalblue", "#4169E1"}, {"saddlebrown", "#8B4513"}, {"salmon", "#FA8072"},
    {"sandybrown", "#F4A460"}, {"seagreen", "#2E8B57"}, {"seashell", "#FFF5EE"}, {"sienna", "#A0522D"},
    {"silver", "#C0C0C0"}, {"skyblue", "#87CEEB"}, {"slateblue", "#6A5ACD"}, {"slategray", "#708090"},
    {"slategrey", "#708090"}, {"snow", "#FFFAFA"}, {"springgreen", "#00FF7F"}, {"steelblue", "#4682B4"},
    {"tan", "#D2B48C"}, {"teal", "#008080"}, {"thistle", "#D8BFD8"}, {"tomato", "#FF6347"},
    {"turquoise", "#40E0D0"}, {"violet", "#EE82EE"}, {"wheat", "#F5DEB3"}, {"white", "#FFFFFF"},
    {"whitesmoke", "#F5F5F5"}, {"yellow", "#FFFF00"}, {"yellowgreen", "#9ACD32"},
};

// Built once, read-only afterwards (the initialisation of a local static is safe on
// any thread).
const std::unordered_map<std::string_view, std::string_view>& ColorTable()
{
  // The table is const, so it is filled as the local t inside a lambda that is called on the spot.
  // This happens at the first call of ColorTable; later calls return the same object.
  static const std::unordered_map<std::string_view, std::string_view> table = [] {
    std::unordered_map<std::string_view, std::string_view> t;
    for (const auto& c : NamedColors) {
      // emplace keeps the entry already there, so if a name were listed twice, the first value
      // would win and the table would be smaller than the array.
      t.emplace(c.Name, c.Value);
    }
    return t;
  }();
  return table;
}

} // namespace

// Translates a keyword and passes anything else through: "navy" gives "#000080", while "#12AB34"
// comes back as it is. The result alone does not tell a caller whether a keyword was found.
std::string SvgNamedColor(const std::string& Name)
{
  const auto& table = ColorTable();
  // Name is viewed, not copied, for the search. There is no trimming or change of case, so "Red"
  // or a name with a space around it is not found.
  const auto it = table.find(Name);
  // The conversion to std::string is spelled out because a string_view does not turn into a string
  // implicitly; the caller gets its own copy.
  return it == table.end() ? Name : std::string(it->second);
}

// Counts distinct names in the table, not array entries, and builds the table if no lookup has
// done so yet.
int SvgNamedColorCount() { return static_cast<int>(ColorTable().size()); }
