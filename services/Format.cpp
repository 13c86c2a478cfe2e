#include "services/Format.h"

#include "services/Utf8.h"

#include <cctype>

namespace {

class TFormatter {
public:
  TFormatter(std::string_view fmt, const TFormatArgs& args) : FFmt(fmt), FArgs(args) {}

  std::string Run()
  {
    std::string out;
    while (FPos < FFmt.size()) {
      const char c = FFmt[FPos++];
      if (c != '%') {
        out += c;
        continue;
      }
      if (FPos < FFmt.size() && FFmt[FPos] == '%') {
        out += '%';
        ++FPos;
        continue;
      }
      out += Specifier();
    }
    return out;
  }

private:
  [[noreturn]] void Invalid() const
  {
    throw EConvertError("Format '" + std::string(FFmt) + "' invalid or incompatible with argument");
  }

  const TFormatArg& NextArg()
  {
    if (FArgIndex >= FArgs.size())
      throw EConvertError("No argument for format '" + std::string(FFmt) + "'");
    return FArgs[FArgIndex++];
  }

  // A number or "*" at the current position; -1 when there is none.
  int64_t Number()
  {
    if (FPos < FFmt.size() && FFmt[FPos] == '*') {
      ++FPos;
      const TFormatArg& arg = NextArg();
      if (arg.Kind() != TFormatArg::TKind::Integer)
        Invalid();
      return arg.Integer();
    }
    if (FPos >= FFmt.size() || !std::isdigit(static_cast<unsigned char>(FFmt[FPos])))
      return -1;
    int64_t value = 0;
    while (FPos < FFmt.size() && std::isdigit(static_cast<unsigned char>(FFmt[FPos]))) {
      value = value * 10 + (FFmt[FPos++] - '0');
      if (value > 1'000'000)
        Invalid();
    }
    return value;
  }

  std::string Specifier()
  {
    const size_t start = FPos;
    int64_t first = Number();
    if (first >= 0 && FPos < FFmt.size() && FFmt[FPos] == ':') {
      ++FPos;
      FArgIndex = static_cast<size_t>(first);
      first = -1;
    } else if (first >= 0) {
      // No index: what was read is the width; re-read it below so that "*" is not used twice.
      FPos = start;
      if (FFmt[FPos] == '*')
        FArgIndex--;
    }
    bool left = false;
    if (FPos < FFmt.size() && FFmt[FPos] == '-') {
      left = true;
      ++FPos;
    }
    const int64_t width = Number();
    int64_t precision = -1;
    if (FPos < FFmt.size() && FFmt[FPos] == '.') {
      ++FPos;
      precision = Number();
      if (precision < 0)
        precision = 0;
    }
    if (FPos >= FFmt.size())
      Invalid();
    const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(FFmt[FPos++])));
    std::string text = Convert(type, precision);
    const size_t length = CodePointCount(text);
    if (width > 0 && length < static_cast<size_t>(width)) {
      const std::string pad(static_cast<size_t>(width) - length, ' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  std::string Convert(char type, int64_t precision)
  {
    const TFormatArg& arg = NextArg();
    using K = TFormatArg::TKind;
    switch (type) {
    case 'd': {
      if (arg.Kind() != K::Integer)
        Invalid();
      const int64_t v = arg.Integer();
      std::string digits = v < 0 ? std::to_string(-static_cast<uint64_t>(v)) : std::to_string(v);
      if (precision > 0 && digits.size() < static_cast<size_t>(precision))
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
      return v < 0 ? "-" + digits : digits;
    }
    case 'u':
    case 'x': {
      if (arg.Kind() != K::Integer)
        Invalid();
      const auto v = static_cast<uint64_t>(arg.Integer());
      std::string digits;
      if (type == 'u') {
        digits = std::to_string(v);
      } else {
        static const char hex[] = "0123456789ABCDEF";
        uint64_t rest = v;
        do {
          digits.insert(digits.begin(), hex[rest & 15]);
          rest >>= 4;
        } while (rest != 0);
      }
      if (precision > 0 && digits.size() < static_cast<size_t>(precision))
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
      return digits;
    }
    case 'e':
    case 'f':
    case 'g':
    case 'n': {
      if (arg.Kind() != K::Float)
        Invalid();
      const double v = arg.Float();
      if (type == 'e')
        return FloatToStrF(v, TFloatFormat::ffExponent, precision < 0 ? 15 : static_cast<int>(precision), 3);
      if (type == 'g')
        return FloatToStrF(v, TFloatFormat::ffGeneral, precision < 0 ? 15 : static_cast<int>(precision), 0);
      const int decimals = precision < 0 ? 2 : static_cast<int>(precision);
      return FloatToStrF(v, type == 'f' ? TFloatFormat::ffFixed : TFloatFormat::ffNumber, 15, decimals);
    }
    case 's': {
      if (arg.Kind() != K::String)
        Invalid();
      const std::string& s = arg.String();
      if (precision < 0)
        return s;
      size_t pos = 0;
      for (int64_t n = 0; n < precision && pos < s.size(); ++n)
        NextCodePoint(s, pos);
      return s.substr(0, pos);
    }
    default:
      Invalid();
    }
  }

  std::string_view FFmt;
  const TFormatArgs& FArgs;
  size_t FPos = 0;
  size_t FArgIndex = 0;
};

} // namespace

std::string Format(std::string_view fmt, const TFormatArgs& args)
{
  return TFormatter(fmt, args).Run();
}
