// Expected byte sequences of the binary formats, put together from parts in tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::initializer_list<int> v)
{
  Bytes out;
  for (int b : v)
    out.push_back(static_cast<uint8_t>(b));
  return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
  Bytes out;
  for (const Bytes& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Little-endian Int32.
inline Bytes I32(int32_t v)
{
  Bytes out(4);
  std::memcpy(out.data(), &v, 4);
  return out;
}

// Little-endian doubles, one after the other.
inline Bytes F64(std::initializer_list<double> v)
{
  Bytes out(8 * v.size());
  size_t at = 0;
  for (double d : v) {
    std::memcpy(out.data() + at, &d, 8);
    at += 8;
  }
  return out;
}
