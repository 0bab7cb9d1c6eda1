/*
 * Turns convert's command line into a ConversionJob, or into one usage error, before a picture is
 * converted. Parsing declares the options, then reads the settings, the form of the text, the
 * frames, the names and the outputs, in that order, because later readers need what earlier ones
 * found: the panel's size picks a display, and the target and frame choice decide which
 * identifiers the names must not share. Each reader returns a Result, and the first failure ends
 * the parse. Panel format, target and turn are read by the functions of frame_options.h.
 */
#include "convert_options.h"

#include "frame_options.h"
#include "text/text.h"
#include "write/write.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <thread>

namespace monoslate::cli {

namespace {

// The most pictures converted at once.
constexpr int kMaxJobs = 64;

// Reads a whole decimal number from min to max, or nothing. The parse must reach the end of the
// text, so "12px", " 12" and "" give nothing, and a number too large for int comes back as an
// error rather than wrapped.
std::optional<int> integerIn(const std::string& text, int min, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // std::from_chars takes no leading plus, so one is stepped over here: the bool adds 1 to the
    // pointer for "+20" and 0 for "20". The emptiness test comes first, so that text[0] is not
    // used as a character of an empty text.
    const auto [at, error] = std::from_chars(text.data() + (!text.empty() && text[0] == '+'), end, value);
    if (error != std::errc() || at != end || text.empty() || value < min || value > max)
        return std::nullopt;
    return value;
}

// Plain ASCII ranges rather than isalnum, whose answer depends on the locale and which is
// undefined for a negative char, as UTF-8 bytes can be.
bool isIdentifierCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The dithering modes' names, as the help lists them.
std::string ditherNames()
{
    std::string names;
    for (const auto& [dither, name, label] : kNames<Dither>)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

// "from 32 to 192": an option's range, as its usage error says it.
std::string range(int min, int max)
{
    return "from " + std::to_string(min) + " to " + std::to_string(max);
}

// A C identifier may hold digits but not begin with one: "7seg" fails and "_7seg" passes. An empty
// name fails before its first character is looked at.
bool beginsIdentifier(const std::string& name)
{
    return !name.empty() && isIdentifierCharacter(name[0]) && !(name[0] >= '0' && name[0] <= '9');
}

// A linker section's name: letters, digits and . _ $ -, which stand in a C
// string as they are.
bool isSectionName(const std::string& name)
{
    // all_of is true of an empty range, so an empty name has to be turned away separately.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return isIdentifierCharacter(c) || c == '.' || c == '$' || c == '-';
    });
}

// A section that the linker fills with zeros instead of the values given:
// .bss, .sbss, .tbss and .noinit, and their named parts (.bss.frames).
bool holdsZeros(std::string_view section)
{
    for (const std::string_view zeros : {".bss", ".sbss", ".tbss", ".noinit"}) {
        // A prefix alone is not enough: ".bss.frames" matches because a dot follows ".bss", while
        // ".bssdata" is a section of its own and does not. The index is in range, since a section
        // that begins with the prefix and is not equal to it must be longer.
        if (section == zeros || (section.starts_with(zeros) && section[zeros.size()] == '.'))
            return true;
    }
    return false;
}

// Whether a header's file name can stand in the source's #include "NAME".
bool includable(std::string_view name)
{
    // An empty name passes, so a run without --declarations gets through the check in
    // checkOutputs.
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '"' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

// Pictures converted at once unless -j says: one a core.
int defaultJobs()
{
    // hardware_concurrency may return 0 when the count is not known; the clamp turns that into one
    // job, and holds a machine of 96 cores to 64.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kMaxJobs)));
}

// Changes A to Z alone, whatever the locale, and leaves other bytes as they are. It lets the
// background, dither, gamma and serpentine values be typed in any case; their error messages still
// quote what was typed.
std::string lowerCase(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// The options `convert` takes, with their help.
std::vector<Option> convertOptions()
{
    // The defaults in the help come from a default-made ConversionSettings, the same source
    // readSettings falls back on, so changing a default there changes both.
    const ConversionSettings defaults;
    auto defaultOf = [](auto value) { return " (default " + std::string(NameOf(value)) + ")"; };
    std::vector<Option> declared{
        {{"threshold"}, "N",
            "Black-and-white threshold, " + std::to_string(kMinThreshold) + " to " + std::to_string(kMaxThreshold)
                + ": a pixel whose luma is above it becomes white (default " + std::to_string(defaults.threshold)
                + "). Dithered, the picture is lighter below " + std::to_string(kNeutralThreshold)
                + " and darker above."},
        {{"zoom"}, "PERCENT",
            "Zoom in percent, " + std::to_string(kMinZoomPercent) + " to " + std::to_string(kMaxZoomPercent)
                + " (default " + std::to_string(defaults.zoomPercent) + ")."},
        {{"center", "centre"}, {}, "Centre the picture on the frame."},
        {{"background"}, "COLOUR",
            "Background of the frame: " + kNames<Background>.choices() + defaultOf(defaults.background) + "."},
        {{"dither"}, "MODE",
            "How grey becomes black and white" + defaultOf(defaults.dither) + ": " + ditherNames() + "."},
        {{"serpentine"}, "on|off",
            "Error diffusion alternates its direction from row to row (default "
                + std::string(defaults.serpentine ? "on" : "off") + ")."},
        {{"gamma"}, kNames<Gamma>.joined("|"),
            "Where dithering measures grey: levels to the power 1.5, linear light, or sRGB levels"
                + defaultOf(defaults.gamma) + "."},
        {{"brightness"}, "N",
            "Brightness, " + std::to_string(kMinTone) + " to " + std::to_string(kMaxTone) + " (default "
                + std::to_string(defaults.brightness) + ")."},
        {{"contrast"}, "N",
            "Contrast, " + std::to_string(kMinTone) + " to " + std::to_string(kMaxTone) + " (default "
                + std::to_string(defaults.contrast) + ")."},
        {{"auto-threshold"}, {}, "Take the threshold that parts the picture's tones best (Otsu's)."},
        {{"invert"}, {}, "Swap black and white in everything written, for displays that take 1 as black."},
    };
    // The shared format and turn options go between the picture settings and the output options.
    // Elements of an initializer list are const, so their options are copied in, not moved.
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
            {{"type"}, "TYPE", "Element type of the arrays: '" + FramesFileOptions().type + "' (default) or uint8_t."},
            {{"progmem"}, {},
                "AVR: PROGMEM on each array, to keep it in flash (with <avr/pgmspace.h>; implies --const)."},
            {{"section"}, "NAME", "Put each array in the linker section NAME."},
            {{"align"}, "N", "Align each array to N bytes, a power of two up to 65536."},
            {{"frames"}, "WHICH",
                "An animated GIF or WebP's frames to convert: all, a frame N, or a range A-B, counted from 1 "
                "(default: the first, as a still picture's). all and A-B write each picture as a table of its "
                "frames, gNAME[COUNT][BYTES], with NAME_FRAME_COUNT and NAME_DELAYS_MS[COUNT]; a still picture "
                "is one frame."},
            {{"j", "jobs"}, "N",
                "Read and convert N pictures at once, each on a core of its own (default: as many as there are "
                "cores, "
                    + std::to_string(defaultJobs()) + " here). The text is the same, byte for byte."},
            {{"log"}, {}, "Print the conversion log on standard error."},
            {{"preview"}, "FILE",
                "Also write a single picture's frame as the panel shows it (its greys and accent too) as a PNG "
                "file."},
            {{"o", "output"}, "FILE", "Write the text to FILE instead of standard output."},
            HelpOption(),
        });
    return declared;
}

// The settings the options give.
Result<ConversionSettings> readSettings(const Arguments& arguments)
{
    // `settings` starts equal to `defaults` and is overwritten option by option; it is returned
    // only once each value, and then the whole, has passed its check.
    const ConversionSettings defaults;
    ConversionSettings settings;
    // An option that was not given falls back on its default written as text, which then takes the
    // same path as a typed value. A default outside its own range would therefore fail here, with
    // an error about an option the user never gave.
    const std::string threshold = arguments.value("threshold", std::to_string(defaults.threshold));
    const auto thresholdValue = integerIn(threshold, kMinThreshold, kMaxThreshold);
    if (!thresholdValue)
        return Failure{
            "--threshold must be a whole number " + range(kMinThreshold, kMaxThreshold) + ", not '" + threshold + "'."};
    settings.threshold = *thresholdValue;
    const std::string zoom = arguments.value("zoom", std::to_string(defaults.zoomPercent));
    const auto zoomValue = integerIn(zoom, kMinZoomPercent, kMaxZoomPercent);
    if (!zoomValue)
        return Failure{
            "--zoom must be a whole number " + range(kMinZoomPercent, kMaxZoomPercent) + ", not '" + zoom + "'."};
    settings.zoomPercent = *zoomValue;
    settings.centre = arguments.isSet("center");
    const std::string background = arguments.value("background", std::string(NameOf(defaults.background)));
    const std::optional<Background> colour = Named<Background>(lowerCase(background));
    if (!colour)
        return Failure{"--background must be " + kNames<Background>.choices() + ", not '" + background + "'."};
    settings.background = *colour;
    settings.autoThreshold = arguments.isSet("auto-threshold");
    // Asks whether --threshold was given, not what it says: naming even the default value beside
    // --auto-threshold is a contradiction.
    if (settings.autoThreshold && arguments.isSet("threshold"))
        return Failure{"--threshold and --auto-threshold cannot be used together."};

    const std::string mode = arguments.value("dither", std::string(NameOf(defaults.dither)));
    const std::optional<Dither> dither = Named<Dither>(lowerCase(mode));
    if (!dither)
        return Failure{"--dither must be one of " + ditherNames() + ", not '" + mode + "'."};
    settings.dither = *dither;
    // `serpentine` holds the lowered text, so "ON" works; the error reads the option again to
    // quote it as typed.
    const std::string serpentine = lowerCase(arguments.value("serpentine", defaults.serpentine ? "on" : "off"));
    if (serpentine != "on" && serpentine != "off")
        return Failure{"--serpentine must be on or off, not '" + arguments.value("serpentine") + "'."};
    settings.serpentine = serpentine == "on";
    const std::optional<Gamma> gamma
        = Named<Gamma>(lowerCase(arguments.value("gamma", std::string(NameOf(defaults.gamma)))));
    if (!gamma)
        return Failure{"--gamma must be " + kNames<Gamma>.choices() + ", not '" + arguments.value("gamma") + "'."};
    settings.gamma = *gamma;
    // Each pair ties an option's name to the field it fills. The field still holds its default
    // when it is read for the fallback, and is overwritten after the range check, so both tone
    // options share one check and one message.
    for (const auto& [option, value] :
        {std::pair{"brightness", &settings.brightness}, std::pair{"contrast", &settings.contrast}}) {
        const std::string text = arguments.value(option, std::to_string(*value));
        const std::optional<int> v = integerIn(text, kMinTone, kMaxTone);
        if (!v)
            return Failure{"--" + std::string(option) + " must be a whole number " + range(kMinTone, kMaxTone)
                + ", not '" + text + "'."};
        *value = *v;
    }
    settings.invert = arguments.isSet("invert");
    // Read here because the format is part of the settings, and because readText later needs its
    // panel size to choose a display.
    const Result<FrameFormat> format = ReadFrameFormat(arguments);
    if (!format)
        return Failure{format.error()};
    settings.format = *format;
    const Result<Turn> turn = ReadTurn(arguments);
    if (!turn)
        return Failure{turn.error()};
    settings.turn = *turn;
    // Comes last, since it judges the settings together; the checks above each look at one option
    // or one pair.
    if (Result<void> valid = CheckSettings(settings); !valid)
        return Failure{valid.error()};

    return settings;
}

// The options that shape C arrays alone, which a target of another language
// does not take.
constexpr std::array kCOptions{"header", "declarations", "const", "type", "progmem", "section", "picture-sizes"};

// How the arrays are declared, and for which target.
Result<FramesFileOptions> readText(const Arguments& arguments, Size panel)
{
    FramesFileOptions text;
    // The panel matters because the display defaults to the one its size suggests. ReadFrameFormat
    // has already made this choice with the same arguments and the same panel, so the layout and
    // the text agree on the target.
    const Result<TargetChoice> target = ReadTarget(arguments, panel);
    if (!target)
        return Failure{target.error()};
    text.target = target->target;
    text.display = target->display;
    // Two questions are asked because a target that is itself a binary file can have a text target
    // in C; the second half catches that one. When either holds, an option that shapes C arrays is
    // refused rather than silently ignored.
    if (const Language language = LanguageOf(TextTargetOf(text.target));
        language != Language::C || LanguageOf(text.target) == Language::Binary) {
        // The last wording covers the binary files and whatever language is neither Python nor
        // Rust.
        const std::string writes = language == Language::Python ? "a MicroPython module"
            : language == Language::Rust                        ? "Rust constants"
                                                                : "a file of its own";
        for (const char* option : kCOptions) {
            if (arguments.isSet(option))
                return Failure{"--" + std::string(option) + " shapes C arrays; " + std::string(NameOf(text.target))
                    + " writes " + writes + "."};
        }
        // Kept out of kCOptions because one target that does not write C arrays, Lvgl9Bin, still
        // takes an alignment, for its rows.
        if (arguments.isSet("align") && text.target != Target::Lvgl9Bin)
            return Failure{"--align shapes C arrays and LVGL 9's rows; " + std::string(NameOf(text.target)) + " writes "
                + writes + "."};
    }
    text.header = arguments.isSet("header");
    text.constant = arguments.isSet("const");
    text.pictureSizes = arguments.isSet("picture-sizes");
    // Compared exactly, so "UINT8_T" is refused. The text goes into the declarations as it stands,
    // which is why these two spellings are let through and no others.
    if (const std::string type = arguments.value("type", text.type); type == "unsigned char" || type == "uint8_t")
        text.type = type;
    else
        return Failure{"--type must be 'unsigned char' or uint8_t, not '" + type + "'."};
    text.progmem = arguments.isSet("progmem");
    text.section = arguments.value("section");
    // Tests isSet as well, so that an option left out passes while one given with an empty value
    // is refused.
    if (arguments.isSet("section") && !isSectionName(text.section))
        return Failure{"--section must be letters, digits and . _ $ -, not '" + text.section + "'."};
    if (holdsZeros(text.section))
        return Failure{"--section " + text.section
            + " is for data the program starts with zeros (it takes no values from the file); the arrays have "
              "values: choose another section."};
    if (text.progmem && arguments.isSet("section"))
        return Failure{"--progmem and --section cannot be used together: PROGMEM chooses the section."};
    if (arguments.isSet("align")) {
        const std::string align = arguments.value("align");
        const std::optional<int> bytes = integerIn(align, 1, 65536);
        // Clearing the lowest set bit of a power of two leaves nothing: 16 & 15 is 0, while 24 &
        // 23 is 16 and fails. Zero would pass this test too, and is kept out by the lower bound of
        // 1.
        if (!bytes || (*bytes & (*bytes - 1)) != 0)
            return Failure{"--align must be a power of two from 1 to 65536, not '" + align + "'."};
        text.align = *bytes;
    }
    return text;
}

// Which frames --frames chooses.
Result<FrameChoice> readFrames(const Arguments& arguments)
{
    // A default FrameChoice stands for the option left out, which the help describes as the first
    // frame.
    if (!arguments.isSet("frames"))
        return FrameChoice{};
    const std::string& text = arguments.value("frames");
    if (text == "all")
        return FrameChoice::All();
    // Splits at the first dash: "3-7" gives 3 and 7. Without a dash, substr(0, npos) is the whole
    // text and `last` copies `first`, so "5" is checked once. "-5" and "3-" leave an empty half,
    // which integerIn refuses, and "7-3" fails the order test.
    const std::size_t dash = text.find('-');
    const std::optional<int> first = integerIn(text.substr(0, dash), 1, kMaxAnimationFrames);
    const std::optional<int> last
        = dash == std::string::npos ? first : integerIn(text.substr(dash + 1), 1, kMaxAnimationFrames);
    if (!first || !last || *last < *first)
        return Failure{"--frames takes all, a frame N or a range A-B (A no later than B), frames counted "
            + range(1, kMaxAnimationFrames) + ", not '" + text + "'."};
    // The dash decides, not the numbers: "4-4" is a Range of one frame, whereas "4" is One.
    return dash == std::string::npos ? FrameChoice::One(*first) : FrameChoice::Range(*first, *last);
}

// The pictures' image names: each picture's own, or the one --name gives.
// When `ownSizes`, each name also begins its picture's size variables.
Result<std::vector<std::string>> readNames(const Arguments& arguments, const std::vector<std::string>& pictures,
    bool ownSizes, bool declarations, const FrameFormat& format, Target target, bool tables)
{
    // Holds one name for each picture, in the pictures' order; the messages below rely on that
    // when they use one index for both lists.
    std::vector<std::string> names;
    if (arguments.isSet("name")) {
        // A single name is enough, because ParseConvertOptions has already refused --name with
        // several pictures.
        names = {arguments.value("name")};
        if (names[0].empty())
            return Failure{"--name needs a name: letters, digits and underscores."};
        // The arrays are gNAME and gPartial_NAME: anything else would not
        // compile, nor read back.
        if (!std::all_of(names[0].begin(), names[0].end(), isIdentifierCharacter))
            return Failure{"--name must be letters, digits and underscores, not '" + names[0] + "'."};
        // A leading digit does no harm in gNAME, where the g comes first: "7seg" gives g7seg. It
        // matters once a size variable or constant begins with the name itself.
        if (ownSizes && !beginsIdentifier(names[0]))
            return Failure{
                "--name must begin with a letter or an underscore when the sizes take it, not '" + names[0] + "'."};
        // A name the user chose is refused, where a name made from a file's is given a prefix
        // instead: the user can pick another, and a silent change would break the code that refers
        // to it.
        if (IsKeyword(names[0], target))
            return Failure{"--name '" + names[0] + "' is a keyword of the target's language; choose another."};
    } else {
        for (const std::string& picture : pictures) {
            std::string name = ImageNameFromFile(picture);
            // When the name also begins the partial image's size variables,
            // it must begin as a C identifier.
            if ((ownSizes && !beginsIdentifier(name)) || IsKeyword(name, target))
                name = "Image_" + name;
            // Compares the finished names, after the prefix: with sizes of their own, 7.png and
            // Image_7.png both come to "Image_7". Files of the same name in different folders, or
            // differing in their extension alone, meet here too.
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == name)
                    return Failure{
                        "'" + pictures[i] + "' and '" + picture + "' would both be named '" + name + "'; rename one."};
            }
            names.push_back(name);
        }
    }
    // Different names can still declare one identifier: logo's partial
    // image and the frame of Partial_logo are both gPartial_logo.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Compares each picture's identifiers with those of the pictures before it, so each pair
        // is looked at once. The lists depend on the format, target and tables, hence the many
        // parameters. With a single name the inner loop has nothing to compare.
        for (const std::string& mine : DeclaredIdentifiers(names[i], ownSizes, declarations, format, target, tables)) {
            for (std::size_t j = 0; j < i; ++j) {
                const std::vector<std::string> theirs
                    = DeclaredIdentifiers(names[j], ownSizes, declarations, format, target, tables);
                if (std::find(theirs.begin(), theirs.end(), mine) != theirs.end())
                    return Failure{"'" + pictures[j] + "' and '" + pictures[i] + "' would both declare '" + mine
                        + "'; rename one."};
            }
        }
    }
    return names;
}

