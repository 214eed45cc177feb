// The control kinds the main window is built from: Qt widgets with the
// keyboard and mouse behaviour the window needs.
#pragma once

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>

// A push button: Qt's own mouse and Space handling; the window's
// controller decides every other key. Unlike Qt's, it does nothing with
// the arrow keys the controller leaves to it.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The bitmap button of the close kind: the caption "&Close" with the close
// glyph left of it. Close() closes the top-level window that holds it
// unless that window is shown modally.
class CloseButton : public PushButton {
    Q_OBJECT
public:
    explicit CloseButton(QWidget* parent = nullptr);

    // The glyph's edge in pixels; the best of the three pictures is drawn.
    void SetGlyphSize(int pixels);
    void CloseHoldingWindow();
};

// A single-line entry field without a length limit; what it selects as it
// takes the focus is the controller's.
class EntryField : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryField(QWidget* parent = nullptr);

    // The height an entry field takes from its font.
    static int HeightFor(const QFont& font);

    std::string Utf8Text() const;
    // Told after the field handled the left mouse button's release.
    void SetOnLeftRelease(std::function<void()> released) { onLeftRelease_ = std::move(released); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onLeftRelease_;
};
