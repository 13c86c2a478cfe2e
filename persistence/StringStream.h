// A memory stream whose bytes are also reachable as text: each byte is one character of
// the system's single-byte code page, so any bytes survive the trip through text.
#pragma once

#include <string>
#include <string_view>

#include "persistence/Stream.h"

class TStringStream : public TMemoryStream {
public:
  TStringStream() = default;
  // The text's characters in the code page, positioned at 0.
  explicit TStringStream(std::string_view AText);

  // The bytes as UTF-8 text, converted from the code page.
  std::string DataString() const;
};
