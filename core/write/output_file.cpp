#include "write/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

Result<void> writeAll(int fd, std::string_view bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EPIPE)
            return failure(path, "closed by its reader before all was written");
        if (n <= 0)
            return failure(path, systemError(n < 0 ? errno : EIO));
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Opens what an output written in place writes to: this process's own
// descriptor, or a device or FIFO opened for appending and never
// truncated, created never (it exists), without becoming the controlling
// terminal. `owned` says whether the descriptor is to be closed.
Result<int> openInPlace(const std::string& path, bool& owned)
{
    owned = false;
    if (const std::optional<int> fd = descriptorOf(path))
        return *fd;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failure(path, systemError());
    owned = true;
    return fd;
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

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// The program's name for the handler's line, set once before any signal.
char programName[64] = "";

const char* signalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "a signal";
    }
}

void say(const char* text)
{
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)written; // nothing more can be done about a failed word here
}

extern "C" void removeTemporariesAndEnd(int signal)
{
    const int savedErrno = errno;
    for (std::atomic<const char*>& slot : temporaries) {
        if (const char* name = slot.load())
            ::unlink(name);
    }
    say(programName);
    say(": stopped by ");
    say(signalName(signal));
    say("\n");
    errno = savedErrno;
    // The handler was reset on entry (SA_RESETHAND): the signal, pending
    // until the handler returns, then ends the program as it would have.
    ::raise(signal);
}

// The ending signals blocked for as long as it lives, so that a temporary
// file is never on disk unknown to the handler, and a set of files is put
// in place whole.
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

