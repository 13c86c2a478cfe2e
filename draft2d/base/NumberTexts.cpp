/*
 * Formats numbers for display, parses and filters typed ones, cleans file names and shows the 2D
 * editor's messages. RoundDigits works on decimal digits, and the trimmed formats build on it or
 * on FixedText with TrimZeros. A failed StrToFloatRange reports through TDialogs2D, whose MayShow
 * decides whether a dialog may appear; Ask or AppMessageBox then chooses between the editor's own
 * dialogs and the program's. The link between these parts is the current editor context, which may
 * be null.
 */
#include "draft2d/base/NumberTexts.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "services/Localization.h"
#include "services/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

// The number texts serve the whole program, also where no drafting editor is
// current: there they compare with the editor's default tolerance.
bool NearZero(double X)
{
  const TEditorContext* context = CurrentEditor();
  return std::abs(X) < (context ? context->Eps2D : TEditorContext::DefaultEps2D);
}

// The shortest decimal digits of |X| (no leading zeros) and the exponent E of the
// first digit: |X| = 0.d1d2... * 10^(E + 1).
void ShortestDigits(double X, std::string& Digits, int& Exponent)
{
  // X must be finite, since the text of an infinity or NaN has no exponent to read; RoundDigits
  // returns such values beforehand. 1234.5 gives "1.2345e+03", so Digits is "12345" and Exponent
  // 3.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(X), std::chars_format::scientific);
  const std::string text(buf, res.ptr);
  const size_t e = text.find('e');
  Digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.')
      Digits += text[i];
  Exponent = std::stoi(text.substr(e + 1));
}

std::string FixedText(double X, int Decimals)
{
  return FloatToStrF(X, TFloatFormat::ffFixed, 15, Decimals);
}

std::string TrimZeros(std::string Text, char Sep)
{
  // Without a separator the zeros belong to the whole number: "100" must stay, while "1.500"
  // becomes "1.5" and "2.000" becomes "2".
  if (Text.find(Sep) == std::string::npos)
    return Text;
  while (!Text.empty() && Text.back() == '0')
    Text.pop_back();
  if (!Text.empty() && Text.back() == Sep)
    Text.pop_back();
  return Text;
}

} // namespace

std::string FloatToStrNoZeros(double X)
{
  if (NearZero(X))
    return "0";
  const char sep = FormatSettings().DecimalSeparator;
  const bool small = std::abs(X) < 1;
  std::string text = FixedText(X, small ? 6 : 3);
  const size_t dot = text.find(sep);
  if (dot == std::string::npos)
    return text;
  text = TrimZeros(text, sep);
  // Rounding to six decimals can lift a value just below 1 to "1", which then has no decimals left
  // to inspect.
  if (!small || text.size() <= dot + 1)
    return text;
  // The surplus digits are cut, not rounded: 0.25678 gives "0.256".
  if (text[dot + 1] != '0')
    return text.substr(0, std::min(text.size(), dot + 4));
  size_t first = dot + 1;
  while (first < text.size() && text[first] == '0')
    ++first;
  // Keeps the first digit that is not zero and the one after it: 0.012345 gives "0.012".
  return text.substr(0, std::min(text.size(), first + 2));
}

