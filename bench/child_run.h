#pragma once
// Runs another program for the bench and waits for it; its output goes to
// the bench's own.

#include <string>
#include <utility>
#include <vector>

namespace bench {

// `args` as its argument vector, the first the program (looked up on PATH
// unless it holds a slash), with no shell between; `env` added to the
// bench's environment. Returns its exit status, 2 when it did not end by
// itself, 127 when it could not start.
int runAndWait(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>> &env = {});

} // namespace bench