// The folder a path's entry stands in.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A name in `folder` that nothing holds yet, made by `make` (which fails
// with EEXIST when the name is taken): "<folder>/.monoslate-" and six
// random letters. Short whatever the name it stands for, so that a file of
// the longest name a folder takes can be written.
std::optional<std::string> freshName(const std::string& folder, const std::function<bool(const std::string&)>& make)
{
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "/.monoslate-";
        for (int i = 0; i < 6; ++i)
            name += kLetters[random() % kLetters.size()];
        if (make(name))
            return name;
        if (errno != EEXIST)
            return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// A file written in its folder under a temporary name, put in place with
// the rest of its set (PutInPlace).
class PreparedFile {
public:
    explicit PreparedFile(const std::string& target) : m_target(target) {}
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;
    ~PreparedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_temporary.empty())
            ::unlink(m_temporary.c_str());
        forget();
    }

    const std::string& target() const { return m_target; }
    const std::string& temporary() const { return m_temporary; }

    // Makes the temporary file, to be written piece by piece.
    Result<void> open()
    {
        struct stat st {};
        if (::stat(m_target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return failure(m_target, "is a folder");
        const EndingSignalsBlocked blocked;
        const std::optional<std::string> made = freshName(folderOf(m_target), [&](const std::string& name) {
            m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            return m_fd >= 0;
        });
        if (!made)
            return failure(m_target, systemError());
        m_temporary = *made;
        remember();
        return {};
    }

    Result<void> append(std::string_view bytes) { return writeAll(m_fd, bytes, m_target); }

    // Gives the file its permissions (an existing file's, or the usual for
    // a new one), syncs and closes it.
    Result<void> finish()
    {
        struct stat st {};
        const mode_t mode
            = ::lstat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777 : NewFileMode();
        Result<void> written;
        if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
            written = failure(m_target, systemError());
        if (::close(m_fd) != 0 && written)
            written = failure(m_target, systemError());
        m_fd = -1;
        return written;
    }

    // The temporary file now holds the name (or is gone).
    void placed()
    {
        forget();
        m_temporary.clear();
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
    int m_fd = -1; // while it is written
    int m_slot = -1; // in `temporaries`, while the file exists
};

// The folders of a set of files, each locked against other writers of sets
// (flock, advisory: every run of this code takes it) while it lives, and
// synced when the set is in place. A folder that cannot be opened is
// written unlocked.
class FolderLocks {
public:
    explicit FolderLocks(const std::vector<PreparedFile*>& files)
    {
        std::vector<std::pair<std::pair<dev_t, ino_t>, int>> folders;
        for (const auto& file : files) {
            const int fd = ::open(folderOf(file->target()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st {};
            if (fd < 0)
                continue;
            if (::fstat(fd, &st) != 0) {
                ::close(fd);
                continue;
            }
            folders.push_back({{st.st_dev, st.st_ino}, fd});
        }
        // One lock a folder, taken in one order by every writer: none waits
        // for another that waits for it.
        std::sort(folders.begin(), folders.end());
        for (std::size_t i = 0; i < folders.size(); ++i) {
            if (i > 0 && folders[i].first == folders[i - 1].first) {
                ::close(folders[i].second);
                continue;
            }
            while (::flock(folders[i].second, LOCK_EX) != 0 && errno == EINTR) {}
            m_folders.push_back(folders[i].second);
        }
    }
    ~FolderLocks()
    {
        for (const int fd : m_folders)
            ::close(fd); // and the lock with it
    }
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    // The folders' entries to the disk, as the files' contents already are.
    void sync() const
    {
        for (const int fd : m_folders)
            ::fsync(fd);
    }

private:
    std::vector<int> m_folders;
};

// Puts every prepared file in place, or none: see WriteOutputFiles.
Result<void> putInPlace(const std::vector<PreparedFile*>& files)
{
    const FolderLocks locks(files);
    const EndingSignalsBlocked blocked;
    struct Step {
        PreparedFile* file;
        std::string aside; // what the name held, kept under this name; empty: it held nothing
        bool movedAside = false; // the name was moved there, not linked
        bool placed = false;
    };
    std::vector<Step> steps;
    auto undo = [&] {
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            const char* target = step->file->target().c_str();
            if (step->placed || step->movedAside) {
                if (!step->aside.empty())
                    ::rename(step->aside.c_str(), target);
                else
                    ::unlink(target);
            } else if (!step->aside.empty()) {
                ::unlink(step->aside.c_str());
            }
        }
    };
    // What each name holds is kept aside: a second name of it, or the name
    // itself moved where a folder takes no second names.
    for (PreparedFile* file : files) {
        Step step{file, {}};
        const std::string& target = file->target();
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) {
            std::optional<std::string> aside = freshName(
                folderOf(target), [&](const std::string& name) { return ::link(target.c_str(), name.c_str()) == 0; });
            if (!aside) {
                aside = freshName(folderOf(target),
                    [&](const std::string& name) { return ::rename(target.c_str(), name.c_str()) == 0; });
                step.movedAside = bool(aside);
            }
            if (!aside) {
                const int error = errno;
                undo();
                return failure(target, systemError(error));
            }
            step.aside = *aside;
        } else if (errno != ENOENT) {
            const int error = errno;
            undo();
            return failure(target, systemError(error));
        }
        steps.push_back(std::move(step));
    }
    for (Step& step : steps) {
        if (::rename(step.file->temporary().c_str(), step.file->target().c_str()) != 0) {
            const int error = errno;
            undo();
            return failure(step.file->target(), systemError(error));
        }
        step.placed = true;
        step.file->placed();
    }
    for (const Step& step : steps) {
        if (!step.aside.empty())
            ::unlink(step.aside.c_str());
    }
    locks.sync();
    return {};
}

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

// Where an output lands: a descriptor of this process, a device or pipe
// written in place, or a file put in place (its folder entry, and the file
// it replaces, when there is one).
struct Destination {
    bool replaced = false;
    std::string entry; // of a replaced file
    std::optional<int> fd;
    std::optional<std::pair<dev_t, ino_t>> file; // what it writes, or replaces
    bool sink = false; // swallows what it is given: /dev/null, /dev/zero, /dev/full
};

Destination destinationOf(const std::string& path)
{
    Destination d;
    struct stat st {};
    d.fd = descriptorOf(path);
    const bool known = d.fd ? ::fstat(*d.fd, &st) == 0 : ::stat(path.c_str(), &st) == 0;
    d.replaced = !d.fd && (!known || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
    if (d.replaced) {
        d.entry = entryOf(path);
        // The file it replaces, if a descriptor writes that one.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            d.file = {st.st_dev, st.st_ino};
        return d;
    }
    if (known) {
        d.file = {st.st_dev, st.st_ino};
        d.sink = S_ISCHR(st.st_mode) && major(st.st_rdev) == 1; // the kernel's memory devices
    }
    return d;
}

} // namespace

bool IsWrittenInPlace(const std::string& path)
{
    return writtenInPlace(path);
}

bool ShareDestination(const std::string& a, const std::string& b)
{
    const Destination x = destinationOf(a), y = destinationOf(b);
    if (x.replaced && y.replaced)
        return x.entry == y.entry;
    if (x.sink || y.sink)
        return false;
    if (x.fd && y.fd && *x.fd == *y.fd)
        return true;
    return x.file && y.file && *x.file == *y.file;
}

void RemoveTemporariesOnSignals(std::string_view program)
{
    const std::size_t length = std::min(program.size(), sizeof programName - 1);
    std::memcpy(programName, program.data(), length);
    programName[length] = '\0';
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
    // A closed pipe and a file over the size limit fail the write instead,
    // said as any failed write is.
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL)
            ::signal(signal, SIG_IGN);
    }
}