double RoundDigits(int Digits, double X)
{
  if (Digits < -20 || Digits > 20)
    throw EDraft2DError("RoundDigits: " + std::to_string(Digits) + " digits are outside -20..20");
  if (NearZero(X))
    return 0;
  if (!std::isfinite(X))
    return X;
  std::string digits;
  int exponent = 0;
  ShortestDigits(X, digits, exponent);
  // The digits before the rounding place.
  const long keep = long(exponent) + 1 + Digits;
  // X has no digits past the rounding place, so it is returned as it is, without a trip through
  // text.
  if (keep >= long(digits.size()))
    return X;
  // The first digit lies at least one place beyond the one that decides the rounding, so the
  // result is 0.
  if (keep < 0)
    return 0;
  // For 1.005 and 2 digits, "1005" is kept as "100" and the next digit 5 raises it to "101", read
  // back as 101e-2. For 1250 and -2 digits, "12" becomes "13" and the result is 1300.
  std::string kept = digits.substr(0, size_t(keep));
  if (digits[size_t(keep)] >= '5') {
    // Away from zero: add one in the last kept place.
    long i = long(kept.size()) - 1;
    while (i >= 0 && kept[size_t(i)] == '9')
      kept[size_t(i--)] = '0';
    // The carry ran out of digits, or none were kept: 9.99 to one decimal turns "99" into "100",
    // and 0.6 to none turns an empty text into "1".
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[size_t(i)];
  }
  if (kept.empty())
    return 0;
  // The digits came from the absolute value, so the sign is put back here.
  const std::string text = (X < 0 ? "-" : "") + kept + "e" + std::to_string(-Digits);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string FloatToStrTrimDigits(int Digits, double X)
{
  // Rounding first makes RoundDigits decide the halves. A negative Digits rounds to tens or
  // hundreds and prints without decimals.
  const double v = RoundDigits(Digits, X);
  return TrimZeros(FixedText(v, std::max(Digits, 0)), FormatSettings().DecimalSeparator);
}

std::string FloatToStrToslraz(double X)
{
  const TEditorContext* context = CurrentEditor();
  // Without a current context, a default-constructed Tparraz supplies the number of decimals.
  return FloatToStrTrimDigits(context ? context->Drafting.ParRaz.toslraz : Tparraz().toslraz, X);
}

std::string FloatToStrSci(double X)
{
  if (std::isnan(X) || std::isinf(X)) {
    const std::string word = std::isnan(X) ? "Nan" : X > 0 ? "+Inf" : "-Inf";
    return std::string(23 - word.size(), ' ') + word;
  }
  char buf[64];
  // One place for the sign, 16 for the mantissa and 6 for the rewritten exponent make up the fixed
  // width of 23.
  std::snprintf(buf, sizeof buf, "%.14E", std::abs(X));
  std::string text(buf);
  const size_t e = text.find('E');
  const int exponent = std::stoi(text.substr(e + 1));
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string mantissa = text.substr(0, e);
  // snprintf takes its decimal sign from the C locale. The absolute value was printed, so that
  // sign stands at index 1.
  mantissa[1] = '.';
  return std::string(X < 0 ? "-" : " ") + mantissa + tail;
}

// Value may already hold the parsed number when the result is false, for instance when it lies
// outside the range, so callers must go by the result.
bool StrToFloatRange(const std::string& Text, double& Value, double Min, double Max)
{
  std::string t = Text;
  // One comma is converted; a second stays in the text and makes the parse stop short.
  if (const size_t comma = t.find(','); comma != std::string::npos)
    t[comma] = '.';
  size_t start = 0;
  while (start < t.size() && t[start] == ' ')
    ++start;
  // from_chars refuses a leading plus. It is kept before a minus so that "+-5" still fails.
  if (start + 1 < t.size() && t[start] == '+' && t[start + 1] != '-')
    ++start;
  const char* first = t.data() + start;
  const char* last = t.data() + t.size();
  const auto res = std::from_chars(first, last, Value, std::chars_format::general);
  // Stopping before the end rejects trailing characters, blanks included. from_chars also reads
  // words such as "inf", hence the finite test.
  if (res.ec != std::errc() || res.ptr != last || first == last || !std::isfinite(Value)) {
    TDialogs2D::ErrDlg(TranslateText("Ошибка при вводе числа"));
    return false;
  }
  if (Value < Min || Value > Max) {
    const std::string msg = TranslateText("Значение должно быть в интервале от") + " " +
                            FormatFloat("0.###;-0.###;0", Min) + " до " + FormatFloat("0.###;-0.###;0", Max);
    // AppMessageBox does not ask MayShow itself, so it is asked here; on a worker this call stores
    // the message.
    if (TDialogs2D::MayShow(msg))
      AppMessageBox(TranslateText("Ошибка"), msg, 16);
    return false;
  }
  return true;
}

char32_t FilterNumKey(char32_t Key, bool AllowMinus, const std::string& FieldText, bool AllowDecimal,
                      bool AllowOperators)
{
  const char sep = FormatSettings().DecimalSeparator;
  if (Key > 255)
    return 0;
  // Codes 8 and 13, backspace and carriage return in ASCII, pass whatever the switches say.
  bool allowed = Key == 8 || Key == 13 || (Key >= '0' && Key <= '9');
  if (AllowDecimal && (Key == ',' || Key == '.' || Key == char32_t(static_cast<unsigned char>(sep))))
    allowed = true;
  if (AllowMinus && Key == '-')
    allowed = true;
  if (AllowOperators && (Key == '*' || Key == '+' || Key == '/'))
    allowed = true;
  if (!allowed)
    return 0;
  if (AllowDecimal && (Key == ',' || Key == '.')) {
    Key = char32_t(static_cast<unsigned char>(sep));
    // With operators allowed, an entry such as 1.5+2.5 needs more than one separator, so the
    // repeat test is dropped.
    if (!AllowOperators && FieldText.find(sep) != std::string::npos)
      return 0;
  }
  return Key;
}

char32_t FilterNumKeyDef(char32_t Key, bool AllowMinus, bool AllowDecimal)
{
  return FilterNumKey(Key, AllowMinus, std::string(), AllowDecimal, false);
}

// "a/b:c" becomes "a/b_c" with WithPath and "a_b_c" without it. The folder part is returned
// unchanged.
std::string ValidFileName(const std::string& Name, bool WithPath)
{
  std::string folder;
  std::string part = Name;
  if (WithPath) {
    const size_t slash = Name.rfind('/');
    if (slash != std::string::npos) {
      folder = Name.substr(0, slash + 1);
      part = Name.substr(slash + 1);
    }
  }
  // The cast matters where char is signed: bytes of UTF-8 letters would be negative, fall below 32
  // and be replaced.
  for (char& c : part)
    if (static_cast<unsigned char>(c) < 32 || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos)
      c = '_';
  // "." and ".." name folders, never a file.
  if (part == "." || part == "..")
    part = "_";
  return folder + part;
}

namespace {

// The current editor's own dialogs; null for the program's.
IDialogUI* OwnDialogs()
{
  // The context keeps ownership of the returned dialogs.
  const TEditorContext* context = CurrentEditor();
  return context ? context->Dialogs.get() : nullptr;
}

} // namespace

// Flags 36 is 32 + 4: a confirmation with Yes and No. Neither DialogActive nor a worker's context
// is considered here.
int AppMessageBox(const std::string& Caption, const std::string& Text, int Flags)
{
  TMessageRequest request;
  request.Title = Caption;
  request.Text = Text;
  switch (Flags & 0xF0) {
  case 16: request.DlgType = mtError; break;
  case 32: request.DlgType = mtConfirmation; break;
  case 48: request.DlgType = mtWarning; break;
  default: request.DlgType = mtInformation; break;
  }
  const auto button = [&](TMsgDlgBtn b, int result) {
    request.Buttons.push_back({TDialogs::ButtonCaption(b), result});
  };
  switch (Flags & 0x0F) {
  case 1: button(mbOK, mrOk); button(mbCancel, mrCancel); break;
  case 2: button(mbAbort, mrAbort); button(mbRetry, mrRetry); button(mbIgnore, mrIgnore); break;
  case 3: button(mbYes, mrYes); button(mbNo, mrNo); button(mbCancel, mrCancel); break;
  case 4: button(mbYes, mrYes); button(mbNo, mrNo); break;
  case 5: button(mbRetry, mrRetry); button(mbCancel, mrCancel); break;
  default: button(mbOK, mrOk); break;
  }
  IDialogUI* own = OwnDialogs();
  const TMessageAnswer answer = (own ? *own : TDialogs::UI()).ShowMessage(request);
  return answer.Shown ? answer.Result : mrNone;
}

bool TDialogs2D::MayShow(const std::string& Msg)
{
  TEditorContext* context = CurrentEditor();
  if (!context)
    return true;
  // A worker's newer message replaces the one stored before.
  if (context->IsWorker()) {
    context->PendingMessage = Msg;
    return false;
  }
  return !context->DialogActive;
}

namespace {

void ClearPendingMessage()
{
  if (TEditorContext* context = CurrentEditor())
    context->PendingMessage.clear();
}

int Ask(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, bool WithCheck)
{
  if (IDialogUI* own = OwnDialogs())
    return TDialogs::MessageDlgOn(*own, Msg, Type, Buttons, WithCheck);
  return WithCheck ? TDialogs::MessageDlgCheck(Msg, Type, Buttons) : TDialogs::MessageDlg(Msg, Type, Buttons);
}

} // namespace

void TDialogs2D::ErrDlg(const std::string& Msg)
{
  // Returning here also skips the clearing below, which would erase the message MayShow has just
  // stored for a worker.
  if (!MayShow(Msg))
    return;
  Ask(Msg, mtError, {mbOK}, false);
  ClearPendingMessage();
}

void TDialogs2D::MsgDlg(const std::string& Msg)
{
  if (!MayShow(Msg))
    return;
  Ask(Msg, mtError, {mbOK}, false);
  ClearPendingMessage();
}

bool TDialogs2D::MsgDlgQuest(const std::string& Msg)
{
  // When no dialog may be shown, Ask is not reached and the answer counts as No.
  return MayShow(Msg) && Ask(Msg, mtConfirmation, {mbYes, mbNo}, false) == mrYes;
}

bool TDialogs2D::MsgDlgQuestCheck(const std::string& Msg)
{
  return MayShow(Msg) && Ask(Msg, mtConfirmation, {mbYes, mbNo}, true) == mrYes;
}
