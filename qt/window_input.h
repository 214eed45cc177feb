// The window's input as the layer's controller takes it: every key, change
// of focus and field release of the window's controls, translated here and
// nowhere else, and the controller's answer carried out on the widgets.
#pragma once

#include <QObject>

#include <array>
#include <functional>

#include "window/controller.h"
#include "window/layout.h"

class QKeyEvent;
class QWidget;

class WindowInput : public QObject {
    Q_OBJECT
public:
    using Controls = std::array<QWidget*, layout::kControls.size()>;
    using Runner = std::function<void(controller::Command)>;
    using RowShower = std::function<void(std::size_t row)>;
    using PageRows = std::function<std::size_t()>;

    // controls: the widget of each entry of layout::kControls (nullptr for
    // none); run carries a command out; showRow shows the list's new
    // selection; pageRows: the rows the list shows at once.
    WindowInput(controller::Controller& keys, const Controls& controls, Runner run, RowShower showRow, PageRows pageRows,
                QObject* parent = nullptr);

    // Carries out what the controller answered.
    void Apply(const controller::Effects& effects);
    // The left mouse button came up in a control.
    void MouseReleased(QWidget* control);
    // A key pressed in the full-screen plot; true where the controller took it.
    bool FullScreenKeyPress(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<std::size_t> IndexOf(const QObject* widget) const;

    controller::Controller& keys_;
    Controls controls_;
    Runner run_;
    RowShower showRow_;
    PageRows pageRows_;
};
