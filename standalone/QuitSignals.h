#pragma once

#include <functional>

namespace qarn
{
// Turns SIGTERM, SIGINT and SIGHUP into a call on the message thread, so a stopped program (or
// one whose terminal closed) quits the same way as one whose window was closed. The handler
// only writes a byte to a pipe; the message loop watches the pipe's other end.
class QuitSignals
{
public:
    // Installs the handlers (replacing JUCE's own SIGINT handler, which quits without saving)
    // and calls onQuit on the message thread for every signal. Call after the message manager
    // exists; returns false if the pipe could not be made.
    static bool install (std::function<void()> onQuit);

    // Stops calling onQuit. The handlers stay: a late signal is then simply absorbed until exit.
    static void remove();
};
} // namespace qarn
