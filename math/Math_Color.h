#pragma once

// Math::Color: an RGBA colour of four floats, each normally in 0 to 1.
// A plain aggregate: Color{r, g, b, a}.

namespace Core {
class File;
}

namespace Math {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // (0, 0, 0, 1) and (1, 1, 1, 1). White is every game object's default
    // colour.
    static const Color Black;
    static const Color White;

    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};

// File form: r, g, b, a as 4-byte floats (16 bytes). A read that cannot
// complete leaves the colour untouched.
Core::File& operator<<(Core::File& file, const Color& color);
Core::File& operator>>(Core::File& file, Color& color);

} // namespace Math
