#include "qt/controls.h"

#include <limits>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QShortcutEvent>

#include "window/error_report.h"
#include "window/window_keys.h"
#include "qt/pictures.h"

namespace {

window_keys::Modifiers ModifiersOf(const QKeyEvent* event) {
    const Qt::KeyboardModifiers m = event->modifiers();
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

window_keys::Key KeyOf(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return window_keys::Key::Tab;
    case Qt::Key_Left: return window_keys::Key::Left;
    case Qt::Key_Up: return window_keys::Key::Up;
    case Qt::Key_Right: return window_keys::Key::Right;
    case Qt::Key_Down: return window_keys::Key::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter: return window_keys::Key::Enter;
    case Qt::Key_Escape: return window_keys::Key::Escape;
    default: return window_keys::Key::Other;
    }
}

bool IsArrow(window_keys::Key key) {
    using window_keys::Key;
    return key == Key::Left || key == Key::Up || key == Key::Right || key == Key::Down;
}

}  // namespace

// ---------------------------------------------------------------------------
// PushButton

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
    // Outside a dialog Qt already leaves these off; they stay off in any parent.
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    using window_keys::Action;
    const window_keys::Key key = KeyOf(event);
    const Action action = window_keys::OnKeyDown(key, ModifiersOf(event), window_keys::Focused::Button, event->isAutoRepeat());
    switch (action) {
    case Action::ArmEnter:
        enterDown_ = true;
        setDown(true);
        event->accept();
        return;
    case Action::FocusNext:
    case Action::FocusPrevious:
        focusNextPrevChild(action == Action::FocusNext);
        event->accept();
        return;
    case Action::Ignore:
    case Action::Click:
        event->accept();
        return;
    case Action::Pass:
        // Qt's button would move the focus with an arrow whatever modifier is held.
        if (IsArrow(key)) {
            event->ignore();
        } else {
            QPushButton::keyPressEvent(event);
        }
        return;
    }
}

void PushButton::keyReleaseEvent(QKeyEvent* event) {
    const window_keys::Action action = window_keys::OnKeyUp(KeyOf(event), ModifiersOf(event), window_keys::Focused::Button,
                                                            enterDown_ && !event->isAutoRepeat());
    if (action == window_keys::Action::Pass) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;
    CancelEnter();
    if (action == window_keys::Action::Click) click();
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
    window_keys::FocusReason reason = window_keys::FocusReason::WindowActivated;
    switch (event->reason()) {
    case Qt::MouseFocusReason: reason = window_keys::FocusReason::Mouse; break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: reason = window_keys::FocusReason::Keyboard; break;
    case Qt::OtherFocusReason: reason = window_keys::FocusReason::Program; break;
    default: break;  // its window came back (after a dialog, say)
    }
    switch (window_keys::OnFieldFocus(reason)) {
    case window_keys::Selection::AllNow: selectAll(); break;
    case window_keys::Selection::AllOnMouseRelease: selectOnRelease_ = true; break;
    case window_keys::Selection::Unchanged: break;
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
