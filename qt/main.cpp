// Kurvenblick: the value table and slope of y = a*x^2 + b*x + c.
#include <cfenv>

#include "qt/application.h"
#include "qt/command_line.h"
#include "qt/fkurvenblick.h"
#include "window/main_window.h"

int main(int argc, char** argv) {
    if (const auto code = command_line::EndBeforeStart(argc, argv)) return *code;
    std::fesetround(FE_TONEAREST);
    window::LoadSeparators();

    Application::SwitchOffQtScaling();
    Application application(argc, argv);
    application.Initialise();

    Tfkurvenblick window;
    window.show();
    window.raise();
    window.activateWindow();
    return application.exec();
}
