/*
 * Tells whether a local sound server is listening by connecting to its Unix sockets and closing
 * again at once. soundServerSockets() lists the candidates from the environment, and
 * probeSoundServer() tries them in order until one accepts. An empty list gives Unknown rather
 * than Down, because then no socket could be asked.
 */
#include "sound/sound_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace sound {

namespace {

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Accepting a connection is all a listening server has to do; one that is
// stopped still accepts into its backlog, and then counts as up.
bool accepts(const std::string &path)
{
    // The path must leave room for its terminating zero; a longer one counts as not accepting.
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    // On a non-blocking Unix socket, EAGAIN means the backlog is full, so something is listening.
    // errno is read before close() can change it.
    const bool up = result == 0 || errno == EINPROGRESS || errno == EAGAIN;
    ::close(fd);
    return up;
}

} // namespace

std::vector<std::string> soundServerSockets()
{
    const std::string named = environment("PULSE_SERVER");
    if (!named.empty()) {
        // A list of addresses, each maybe behind "{machine-id}".
        std::vector<std::string> paths;
        std::istringstream words(named);
        for (std::string word; words >> word;) {
            // "{id}unix:/run/a" becomes "unix:/run/a" and yields "/run/a"; a brace never closed
            // leaves an empty word, which ends in the empty list below.
            if (word.front() == '{') {
                const auto close = word.find('}');
                word = close == std::string::npos ? std::string() : word.substr(close + 1);
            }
            if (word.rfind("unix:", 0) == 0)
                paths.push_back(word.substr(5));
            else if (!word.empty() && word.front() == '/')
                paths.push_back(word);
            else
                return {}; // tcp: and the like
        }
        return paths;
    }
    std::vector<std::string> paths;
    // PULSE_RUNTIME_PATH is the directory of the socket itself, so it wins over XDG_RUNTIME_DIR
    // and gets no "/pulse".
    if (const std::string runtime = environment("PULSE_RUNTIME_PATH"); !runtime.empty())
        paths.push_back(runtime + "/native");
    else if (const std::string xdg = environment("XDG_RUNTIME_DIR"); !xdg.empty())
        paths.push_back(xdg + "/pulse/native");
    paths.push_back("/run/pulse/native"); // a system-wide server
    return paths;
}

ServerProbe probeSoundServer()
{
    const std::vector<std::string> paths = soundServerSockets();
    if (paths.empty())
        return ServerProbe::Unknown;
    for (const std::string &path : paths)
        if (accepts(path))
            return ServerProbe::Up;
    return ServerProbe::Down;
}

} // namespace sound
