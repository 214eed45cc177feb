// The control kinds the main window is built from: Qt widgets with the
// keyboard and mouse behaviour the window needs.
#pragma once

#include <QLineEdit>
#include <QPushButton>

#include <string>

// A push button that, besides Qt's own mouse and Space handling, clicks on
// the release of Enter (only when Enter went down on this button) and moves
// the focus with the unmodified arrow keys.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void CancelEnter();

    bool enterDown_ = false;
};

// The bitmap button of the close kind: the caption "&Close" with the close
// glyph left of it. A click closes the top-level window that holds it unless
// that window is shown modally. Alt+C in either case clicks it at once.
class CloseButton : public PushButton {
    Q_OBJECT
public:
    explicit CloseButton(QWidget* parent = nullptr);

    // The glyph's edge in pixels; the best of the three pictures is drawn.
    void SetGlyphSize(int pixels);

protected:
    bool event(QEvent* event) override;

private:
    void CloseHoldingWindow();

    int shiftedShortcut_ = 0;
};

// A single-line entry field that selects its whole text when it gets the
// focus from the keyboard, or, after a left click, when the button is released.
class EntryField : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryField(QWidget* parent = nullptr);

    // The height an entry field takes from its font.
    static int HeightFor(const QFont& font);

    std::string Utf8Text() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool selectOnRelease_ = false;
};
