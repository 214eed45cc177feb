/*
 * Translates Qt key, focus and mouse-release events into the controller's terms and applies its
 * answers to the widgets. The constructor makes the object an event filter on its controls;
 * eventFilter then looks up the control's index, asks the controller and passes the effects to
 * Apply. A widget's position in controls_ is its identity in both directions, so the array's order
 * must match the indices the controller uses. Full-screen keys take the same route without an
 * index.
 */
#include "qt/window_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "window/error_report.h"

namespace {

controller::KeyInput KeyInputOf(const QKeyEvent* event) {
    using controller::Key;
    controller::KeyInput input;
    const Qt::KeyboardModifiers m = event->modifiers();
    input.modifiers = {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier),
                       m.testFlag(Qt::MetaModifier)};
    input.repeat = event->isAutoRepeat();
    const int key = event->key();
    switch (key) {
    case Qt::Key_Tab: input.key = Key::Tab; break;
    // Qt delivers Shift+Tab as a key of its own. Folding it into Tab with shift forced on leaves
    // one Tab key whose direction is told by the modifier.
    case Qt::Key_Backtab:
        input.key = Key::Tab;
        input.modifiers.shift = true;
        break;
    case Qt::Key_Left: input.key = Key::Left; break;
    case Qt::Key_Up: input.key = Key::Up; break;
    case Qt::Key_Right: input.key = Key::Right; break;
    case Qt::Key_Down: input.key = Key::Down; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: input.key = Key::Enter; break;
    case Qt::Key_Space: input.key = Key::Space; break;
    case Qt::Key_Escape: input.key = Key::Escape; break;
    case Qt::Key_PageUp: input.key = Key::PageUp; break;
    case Qt::Key_PageDown: input.key = Key::PageDown; break;
    case Qt::Key_Home: input.key = Key::Home; break;
    case Qt::Key_End: input.key = Key::End; break;
    case Qt::Key_Insert: input.key = Key::Insert; break;
    case Qt::Key_Copy: input.key = Key::Copy; break;
    default:
        // A letter by its key, whatever the modifiers make it type.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            input.key = Key::Character;
            // Key_C lies 2 above Key_A, so it gives U'A' + 2 = U'C', a capital with or without
            // Shift.
            input.character = static_cast<char32_t>(U'A' + (key - Qt::Key_A));
        }
        break;
    }
    return input;
}

controller::FocusReason ReasonOf(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::MouseFocusReason: return controller::FocusReason::Mouse;
    // Apply moves the focus with TabFocusReason, so a move the controller asked for comes back
    // through eventFilter as Keyboard.
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return controller::FocusReason::Keyboard;
    case Qt::OtherFocusReason: return controller::FocusReason::Program;
    default: return controller::FocusReason::WindowActivated;  // its window came back (after a dialog, say)
    }
}

}  // namespace

WindowInput::WindowInput(controller::Controller& keys, const Controls& controls, Runner run, RowShower showRow,
                         PageRows pageRows, QObject* parent)
    : QObject(parent),
      keys_(keys),
      controls_(controls),
      run_(std::move(run)),
      showRow_(std::move(showRow)),
      pageRows_(std::move(pageRows)) {
    for (QWidget* w : controls_)
        if (w != nullptr) w->installEventFilter(this);
}

// Empty slots are skipped, so a null widget finds no index instead of matching the first empty
// slot.
std::optional<std::size_t> WindowInput::IndexOf(const QObject* widget) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] != nullptr && controls_[i] == widget) return i;
    return std::nullopt;
}

// The command runs last, after button, focus and row are up to date. setFocus can deliver focus
// events at once, so eventFilter may call Apply again before the row and command of this call are
// reached.
void WindowInput::Apply(const controller::Effects& effects) {
    if (effects.button && controls_[*effects.button] != nullptr && effects.press != controller::Press::Unchanged)
        static_cast<QAbstractButton*>(controls_[*effects.button])->setDown(effects.press == controller::Press::Down);
    if (effects.focus && controls_[*effects.focus] != nullptr) controls_[*effects.focus]->setFocus(Qt::TabFocusReason);
    if (effects.selectRow && showRow_) showRow_(*effects.selectRow);
    if (effects.command && run_) run_(*effects.command);
}

void WindowInput::MouseReleased(QWidget* control) {
    const std::optional<std::size_t> index = IndexOf(control);
    if (!index) return;
    if (keys_.MouseReleased(*index).selection == controller::TextSelection::AllNow)
        if (auto* field = qobject_cast<QLineEdit*>(control)) field->selectAll();
}

bool WindowInput::FullScreenKeyPress(const QKeyEvent& event) {
    bool handled = false;
    error_report::RunGuarded([&] {
        const controller::Effects effects = keys_.FullScreenKeyDown(KeyInputOf(&event));
        // Stored before Apply, so the controller's verdict stands even if carrying out the effects
        // stops midway.
        handled = effects.handled;
        Apply(effects);
    });
    return handled;
}

bool WindowInput::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The filter sees every event of the controls, painting included, so other types leave before
    // the search.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    const std::optional<std::size_t> index = IndexOf(watched);
    if (!index) return false;
    controller::Effects effects;
    bool handled = false;
    error_report::RunGuarded([&] {
        switch (type) {
        case QEvent::KeyPress:
            // Refreshed before each key press, because the number of visible rows can change
            // between two keys.
            if (pageRows_) keys_.SetListPageRows(pageRows_());
            effects = keys_.KeyDown(KeyInputOf(static_cast<QKeyEvent*>(event)), index);
            break;
        case QEvent::KeyRelease:
            effects = keys_.KeyUp(KeyInputOf(static_cast<QKeyEvent*>(event)), index);
            break;
        case QEvent::FocusIn: {
            effects = keys_.FocusTaken(*index, ReasonOf(static_cast<QFocusEvent*>(event)->reason()));
            if (effects.selection == controller::TextSelection::AllNow)
                if (auto* field = qobject_cast<QLineEdit*>(watched)) field->selectAll();
            break;
        }
        case QEvent::FocusOut: effects = keys_.FocusLost(*index); break;
        default: break;
        }
        handled = effects.handled;
        Apply(effects);
    });
    // Qt stops offering a key to the parent widgets only if the filter returns true and the event
    // is accepted.
    if (handled) event->accept();
    return handled;
}
