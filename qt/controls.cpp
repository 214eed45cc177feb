#include "qt/controls.h"

#include <limits>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

#include "qt/pictures.h"

// ---------------------------------------------------------------------------
// PushButton

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
    // Outside a dialog Qt already leaves these off; they stay off in any parent.
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    // Qt's button would move the focus with an arrow whatever modifier is held.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: event->ignore(); return;
    default: QPushButton::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------
// CloseButton

CloseButton::CloseButton(QWidget* parent) : PushButton(parent) {
    setText(QStringLiteral("&Close"));
    setIcon(pictures::CloseGlyph());
}

void CloseButton::SetGlyphSize(int pixels) { setIconSize(QSize(pixels, pixels)); }

void CloseButton::CloseHoldingWindow() {
    QWidget* holder = window();
    if (!holder->isModal()) holder->close();
}

// ---------------------------------------------------------------------------
// EntryField

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {
    // No length limit: QLineEdit's default of 32767 characters would cut a
    // pasted text silently, and the reader reports a long text whole.
    setMaxLength(std::numeric_limits<int>::max());
}

int EntryField::HeightFor(const QFont& font) {
    // The text's line height plus the frame and the space around the text.
    constexpr int kFrameAndMargins = 8;
    return QFontMetrics(font).lineSpacing() + kFrameAndMargins;
}

std::string EntryField::Utf8Text() const { return text().toStdString(); }

void EntryField::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onLeftRelease_) onLeftRelease_();
}
