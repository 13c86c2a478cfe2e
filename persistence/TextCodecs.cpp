/*
 * Binds the general code page conversions to the one page named CodePageAnsi.
 */
#include "persistence/TextCodecs.h"

#include "persistence/CodePage.h"

std::string AnsiToUtf8(std::string_view Bytes) { return CodePageToUtf8(Bytes, CodePageAnsi); }

std::string Utf8ToAnsi(std::string_view Text) { return Utf8ToCodePage(Text, CodePageAnsi); }
