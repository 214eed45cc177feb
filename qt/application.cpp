#include "qt/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdlib>
#include <exception>

#include "qt/error_dialog.h"
#include "window/error_report.h"
#include "qt/pictures.h"

namespace {

std::terminate_handler previousTerminate = nullptr;

// After Abort, or a second error during a report, an error that escapes
// every guard ends the process quietly.
[[noreturn]] void Terminate() {
    if (error_report::ErrorReport::Halting()) std::_Exit(0);
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    if (previousTerminate == nullptr) previousTerminate = std::set_terminate(Terminate);
    error_report::InstallQtReportHooks(error_report::ErrorReport::Current());
    LoadQtTranslations();
}

// The program's own texts are German and English as they stand and never
// pass through a translator; Qt's are in the user's language where Qt has
// them, and in English elsewhere.
void Application::LoadQtTranslations() {
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(translator);
    } else {
        delete translator;
    }
}

void Application::Initialise() {
    error_report::ErrorReport::Current().MarkInitialised();
    // Decoding the icon's six pictures and handing them to the window system
    // takes about as long as building the whole window: done on the event
    // loop's first turn, once the window's own requests have gone out, the
    // window comes up that much sooner and gets its icon a moment later.
    QTimer::singleShot(0, this, [this] { setWindowIcon(pictures::MainIcon()); });
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        error_report::ErrorReport::Current().HandleCurrentException();
        return false;
    }
}

bool Application::event(QEvent* event) {
    const bool handled = QApplication::event(event);
    if (event->type() == QEvent::Quit && event->isAccepted()) error_report::ErrorReport::Current().MarkTerminated();
    return handled;
}

void Application::SwitchOffQtScaling() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}
