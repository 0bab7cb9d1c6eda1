#include "render_command.h"

#include "command_support.h"
#include "frame_options.h"
#include "text/text.h"
#include "write/write.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace monoslate::cli {

namespace {

const std::string kCommand = "render";

// No frame text is anywhere near this long: 10,800 items of a few
// characters each, with any declaration and partial block around them.
constexpr std::size_t kMaxFrameText = std::size_t(64) << 20;

// The whole content of a file, or of standard input for "-", up to the
// ceiling; the failure's cause.
Result<std::string> readAll(const std::string& path)
{
    const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure{std::strerror(errno)};
    // The file is closed however the reading ends.
    struct Closing {
        int fd;
        ~Closing()
        {
            if (fd != STDIN_FILENO)
                ::close(fd);
        }
    } closing{fd};
    const Failure tooLong{"is longer than " + std::to_string(kMaxFrameText >> 20) + " MiB, far more than frame text"};
    // A regular file tells its size; anything else is read up to the ceiling.
    if (struct stat st{}; ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) > kMaxFrameText)
        return tooLong;
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure{std::strerror(errno)};
        if (n == 0)
            return text;
        if (text.size() + static_cast<std::size_t>(n) > kMaxFrameText)
            return tooLong;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

int RunRender(const std::vector<std::string>& args)
{
    std::vector<Option> declared = FrameFormatOptions();
    declared.insert(declared.end(), {{{"o", "output"}, "FILE", "The PNG file to write (required)."}, HelpOption()});
    Arguments arguments(
        "Reads frame text (a byte list, a sample, or a declaration as convert writes it, partial block\n"
        "included) for a panel and layout (360 x 240, the default layout, unless the options say\n"
        "otherwise) and writes its preview as PNG. With --target, reads that target's text, or its\n"
        "file: raw as the layout says, BMP and LVGL files at their own size.",
        std::move(declared),
        {{"render", "Render frame text.", "render"},
            {"TEXT", "File holding the frame text; standard input when '-' or absent.", "[TEXT]"}});
    if (Result<void> parsed = arguments.parse(args); !parsed)
        return UsageError(kCommand, parsed.error());
    if (arguments.isSet("help"))
        return PrintOut(arguments.help());
    const std::vector<std::string>& positional = arguments.positionals();
    if (positional.size() > 2)
        return UsageError(kCommand, "Only one TEXT file can be rendered at a time.");
    if (!arguments.isSet("output"))
        return UsageError(kCommand, "Missing -o FILE.");
    if (arguments.value("output").empty())
        return UsageError(kCommand, "-o needs a file name ('-' is standard output).");

    const Result<FrameFormat> format = ReadFrameFormat(arguments);
    if (!format)
        return UsageError(kCommand, format.error());

    const std::string textPath = positional.size() == 2 ? positional[1] : "-";
    const Result<std::string> text = readAll(textPath);
    if (!text) {
        PrintError(textPath + ": " + text.error());
        return kExitFailure;
    }
    const Target target = ReadTarget(arguments, format->panel)->target;
    std::optional<Frame> frame;
    if (LanguageOf(target) == Language::Binary) {
        Result<Frame> read = ReadTargetFile(*text, target, *format);
        if (!read) {
            PrintError(textPath + ": " + read.error());
            return target == Target::Raw ? kExitWrongCount : kExitFailure;
        }
        frame = std::move(*read);
    } else {
        const ParsedFrame parsed = ParseTargetText(*text, *format, target);
        if (!parsed.frame) {
            PrintError(ByteCountLine(parsed.tokenCount, FrameByteCount(*format)));
            return kExitWrongCount;
        }
        frame = std::move(parsed.frame);
    }
    const std::string path = arguments.value("output");
    if (const Result<void> written = WriteOutputFiles({{path, PreviewPng(RenderFrame(*frame))}}); !written) {
        PrintError(written.error());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace monoslate::cli
