#include "output_file.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace monoslate {

namespace {

std::string failure(const std::string& path, const std::string& cause)
{
    return (path == "-" ? std::string("standard output") : path) + ": " + cause;
}

std::string systemError(int error = errno)
{
    return std::strerror(error);
}

// The descriptor a path names when it is another name of one of this
// process's open files: "-", /dev/stdout, /dev/stderr, /dev/fd/N or
// /proc/self/fd/N. Such a path is written through the descriptor, as "-" is,
// so that the shell's redirection (">>" appends) holds; reopening it would
// truncate the file behind it.
std::optional<int> descriptorOf(std::string_view path)
{
    if (path == "-" || path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (!path.starts_with(prefix))
            continue;
        const std::string_view digits = path.substr(prefix.size());
        int fd = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
            return fd;
    }
    return std::nullopt;
}

// Written in place rather than replaced: the process's own descriptors, and
// anything that exists and is neither a regular file nor a folder, such as
// /dev/null, a terminal or a FIFO.
bool writtenInPlace(const std::string& path)
{
    if (descriptorOf(path))
        return true;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::string writeAll(int fd, const std::string& bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failure(path, systemError(n < 0 ? errno : EIO));
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::string writeInPlace(const OutputFile& out)
{
    if (const std::optional<int> fd = descriptorOf(out.path))
        return writeAll(*fd, out.bytes, out.path);
    // A device or a FIFO: opened for appending and never truncated, created
    // never (it exists), without becoming the controlling terminal.
    const int fd = ::open(out.path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failure(out.path, systemError());
    std::string error = writeAll(fd, out.bytes, out.path);
    if (::close(fd) != 0 && error.empty())
        error = failure(out.path, systemError());
    return error;
}

// The process's umask, read rather than set: setting it to read it would
// change it for every thread for a moment.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

// A file written beside its name, renamed onto it when all is written.
class PreparedFile {
public:
    PreparedFile(const std::string& target) : m_target(target) {}
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;
    ~PreparedFile()
    {
        if (!m_temporary.empty())
            ::unlink(m_temporary.c_str());
    }

    // Writes and syncs the bytes; returns the failure, or an empty text.
    std::string write(const std::string& bytes)
    {
        struct stat st {};
        if (::stat(m_target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return failure(m_target, "is a folder");
        std::string name = m_target + ".XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return failure(m_target, systemError());
        m_temporary = name;
        // An existing file keeps its permissions; a new one gets the usual.
        const mode_t mode
            = ::lstat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777 : NewFileMode();
        std::string error = writeAll(fd, bytes, m_target);
        if (error.empty() && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0))
            error = failure(m_target, systemError());
        if (::close(fd) != 0 && error.empty())
            error = failure(m_target, systemError());
        return error;
    }

    std::string commit()
    {
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
            return failure(m_target, systemError());
        m_temporary.clear();
        return {};
    }

private:
    std::string m_target;
    std::string m_temporary;
};

} // namespace

unsigned NewFileMode()
{
    return 0666 & ~currentUmask();
}

std::string WriteOutputFiles(const std::vector<OutputFile>& outputs)
{
    std::vector<std::unique_ptr<PreparedFile>> prepared;
    std::vector<const OutputFile*> inPlace;
    for (const OutputFile& out : outputs) {
        if (writtenInPlace(out.path)) {
            inPlace.push_back(&out);
            continue;
        }
        prepared.push_back(std::make_unique<PreparedFile>(out.path));
        if (std::string error = prepared.back()->write(out.bytes); !error.empty())
            return error;
    }
    for (const OutputFile* out : inPlace) {
        if (std::string error = writeInPlace(*out); !error.empty())
            return error;
    }
    for (auto& file : prepared) {
        if (std::string error = file->commit(); !error.empty())
            return error;
    }
    return {};
}

} // namespace monoslate
