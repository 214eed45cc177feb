// The steps of window/tests/scenario.txt, as every player of it reads them.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace scenario {

struct Step {
    int line = 0;
    std::string verb;               // key, down, up, click, menu, focus, text, rows, selected, dialog, ...
    std::vector<std::string> args;  // by blanks; for menu the control, then its entries; for dialog one
};

inline std::vector<Step> Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the scenario " + path);
    std::vector<Step> steps;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        Step step;
        step.line = line;
        std::istringstream words(text);
        words >> step.verb;
        if (step.verb == "menu") {
            std::string control;
            words >> control;
            step.args.push_back(control);
            // The entries, parted by " | ".
            std::string rest;
            std::getline(words, rest);
            std::size_t at = rest.find('|');
            while (at != std::string::npos) {
                const std::size_t next = rest.find('|', at + 1);
                std::string entry = rest.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
                entry.erase(0, entry.find_first_not_of(' '));
                entry.erase(entry.find_last_not_of(' ') + 1);
                step.args.push_back(entry);
                at = next;
            }
        } else if (step.verb == "dialog") {
            std::string title;
            std::getline(words >> std::ws, title);
            step.args.push_back(title);
        } else {
            for (std::string word; words >> word;) step.args.push_back(word);
        }
        steps.push_back(step);
    }
    return steps;
}

// A chord's key and modifiers: "Shift+Tab" is Tab with shift.
struct Chord {
    std::string key;
    bool shift = false, control = false, alt = false;
};

inline Chord ChordOf(const std::string& text) {
    Chord chord;
    std::size_t from = 0;
    for (std::size_t plus = text.find('+'); plus != std::string::npos; plus = text.find('+', from)) {
        const std::string modifier = text.substr(from, plus - from);
        chord.shift = chord.shift || modifier == "Shift";
        chord.control = chord.control || modifier == "Ctrl";
        chord.alt = chord.alt || modifier == "Alt";
        from = plus + 1;
    }
    chord.key = text.substr(from);
    return chord;
}

}  // namespace scenario
