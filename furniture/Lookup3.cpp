// lookup3's hashlittle, after Bob Jenkins' public-domain description (2006).
#include "furniture/Lookup3.h"

namespace {

constexpr uint32_t Rot(uint32_t X, int K) { return (X << K) | (X >> (32 - K)); }

void Mix(uint32_t& a, uint32_t& b, uint32_t& c)
{
  a -= c;
  a ^= Rot(c, 4);
  c += b;
  b -= a;
  b ^= Rot(a, 6);
  a += c;
  c -= b;
  c ^= Rot(b, 8);
  b += a;
  a -= c;
  a ^= Rot(c, 16);
  c += b;
  b -= a;
  b ^= Rot(a, 19);
  a += c;
  c -= b;
  c ^= Rot(b, 4);
  b += a;
}

void Final(uint32_t& a, uint32_t& b, uint32_t& c)
{
  c ^= b;
  c -= Rot(b, 14);
  a ^= c;
  a -= Rot(c, 11);
  b ^= a;
  b -= Rot(a, 25);
  c ^= b;
  c -= Rot(b, 16);
  a ^= c;
  a -= Rot(c, 4);
  b ^= a;
  b -= Rot(a, 14);
  c ^= b;
  c -= Rot(b, 24);
}

// Bytes I to I + 3 of K as a little-endian word, as far as N bytes reach.
uint32_t Word(const uint8_t* K, size_t N)
{
  uint32_t w = 0;
  for (size_t i = 0; i < N && i < 4; ++i) {
    w |= static_cast<uint32_t>(K[i]) << (8 * i);
  }
  return w;
}

} // namespace

uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal)
{
  const auto* k = static_cast<const uint8_t*>(Key);
  uint32_t a, b, c;
  a = b = c = 0xdeadbeef + static_cast<uint32_t>(Length) + InitVal;
  while (Length > 12) {
    a += Word(k, 4);
    b += Word(k + 4, 4);
    c += Word(k + 8, 4);
    Mix(a, b, c);
    Length -= 12;
    k += 12;
  }
  if (Length == 0) {
    return c;
  }
  // The last 1 to 12 bytes, missing ones counting as zero.
  a += Word(k, Length);
  if (Length > 4) {
    b += Word(k + 4, Length - 4);
  }
  if (Length > 8) {
    c += Word(k + 8, Length - 8);
  }
  Final(a, b, c);
  return c;
}
