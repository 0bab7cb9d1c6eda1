/*
 * Turns frame text, or a target's binary file, into a preview PNG. The command-line options are
 * first made into a form, that is a format and a target; then the input is read whole, narrowed to
 * one frame if it holds a table, and its first line may replace that form. The final form decides
 * how the bytes are decoded, and the decoded frame is rendered and written. Form options from the
 * command line and from the text go through the same conversion, so the two can be compared.
 * Errors stop the run before the PNG is written, while doubtful items only change the exit status.
 */
#include "render_command.h"

#include "command_support.h"
#include "frame_options.h"
#include "text/text.h"
#include "write/write.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace monoslate::cli {

namespace {

const std::string kCommand = "render";

// The whole content of a file, or of standard input for "-", up to the
// ceiling; the failure's cause.
Result<std::string> readAll(const std::string& path)
{
    const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure{std::strerror(errno)};
    // The file is closed however the reading ends.
    struct Closing {
        // Standard input is left open, as it was not opened here; the other descriptors are closed
        // on each return path below.
        int fd;
        ~Closing()
        {
            if (fd != STDIN_FILENO)
                ::close(fd);
        }
    } closing{fd};
    // The shift by 20 turns bytes into whole MiB for the message.
    const Failure tooLong{
        "is longer than " + std::to_string(kMaxFrameTextBytes >> 20) + " MiB, far more than frame text"};
    // A regular file tells its size; anything else is read up to the ceiling.
    if (struct stat st{}; ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) > kMaxFrameTextBytes)
        return tooLong;
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure{std::strerror(errno)};
        // End of input. An empty input is returned as an empty text, not as a failure; judging it
        // is left to the caller.
        if (n == 0)
            return text;
        // Checked before appending, so the text never grows past the ceiling; a text of exactly
        // that length is accepted. This covers pipes, whose size is not known beforehand, and
        // files that grow while being read.
        if (text.size() + static_cast<std::size_t>(n) > kMaxFrameTextBytes)
            return tooLong;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The first names of the options that choose a frame's form and layout.
std::vector<std::string> formOptionNames()
{
    std::vector<std::string> names;
    // The last name of each option is the one taken: formOf puts "--" before it, so it must be the
    // long one, as in {"o", "output"}.
    for (const Option& option : FrameFormatOptions())
        names.push_back(option.names.back());
    return names;
}

// The format and target that `given` (option, value) pairs make.
struct Form {
    FrameFormat format;
    TargetChoice target;
    // Compares format and target together; RunRender relies on it to tell whether the options
    // agree with the form the text names.
    friend bool operator==(const Form&, const Form&) = default;
};
Result<Form> formOf(const std::vector<std::pair<std::string, std::string>>& given)
{
    // The pairs are turned back into command-line words and parsed again, so a form named by a
    // text passes the same checks as one typed by the user. The pair (size, 200x200) becomes
    // "--size=200x200". No pairs at all give the default form.
    Arguments arguments({}, FrameFormatOptions(), {});
    std::vector<std::string> args{"render"};
    for (const auto& [option, value] : given)
        args.push_back("--" + option + "=" + value);
    if (Result<void> parsed = arguments.parse(args); !parsed)
        return Failure{parsed.error()};
    const Result<FrameFormat> format = ReadFrameFormat(arguments);
    if (!format)
        return Failure{format.error()};
    // The format comes first because the panel it holds helps to choose the target's display.
    const Result<TargetChoice> target = ReadTarget(arguments, format->panel);
    if (!target)
        return Failure{target.error()};
    return Form{*format, *target};
}

// The first line of a text, without its comment mark.
std::string_view firstLineWords(std::string_view text)
{
    std::string_view line = text.substr(0, text.find('\n'));
    // Without a space, find gives npos and adding 1 wraps to 0, so the whole line is kept. "// a
    // b" gives "a b". The result is a view into the text, which must outlive it.
    return line.substr(line.find(' ') + 1);
}

// The doubtful tokens listed at most.
constexpr std::size_t kListedTokens = 20;

} // namespace

