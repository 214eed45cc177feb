// The window in a German session (LC_ALL=de_DE.UTF-8): Qt's own texts, in
// the file dialog, its replace question and the menus' keys, are German;
// the program's own texts stay as they stand, English ones included. And
// Qt's file dialog as the user meets it: where the run's first one opens,
// and what the next one offers.
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "qt/tests/test_main.h"
#include "qt/tests/window_fixture.h"

namespace {

// Calls act with the modal widget of type T once it is up, from within its
// own modal loop, polling for at most five seconds; says what did not come.
template <class T>
void WhenModal(const char* what, const std::function<void(T*)>& act) {
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, act, what] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget == nullptr || !widget->isVisible()) {
            if (++*waited < 500) return;
            qWarning("%s did not appear within five seconds", what);
        } else {
            act(widget);
        }
        poll->stop();
        poll->deleteLater();
    });
    poll->start(10);
}

// Sets environment variables for as long as it lives, then puts them back.
class EnvironmentAs {
public:
    EnvironmentAs(std::initializer_list<std::pair<const char*, QByteArray>> values) {
        for (const auto& [name, value] : values) {
            old_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, value);
        }
    }
    ~EnvironmentAs() {
        for (const Old& o : old_) {
            if (o.set) qputenv(o.name, o.value);
            else qunsetenv(o.name);
        }
    }

private:
    struct Old {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Old> old_;
};

QStringList TextsOf(const QList<QAbstractButton*>& buttons) {
    QStringList texts;
    for (const QAbstractButton* b : buttons) texts << b->text();
    return texts;
}

}  // namespace

class LanguageTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void theSessionIsGerman();
    void qtsFileDialogAndReplaceQuestionAreGerman();
    void theMenusKeyIsGerman();
    void qtsPrintDialogIsGerman();
    void theProgramsOwnTextsStayAsTheyStand();
    void theFirstSaveDialogOpensInTheDocumentsFolderAndTheNextOffersTheTypeChosen();

private:
    void Calculate() {
        window_->e_x2->setText(QStringLiteral("2"));
        window_->e_sw->setText(QStringLiteral("1"));
        QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
    }
};

void LanguageTest::theSessionIsGerman() {
    // Without it every check below would pass in English too and prove nothing.
    QCOMPARE(QLocale().language(), QLocale::German);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
}

