// The baselines for the start-up benchmark: the least a Qt Widgets program
// does to put a window of the main window's size on the screen, without any
// text (KB_WITH_TEXT undefined) or with one line of text in it, which brings
// in the font system as every real window does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
#ifdef KB_WITH_TEXT
    window.setWindowTitle("Minimal with text");
    QLabel line("Funktionsanalyse einer quadratischen Funktion", &window);
    line.move(33, 6);
#else
    window.setWindowTitle("Minimal");
#endif
    window.resize(688, 452);
    window.show();
    return application.exec();
}
