// The program's own part of the command line, taken before Qt sees it:
// --version and --help, and whether a display can be opened at all, asked
// before Qt loads its platform plugin (which aborts where it finds none).
// Every other argument is Qt's.
#pragma once

#include <optional>

namespace command_line {

// The exit code where the program ends here: 0 after printing the version
// or the help to stdout, 1 after saying on stderr that no display can be
// opened. Nothing where the window is to be started.
std::optional<int> EndBeforeStart(int argc, char** argv);

}  // namespace command_line
