#include "CvTemporaryFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Attempts at a name not yet taken before giving up.
constexpr unsigned kNameAttempts = 100;

// Creates a file that did not exist, named target, a dot, a process and attempt number and
// ".tmp", readable and writable as a new file of the user would be. 1000 with its name in path;
// 1002 when the name cannot be made; 2004 when no such file can be created.
long CreateTemporaryFile(const CvStdString& target, CvStdString& path) {
    static unsigned sequence = 0;
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(getpid()),
                      sequence++);
        path = target;
        path += suffix;
        if (path.IsOkay() != 1000)
            return 1002;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return 1000;
        }
        if (errno != EEXIST)
            return 2004;
    }
    return 2004;
}

} // namespace

long CvWriteThroughTemporaryFile(const CvStdString& target, CvFileContentWrite write,
                                 void* context) {
    if (target.IsOkay() != 1000)
        return 1002;
    CvStdString path;
    const long created = CreateTemporaryFile(target, path);
    if (created != 1000)
        return created;
    long status = write(context, path);
    if (status == 1000 && std::rename(path.c_str(), target.c_str()) != 0)
        status = 2004;
    if (status != 1000)
        std::remove(path.c_str());
    return status;
}
