/*
 * Keeps screen factories and loaded screens by name. Each loaded screen is owned by a unique_ptr
 * whose deleter hides it at once and defers its deletion until no handler waits. load makes a
 * screen only once, ties its close request to unload, and then runs its load handler; show builds
 * on load. Each unload erases an entry and schedules a single end check.
 */
#include "ScreenRegistry.h"

#include "Screen.h"
#include "Waiting.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace forms {

ScreenRegistry& ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::DeleteLater::operator()(Screen* screen) const
{
    // The screen is hidden immediately, though destroyed later; the QPointer skips deletion if
    // something else destroyed it first.
    screen->hide();
    // Not while a handler waits: the handler may be one of this screen's.
    whenNotWaiting([screen = QPointer<Screen>(screen)] {
        if (screen)
            screen->deleteLater();
    });
}

void ScreenRegistry::define(const QString& name, Factory factory)
{
    factories_[name] = std::move(factory);
}

Screen* ScreenRegistry::load(const QString& name)
{
    if (Screen* screen = find(name))
        return screen;
    const auto factory = factories_.find(name);
    Q_ASSERT_X(factory != factories_.end(), "ScreenRegistry::load", qPrintable(name));
    if (factory == factories_.end())
        return nullptr;
    std::unique_ptr<Screen> made = factory->second();
    if (!made)
        return nullptr;
    Screen* screen = made.get();
    // It is stored before load() runs so find() works inside the handler and the handler can
    // unload its own screen.
    loaded_[name] = LoadedScreen(made.release());
    connect(screen, &Screen::closeRequested, this, [this, name] { unload(name); });
    screen->load();
    return find(name);  // null if its load handler unloaded it
}

Screen* ScreenRegistry::show(const QString& name)
{
    Screen* screen = load(name);
    if (!screen)
        return nullptr;
    // Focus moves only when the screen first becomes visible, so re-showing a visible screen keeps
    // the reader's focus.
    const bool wasVisible = screen->isVisible();
    screen->show();
    screen->raise();
    screen->activateWindow();
    if (!wasVisible)
        screen->focusFirstControl();
    return screen;
}

void ScreenRegistry::unload(const QString& name)
{
    const auto screen = loaded_.find(name);
    if (screen == loaded_.end())
        return;
    // Erasing runs the DeleteLater deleter.
    loaded_.erase(screen);
    scheduleEndCheck();
}

void ScreenRegistry::end()
{
    // Clearing runs the deleter for every screen: each is hidden now and deleted later.
    loaded_.clear();
    if (endHandler_)
        endHandler_();
    else
        QCoreApplication::exit(0);
}

bool ScreenRegistry::isLoaded(const QString& name) const
{
    return find(name) != nullptr;
}

Screen* ScreenRegistry::find(const QString& name) const
{
    const auto screen = loaded_.find(name);
    return screen == loaded_.end() ? nullptr : screen->second.get();
}

QStringList ScreenRegistry::loadedScreens() const
{
    QStringList names;
    for (const auto& [name, screen] : loaded_)
        names.append(name);
    return names;
}

void ScreenRegistry::unloadAll()
{
    std::map<QString, LoadedScreen> screens;
    screens.swap(loaded_);
    // Release bypasses the deleter, so each screen is deleted immediately, without hiding or
    // deferral, and no end check is scheduled.
    for (auto& [name, screen] : screens)
        delete screen.release();
}

void ScreenRegistry::scheduleEndCheck()
{
    // Several unloads in one handler share one pending check.
    if (endCheckPending_)
        return;
    endCheckPending_ = true;
    // Decided between events: a handler that unloads one screen and shows another does not end
    // the program in between, nor does one that waits for long work meanwhile.
    QTimer::singleShot(0, this, [this] {
        whenNotWaiting([this] {
            // The flag is cleared only when the check finally runs.
            endCheckPending_ = false;
            if (loaded_.empty())
                end();
        });
    });
}

}  // namespace forms
