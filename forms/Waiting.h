#pragma once
// Long work off the GUI thread, waited for the way a handler expects: the call returns the work's
// value as if the work had run in place, while the windows go on painting under a busy cursor.
//
// While a handler waits, the reader's mouse, keys, wheel and touch and the requests to close a
// window are dropped, not kept for later: no other handler starts in the middle of the waiting
// one's steps, and none runs afterwards for a click made during the wait. An accessibility action
// (a screen reader's or voice control's "Press") reaches a button past every event; handlers are
// connected through unlessWaiting, so that it is dropped alike. Timers and painting go on. What
// would end the program or destroy a screen while a handler waits (see whenNotWaiting) happens
// only once the wait is over.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

namespace forms {

// A window a handler shows while it waits, once the work has lasted a while: a progress dialog
// with its own "Cancelar", which alone takes the reader's input meanwhile.
struct WindowWhileWaiting {
    std::chrono::milliseconds after{0};               // how long the work runs before it shows
    std::function<std::unique_ptr<QWidget>()> make;   // made, shown and destroyed by the wait
    std::function<void(QWidget&)> finish;             // runs on it once the work has ended, if it was shown
};

namespace detail {
void runWaiting(const std::function<void()>& work, const WindowWhileWaiting* window = nullptr);
}

// Runs work on a worker thread and waits for it; runs it in place when called from another
// thread than the GUI's, or without an application. What the work throws is thrown here again.
template <class Work>
auto waitFor(Work&& work) -> std::invoke_result_t<Work&>
{
    using Value = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Value>) {
        detail::runWaiting(work);
    } else {
        std::optional<Value> value;
        detail::runWaiting([&] { value.emplace(work()); });
        return std::move(*value);
    }
}

// As waitFor for work that yields nothing, with a window shown if the work lasts.
inline void waitShowing(const std::function<void()>& work, const WindowWhileWaiting& window)
{
    detail::runWaiting(work, &window);
}

// Whether a handler is waiting for work right now.
bool isWaiting();

// Runs action at once; while a handler waits, once the wait is over and the program is back
// between events.
void whenNotWaiting(std::function<void()> action);

// The handler as it is connected to the reader's actions: while a handler waits it does not run,
// whatever route the action took.
std::function<void()> unlessWaiting(std::function<void()> handler);

}  // namespace forms
