// The scenario of the window's keys, clicks and menus (scenario.txt) played
// against the controller, with a stand-in for what a toolkit does itself:
// a press gives the focus and places the caret, Space clicks a button as it
// comes up.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "window/controller.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/save_flow.h"
#include "window/tests/scenario.h"

namespace {

using controller::Key;

// Holds what the controller does not keep for itself here: the focus, the text selections, the
// clipboard and the dialogs. Each input goes to the controller with the current focus, and the
// effects it returns go through Apply, which may move the focus or run a command on the model and
// so lead to further effects.
class Player {
public:
    // Starts at the first tab stop. The focus is set directly, so the controller gets no
    // FocusTaken for it.
    Player() { focus_ = controller::ControlNamed("bberechnungen"); }

    // Some verbs act and the others check what the steps before them left. A failed ASSERT leaves
    // only this call, so the caller still plays the remaining steps. A missing argument throws
    // from at().
    void Play(const scenario::Step& step) {
        const auto& a = step.args;
        if (step.verb == "key") {
            Down(scenario::ChordOf(a.at(0)));
            Up(scenario::ChordOf(a.at(0)));
        } else if (step.verb == "down") {
            Down(scenario::ChordOf(a.at(0)));
        } else if (step.verb == "up") {
            Up(scenario::ChordOf(a.at(0)));
        } else if (step.verb == "click") {
            Click(controller::ControlNamed(a.at(0)), a.size() > 1 ? std::optional<std::size_t>(std::stoul(a[1])) : std::nullopt);
        } else if (step.verb == "menu") {
            const std::vector<controller::MenuEntry> entries =
                a.at(0) == "lb_wertetab" ? keys_.ListMenu() : a.at(0) == "pb_kurve" ? keys_.PlotMenu() : std::vector<controller::MenuEntry>{};
            std::vector<std::string> shown;
            // An entry without a checked state gets no mark; one with it is written with "[x] " or
            // "[ ] " in front, as the scenario spells it.
            for (const controller::MenuEntry& e : entries)
                shown.push_back((e.checked ? (*e.checked ? "[x] " : "[ ] ") : "") + std::string(e.text));
            EXPECT_EQ(shown, std::vector<std::string>(a.begin() + 1, a.end())) << "line " << step.line;
        } else if (step.verb == "focus") {
            ASSERT_TRUE(focus_) << "line " << step.line;
            EXPECT_EQ(layout::kControls[*focus_].name, a.at(0)) << "line " << step.line;
        } else if (step.verb == "text") {
            // A control not touched so far has an empty entry, which matches neither "all" nor
            // "caret".
            EXPECT_EQ(selection_[controller::ControlNamed(a.at(0))], a.at(1)) << "line " << step.line;
        } else if (step.verb == "rows") {
            EXPECT_EQ(model_.Rows().Count(), std::stoul(a.at(0))) << "line " << step.line;
        } else if (step.verb == "selected") {
            const std::optional<std::size_t> row = keys_.SelectedRow();
            EXPECT_EQ(row ? std::to_string(*row) : "none", a.at(0)) << "line " << step.line;
        } else if (step.verb == "empty") {
            clipboard_.clear();
        } else if (step.verb == "clipboard") {
            std::size_t lines = 0;
            // Counts line ends, so text after the last one does not count as a line.
            for (std::size_t at = clipboard_.find('\n'); at != std::string::npos; at = clipboard_.find('\n', at + 1)) ++lines;
            EXPECT_EQ(lines, std::stoul(a.at(0))) << "line " << step.line;
        } else if (step.verb == "dialog") {
            if (a.at(0) == "none") {
                // The message is built only when the check fails, and then there is a first dialog
                // to name.
                EXPECT_TRUE(dialogs_.empty()) << "line " << step.line << ": " << dialogs_.front();
            } else {
                ASSERT_FALSE(dialogs_.empty()) << "line " << step.line;
                EXPECT_EQ(dialogs_.front(), a[0]) << "line " << step.line;
            }
            // Each dialog step speaks only of the dialogs opened since the one before it.
            dialogs_.clear();
        } else if (step.verb == "reactivate") {
            ASSERT_TRUE(focus_) << "line " << step.line;
            BackFromAway();
        } else if (step.verb == "closed") {
            EXPECT_TRUE(closed_) << "line " << step.line;
        } else {
            // A misspelled verb fails here instead of being skipped.
            ADD_FAILURE() << "line " << step.line << ": no such step " << step.verb;
        }
    }

private:
    static controller::KeyInput InputOf(const scenario::Chord& chord) {
        static const std::map<std::string, Key> keys{
            {"Tab", Key::Tab},   {"Left", Key::Left},     {"Up", Key::Up},     {"Right", Key::Right},
            {"Down", Key::Down}, {"Enter", Key::Enter},   {"Space", Key::Space}, {"Escape", Key::Escape},
            {"End", Key::End},   {"Home", Key::Home},     {"Insert", Key::Insert}};
        // (Ctrl+Insert is Insert with Ctrl.)
        controller::KeyInput input;
        input.modifiers = {chord.shift, chord.control, chord.alt, false};
        // Names come before single characters. The size counts bytes, so anything else, such as a
        // letter of two bytes in UTF-8, leaves the key at its default.
        if (const auto k = keys.find(chord.key); k != keys.end()) {
            input.key = k->second;
        } else if (chord.key.size() == 1) {
            input.key = Key::Character;
            input.character = static_cast<char32_t>(chord.key[0]);
        }
        return input;
    }

