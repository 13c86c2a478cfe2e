// XML texts made for the tests of the files that hold XML.
#pragma once

#include <cstddef>
#include <string>

// Name nested Levels times around Inner.
inline std::string Nested(const std::string& Name, size_t Levels, const std::string& Inner)
{
  std::string Text;
  for (size_t I = 0; I < Levels; ++I)
    Text += "<" + Name + ">";
  Text += Inner;
  for (size_t I = 0; I < Levels; ++I)
    Text += "</" + Name + ">";
  return Text;
}
