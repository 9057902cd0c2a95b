#pragma once
// One screen of the program: a top-level window with a fixed client area and named controls built
// from its layout table. Screens never hold references to each other; they name one another
// through the ScreenRegistry.
#include "Builder.h"
#include "Layout.h"

#include <QWidget>

namespace forms {

class Screen : public QWidget {
    Q_OBJECT
public:
    Screen(QString screenName, const WindowSpec& window);

    const QString& screenName() const { return screenName_; }
    const WindowSpec& window() const { return window_; }

    // The screen's load handler; runs once, after the controls exist and before the first show.
    virtual void load() {}

    // Gives the keyboard focus to the first control in the tab order that can take it.
    void focusFirstControl();

    const Controls& controls() const { return controls_; }
    QWidget* control(const QString& name) const { return controls_.widget(name); }
    template <class T>
    T* control(const QString& name) const { return controls_.get<T>(name); }

    // Places the outer window at the top-left corner of the display (Top = 0, Left = 0).
    void placeTopLeft();

signals:
    void closeRequested();

protected:
    void buildControls(const Layout& layout, const ControlFactory& factory = {});
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void centreOnScreen();
    QMargins frameMargins() const;

    QString screenName_;
    WindowSpec window_;
    Controls controls_;
    QMargins centredWithMargins_;  // the frame the window was last centred with
};

// Connects a button's click to a handler. A failure escaping a handler is shown in a message box
// and the program goes on.
void onClick(QWidget* button, std::function<void()> handler);
// Connects Enter in a text box or an editable combo to a handler, as the default button of a
// dialog would take it. Enter in a combo's open list still picks the entry.
void onEnter(QWidget* input, std::function<void()> handler);

}  // namespace forms
