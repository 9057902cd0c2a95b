#pragma once
// The only ways the program changes which screens exist: Load, Show, Unload and End, each naming
// its screen. Each screen exists at most once. The program ends between events when no screen is
// loaded any more, never in the middle of a handler.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace forms {

class Screen;

class ScreenRegistry : public QObject {
    Q_OBJECT
public:
    static ScreenRegistry& instance();

    using Factory = std::function<Screen*()>;
    void define(const QString& name, Factory factory);

    // Creates the screen hidden with its controls, then runs its Form_Load. Null when the screen
    // could not be made (its failure has been shown to the reader).
    Screen* Load(const QString& name);
    // Loads if needed, makes visible, brings to front and focuses the first control.
    Screen* Show(const QString& name);
    // Hides at once and destroys the screen after the current handler.
    void Unload(const QString& name);
    // Closes every screen at once and ends the program.
    void End();

    bool isLoaded(const QString& name) const;
    Screen* find(const QString& name) const;
    QStringList loadedScreens() const;

    // What happens when the program ends (quits the event loop unless replaced; tests replace it).
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }
    // Unloads every screen without ending (tests start each case afresh).
    void unloadAll();

signals:
    void programEnded();

private:
    void scheduleEndCheck();

    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<Screen>> loaded_;
    std::function<void()> endHandler_;
    bool endCheckPending_ = false;
};

// Shorthands that read like the handlers' steps.
inline Screen* Load(const QString& name) { return ScreenRegistry::instance().Load(name); }
inline Screen* Show(const QString& name) { return ScreenRegistry::instance().Show(name); }
inline void Unload(const QString& name) { ScreenRegistry::instance().Unload(name); }
inline void End() { ScreenRegistry::instance().End(); }

}  // namespace forms