// Whether each output the job writes lands in a place of its own.
Result<void> checkOutputs(const Arguments& arguments, const ConversionJob& job)
{
    // Every output names a file; "-" is standard output.
    for (const auto& [option, written] :
        {std::pair{"output", "-o"}, std::pair{"preview", "--preview"}, std::pair{"declarations", "--declarations"}}) {
        // An option left out is fine, but one given as an empty text, as an unset shell variable
        // would leave it, would otherwise look the same as not given and the file would silently
        // not be written.
        if (arguments.isSet(option) && arguments.value(option).empty())
            return Failure{std::string(written) + " needs a file name ('-' is standard output)."};
    }
    // The source includes the header by its file name: one that standard
    // output or a device stands for names nothing the compiler can open.
    if (!job.declarations.empty() && IsWrittenInPlace(job.declarations))
        return Failure{"--declarations needs a file, not '" + job.declarations
            + "': the source includes the header by its file name."};
    // Cuts the path down to what the #include will say: "out/logo.h" gives "logo.h". Without a
    // slash find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole name.
    if (const std::string& header = job.declarations; !includable(header.substr(header.find_last_of('/') + 1)))
        return Failure{"--declarations '" + header
            + "': the source includes the header by its file name, which cannot hold a quote, a backslash or a "
              "control character."};
    const std::vector<std::pair<std::string, std::string>> outputs{
        {"-o", job.output}, {"--preview", job.preview}, {"--declarations", job.declarations}};
    // Starting j after i compares each pair once, three in all. Empty names are skipped, since an
    // output that was not asked for cannot collide.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const std::string& a = outputs[i].second;
            const std::string& b = outputs[j].second;
            if (a.empty() || b.empty() || !ShareDestination(a, b))
                continue;
            // The two are already known to share a place, so asking about one of them settles it
            // for both. The check picks the clearer message: "-" and another name for standard
            // output need not look alike.
            if (ShareDestination(a, "-"))
                return Failure{outputs[i].first + " and " + outputs[j].first
                    + " both write to standard output; each output needs a place of its own."};
            return Failure{outputs[i].first + " and " + outputs[j].first + " both name '" + b
                + "'; each output needs a file of its own."};
        }
    }
    return {};
}

} // namespace