unsigned NewFileMode()
{
    return 0666 & ~currentUmask();
}

// One output of a set: a file to put in place, or what is written in
// place, spooled into an unnamed temporary file until then.
struct OutputSet::Output {
    std::string path;
    std::unique_ptr<PreparedFile> file;
    std::FILE* spool = nullptr;
    ~Output()
    {
        if (spool)
            std::fclose(spool);
    }
};

OutputSet::OutputSet() = default;
OutputSet::~OutputSet() = default;

Result<std::size_t> OutputSet::open(const std::string& path)
{
    auto output = std::make_unique<Output>();
    output->path = path;
    if (writtenInPlace(path)) {
        output->spool = std::tmpfile();
        if (!output->spool)
            return failure(path, "no room for it: " + systemError());
    } else {
        output->file = std::make_unique<PreparedFile>(path);
        if (Result<void> opened = output->file->open(); !opened)
            return Failure{opened.error()};
    }
    m_outputs.push_back(std::move(output));
    return m_outputs.size() - 1;
}

Result<void> OutputSet::append(std::size_t output, std::string_view bytes)
{
    Output& out = *m_outputs.at(output);
    if (out.file)
        return out.file->append(bytes);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.spool) != bytes.size())
        return failure(out.path, "no room for it: " + systemError());
    return {};
}

Result<void> OutputSet::putInPlace()
{
    std::vector<PreparedFile*> files;
    for (const auto& out : m_outputs) {
        if (!out->file)
            continue;
        if (Result<void> finished = out->file->finish(); !finished)
            return finished;
        files.push_back(out->file.get());
    }
    // What is written in place goes first: a failure there leaves the
    // files as they were.
    for (const auto& out : m_outputs) {
        if (!out->spool)
            continue;
        if (std::fflush(out->spool) != 0 || std::fseek(out->spool, 0, SEEK_SET) != 0)
            return failure(out->path, "no room for it: " + systemError());
        bool owned = false;
        const Result<int> fd = openInPlace(out->path, owned);
        if (!fd)
            return Failure{fd.error()};
        Result<void> written;
        char buffer[64 * 1024];
        for (std::size_t n; written && (n = std::fread(buffer, 1, sizeof buffer, out->spool)) > 0;)
            written = writeAll(*fd, std::string_view(buffer, n), out->path);
        if (owned && ::close(*fd) != 0 && written)
            written = failure(out->path, systemError());
        if (!written)
            return written;
    }
    return monoslate::putInPlace(files);
}

Result<void> WriteOutputFiles(const std::vector<OutputFile>& outputs)
{
    OutputSet set;
    for (const OutputFile& out : outputs) {
        const Result<std::size_t> opened = set.open(out.path);
        if (!opened)
            return Failure{opened.error()};
        if (Result<void> written = set.append(*opened, out.bytes); !written)
            return written;
    }
    return set.putInPlace();
}

} // namespace monoslate
