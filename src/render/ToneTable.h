// SPDX-License-Identifier: GPL-3.0-or-later
// The 256-entry tone table that applies invert, brightness, contrast and gamma to pixel bytes.
#pragma once

#include "DisplaySettings.h"

#include <array>
#include <cstdint>
#include <optional>

using ToneTable = std::array<std::uint8_t, 256>;

/// The tone table of the settings' effective values: none when nothing changes the tones
/// (brightness and contrast 0, gamma 1.0, no invert). Otherwise the identity table mapped, in
/// this order, through invert, brightness, contrast and gamma, each step rounded (+0.5,
/// truncated) and clamped to 0 … 255.
std::optional<ToneTable> BuildToneTable(const DisplaySettings& settings);