int RunRender(const std::vector<std::string>& args)
{
    std::vector<Option> declared = FrameFormatOptions();
    declared.insert(declared.end(),
        {{{"o", "output"}, "FILE", "The PNG file to write (required)."},
            {{"frame"}, "K",
                "Which frame of a table of frames to render, counted from 1 (default: the first); convert "
                "writes tables with --frames."},
            {{"lenient"}, {},
                "Exit 0 even when the text holds items that are not bytes as C writes them (they are named on "
                "standard error all the same)."},
            HelpOption()});
    Arguments arguments(
        "Reads frame text (a byte list, a sample, or a declaration as convert writes it, partial block\n"
        "included) and writes its preview as PNG. A text whose first line names its form, as convert\n"
        "writes every form but the first, is read in that form; otherwise the options say the panel and\n"
        "layout (360 x 240 and the default layout unless they say otherwise). With --target, reads that\n"
        "target's text, or its file: raw as the layout says, BMP and LVGL files at their own size.\n"
        "Items that are not bytes as C writes them are named on standard error, and the exit status is\n"
        "then 3, unless --lenient.",
        std::move(declared),
        {{"render", "Render frame text.", "render"},
            {"TEXT", "File holding the frame text; standard input when '-' or absent.", "[TEXT]"}});
    if (Result<void> parsed = arguments.parse(args); !parsed)
        return UsageError(kCommand, parsed.error());
    if (arguments.isSet("help"))
        return PrintOut(arguments.help());
    const std::vector<std::string>& positional = arguments.positionals();
    // The first positional is the command's name, so two mean one TEXT.
    if (positional.size() > 2)
        return UsageError(kCommand, "Only one TEXT file can be rendered at a time.");
    if (!arguments.isSet("output"))
        return UsageError(kCommand, "Missing -o FILE.");
    if (arguments.value("output").empty())
        return UsageError(kCommand, "-o needs a file name ('-' is standard output).");

    // The options' own form, then the text's when its first line names one.
    std::vector<std::pair<std::string, std::string>> given;
    // Only options actually set are collected; a default left in here would count as a
    // contradiction of the text's own form later.
    for (const std::string& option : formOptionNames()) {
        if (arguments.isSet(option))
            given.emplace_back(option, arguments.value(option));
    }
    // Made before any input is read, so a wrong option is reported without waiting on standard
    // input.
    Result<Form> form = formOf(given);
    if (!form)
        return UsageError(kCommand, form.error());

    int frameNumber = 1;
    if (arguments.isSet("frame")) {
        const std::string& value = arguments.value("frame");
        int k = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), k);
        // The whole value must be a number: "2x" stops short of the end, "0" is below 1, and an
        // empty or overflowing value sets the error. All are refused.
        if (error != std::errc() || end != value.data() + value.size() || k < 1)
            return UsageError(kCommand, "--frame takes a frame number from 1, not '" + value + "'.");
        frameNumber = k;
    }

    const std::string textPath = positional.size() == 2 ? positional[1] : "-";
    Result<std::string> text = readAll(textPath);
    if (!text) {
        PrintError(textPath + ": " + text.error());
        return kExitFailure;
    }
    // A table of frames reads as the text of the frame chosen; any other
    // text holds one frame.
    if (LanguageOf(form->target.target) != Language::Binary && HoldsFrameTable(*text)) {
        Result<std::string> chosen = FrameOfTables(*text, frameNumber);
        if (!chosen) {
            PrintError(textPath + ": " + chosen.error());
            return kExitFailure;
        }
        // From here on the text is the chosen frame alone, so the form line and the byte count are
        // looked for in that frame.
        text = std::move(*chosen);
    } else if (frameNumber > 1) {
        // An explicit --frame 1 is accepted for a single frame. Binary targets, which are not
        // searched for tables, also end here when a later frame is asked for.
        PrintError(
            textPath + ": holds one frame, not a table of frames: there is no frame " + std::to_string(frameNumber));
        return kExitFailure;
    }
    if (LanguageOf(form->target.target) != Language::Binary) {
        if (const std::optional<FormOptions> named = FormOptionsOf(*text)) {
            const Result<Form> own = formOf(*named);
            if (!own) {
                PrintError(textPath + ": line 1 names a form that cannot be read: " + own.error());
                return kExitFailure;
            }
            // The options given over the text's own: agreeing ones change
            // nothing, others are refused.
            std::vector<std::pair<std::string, std::string>> over = *named;
            over.insert(over.end(), given.begin(), given.end());
            // Suppose the text names a 200x200 size: adding --size=200x200 yields an equal form
            // and passes, while a different size yields another form and is refused. A combination
            // that makes no valid form is refused as well.
            if (const Result<Form> both = formOf(over); !both || !(*both == *own)) {
                std::string options;
                for (const auto& [option, value] : given)
                    options += (options.empty() ? "--" : ", --") + option + " " + value;
                return UsageError(kCommand,
                    "the text's first line names its form (" + std::string(firstLineWords(*text)) + "); " + options
                        + " " + (given.size() == 1 ? "says" : "say") + " otherwise: leave the form options out.");
            }
            form = own;
        }
    }
    const FrameFormat& format = form->format;
    // Taken only now, since the text's own form may have brought another target than the options
    // did.
    const Target target = form->target.target;
    std::optional<Frame> frame;
    bool doubtful = false;
    if (LanguageOf(target) == Language::Binary) {
        Result<Frame> read = ReadTargetFile(*text, target, format);
        if (!read) {
            PrintError(textPath + ": " + read.error());
            // For raw input a failed read is reported with the wrong-count status, as for text
            // with too few or too many bytes; other binary formats give the general failure.
            return target == Target::Raw ? kExitWrongCount : kExitFailure;
        }
        frame = std::move(*read);
    } else {
        const ParsedFrame parsed = ParseTargetText(*text, format, target);
        // A text cut inside its last item: the count it makes is no count.
        if (TextTargetOf(target) == Target::Monoslate) {
            // Tested before parsed.frame, because a cut item may still be counted and make the
            // total look right. With 100 bytes wanted and the 100th item cut, the message counts
            // 99.
            if (const std::optional<SuspiciousToken> cut = CutLastToken(*text, format)) {
                PrintError(textPath + ": line " + std::to_string(cut->line) + ": the text ends inside an item ("
                    + cut->text + "); " + ByteCountLine(parsed.tokenCount - 1, FrameByteCount(format)));
                return kExitWrongCount;
            }
        }
        if (!parsed.frame) {
            PrintError(ByteCountLine(parsed.tokenCount, FrameByteCount(format)));
            return kExitWrongCount;
        }
        frame = std::move(parsed.frame);
        // Items read as something, though not bytes as C writes them.
        if (TextTargetOf(target) == Target::Monoslate) {
            const std::vector<SuspiciousToken> odd = SuspiciousTokens(*text, format);
            for (std::size_t i = 0; i < odd.size() && i < kListedTokens; ++i)
                PrintError(textPath + ": " + SuspiciousTokenLine(odd[i]));
            // With 23 odd items, 20 are named and this line reports 3 more.
            if (odd.size() > kListedTokens)
                PrintError(textPath + ": and " + std::to_string(odd.size() - kListedTokens) + " more such items");
            doubtful = !odd.empty();
        }
    }
    const std::string path = arguments.value("output");
    if (const Result<void> written = WriteOutputFiles({{path, PreviewPng(RenderFrame(*frame))}}); !written) {
        PrintError(written.error());
        return kExitFailure;
    }
    // Doubtful items do not hold back the PNG: it is already written here, and --lenient changes
    // the exit status only.
    return doubtful && !arguments.isSet("lenient") ? kExitDoubtful : kExitOk;
}

} // namespace monoslate::cli
