// pomuru-bench-xcb-floor BALLS [BUG [DEFLECT]]: the platform's floor of the
// play. A bare xcb program, no toolkit: a window of the examination
// window's size, BALLS 32-pixel balls (1 or 2) moved 100 twips a 15.625 ms
// tick, unless BUG is 0 a bug 5 twips each 60 ms, and if DEFLECT is given
// and not 0 the two gauge bars grown at ball 1's tick (P.K. 50 twips to
// 2500, then DEL 4 to 2512) with P.K. emptied each DEFLECT ticks; woken by
// an absolute timerfd, each tick the rectangle every sprite swept and the
// columns each bar changed drawn in a client-side picture and sent with
// PutImage over the connection, as the game's repaints go; until ended.

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kWidth = 502, kHeight = 365;
constexpr int kBall = 32;
constexpr std::int64_t kPeriodNs = 15625000, kBugPeriodNs = 60000000;

struct Rect {
    int x, y, w, h;
};

struct Sprite {
    int left, top, dx, dy, size;
    Rect box() const { return {(left + 7) / 15, (top + 7) / 15, size, size}; }
    Rect moved()
    {
        const Rect a = box();
        if (left + dx > 4200 || left + dx < 0)
            dx = -dx;
        if (top + dy > 3990 || top + dy < 0)
            dy = -dy;
        left += dx;
        top += dy;
        const Rect b = box();
        const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
    }
};

// The gauge panel's inside in the window (its place and 2-pixel frame),
// a bar's fill in it from its width in twips.
constexpr int kPanelX = 96 + 2, kPanelY = 312 + 2, kPanelW = 225 - 4, kPanelH = 49 - 4;
constexpr int kBarX = kPanelX + 48, kPkY = kPanelY, kDelY = kPanelY + 24, kBarH = 17;

Rect fill(int y, int width)
{
    return {kBarX, y, (width + 7) / 15, kBarH};
}

// Between a fill's old and new right edges; emptied, all it covered.
Rect fillChange(const Rect &a, const Rect &b)
{
    if (a.w == b.w)
        return {0, 0, 0, 0};
    if (a.w == 0 || b.w == 0)
        return a.w == 0 ? b : a;
    const int left = a.x + std::min(a.w, b.w) - 1;
    return {left, a.y, a.x + std::max(a.w, b.w) - left, a.h};
}

} // namespace

int main(int argc, char **argv)
{
    const int ballCount = std::clamp(argc > 1 ? std::atoi(argv[1]) : 2, 1, 2);
    const bool withBug = argc <= 2 || std::atoi(argv[2]) != 0;
    const int deflectEvery = std::max(argc > 3 ? std::atoi(argv[3]) : 0, 0);
    int pk = 0, del = 0, toDeflect = deflectEvery;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);

    // The picture, 32 bits a pixel (a 24-bit TrueColor screen's image format).
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth) * kHeight, 0xffffff);
    std::array<Sprite, 2> balls{{{0, 3840, 100, -100, kBall}, {4080, 3840, -100, -100, kBall}}};
    Sprite bug{0, 1680, 5, 0, kBall};
    std::vector<std::uint32_t> out;
    const auto paint = [&](const Rect &r) {
        if (r.w <= 0 || r.h <= 0)
            return;
        out.assign(static_cast<std::size_t>(r.w) * r.h, 0xffffff);
        const auto box = [&](const Rect &b, std::uint32_t colour) {
            for (int y = std::max(b.y, r.y); y < std::min(b.y + b.h, r.y + r.h); ++y)
                for (int x = std::max(b.x, r.x); x < std::min(b.x + b.w, r.x + r.w); ++x)
                    out[static_cast<std::size_t>(y - r.y) * r.w + (x - r.x)] = colour;
        };
        const auto draw = [&](const Sprite &s, std::uint32_t colour) { box(s.box(), colour); };
        // A shape: its border colour, then its fill inside a pixel of it.
        const auto shape = [&](const Rect &b, std::uint32_t fillColour, std::uint32_t border) {
            if (b.w <= 0)
                return;
            box(b, border);
            box({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, fillColour);
        };
        if (deflectEvery > 0) {
            box({kPanelX, kPanelY, kPanelW, kPanelH}, 0x000000);
            shape(fill(kPkY, 2535), 0xffffff, 0x000000);
            shape(fill(kDelY, 2527), 0xffffff, 0x000000);
            shape(fill(kPkY, pk), 0xff0000, 0x000000);
            shape(fill(kDelY, del), 0x0000ff, 0x0000ff);
        }
        if (withBug)
            draw(bug, 0x008000);
        for (int i = 0; i < ballCount; ++i)
            draw(balls[i], 0xff0000);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, r.w, r.h, r.x, r.y, 0, screen->root_depth,
                      static_cast<std::uint32_t>(out.size() * 4), reinterpret_cast<const std::uint8_t *>(out.data()));
    };

    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::int64_t next = now.tv_sec * 1000000000LL + now.tv_nsec + kPeriodNs;
    std::int64_t bugDue = next + kBugPeriodNs;
    const auto arm = [&] {
        itimerspec at{};
        at.it_value = {static_cast<time_t>(next / 1000000000LL), static_cast<long>(next % 1000000000LL)};
        timerfd_settime(timer, TFD_TIMER_ABSTIME, &at, nullptr);
    };
    arm();
    std::array<pollfd, 2> fds{{{xcb_get_file_descriptor(c), POLLIN, 0}, {timer, POLLIN, 0}}};
    while (!xcb_connection_has_error(c)) {
        poll(fds.data(), fds.size(), -1);
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_EXPOSE)
                paint({0, 0, kWidth, kHeight});
            std::free(event);
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t expirations = 0;
            if (read(timer, &expirations, sizeof expirations) < 0)
                continue;
            for (int i = 0; i < ballCount; ++i)
                paint(balls[i].moved());
            if (deflectEvery > 0) {
                const Rect pkWas = fill(kPkY, pk), delWas = fill(kDelY, del);
                if (--toDeflect == 0) {
                    toDeflect = deflectEvery;
                    pk = 0;
                }
                if (pk < 2500)
                    pk += 50;
                if (pk >= 2500 && del < 2510)
                    del += 4;
                paint(fillChange(pkWas, fill(kPkY, pk)));
                paint(fillChange(delWas, fill(kDelY, del)));
            }
            if (withBug && next >= bugDue) {
                bugDue += kBugPeriodNs;
                const Rect before = bug.box();
                const Rect swept = bug.moved();
                if (bug.box().x != before.x)
                    paint(swept);
            }
            next += kPeriodNs;
            arm();
        }
        xcb_flush(c);
    }
    return 0;
}
