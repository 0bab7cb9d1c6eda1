#include "write/output_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace monoslate {

namespace {

Failure failure(const std::string& path, const std::string& cause)
{
    return {(path == "-" ? std::string("standard output") : path) + ": " + cause};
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

Result<void> writeAll(int fd, const std::string& bytes, const std::string& path)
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

Result<void> writeInPlace(const OutputFile& out)
{
    if (const std::optional<int> fd = descriptorOf(out.path))
        return writeAll(*fd, out.bytes, out.path);
    // A device or a FIFO: opened for appending and never truncated, created
    // never (it exists), without becoming the controlling terminal.
    const int fd = ::open(out.path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failure(out.path, systemError());
    Result<void> written = writeAll(fd, out.bytes, out.path);
    if (::close(fd) != 0 && written)
        return failure(out.path, systemError());
    return written;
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

// The temporary files that exist now, for the signal handler: slots holding
// a name or null. Reading an atomic pointer and unlink() are safe in a
// signal handler.
constexpr int kTemporarySlots = 16;
std::atomic<const char*> temporaries[kTemporarySlots];
static_assert(std::atomic<const char*>::is_always_lock_free);

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporariesAndEnd(int signal)
{
    for (std::atomic<const char*>& slot : temporaries) {
        if (const char* name = slot.load())
            ::unlink(name);
    }
    // The handler was reset on entry (SA_RESETHAND): the signal, pending
    // until the handler returns, then ends the program as it would have.
    ::raise(signal);
}

// The ending signals blocked for as long as it lives, so that a temporary
// file is never on disk unknown to the handler.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kEndingSignals)
            sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~EndingSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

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
        forget();
    }

    // Writes and syncs the bytes.
    Result<void> write(const std::string& bytes)
    {
        struct stat st {};
        if (::stat(m_target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return failure(m_target, "is a folder");
        std::string name = m_target + ".XXXXXX";
        int fd = -1;
        {
            const EndingSignalsBlocked blocked;
            fd = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd < 0)
                return failure(m_target, systemError());
            m_temporary = name;
            remember();
        }
        // An existing file keeps its permissions; a new one gets the usual.
        const mode_t mode
            = ::lstat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777 : NewFileMode();
        Result<void> written = writeAll(fd, bytes, m_target);
        if (written && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0))
            written = failure(m_target, systemError());
        if (::close(fd) != 0 && written)
            written = failure(m_target, systemError());
        return written;
    }

    Result<void> commit()
    {
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
            return failure(m_target, systemError());
        forget();
        m_temporary.clear();
        return {};
    }

private:
    void remember()
    {
        for (int i = 0; i < kTemporarySlots; ++i) {
            const char* empty = nullptr;
            if (temporaries[i].compare_exchange_strong(empty, m_temporary.c_str())) {
                m_slot = i;
                return;
            }
        }
    }
    void forget()
    {
        if (m_slot >= 0)
            temporaries[m_slot].store(nullptr);
        m_slot = -1;
    }

    std::string m_target;
    std::string m_temporary;
    int m_slot = -1; // in `temporaries`, while the file exists
};

// The folder entry a replaced output takes: its folder's real path and its
// own name.
std::string entryOf(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path given(path);
    const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
    std::error_code error;
    fs::path real = fs::canonical(folder, error);
    if (error) // a folder that does not exist (yet): its name, made absolute and normal
        real = fs::absolute(folder, error).lexically_normal();
    return (real / given.filename()).string();
}

} // namespace

bool NameOneFile(const std::string& a, const std::string& b)
{
    if (writtenInPlace(a) || writtenInPlace(b))
        return false;
    return entryOf(a) == entryOf(b);
}

void RemoveTemporariesOnSignals()
{
    for (const int signal : kEndingSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int other : kEndingSignals)
            sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

unsigned NewFileMode()
{
    return 0666 & ~currentUmask();
}

Result<void> WriteOutputFiles(const std::vector<OutputFile>& outputs)
{
    std::vector<std::unique_ptr<PreparedFile>> prepared;
    std::vector<const OutputFile*> inPlace;
    for (const OutputFile& out : outputs) {
        if (writtenInPlace(out.path)) {
            inPlace.push_back(&out);
            continue;
        }
        prepared.push_back(std::make_unique<PreparedFile>(out.path));
        if (Result<void> written = prepared.back()->write(out.bytes); !written)
            return written;
    }
    for (const OutputFile* out : inPlace) {
        if (Result<void> written = writeInPlace(*out); !written)
            return written;
    }
    for (auto& file : prepared) {
        if (Result<void> committed = file->commit(); !committed)
            return committed;
    }
    return {};
}

} // namespace monoslate
