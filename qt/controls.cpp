#include "qt/controls.h"

#include <limits>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QShortcutEvent>

#include "window/error_report.h"
#include "qt/pictures.h"

namespace {

constexpr Qt::KeyboardModifiers kShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool IsEnterKey(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

bool WithoutShiftCtrlAlt(const QKeyEvent* event) { return (event->modifiers() & kShiftCtrlAlt) == Qt::NoModifier; }

}  // namespace

// ---------------------------------------------------------------------------
// PushButton

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
    // Outside a dialog Qt already leaves these off; they stay off in any parent.
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(event) && WithoutShiftCtrlAlt(event)) {
        if (!event->isAutoRepeat()) {
            enterDown_ = true;
            setDown(true);
        }
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Qt would move the focus whatever modifier is held; only the plain keys do here.
        if (WithoutShiftCtrlAlt(event)) {
            focusNextPrevChild(event->key() == Qt::Key_Right || event->key() == Qt::Key_Down);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

void PushButton::keyReleaseEvent(QKeyEvent* event) {
    if (IsEnterKey(event)) {
        event->accept();
        if (event->isAutoRepeat() || !enterDown_) return;
        CancelEnter();
        click();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void PushButton::focusOutEvent(QFocusEvent* event) {
    // Enter that went down here and comes up elsewhere clicks nothing.
    CancelEnter();
    QPushButton::focusOutEvent(event);
}

void PushButton::CancelEnter() {
    if (!enterDown_) return;
    enterDown_ = false;
    setDown(false);
}

// ---------------------------------------------------------------------------
// CloseButton

CloseButton::CloseButton(QWidget* parent) : PushButton(parent) {
    setText(QStringLiteral("&Close"));
    setIcon(pictures::CloseGlyph());
    // Qt registers Alt+C from the caption; the shifted form clicks as well.
    shiftedShortcut_ = grabShortcut(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_C));
    connect(this, &QAbstractButton::clicked, this, error_report::Guarded([this] { CloseHoldingWindow(); }));
}

void CloseButton::SetGlyphSize(int pixels) { setIconSize(QSize(pixels, pixels)); }

bool CloseButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // Qt's own handling would animate the click and close a moment later.
        if (focusPolicy() != Qt::NoFocus) setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }
    return PushButton::event(event);
}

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

void EntryField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        selectOnRelease_ = true;
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        // Coming back with its window (after a dialog, say) changes nothing.
        break;
    }
}

void EntryField::focusOutEvent(QFocusEvent* event) {
    selectOnRelease_ = false;
    QLineEdit::focusOutEvent(event);
}

void EntryField::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (selectOnRelease_ && event->button() == Qt::LeftButton) {
        selectOnRelease_ = false;
        selectAll();
    }
}
