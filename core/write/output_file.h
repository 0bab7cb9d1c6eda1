#pragma once

#include "values/result.h"

#include <string>
#include <vector>

namespace monoslate {

// One output of a command. The path "-" is standard output.
struct OutputFile {
    std::string path;
    std::string bytes;
};

// Writes the outputs together, so that an error leaves none of them half
// written and, as far as the system allows, none written at all: each
// regular (or new) file is written in full and synced to a new temporary
// file beside it; then this process's own descriptors (standard output,
// /dev/stdout, /dev/fd/N) and other devices and pipes are written in place,
// appending as the shell's redirection says; only when all that succeeded
// are the temporary files renamed onto their names. A name held by a
// symbolic link gets the new file in place of the link, which is never
// written through. The first failure says "path: cause".
Result<void> WriteOutputFiles(const std::vector<OutputFile>& outputs);

// Whether two outputs would replace one file: neither is written in place
// (standard output, a device, a pipe) and both name the same entry of the
// same folder. A symbolic link is a name of its own, since it is replaced,
// not written through.
bool NameOneFile(const std::string& a, const std::string& b);

// For a program that leaves SIGINT, SIGTERM and SIGHUP to their default
// action (ending it), such as monoslate-cli: from now on such a signal
// first removes the temporary files WriteOutputFiles has open beside their
// names, then ends the program by the same signal. A signal the program
// ignores stays ignored.
void RemoveTemporariesOnSignals();

// The permissions a new file gets: what the umask leaves of 0666, as any
// program creating a file would give it.
unsigned NewFileMode();

} // namespace monoslate
