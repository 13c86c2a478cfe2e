// Numbers in byte buffers, least significant byte first: the byte order of every binary
// format the system reads and writes, whatever the machine's own order. Floating-point
// values travel as the bits of their IEEE form.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace LittleEndianDetail {

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <class B>
concept Byte = sizeof(B) == 1 && (std::is_integral_v<B> || std::is_same_v<B, std::byte>);

// The unsigned integer of the same size as T.
template <class T>
using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
                                std::conditional_t<sizeof(T) == 2, uint16_t,
                                                   std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

} // namespace LittleEndianDetail

// The value of the sizeof(T) bytes at In.
template <LittleEndianDetail::Number T, LittleEndianDetail::Byte B>
constexpr T GetLE(const B* In)
{
  using U = LittleEndianDetail::Bits<T>;
  static_assert(sizeof(U) == sizeof(T));
  U v = 0;
  for (size_t i = sizeof(T); i-- > 0;)
    v = static_cast<U>(static_cast<U>(v << 8) | static_cast<uint8_t>(In[i]));
  if constexpr (std::is_floating_point_v<T>)
    return std::bit_cast<T>(v);
  else
    return static_cast<T>(v);
}

// Puts Value into the sizeof(T) bytes at Out.
template <LittleEndianDetail::Number T, LittleEndianDetail::Byte B>
constexpr void PutLE(B* Out, T Value)
{
  using U = LittleEndianDetail::Bits<T>;
  static_assert(sizeof(U) == sizeof(T));
  U v;
  if constexpr (std::is_floating_point_v<T>)
    v = std::bit_cast<U>(Value);
  else
    v = static_cast<U>(Value);
  for (size_t i = 0; i < sizeof(T); ++i)
    Out[i] = static_cast<B>(static_cast<uint8_t>(v >> (8 * i)));
}
