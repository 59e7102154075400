#pragma once
// Whether the desktop's sound server is there to be talked to, asked the
// cheap way: a connect to its socket, nothing loaded, nothing started. The
// game asks it about once a second while it has no sound, to know when to
// start its cue player again.

#include <string>
#include <vector>

namespace sound {

enum class ServerProbe {
    Up,      // a server accepts connections
    Down,    // none does: no socket, or nothing listening on it
    Unknown, // the server is not on a local socket; only a try will tell
};

// The sockets a PulseAudio client (PipeWire's too) would try, from
// PULSE_SERVER, PULSE_RUNTIME_PATH or XDG_RUNTIME_DIR; empty when the
// server is named some other way.
std::vector<std::string> soundServerSockets();

ServerProbe probeSoundServer();

} // namespace sound
