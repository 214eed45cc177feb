// The application object: the guard around every event it delivers, the
// end request, and the start-up steps before the main window is built.
#pragma once

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Marks the application initialised (errors are reported from here on)
    // and gives it the icon MAINICON on the event loop's first turn.
    void Initialise();

    // The backstop guard: an error that leaves the delivery of an event is
    // reported here and goes no further.
    bool notify(QObject* receiver, QEvent* event) override;

    // The window scales itself once to the display's density; Qt's own
    // high-DPI scaling must be off. Call before the application is constructed.
    static void SwitchOffQtScaling();

protected:
    bool event(QEvent* event) override;

private:
    // Qt's own texts (the file dialog, its replace question, the keys in the
    // menus) in the user's language, from Qt's translations.
    void LoadQtTranslations();
};