    bool OnButton() const {
        return focus_ && (layout::kControls[*focus_].kind == layout::Kind::PushButton ||
                          layout::kControls[*focus_].kind == layout::Kind::CloseButton);
    }

    void Down(const scenario::Chord& chord) {
        const controller::KeyInput input = InputOf(chord);
        Apply(keys_.KeyDown(input, focus_), focus_);
    }

    void Up(const scenario::Chord& chord) {
        const controller::KeyInput input = InputOf(chord);
        // Kept because handled is needed after the effects are applied: a Space the controller has
        // dealt with must not click the button a second time.
        const controller::Effects effects = keys_.KeyUp(input, focus_);
        Apply(effects, focus_);
        // The toolkit's own: Space clicks a button as it comes up.
        if (!effects.handled && input.key == Key::Space && OnButton()) Apply(keys_.Clicked(*focus_), focus_);
    }

    // The old control loses the focus before the new one takes it, and focus_ is already the new
    // one when the effects of taking it are applied. Moving to the control that has the focus does
    // nothing.
    void MoveFocus(std::size_t to, controller::FocusReason reason) {
        if (focus_ == to) return;
        if (focus_) Apply(keys_.FocusLost(*focus_), focus_);
        focus_ = to;
        Apply(keys_.FocusTaken(to, reason), to);
    }

    // The window deactivated and activated again: the control that had the
    // focus gets it back.
    void BackFromAway() {
        // A copy, since applying the effects of the loss may move focus_.
        const std::size_t control = *focus_;
        Apply(keys_.FocusLost(control), control);
        Apply(keys_.FocusTaken(control, controller::FocusReason::WindowActivated), control);
    }

    void Click(std::size_t control, std::optional<std::size_t> row) {
        // Controls outside the tab order are clicked without taking the focus. The caret comes
        // after the focus, so it replaces a selection made on taking it, while the effects of the
        // click and the release can still select all.
        if (layout::kControls[control].tabOrder >= 0) MoveFocus(control, controller::FocusReason::Mouse);
        // The press places the caret.
        if (layout::kControls[control].kind == layout::Kind::EntryField) selection_[control] = "caret";
        if (row) Apply(keys_.SelectRow(*row), control);
        Apply(keys_.Clicked(control), control);
        Apply(keys_.MouseReleased(control), control);
    }

    // The target is passed by value: a focus change made first alters focus_, but the selection
    // still goes to the control the effects were meant for. The command runs last, with the new
    // focus in place.
    void Apply(const controller::Effects& e, std::optional<std::size_t> target) {
        if (e.focus) MoveFocus(*e.focus, controller::FocusReason::Keyboard);
        if (e.selection == controller::TextSelection::AllNow && target) selection_[*target] = "all";
        if (e.command) Run(*e.command);
    }

    void Run(controller::Command command) {
        switch (command) {
        // Six equal texts, so the order of the fields does not matter.
        case controller::Command::Calculate: model_.Click(window::FieldTexts{"0", "0", "0", "0", "0", "0"}); break;
        case controller::Command::ClearTable: model_.Clear(); break;
        case controller::Command::Close: closed_ = true; break;
        case controller::Command::CopyTable: clipboard_ = model_.CopyText().value_or(""); break;
        case controller::Command::SaveTable: {
            // The dialog asked for, cancelled; the window active again.
            save_flow::Flow flow = model_.SaveTableFlow();
            // The title is noted before Cancel, while the flow still stands at the step that asks
            // for the file.
            if (flow.Current().kind == save_flow::StepKind::AskForFile) dialogs_.emplace_back(flow.Current().title);
            flow.Cancel();
            EXPECT_TRUE(flow.Finished());
            if (focus_) BackFromAway();
            break;
        }
        default: break;
        }
    }

    window::MainWindow model_;
    // Built from model_, so it must be declared after it.
    controller::Controller keys_{model_};
    std::optional<std::size_t> focus_;
    std::map<std::size_t, std::string> selection_;
    bool closed_ = false;
    std::string clipboard_;
    std::vector<std::string> dialogs_;  // the titles of the dialogs opened
};

TEST(Scenario, TheControllerPlaysIt) {
    const std::vector<scenario::Step> steps = scenario::Read(KB_SCENARIO);
    // A nearly empty scenario would pass without checking much, so a least length is asked for.
    ASSERT_GT(steps.size(), 50u);
    // One player for the whole file: each step builds on the state left by those before it.
    Player player;
    for (const scenario::Step& step : steps) player.Play(step);
}

}  // namespace
