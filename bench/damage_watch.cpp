// pomuru-damage-watch: what a window sends its X server, seen from another
// client through the X Damage extension. Every rectangle the server marks
// damaged on the window (and its children) is reported as it happens; the
// rectangles that arrive within a millisecond of each other are one frame.
//
//   pomuru-damage-watch WINDOW SECONDS
//
// WINDOW is the X window's id (decimal or 0x hex); after SECONDS, or when
// sent SIGTERM sooner, it prints what it saw in the time it watched,
//   damage frames F fps R rects/frame A px/frame P px-max/frame
// and ends. A window that sends nothing prints zero frames.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

volatile sig_atomic_t stopped = 0;
void stop(int) { stopped = 1; }

struct Frames {
    long frames = 0;
    long rects = 0;
    long long area = 0;
    long long largest = 0;
    long long current = 0;
    bool open = false;
    xcb_timestamp_t last = 0;

    void add(xcb_timestamp_t at, const xcb_rectangle_t &r)
    {
        // The server stamps events in milliseconds: one flush's rectangles
        // share a stamp, or follow it by one.
        if (!open || at - last > 1)
            close();
        open = true;
        last = at;
        ++rects;
        const long long px = static_cast<long long>(r.width) * r.height;
        area += px;
        current += px;
    }
    void close()
    {
        if (!open)
            return;
        ++frames;
        if (current > largest)
            largest = current;
        current = 0;
        open = false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pomuru-damage-watch WINDOW SECONDS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::strtod(argv[2], nullptr);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(nullptr, nullptr),
                                                                          &xcb_disconnect);
    if (xcb_connection_has_error(c.get())) {
        std::fprintf(stderr, "pomuru-damage-watch: no X server\n");
        return 2;
    }
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c.get(), &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "pomuru-damage-watch: the X server has no Damage extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(c.get(), xcb_damage_query_version(c.get(), 1, 1), nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(c.get());
    if (xcb_generic_error_t *error = xcb_request_check(
            c.get(), xcb_damage_create_checked(c.get(), damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES))) {
        std::free(error);
        std::fprintf(stderr, "pomuru-damage-watch: no window 0x%x\n", window);
        return 2;
    }
    const std::uint8_t notify = ext->first_event + XCB_DAMAGE_NOTIFY;

    // SIGTERM ends the watch: poll() returns at once, without restarting.
    struct sigaction onTerm {};
    onTerm.sa_handler = stop;
    sigaction(SIGTERM, &onTerm, nullptr);

    Frames frames;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    pollfd fd{xcb_get_file_descriptor(c.get()), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c.get())) {
            if ((event->response_type & 0x7f) == notify) {
                const auto *d = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
                frames.add(d->timestamp, d->area);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c.get()))
            break; // the server went
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || stopped)
            break;
        poll(&fd, 1, static_cast<int>(left));
    }
    frames.close();
    const double watched = std::chrono::duration<double>(std::min(Clock::now(), end) - start).count();
    const double perFrame = frames.frames ? 1.0 / static_cast<double>(frames.frames) : 0.0;
    std::printf("damage frames %ld fps %.1f rects/frame %.2f px/frame %.0f px-max/frame %lld\n", frames.frames,
                watched > 0 ? static_cast<double>(frames.frames) / watched : 0.0, static_cast<double>(frames.rects) * perFrame,
                static_cast<double>(frames.area) * perFrame, frames.largest);
    return 0;
}
