// The conversion's modes, one table per list: the value, its name on the
// command line, its label in the window and what it does.
//
// How it works: every place that offers a mode reads it from these tables
// (the CLI's options, its help text and bash completion, the Import window's
// lists), so a mode added here appears everywhere at once and no list can
// drift from another. The labels are plain English; the window translates
// them where it shows them, under the context "ConvertMode" in which the
// labels are marked here. The tables are in the order of the enums, which
// the static_asserts below hold.
#pragma once

#include "wording/core_text.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class Fit { Contain, Cover, Stretch };
enum class Dither { Auto, None, FloydSteinberg, Atkinson, Ordered };

template <typename Value>
struct ConvertMode {
    Value value;
    std::string_view name;    // on the command line
    const char* label;        // in the window, translated there
    std::string_view effect;  // what it does, for the help; empty when the name says it
};

// clang-format off
inline constexpr std::array<ConvertMode<Fit>, 3> kFitModes = {{
    {Fit::Contain, "contain", QT_TRANSLATE_NOOP("ConvertMode", "Contain: the whole picture"), "the whole picture, centred on white"},
    {Fit::Cover, "cover", QT_TRANSLATE_NOOP("ConvertMode", "Cover: fill, cropping the edges"), "fill the display, cropping the picture's edges"},
    {Fit::Stretch, "stretch", QT_TRANSLATE_NOOP("ConvertMode", "Stretch: fill, changing the shape"), "fill the display, changing the picture's shape"},
}};

inline constexpr std::array<ConvertMode<Dither>, 5> kDitherModes = {{
    {Dither::Auto, "auto", QT_TRANSLATE_NOOP("ConvertMode", "Automatic"), "drawings exact, photographs dithered"},
    {Dither::None, "none", QT_TRANSLATE_NOOP("ConvertMode", "None"), ""},
    {Dither::FloydSteinberg, "floyd-steinberg", QT_TRANSLATE_NOOP("ConvertMode", "Floyd-Steinberg"), ""},
    {Dither::Atkinson, "atkinson", QT_TRANSLATE_NOOP("ConvertMode", "Atkinson"), ""},
    {Dither::Ordered, "ordered", QT_TRANSLATE_NOOP("ConvertMode", "Ordered"), ""},
}};
// clang-format on

template <typename Value, std::size_t N>
[[nodiscard]] constexpr bool InEnumOrder(const std::array<ConvertMode<Value>, N>& modes) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(modes[i].value) != i)
            return false;
    return true;
}
static_assert(InEnumOrder(kFitModes) && InEnumOrder(kDitherModes), "a mode table is out of its enum's order");

template <typename Value, std::size_t N>
[[nodiscard]] constexpr std::array<std::string_view, N> ModeNames(const std::array<ConvertMode<Value>, N>& modes) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i)
        names[i] = modes[i].name;
    return names;
}

// The names alone ("contain", "floyd-steinberg", ...), by enum value.
inline constexpr auto kFitNames = ModeNames(kFitModes);
inline constexpr auto kDitherNames = ModeNames(kDitherModes);

template <typename Value, std::size_t N>
[[nodiscard]] constexpr std::optional<Value> ModeNamed(const std::array<ConvertMode<Value>, N>& modes,
                                                       std::string_view name) {
    for (const auto& mode : modes)
        if (mode.name == name)
            return mode.value;
    return std::nullopt;
}

[[nodiscard]] inline std::optional<Fit> FitNamed(std::string_view name) {
    return ModeNamed(kFitModes, name);
}
[[nodiscard]] inline std::optional<Dither> DitherNamed(std::string_view name) {
    return ModeNamed(kDitherModes, name);
}
