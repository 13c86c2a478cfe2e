// Texts cross from the UTF-8 core to Qt here, and only here.
#pragma once

#include <QString>

#include <string>
#include <string_view>

inline QString ToQt(std::string_view text)
{
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text)
{
  return text.toStdString();
}
