/*
 * Converts text to code page bytes on construction and back in DataString.
 */
#include "persistence/StringStream.h"

#include "persistence/TextCodecs.h"

TStringStream::TStringStream(std::string_view AText) : TMemoryStream(std::string_view(Utf8ToAnsi(AText))) {}

std::string TStringStream::DataString() const
{
  return AnsiToUtf8(AsByteString());
}
