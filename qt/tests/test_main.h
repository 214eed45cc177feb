// The main function of the app's Qt tests: the real application object (with
// its guard) on Qt's offscreen platform, scaling switched off as in the program.
#pragma once

#include <QTest>

#include "qt/application.h"

#define KB_APP_TEST_MAIN(TestObject)                 \
    int main(int argc, char** argv) {                \
        Application::SwitchOffQtScaling();           \
        Application application(argc, argv);         \
        application.setQuitOnLastWindowClosed(true); \
        application.Initialise();                    \
        TestObject test;                             \
        return QTest::qExec(&test, argc, argv);      \
    }
