#pragma once

#include "values/result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace monoslate {

// One output of a command. The path "-" is standard output.
struct OutputFile {
    std::string path;
    std::string bytes;
};

// Writes the outputs as one unit, so that an error leaves every file as it
// was: each regular (or new) file is written in full and synced to a new
// temporary file in its folder (a short name of its own, so that any name
// the folder takes can be written); then this process's own descriptors
// (standard output, /dev/stdout, /dev/fd/N) and other devices and pipes
// are written in place, appending as the shell's redirection says; only
// when all that succeeded are the files put in place, together: what each
// name held is kept aside under a temporary name, the new files are renamed
// onto the names, and a failure at any rename puts back what every name
// held. Other runs of this code writing into the same folders wait for the
// set to be in place (an advisory lock on each folder), and the ending
// signals wait for it too. A name held by a symbolic link gets the new file
// in place of the link, which is never written through. The first failure
// says "path: cause".
Result<void> WriteOutputFiles(const std::vector<OutputFile>& outputs);

// A set of outputs written piece by piece and put in place as
// WriteOutputFiles puts its outputs: a batch keeps no more than the piece
// at hand. Files to be replaced are written into their temporary files as
// the pieces come; standard output, devices and pipes into an unnamed
// temporary file each, copied out when the set is put in place. What is
// not put in place is gone with the set.
class OutputSet {
public:
    OutputSet();
    ~OutputSet();
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // A new output of the set, at `path` ("-" is standard output); its
    // number for append.
    Result<std::size_t> open(const std::string& path);
    Result<void> append(std::size_t output, std::string_view bytes);
    // Every output in place, or none.
    Result<void> putInPlace();

private:
    struct Output;
    std::vector<std::unique_ptr<Output>> m_outputs;
};

// Whether two outputs would land in one place: standard output however it
// is spelled ("-", /dev/stdout, /proc/self/fd/1), one file by two names of
// one folder entry, a file that one output replaces while another writes it
// through a descriptor, or one pipe or terminal. A symbolic link is a name
// of its own, since it is replaced, not written through; a device that
// swallows what it is given (/dev/null) may take any number of outputs.
bool ShareDestination(const std::string& a, const std::string& b);

// Whether an output is written in place, through a descriptor or into a
// device or pipe, rather than as a file put in place.
bool IsWrittenInPlace(const std::string& path);

// For a program that leaves SIGINT, SIGTERM, SIGHUP and SIGQUIT to their
// default action (ending it), such as monoslate-cli: from now on such a
// signal first removes the temporary files WriteOutputFiles has open, says
// "<program>: stopped by SIGINT" on standard error, then ends the program
// by the same signal. A signal the program ignores stays ignored. SIGPIPE
// and SIGXFSZ, which would end it without a word, are ignored instead: a
// closed pipe or a file over the size limit is then a failed write, said as
// any other.
void RemoveTemporariesOnSignals(std::string_view program);

// The permissions a new file gets: what the umask leaves of 0666, as any
// program creating a file would give it.
unsigned NewFileMode();

} // namespace monoslate
