// Mouse buttons, shift states and the virtual key codes in which interactive commands
// receive their input, whatever toolkit delivered it.
#pragma once

#include <cstdint>

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// A set of the flags below.
using TShiftState = uint16_t;
enum TShiftStateFlag : TShiftState {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};

// Virtual key codes. Digits and letters are their ASCII capitals ('0'..'9', 'A'..'Z').
// A comma arrives as 44, its character code: no virtual key of its own is used for it.
namespace vk {
inline constexpr uint16_t Cancel = 3;
inline constexpr uint16_t Back = 8;
inline constexpr uint16_t Tab = 9;
inline constexpr uint16_t Return = 13;
inline constexpr uint16_t Shift = 16;
inline constexpr uint16_t Control = 17;
inline constexpr uint16_t Menu = 18;
inline constexpr uint16_t Escape = 27;
inline constexpr uint16_t Space = 32;
inline constexpr uint16_t Prior = 33;
inline constexpr uint16_t Next = 34;
inline constexpr uint16_t End = 35;
inline constexpr uint16_t Home = 36;
inline constexpr uint16_t Left = 37;
inline constexpr uint16_t Up = 38;
inline constexpr uint16_t Right = 39;
inline constexpr uint16_t Down = 40;
inline constexpr uint16_t Comma = 44;
inline constexpr uint16_t Insert = 45;
inline constexpr uint16_t Delete = 46;
inline constexpr uint16_t Numpad0 = 96;
inline constexpr uint16_t Multiply = 106;
inline constexpr uint16_t Add = 107;
inline constexpr uint16_t Subtract = 109;
inline constexpr uint16_t Decimal = 110;
inline constexpr uint16_t Divide = 111;
inline constexpr uint16_t F1 = 112;
inline constexpr uint16_t OemMinus = 189;
inline constexpr uint16_t OemPeriod = 190;
} // namespace vk
