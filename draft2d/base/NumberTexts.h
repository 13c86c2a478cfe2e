// Number texts of the drafting code: display texts of lengths and coordinates,
// rounding, typed numbers with their range check, the key filters of numeric fields,
// safe file names, and the message dialogs of the 2D editor. The decimal separator is
// the one of the process's format settings, read at each call; the zero test is
// Eps2D of the current editor context (the default 0.001 on a thread without one,
// so that forms outside the drafting editor can use them too).
#pragma once

#include "services/Dialogs.h"

#include <string>

// "0" within Eps2D of zero; below 1 at most three decimals, or two significant
// digits after leading zeros; else at most three decimals; no trailing zeros.
std::string FloatToStrNoZeros(double X);
// X rounded to Digits (-20..20) decimals, halves away from zero, taken from the
// shortest decimal text of X (so 1.005 and 2 digits give 1.01); 0 within Eps2D.
double RoundDigits(int Digits, double X);
// Fixed notation with at most Digits decimals and no trailing zeros.
std::string FloatToStrTrimDigits(int Digits, double X);
// FloatToStrTrimDigits with the linear decimals of the current dimension parameters.
std::string FloatToStrToslraz(double X);
// 23 characters: " 1.50000000000000E+0000"; "+Inf", "-Inf", "Nan" right-aligned.
std::string FloatToStrSci(double X);

// Parses a typed finite number ("," or "." as the decimal point, leading blanks) and
// checks it against [Min, Max]; tells the user what is wrong and returns False.
bool StrToFloatRange(const std::string& Text, double& Value, double Min, double Max);

// The filters of numeric edit fields: the character to put in place of Key, 0 to
// swallow it.
char32_t FilterNumKey(char32_t Key, bool AllowMinus, const std::string& FieldText, bool AllowDecimal,
                      bool AllowOperators);
char32_t FilterNumKeyDef(char32_t Key, bool AllowMinus, bool AllowDecimal);

// Name with the characters a file name cannot hold made "_"; "." and ".." become "_".
// WithPath: only the part after the last "/" is cleaned.
std::string ValidFileName(const std::string& Name, bool WithPath);

// The application's message box: Flags are the classic message-box flags (buttons in
// the low four bits, 16 error, 32 question, 48 warning, 64 information icons); the
// result is the button pressed (mrOk, mrYes, ...), mrNone when nothing was shown. It
// is asked of the current editor's own dialogs when it has them.
int AppMessageBox(const std::string& Caption, const std::string& Text, int Flags);

// The message dialogs of the 2D editor. While DialogActive is set they show nothing
// (questions answer False); a worker's context never shows them: the message stays
// in PendingMessage. A context with dialogs of its own asks those; otherwise, and
// without a current context, the program's are shown.
class TDialogs2D : public TDialogs {
public:
  static void ErrDlg(const std::string& Msg);
  static void MsgDlg(const std::string& Msg);
  static bool MsgDlgQuest(const std::string& Msg);
  static bool MsgDlgQuestCheck(const std::string& Msg);
  // Whether a dialog may be shown now; a worker keeps Msg as its pending message.
  static bool MayShow(const std::string& Msg);
};