// "pics/logo.v2.png" becomes "logo.v2" and then "logo_v2": the last dot alone ends the name, and
// the one before it turns into an underscore. A file called ".png" leaves an empty name. The
// result may begin with a digit, which readNames deals with when it matters.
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
        // Steps by whole characters, not bytes, so that the two bytes of "é" give one underscore.
        // A character of four bytes takes a surrogate pair in UTF-16 and gives two. Changing these
        // counts would rename the arrays that existing firmware refers to.
        const std::size_t length = Utf8Length(p, end);
        if (length == 1 && isIdentifierCharacter(*p))
            identifier += *p;
        else
            identifier.append(length == 4 ? 2 : 1, '_');
        p += length;
    }
    return identifier;
}

// Runs the readers above in the order their results are needed and fills the job as it goes. A
// failure returns at once, so the caller gets either complete options or one message, never a
// half-filled job.
Result<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args)
{
    Arguments arguments("Converts pictures (JPEG, PNG, WebP, GIF, BMP, TIFF, HEIC, AVIF, SVG, PBM, PGM, PPM) into\n"
                        "frames for a panel (360 x 240 unless --size says otherwise) in the form the options say\n"
                        "(one bit, four greys, an accent colour) and writes their C array declarations (and each\n"
                        "partial image's block when a picture does not fill the panel), or the target's text or\n"
                        "file. Several pictures go into one text, each named after its file. A text of any form\n"
                        "but the first (360 x 240, one bit, Monoslate's arrays) opens with a line naming its form,\n"
                        "which render reads.",
        convertOptions(),
        {{"convert", "Convert pictures.", {}},
            {"PICTURE", "The picture files to convert, each told by its content.", "PICTURE..."}});

    ConvertOptions options;
    if (Result<void> parsed = arguments.parse(args); !parsed)
        return Failure{parsed.error()};
    // Answered before the pictures are counted and the values are checked, so that asking for help
    // works without a PICTURE or beside a bad value.
    if (arguments.isSet("help")) {
        options.help = arguments.help();
        return options;
    }
    const std::vector<std::string>& positional = arguments.positionals();
    // The first positional is the word "convert" itself, so fewer than two means that no picture
    // was named; the copy into job.pictures skips it for the same reason.
    if (positional.size() < 2)
        return Failure{"Missing PICTURE."};
    ConversionJob& job = options.job;
    Result<ConversionSettings> settings = readSettings(arguments);
    if (!settings)
        return Failure{settings.error()};
    job.settings = std::move(*settings);
    job.pictures.assign(positional.begin() + 1, positional.end());
    // Needs the panel from the settings, so it cannot be moved above readSettings.
    Result<FramesFileOptions> text = readText(arguments, job.settings.format.panel);
    if (!text)
        return Failure{text.error()};
    job.text = std::move(*text);
    const Result<FrameChoice> frames = readFrames(arguments);
    if (!frames)
        return Failure{frames.error()};
    job.frames = *frames;
    // The choice of frames and the form of the text must agree: a table goes into the text options
    // here, and a target other than Monoslate's own is refused just below, as it takes one frame.
    job.text.frameTables = frames->table;
    if (frames->table && job.text.target != Target::Monoslate)
        return Failure{"--frames " + arguments.value("frames") + " writes a table of frames in Monoslate's own C; "
            + std::string(NameOf(job.text.target)) + " takes one frame: choose it with --frames N."};
    // These refusals come before the names are made, because readNames counts on --name going with
    // one picture.
    const bool several = job.pictures.size() > 1;
    if (several && arguments.isSet("name"))
        return Failure{"--name names a single PICTURE; with several, each is named after its file."};
    if (several && arguments.isSet("preview"))
        return Failure{"--preview takes a single PICTURE."};
    if (several && LanguageOf(job.text.target) == Language::Binary)
        return Failure{std::string(NameOf(job.text.target)) + " writes one picture's file; give a single PICTURE."};
    // A declarations header and several pictures give each picture's sizes
    // its own name, as --picture-sizes does.
    const bool declarations = arguments.isSet("declarations");
    // A target names its arrays after the picture itself.
    // A table names its count and delays after the picture too.
    const bool ownSizes
        = several || job.text.pictureSizes || declarations || job.text.target != Target::Monoslate || frames->table;
    // Waits for the format, the target and the frame choice, since together they decide which
    // identifiers a picture declares and so which names clash.
    Result<std::vector<std::string>> names = readNames(
        arguments, job.pictures, ownSizes, declarations, job.settings.format, job.text.target, frames->table);
    if (!names)
        return Failure{names.error()};
    job.names = std::move(*names);
    job.declarations = arguments.value("declarations");
    job.preview = arguments.value("preview");
    // Falls back on the job's own initial value, so the default destination is set where
    // ConversionJob is defined, not here.
    job.output = arguments.value("output", job.output);
    // Has to follow the three assignments above: it compares the destinations stored in the job,
    // not the raw options.
    if (Result<void> outputs = checkOutputs(arguments, job); !outputs)
        return Failure{outputs.error()};
    options.log = arguments.isSet("log");
    // Starts from one job a core and is replaced when the option is given. A number above 64 is
    // refused, where the default is quietly held to that limit.
    job.threads = defaultJobs();
    if (arguments.isSet("jobs")) {
        const std::optional<int> jobs = integerIn(arguments.value("jobs"), 1, kMaxJobs);
        if (!jobs)
            return Failure{
                "-j must be a whole number " + range(1, kMaxJobs) + ", not '" + arguments.value("jobs") + "'."};
        job.threads = *jobs;
    }
    return options;
}

} // namespace monoslate::cli
