// Start-up to the window shown: starts each program in turn, waits for the X
// server to map a top-level window with the expected title, and ends the
// program again. Prints the median and the fastest time of each program and
// the ratio of the first program's median to the second's.
//
//   app_bench_startup RUNS PROGRAM TITLE PROGRAM TITLE
//
// Needs an X server without a window manager (see app_bench_startup.sh).
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string path;
    std::string title;
    std::vector<double> millis;
};

std::string WindowName(xcb_connection_t* x, xcb_window_t window) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, nullptr);
    std::string name;
    if (reply != nullptr) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return name;
}

// Milliseconds from the start of the process to the mapping of its window; -1 on a timeout.
double TimeToWindow(xcb_connection_t* x, const Program& program) {
    char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.path.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    double result = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (result < 0 && Clock::now() - start < std::chrono::seconds(20)) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (event == nullptr) {
            poll(&fd, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const Clock::time_point mapped = Clock::now();
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (WindowName(x, map->window) == program.title)
                result = std::chrono::duration<double, std::milli>(mapped - start).count();
        }
        std::free(event);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Let the unmapping and destruction pass before the next start.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    while (xcb_generic_event_t* late = xcb_poll_for_event(x)) std::free(late);
    return result;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: app_bench_startup RUNS PROGRAM TITLE PROGRAM TITLE\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<Program> programs{{argv[2], argv[3], {}}, {argv[4], argv[5], {}}};

    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "app_bench_startup: no X server\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // One start of each to warm the file cache, not counted.
    for (Program& p : programs) TimeToWindow(x, p);
    for (int i = 0; i < runs; ++i)
        for (Program& p : programs) {
            const double ms = TimeToWindow(x, p);
            if (ms < 0) {
                std::fprintf(stderr, "app_bench_startup: %s showed no window \"%s\"\n", p.path.c_str(), p.title.c_str());
                return 1;
            }
            p.millis.push_back(ms);
        }

    for (const Program& p : programs)
        std::printf("%-40s median %7.1f ms   fastest %7.1f ms   (%d runs)\n", p.title.c_str(), Median(p.millis),
                    *std::min_element(p.millis.begin(), p.millis.end()), runs);
    std::printf("ratio of medians %s / %s: %.2f\n", programs[0].title.c_str(), programs[1].title.c_str(),
                Median(programs[0].millis) / Median(programs[1].millis));
    xcb_disconnect(x);
    return 0;
}
