#pragma once

// The stand-in sounds of the game: every effect the rows name, synthesised so
// that it tells its event (a jump rises, a season change plays that season's
// figure, rain hisses), and the jukebox tracks as short melody loops.
//
// Mono 16-bit samples, built from the names and this code only (no clock, no
// random seed), so that every build writes the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CadrithContent {

inline constexpr std::uint32_t EffectRate = 22050;
inline constexpr std::uint32_t MusicRate = 22050;

// What an effect file stands for, read off its name: the stem before any
// "_<digits>" copy suffixes ("slice_click_0_2.wav" is a slice click).
enum class SoundEvent {
    Jump,
    SelectionClick,
    SelectionRelease,
    Spring,
    Summer,
    Fall,
    Winter,
    Rain,
    Cave,
    Unknown,
};
SoundEvent EventOfSoundFile(std::string_view fileName);

// The samples of one effect file. copy counts the earlier files of the same
// event (0 for the first): each copy plays a little higher, so that no two
// files hold the same sound.
std::vector<std::int16_t> EffectSamples(std::string_view fileName, int copy);

// The jukebox tracks, each a whole number of bars that loops without a click
// and holds more than the streaming threshold of sample bytes.
enum class MusicKind { Menu, Level };
std::vector<std::int16_t> MusicSamples(MusicKind kind);

} // namespace CadrithContent
