#pragma once
// The only ways the program changes which screens exist: load, show, unload and end, each naming
// its screen. Each screen exists at most once. The program ends between events when no screen is
// loaded any more, never in the middle of a handler, even one that waits for long work (see
// Waiting.h); an unloaded screen is destroyed after the handler, likewise.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace forms {

class Screen;

class ScreenRegistry : public QObject {
    Q_OBJECT
public:
    static ScreenRegistry& instance();

    // Makes a screen with its controls; null when it cannot be made (the reader has been told why).
    using Factory = std::function<std::unique_ptr<Screen>()>;
    void define(const QString& name, Factory factory);

    // Creates the screen hidden with its controls, then runs its load handler. Null when the
    // screen could not be made.
    Screen* load(const QString& name);
    // Loads if needed, makes visible, brings to front and focuses the first control.
    Screen* show(const QString& name);
    // Hides at once and destroys the screen after the current handler.
    void unload(const QString& name);
    // Closes every screen at once and ends the program.
    void end();

    bool isLoaded(const QString& name) const;
    Screen* find(const QString& name) const;
    QStringList loadedScreens() const;

    // What happens when the program ends (quits the event loop unless replaced; tests replace it).
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }
    // Destroys every screen at once without ending (tests start each case afresh).
    void unloadAll();

private:
    // A screen leaves through deleteLater: it may be unloaded by one of its own handlers.
    struct DeleteLater {
        void operator()(Screen* screen) const;
    };
    using LoadedScreen = std::unique_ptr<Screen, DeleteLater>;

    void scheduleEndCheck();

    std::map<QString, Factory> factories_;
    std::map<QString, LoadedScreen> loaded_;
    std::function<void()> endHandler_;
    bool endCheckPending_ = false;
};

// Shorthands that read like the handlers' steps.
inline Screen* loadScreen(const QString& name) { return ScreenRegistry::instance().load(name); }
inline Screen* showScreen(const QString& name) { return ScreenRegistry::instance().show(name); }
inline void unloadScreen(const QString& name) { ScreenRegistry::instance().unload(name); }
inline void endProgram() { ScreenRegistry::instance().end(); }

}  // namespace forms
