#include "convert_options.h"

#include "command_support.h"
#include "conversion.h"
#include "frame_options.h"
#include "output_file.h"
#include "utf8.h"

#include <algorithm>
#include <charconv>

namespace monoslate::cli {

namespace {

const std::string kCommand = "convert";

std::optional<int> integerIn(const std::string& text, int min, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + (!text.empty() && text[0] == '+'), end, value);
    if (error != std::errc() || at != end || text.empty() || value < min || value > max)
        return std::nullopt;
    return value;
}

bool isIdentifierCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The dithering modes' names, as the help lists them.
std::string ditherNames()
{
    std::string names;
    for (const Dither d : kDithers)
        names += (names.empty() ? "" : ", ") + std::string(DitherName(d));
    return names;
}

bool beginsIdentifier(const std::string& name)
{
    return !name.empty() && isIdentifierCharacter(name[0]) && !(name[0] >= '0' && name[0] <= '9');
}

// A linker section's name: letters, digits and . _ $ -, which stand in a C
// string as they are.
bool isSectionName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return isIdentifierCharacter(c) || c == '.' || c == '$' || c == '-';
    });
}

std::string lowerCase(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

std::string ImageNameFromFile(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos)
        name.resize(dot);
    // Each character outside [A-Za-z0-9_] becomes '_', one for each UTF-16
    // unit it takes (two beyond the Basic Multilingual Plane), as names
    // always were made: "café" is "caf_".
    std::string identifier;
    for (const char *p = name.data(), *end = p + name.size(); p < end;) {
        const std::size_t length = Utf8Length(p, end);
        if (length == 1 && isIdentifierCharacter(*p))
            identifier += *p;
        else
            identifier.append(length == 4 ? 2 : 1, '_');
        p += length;
    }
    return identifier;
}

