#include "system/keycodes.h"

#include <array>
#include <utility>

namespace {

struct Pair {
    quint32 mac;
    quint32 xkb;
};

// By position on an ANSI/ISO keyboard; XKB key codes are evdev codes + 8.
constexpr std::array pairs {
    // Letters
    Pair {0, 38}, // A
    Pair {1, 39}, // S
    Pair {2, 40}, // D
    Pair {3, 41}, // F
    Pair {4, 43}, // H
    Pair {5, 42}, // G
    Pair {6, 52}, // Z
    Pair {7, 53}, // X
    Pair {8, 54}, // C
    Pair {9, 55}, // V
    Pair {11, 56}, // B
    Pair {12, 24}, // Q
    Pair {13, 25}, // W
    Pair {14, 26}, // E
    Pair {15, 27}, // R
    Pair {16, 29}, // Y
    Pair {17, 28}, // T
    Pair {31, 32}, // O
    Pair {32, 30}, // U
    Pair {34, 31}, // I
    Pair {35, 33}, // P
    Pair {37, 46}, // L
    Pair {38, 44}, // J
    Pair {40, 45}, // K
    Pair {45, 57}, // N
    Pair {46, 58}, // M
    // Digits of the main block
    Pair {18, 10}, // 1
    Pair {19, 11}, // 2
    Pair {20, 12}, // 3
    Pair {21, 13}, // 4
    Pair {23, 14}, // 5
    Pair {22, 15}, // 6
    Pair {26, 16}, // 7
    Pair {28, 17}, // 8
    Pair {25, 18}, // 9
    Pair {29, 19}, // 0
    // Punctuation
    Pair {27, 20}, // -
    Pair {24, 21}, // =
    Pair {33, 34}, // [
    Pair {30, 35}, // ]
    Pair {41, 47}, // ;
    Pair {39, 48}, // '
    Pair {50, 49}, // `
    Pair {42, 51}, // backslash
    Pair {43, 59}, // ,
    Pair {47, 60}, // .
    Pair {44, 61}, // /
    Pair {10, 94}, // the ISO key beside left Shift
    // Editing and navigation
    Pair {36, 36}, // Return
    Pair {48, 23}, // Tab
    Pair {49, 65}, // Space
    Pair {51, 22}, // Backspace
    Pair {53, 9}, // Escape
    Pair {117, 119}, // Delete
    Pair {114, 118}, // Help, where PC keyboards have Insert
    Pair {115, 110}, // Home
    Pair {119, 115}, // End
    Pair {116, 112}, // Page Up
    Pair {121, 117}, // Page Down
    Pair {123, 113}, // Left
    Pair {124, 114}, // Right
    Pair {125, 116}, // Down
    Pair {126, 111}, // Up
    // Function keys
    Pair {122, 67}, // F1
    Pair {120, 68}, // F2
    Pair {99, 69}, // F3
    Pair {118, 70}, // F4
    Pair {96, 71}, // F5
    Pair {97, 72}, // F6
    Pair {98, 73}, // F7
    Pair {100, 74}, // F8
    Pair {101, 75}, // F9
    Pair {109, 76}, // F10
    Pair {103, 95}, // F11
    Pair {111, 96}, // F12
    // Keypad
    Pair {82, 90}, // 0
    Pair {83, 87}, // 1
    Pair {84, 88}, // 2
    Pair {85, 89}, // 3
    Pair {86, 83}, // 4
    Pair {87, 84}, // 5
    Pair {88, 85}, // 6
    Pair {89, 79}, // 7
    Pair {91, 80}, // 8
    Pair {92, 81}, // 9
    Pair {65, 91}, // .
    Pair {67, 63}, // *
    Pair {69, 86}, // +
    Pair {78, 82}, // -
    Pair {75, 106}, // /
    Pair {76, 104}, // Enter
    Pair {81, 125}, // =
};

} // namespace

namespace KeyCodes {

std::optional<quint32> toXkb(quint32 macKeyCode)
{
    for (const Pair &pair : pairs) {
        if (pair.mac == macKeyCode)
            return pair.xkb;
    }
    return std::nullopt;
}

std::optional<quint32> toMac(quint32 xkbKeyCode)
{
    for (const Pair &pair : pairs) {
        if (pair.xkb == xkbKeyCode)
            return pair.mac;
    }
    return std::nullopt;
}

} // namespace KeyCodes
