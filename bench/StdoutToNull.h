// The curve writes two diagnostic lines on every pass; benchmarks send them to /dev/null (still
// written and flushed) so the report stays readable.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

namespace bench {

class StdoutToNull {
public:
    StdoutToNull() {
        std::cout.flush();
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~StdoutToNull() {
        std::cout.flush();
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    StdoutToNull(const StdoutToNull&) = delete;
    StdoutToNull& operator=(const StdoutToNull&) = delete;

private:
    int saved_ = -1;
};

}  // namespace bench
