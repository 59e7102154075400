/*
 * Forks, replaces the child with the requested program and reduces its wait status to one int.
 */
#include "bench/child_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

int runAndWait(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>> &env)
{
    // fork copies unflushed output, which could then be printed twice.
    std::fflush(stdout);
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (const auto &[name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        // Reached only when execvp fails; _exit skips the exit handlers inherited from the bench.
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

} // namespace bench
