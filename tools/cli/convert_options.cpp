/*
 * Describes the convert command's options and turns parsed arguments into conversion settings.
 * Both directions start from a default-constructed ConvertSettings, so the defaults marked in the
 * help are those used when an option is left out.
 */
#include "tools/cli/convert_options.hpp"

namespace {

// The help texts for brightness and contrast spell out these limits by hand and must change with
// them.
constexpr IntegerRange kPercent{-100, 100};

// The choices of a mode option, the default marked.
template <typename Value, std::size_t N>
std::vector<OptionChoice> Choices(const std::array<ConvertMode<Value>, N>& modes, Value defaultValue) {
    std::vector<OptionChoice> choices;
    for (const auto& mode : modes) {
        std::string help(mode.effect);
        // A mode without an effect text stays blank, even when it is the default.
        if (mode.value == defaultValue && !help.empty())
            help += " (default)";
        choices.push_back({std::string(mode.name), help});
    }
    return choices;
}

}  // namespace

CliCommand ConvertCommandRow() {
    const ConvertSettings defaults;
    CommandGrammar grammar{"zedovude-cli convert", {{"PICTURE"}, {"OUT.bmp"}}, {}};
    grammar.options = {
        {.name = "fit", .choices = Choices(kFitModes, defaults.fit)},
        {.name = "dither", .choices = Choices(kDitherModes, defaults.dither)},
        {.name = "brightness", .valueName = "N", .help = "-100..100, 0 leaves the picture as it is", .range = kPercent},
        {.name = "contrast", .valueName = "N", .help = "-100..100", .range = kPercent},
        {.name = "invert", .help = "white for black, light grey for dark grey"},
        {.name = "auto-tone", .help = "stretch the picture's levels to black and white first"},
        {.name = "crop",
         .valueName = "WxH+X+Y",
         .help = "only this part of the picture, in its pixels as shown\n"
                 "(after EXIF orientation); the fit applies to it"},
        {.name = "gravity",
         .choices = {{"attention", "cover keeps what draws the eye, a face (default)"},
                     {"center", "cover keeps the middle"}}},
        HelpOption(),
    };
    return {"convert",
            "turn any picture into a logo file",
            std::move(grammar),
            "Turns PICTURE (PNG, JPEG, GIF, BMP, WebP, TIFF, SVG...) into a logo file the\n"
            "phone takes: 100 x 58 pixels, 16 colours, drawn in the four greys.\n",
            "OUT is replaced only once the whole file is written.\n",
            {kExitOk, kExitUnreadable, kExitNotWritten, kExitUsage}};
}

// The arguments must have been parsed with ConvertCommandRow's grammar. Its choices restrict the
// mode names, and the lookups below are dereferenced without a test. Crop, gravity and auto-tone
// are not part of the settings; ConvertCommand reads them itself.
ConvertSettings ConvertSettingsOf(const ParsedArguments& args) {
    ConvertSettings settings;
    if (const auto fit = args.Value("fit"))
        settings.fit = *FitNamed(*fit);
    if (const auto dither = args.Value("dither"))
        settings.dither = *DitherNamed(*dither);
    // The grammar's range keeps the value within -100..100, so the cast to int loses nothing.
    settings.brightness = static_cast<int>(args.Integer("brightness").value_or(settings.brightness));
    settings.contrast = static_cast<int>(args.Integer("contrast").value_or(settings.contrast));
    settings.invert = args.Has("invert");
    return settings;
}
