#include "qt/command_line.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifndef KB_VERSION
#error "KB_VERSION (the version of project()) must be defined"
#endif

namespace command_line {
namespace {

constexpr const char* kHelp =
    "Usage: kurvenblick [--help | --version] [Qt options]\n"
    "\n"
    "Opens the window for the value table and slope of y = a*x^2 + b*x + c.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Every other argument is Qt's, for example -platform offscreen, -display :1\n"
    "or -style Fusion. The window needs a display: an X server named by DISPLAY\n"
    "(or -display) or a Wayland compositor named by WAYLAND_DISPLAY.\n";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// What Qt will read of its own options: the platform plugin(s) and the X display.
struct QtChoice {
    std::string platform;  // -platform, else QT_QPA_PLATFORM; may be a list "a;b"
    std::string xDisplay;  // -display, else DISPLAY
    bool xDisplayFromArgument = false;
};

QtChoice ReadQtChoice(int argc, char** argv) {
    QtChoice choice;
    bool platformGiven = false;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--")) arg.remove_prefix(1);  // Qt takes -option and --option alike
        if (arg == "-platform") {
            choice.platform = argv[++i];
            platformGiven = true;
        } else if (arg == "-display") {
            choice.xDisplay = argv[++i];
            choice.xDisplayFromArgument = true;
        }
    }
    if (!platformGiven) choice.platform = Env("QT_QPA_PLATFORM");
    if (!choice.xDisplayFromArgument) choice.xDisplay = Env("DISPLAY");
    return choice;
}

bool XServerAnswers(const std::string& display) {
    if (display.empty()) return false;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A Wayland compositor listens on a socket named by WAYLAND_DISPLAY, relative
// to XDG_RUNTIME_DIR unless it is a path; WAYLAND_SOCKET hands over a
// connection already made.
bool WaylandAnswers(const std::string& name) {
    if (!Env("WAYLAND_SOCKET").empty()) return true;
    std::string path = name;
    if (!path.starts_with('/')) {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = runtime + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

// The platform plugins named, without their options ("xcb:opt=1" is "xcb").
std::vector<std::string> PlatformNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        name = name.substr(0, name.find(':'));
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

// Nothing where a display can be opened, or where the platform named is one
// that needs none (offscreen, minimal, vnc, eglfs, ...); else the line that
// says why not.
std::optional<std::string> NoDisplay(const QtChoice& choice) {
    bool x = false;
    bool wayland = false;
    const std::vector<std::string> names = PlatformNames(choice.platform);
    for (const std::string& name : names) {
        if (name == "xcb") x = true;
        else if (name.starts_with("wayland")) wayland = true;
        else return std::nullopt;
    }
    std::string waylandName = Env("WAYLAND_DISPLAY");
    if (names.empty()) {
        // Qt chooses itself: X, or Wayland where a compositor is named.
        x = true;
        wayland = !waylandName.empty() || !Env("WAYLAND_SOCKET").empty();
    }
    if (waylandName.empty()) waylandName = "wayland-0";
    if (x && XServerAnswers(choice.xDisplay)) return std::nullopt;
    if (wayland && WaylandAnswers(waylandName)) return std::nullopt;

    std::string line = "kurvenblick: no display can be opened:";
    const char* separator = " ";
    auto add = [&](const std::string& reason) {
        line += separator + reason;
        separator = ", ";
    };
    if (x) {
        const std::string source = choice.xDisplayFromArgument ? "-display" : "DISPLAY";
        add(choice.xDisplay.empty() ? source + " is not set" : source + " " + choice.xDisplay + " does not answer");
    }
    const std::string waylandSet = Env("WAYLAND_DISPLAY");
    if (wayland)
        add(waylandSet.empty() ? "WAYLAND_DISPLAY is not set and wayland-0 does not answer"
                               : "WAYLAND_DISPLAY " + waylandSet + " does not answer");
    else if (names.empty())
        add("WAYLAND_DISPLAY is not set");
    return line;
}

}  // namespace

std::optional<int> EndBeforeStart(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::fputs("kurvenblick " KB_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (arg == "--help") {
            std::fputs(kHelp, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    if (const std::optional<std::string> line = NoDisplay(ReadQtChoice(argc, argv))) {
        std::fprintf(stderr, "%s\n", line->c_str());
        return 1;
    }
    return std::nullopt;
}

}  // namespace command_line
