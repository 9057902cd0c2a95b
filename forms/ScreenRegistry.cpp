#include "ScreenRegistry.h"

#include "Screen.h"

#include <QCoreApplication>
#include <QTimer>

namespace forms {

ScreenRegistry& ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::define(const QString& name, Factory factory)
{
    factories_.insert(name, std::move(factory));
}

Screen* ScreenRegistry::Load(const QString& name)
{
    if (Screen* s = find(name))
        return s;
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd())
        return nullptr;
    Screen* screen = (*it)();
    if (!screen)
        return nullptr;
    loaded_.insert(name, screen);
    connect(screen, &Screen::closeRequested, this, [this, name] { Unload(name); });
    screen->Form_Load();
    return find(name);
}

Screen* ScreenRegistry::Show(const QString& name)
{
    Screen* screen = Load(name);
    if (!screen)
        return nullptr;
    const bool wasVisible = screen->isVisible();
    screen->show();
    screen->raise();
    screen->activateWindow();
    if (!wasVisible)
        screen->focusFirstControl();
    return screen;
}

void ScreenRegistry::Unload(const QString& name)
{
    QPointer<Screen> screen = loaded_.take(name);
    if (!screen)
        return;
    screen->hide();
    screen->deleteLater();
    scheduleEndCheck();
}

void ScreenRegistry::End()
{
    const auto screens = loaded_;
    loaded_.clear();
    for (const QPointer<Screen>& s : screens) {
        if (s) {
            s->hide();
            s->deleteLater();
        }
    }
    emit programEnded();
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
    return loaded_.value(name).data();
}

QStringList ScreenRegistry::loadedScreens() const
{
    QStringList names;
    for (auto it = loaded_.cbegin(); it != loaded_.cend(); ++it)
        if (it.value())
            names.append(it.key());
    names.sort();
    return names;
}

void ScreenRegistry::unloadAll()
{
    const auto screens = loaded_;
    loaded_.clear();
    for (const QPointer<Screen>& s : screens)
        delete s.data();
}

void ScreenRegistry::scheduleEndCheck()
{
    if (endCheckPending_)
        return;
    endCheckPending_ = true;
    // Decided between events: a handler that unloads one screen and shows another does not end
    // the program in between.
    QTimer::singleShot(0, this, [this] {
        endCheckPending_ = false;
        if (loadedScreens().isEmpty())
            End();
    });
}

}  // namespace forms
