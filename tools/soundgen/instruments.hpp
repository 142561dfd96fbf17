// The music's instruments: each call renders one note or drum hit, starting and ending at
// zero, for the arranger in music.cpp to place on the loop.
#pragma once

#include <cstdint>
#include <vector>

#include "recipes.hpp"

namespace soundgen::instruments {

std::vector<float> Kick();
std::vector<float> Snare(std::uint32_t seed);
std::vector<float> Hat(bool open, std::uint32_t seed);
/// A crash cymbal, in stereo: each side has its own noise.
StereoBuffer Crash(std::uint32_t seed);

/// A filtered saw bass with a sub-octave square, gated for `held` seconds.
std::vector<float> Bass(double hz, double held);
/// The chip-style lead: a square with delayed vibrato; `layer` adds a soft saw an octave
/// down for the fuller sections.
std::vector<float> Lead(double hz, double held, bool layer);
/// One short, plucky arpeggio blip.
std::vector<float> Arp(double hz);
/// A wide, warm chord of detuned saws that swells in and rings out.
StereoBuffer Pad(const std::vector<int>& midiNotes, double held);

}  // namespace soundgen::instruments