void LanguageTest::qtsFileDialogAndReplaceQuestionAreGerman() {
    QVERIFY(ShowAndActivate());
    Calculate();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Tabelle.csv"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QStringList dialogButtons, dialogLabels, questionButtons;
    QString question;
    bool asked = false;
    WhenModal<QFileDialog>("the save dialog", [&](QFileDialog* dialog) {
        for (const QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) dialogButtons << TextsOf(box->buttons());
        for (const QLabel* label : dialog->findChildren<QLabel*>()) dialogLabels << label->text();
        WhenModal<QMessageBox>("the replace question", [&](QMessageBox* box) {
            asked = true;
            question = box->text();
            questionButtons = TextsOf(box->buttons());
            box->button(QMessageBox::Yes)->click();
        });
        // The name typed into the dialog's field and Enter, as a user saves.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
            qWarning("the save dialog has no file name field");
            dialog->reject();
            return;
        }
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(window_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(asked);
    QVERIFY2(dialogButtons.contains(QStringLiteral("S&peichern")), qPrintable(dialogButtons.join(" | ")));
    QVERIFY2(dialogButtons.contains(QStringLiteral("Abbrechen")), qPrintable(dialogButtons.join(" | ")));
    QVERIFY2(dialogLabels.contains(QStringLiteral("Datei&name:")), qPrintable(dialogLabels.join(" | ")));
    QVERIFY2(dialogLabels.contains(QStringLiteral("Suchen in:")), qPrintable(dialogLabels.join(" | ")));
    QVERIFY2(question.contains(QStringLiteral("existiert bereits")), qPrintable(question));
    QVERIFY2(questionButtons.contains(QStringLiteral("&Ja")) && questionButtons.contains(QStringLiteral("&Nein")),
             qPrintable(questionButtons.join(" | ")));
    // Yes replaced the old file with the list.
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("f(x) = 0;;\r\nx;y;m\r\n\"0,00\";\"0,00\";\"0,00\"\r\n\"1,00\";\"0,00\";\"0,00\"\r\n"));
}

void LanguageTest::qtsPrintDialogIsGerman() {
    QVERIFY(ShowAndActivate());
    Calculate();
    QString title;
    QStringList actions;
    int pages = 0;
    bool shown = false;
    WhenModal<QPrintPreviewDialog>("the print preview", [&](QPrintPreviewDialog* dialog) {
        shown = true;
        title = dialog->windowTitle();
        for (const QAction* action : dialog->findChildren<QAction*>()) actions << action->text();
        if (const auto* preview = dialog->findChild<QPrintPreviewWidget*>()) pages = preview->pageCount();
        dialog->reject();
    });
    QTest::keyClick(window_->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(shown);
    QCOMPARE(title, QStringLiteral("Druckvorschau"));
    QVERIFY2(actions.contains(QStringLiteral("Drucken")), qPrintable(actions.join(" | ")));
    // The preview shows the worksheet: its first page and the table's.
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    QVERIFY(recorder_->requests.empty());
}

void LanguageTest::theMenusKeyIsGerman() {
    QAction* save = nullptr;
    for (QAction* a : window_->lb_wertetab->actions())
        if (a->text().startsWith(QStringLiteral("Tabelle speichern\u2026"))) save = a;
    QVERIFY(save != nullptr);
    QCOMPARE(save->text(), QStringLiteral("Tabelle speichern\u2026\tStrg+S"));
}

void LanguageTest::theProgramsOwnTextsStayAsTheyStand() {
    QVERIFY(ShowAndActivate());
    QCOMPARE(window_->BitBtn1->text(), QStringLiteral("&Close"));
    QCOMPARE(window_->bberechnungen->text(), QStringLiteral("Berechnungen"));
    recorder_->report.SetDialogService(error_report::ShowErrorDialog);
    // A program whose name is nothing but its extension: the title is the report's own word.
    recorder_->report.SetExecutablePath([] { return std::string("/opt/.kurvenblick"); });
    QString title, body;
    QStringList buttons;
    WhenDialogShown([&](QMessageBox* box) {
        title = box->windowTitle();
        body = box->text();
        buttons = TextsOf(box->buttons());
        ButtonCaptioned(box, QStringLiteral("&OK"))->click();
    });
    window_->e_a->setText(QStringLiteral("abc"));
    QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("&OK"), QStringLiteral("Abort")}));
    QCOMPARE(body, QStringLiteral("\"abc\" is an invalid float.\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                                  "Press Abort to kill the program."));
}

KB_APP_TEST_MAIN(LanguageTest)
// The user's documents folder as XDG's user-dirs.dirs names it, in a home of
// the test's own: the run's first save dialog opens there; the next one
// offers the type the first saved in, its suggested name with its extension.
void LanguageTest::theFirstSaveDialogOpensInTheDocumentsFolderAndTheNextOffersTheTypeChosen() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString documents = QDir(home.path()).absoluteFilePath(QStringLiteral("Unterlagen/Meine Dokumente"));
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
    {
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("# written by the test\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/Unterlagen/Meine Dokumente\"\n");
    }
    const EnvironmentAs environment{{"HOME", QFile::encodeName(home.path())},
                                    {"XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config")))}};
    // The window takes the folder as it is made.
    CloseWindow();
    OpenWindow();
    QVERIFY(ShowAndActivate());
    Calculate();

    struct Seen {
        bool asked = false;
        QString folder, filter, name;
    };
    const auto look = [](QFileDialog* dialog, Seen& seen) -> QLineEdit* {
        seen.asked = true;
        seen.folder = dialog->directory().absolutePath();
        seen.filter = dialog->selectedNameFilter();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name != nullptr) seen.name = name->text();
        return name;
    };
    Seen first, second;
    WhenModal<QFileDialog>("the first save dialog", [&](QFileDialog* dialog) {
        QLineEdit* name = look(dialog, first);
        if (name == nullptr) {
            dialog->reject();
            return;
        }
        // The text type chosen, a name typed without extension, and Enter.
        dialog->selectNameFilter(QStringLiteral("Textdatei (*.txt)"));
        name->setText(QStringLiteral("Werte"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(window_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(first.asked);
    QCOMPARE(first.folder, documents);
    QCOMPARE(first.filter, QStringLiteral("CSV-Datei (*.csv)"));
    QCOMPARE(first.name, QStringLiteral("Wertetabelle.csv"));
    QFile saved(QDir(documents).filePath(QStringLiteral("Werte.txt")));
    QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.fileName()));
    QCOMPARE(saved.readAll(), QByteArray("f(x) = 0\nx\ty\tm\n0,00\t0,00\t0,00\n1,00\t0,00\t0,00\n"));

    QVERIFY(ShowAndActivate());
    WhenModal<QFileDialog>("the second save dialog", [&](QFileDialog* dialog) {
        look(dialog, second);
        dialog->reject();
    });
    QTest::keyClick(window_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(second.asked);
    QCOMPARE(second.folder, documents);
    QCOMPARE(second.filter, QStringLiteral("Textdatei (*.txt)"));
    QCOMPARE(second.name, QStringLiteral("Wertetabelle.txt"));
}

#include "language_test.moc"