std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args, int& exitCode)
{
    std::vector<Option> declared{
        {{"threshold"}, "N",
            "Black-and-white threshold, 32 to 192: a pixel whose luma is above it becomes white (default 96). "
            "Dithered, the picture is lighter below 96 and darker above."},
        {{"zoom"}, "PERCENT", "Zoom in percent, 20 to 200 (default 100)."},
        {{"center", "centre"}, {}, "Centre the picture on the frame."},
        {{"background"}, "COLOUR", "Background of the frame: black or white (default black)."},
        {{"dither"}, "MODE", "How grey becomes black and white (default none): " + ditherNames() + "."},
        {{"serpentine"}, "on|off", "Error diffusion alternates its direction from row to row (default on)."},
        {{"gamma"}, "perceptual|linear|srgb",
            "Where dithering measures grey: levels to the power 1.5, linear light, or sRGB levels "
            "(default perceptual)."},
        {{"brightness"}, "N", "Brightness, -100 to 100 (default 0)."},
        {{"contrast"}, "N", "Contrast, -100 to 100 (default 0)."},
        {{"auto-threshold"}, {}, "Take the threshold that parts the picture's tones best (Otsu's)."},
        {{"invert"}, {}, "Swap black and white in everything written, for displays that take 1 as black."},
    };
    for (std::vector<Option> more : {FrameFormatOptions(), TurnOptions()})
        declared.insert(declared.end(), more.begin(), more.end());
    declared.insert(declared.end(),
        {
            {{"name"}, "NAME",
                "Image name of a single picture: the arrays are gNAME and gPartial_NAME (default: the file's base "
                "name)."},
            {{"header"}, {}, "Write a header: #pragma once and #include <stdint.h> before the arrays."},
            {{"const"}, {}, "Declare the arrays and their sizes const, so that firmware keeps them in flash."},
            {{"declarations"}, "FILE",
                "Also write a declarations header to FILE (extern declarations in extern \"C\" guards, each size "
                "also as a constant such as LOGO_PARTIAL_WIDTH); the text is then the source that defines the "
                "arrays and includes the header by its file name. Sizes are named after their picture."},
            {{"picture-sizes"}, {},
                "Name a single picture's partial sizes after it (NAME_Partial_width, ...) instead of Image_4, so "
                "that headers of one picture each link together."},
            {{"type"}, "TYPE", "Element type of the arrays: 'unsigned char' (default) or uint8_t."},
            {{"progmem"}, {},
                "AVR: PROGMEM on each array, to keep it in flash (with <avr/pgmspace.h>; implies --const)."},
            {{"section"}, "NAME", "Put each array in the linker section NAME."},
            {{"align"}, "N", "Align each array to N bytes, a power of two up to 65536."},
            {{"log"}, {}, "Print the conversion log on standard error."},
            {{"preview"}, "FILE", "Also write the black-and-white frame of a single picture as a PNG file."},
            {{"o", "output"}, "FILE", "Write the text to FILE instead of standard output."},
            HelpOption(),
        });
    Arguments arguments("Converts JPEG or PNG pictures into one-bit frames for a panel (360 x 240 unless --size\n"
                        "says otherwise) and writes their C array declarations (and each partial image's block\n"
                        "when a picture does not fill the panel). Several pictures go into one text, each named\n"
                        "after its file.",
        std::move(declared),
        {{"convert", "Convert pictures.", {}}, {"PICTURE", "The JPEG or PNG files to convert.", "PICTURE..."}});

    exitCode = kExitOk;
    if (!ParseCommand(arguments, args, kCommand, exitCode))
        return std::nullopt;
    auto usage = [&](const std::string& message) {
        exitCode = UsageError(kCommand, message);
        return std::nullopt;
    };
    const std::vector<std::string>& positional = arguments.positionals();
    if (positional.size() < 2)
        return usage("Missing PICTURE.");

    ConvertOptions options;
    const std::string threshold = arguments.value("threshold", "96");
    const auto thresholdValue = integerIn(threshold, kMinThreshold, kMaxThreshold);
    if (!thresholdValue)
        return usage("--threshold must be a whole number from " + std::to_string(kMinThreshold) + " to "
            + std::to_string(kMaxThreshold) + ", not '" + threshold + "'.");
    options.settings.threshold = *thresholdValue;
    const std::string zoom = arguments.value("zoom", "100");
    const auto zoomValue = integerIn(zoom, kMinZoomPercent, kMaxZoomPercent);
    if (!zoomValue)
        return usage("--zoom must be a whole number from " + std::to_string(kMinZoomPercent) + " to "
            + std::to_string(kMaxZoomPercent) + ", not '" + zoom + "'.");
    options.settings.zoomPercent = *zoomValue;
    options.settings.centre = arguments.isSet("center");
    const std::string background = arguments.value("background", "black");
    const std::string colour = lowerCase(background);
    if (colour != "black" && colour != "white")
        return usage("--background must be black or white, not '" + background + "'.");
    options.settings.background = colour == "white" ? Background::White : Background::Black;
    options.autoThreshold = arguments.isSet("auto-threshold");
    if (options.autoThreshold && arguments.isSet("threshold"))
        return usage("--threshold and --auto-threshold cannot be used together.");

    const std::string mode = arguments.value("dither", "none");
    const std::optional<Dither> dither = DitherNamed(lowerCase(mode));
    if (!dither)
        return usage("--dither must be one of " + ditherNames() + ", not '" + mode + "'.");
    options.settings.dither = *dither;
    const std::string serpentine = lowerCase(arguments.value("serpentine", "on"));
    if (serpentine != "on" && serpentine != "off")
        return usage("--serpentine must be on or off, not '" + arguments.value("serpentine") + "'.");
    options.settings.serpentine = serpentine == "on";
    const std::optional<Gamma> gamma = GammaNamed(lowerCase(arguments.value("gamma", "perceptual")));
    if (!gamma)
        return usage("--gamma must be perceptual, linear or srgb, not '" + arguments.value("gamma") + "'.");
    options.settings.gamma = *gamma;
    for (const auto& [option, value] :
        {std::pair{"brightness", &options.settings.brightness}, std::pair{"contrast", &options.settings.contrast}}) {
        const std::string text = arguments.value(option, "0");
        const std::optional<int> v = integerIn(text, kMinTone, kMaxTone);
        if (!v)
            return usage("--" + std::string(option) + " must be a whole number from " + std::to_string(kMinTone)
                + " to " + std::to_string(kMaxTone) + ", not '" + text + "'.");
        *value = *v;
    }
    options.settings.invert = arguments.isSet("invert");
    std::string error;
    const std::optional<FrameFormat> format = ReadFrameFormat(arguments, error);
    if (!format)
        return usage(error);
    options.settings.format = *format;
    const std::optional<Turn> turn = ReadTurn(arguments, error);
    if (!turn)
        return usage(error);
    options.settings.turn = *turn;
    if (const std::string why = ConversionSettingsError(options.settings); !why.empty())
        return usage(why);

    options.pictures.assign(positional.begin() + 1, positional.end());
    const bool several = options.pictures.size() > 1;
    options.text.header = arguments.isSet("header");
    options.text.constant = arguments.isSet("const");
    options.text.pictureSizes = arguments.isSet("picture-sizes");
    options.declarations = arguments.value("declarations");
    const bool declarations = arguments.isSet("declarations");
    // Each picture's sizes take its name: the name must begin as a C
    // identifier.
    const bool ownSizes = several || options.text.pictureSizes || declarations;
    if (const std::string type = arguments.value("type", "unsigned char"); type == "unsigned char" || type == "uint8_t")
        options.text.type = type;
    else
        return usage("--type must be 'unsigned char' or uint8_t, not '" + type + "'.");
    options.text.progmem = arguments.isSet("progmem");
    options.text.section = arguments.value("section");
    if (arguments.isSet("section") && !isSectionName(options.text.section))
        return usage("--section must be letters, digits and . _ $ -, not '" + options.text.section + "'.");
    if (options.text.progmem && arguments.isSet("section"))
        return usage("--progmem and --section cannot be used together: PROGMEM chooses the section.");
    if (arguments.isSet("align")) {
        const std::string align = arguments.value("align");
        const std::optional<int> bytes = integerIn(align, 1, 65536);
        if (!bytes || (*bytes & (*bytes - 1)) != 0)
            return usage("--align must be a power of two from 1 to 65536, not '" + align + "'.");
        options.text.align = *bytes;
    }
    if (several && arguments.isSet("name"))
        return usage("--name names a single PICTURE; with several, each is named after its file.");
    if (several && arguments.isSet("preview"))
        return usage("--preview takes a single PICTURE.");
    if (arguments.isSet("name")) {
        options.names = {arguments.value("name")};
        // The arrays are gNAME and gPartial_NAME: anything else would not
        // compile, nor read back.
        if (!std::all_of(options.names[0].begin(), options.names[0].end(), isIdentifierCharacter))
            return usage("--name must be letters, digits and underscores, not '" + options.names[0] + "'.");
        if (ownSizes && !beginsIdentifier(options.names[0]))
            return usage("--name must begin with a letter or an underscore when the sizes take it, not '"
                + options.names[0] + "'.");
    } else {
        for (const std::string& picture : options.pictures) {
            std::string name = ImageNameFromFile(picture);
            // When the name also begins the partial image's size variables,
            // it must begin as a C identifier.
            if (ownSizes && !beginsIdentifier(name))
                name = "Image_" + name;
            for (std::size_t i = 0; i < options.names.size(); ++i) {
                if (options.names[i] == name)
                    return usage("'" + options.pictures[i] + "' and '" + picture + "' would both be named '" + name
                        + "'; rename one.");
            }
            options.names.push_back(name);
        }
    }
    // Different names can still declare one identifier: logo's partial
    // image and the frame of Partial_logo are both gPartial_logo.
    for (std::size_t i = 0; i < options.names.size(); ++i) {
        for (const std::string& mine :
            DeclaredIdentifiers(options.names[i], ownSizes, declarations, options.settings.format)) {
            for (std::size_t j = 0; j < i; ++j) {
                const std::vector<std::string> theirs
                    = DeclaredIdentifiers(options.names[j], ownSizes, declarations, options.settings.format);
                if (std::find(theirs.begin(), theirs.end(), mine) != theirs.end())
                    return usage("'" + options.pictures[j] + "' and '" + options.pictures[i] + "' would both declare '"
                        + mine + "'; rename one.");
            }
        }
    }

    options.log = arguments.isSet("log");
    // Every output names a file; "-" is standard output.
    for (const auto& [option, written] :
        {std::pair{"output", "-o"}, std::pair{"preview", "--preview"}, std::pair{"declarations", "--declarations"}}) {
        if (arguments.isSet(option) && arguments.value(option).empty())
            return usage(std::string(written) + " needs a file name ('-' is standard output).");
    }
    options.preview = arguments.value("preview");
    options.output = arguments.value("output", "-");
    const std::vector<std::pair<std::string, std::string>> outputs{
        {"-o", options.output}, {"--preview", options.preview}, {"--declarations", options.declarations}};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (!outputs[i].second.empty() && !outputs[j].second.empty()
                && NameOneFile(outputs[i].second, outputs[j].second))
                return usage(outputs[i].first + " and " + outputs[j].first + " both name '" + outputs[j].second
                    + "'; each output needs a file of its own.");
        }
    }
    return options;
}

} // namespace monoslate::cli
