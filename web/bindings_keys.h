// The window's controller for a page: keys, focus changes, clicks and menu
// entries in by name, the effects out as a plain object.
#pragma once

#include <emscripten/val.h>

#include <string>

#include "window/controller.h"
#include "window/main_window.h"

class WindowKeys {
public:
    explicit WindowKeys(window::MainWindow& model) : keys_(model) {}

    // key: {key: "Tab", "Left", … "Character", "Other"; character; shift,
    // control, alt, meta; repeat}; focused: the control's name ("" none).
    emscripten::val KeyDown(emscripten::val key, const std::string& focused);
    emscripten::val KeyUp(emscripten::val key, const std::string& focused);
    // A key going down in the full-screen plot, which has no controls.
    emscripten::val FullScreenKeyDown(emscripten::val key);
    // reason: "keyboard", "mouse", "program" or "windowActivated".
    emscripten::val FocusTaken(const std::string& control, const std::string& reason);
    emscripten::val FocusLost(const std::string& control);
    emscripten::val MouseReleased(const std::string& control);
    emscripten::val Clicked(const std::string& control);
    emscripten::val Chosen(const std::string& command);
    emscripten::val SelectRow(double row);
    // The list's selection, -1 for none.
    double SelectedRow() const;
    void SetListPageRows(double rows);
    // The list's menu offers "Link kopieren".
    void SetOffersLink(bool offers);
    // The plot's full-screen view came (true) or went (false), by the
    // page's doing or the browser's.
    void SetPlotFullScreen(bool shown);
    bool PlotFullScreen() const;
    // [{command, text, enabled, checked: null or a boolean, keyText}], in order.
    emscripten::val ListMenu() const;
    emscripten::val PlotMenu() const;

private:
    controller::Controller keys_;
};
