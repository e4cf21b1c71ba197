/*
 * Carries quit signals to the message thread through a self-pipe: the handler writes one byte, and
 * the event loop's callback on the read end empties the pipe, then calls the stored callback. The
 * pipe ends and the callback are shared file state; install may run again and reuses the pipe.
 */
#include "standalone/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qarn
{
namespace
{
// SIGHUP comes when the terminal that started the program closes.
constexpr int quitSignals[] = { SIGTERM, SIGINT, SIGHUP };

int pipeFds[2] = { -1, -1 };
std::function<void()> quitCallback;

extern "C" void handleQuitSignal (int)
{
    // Only async-signal-safe calls here.
    const auto savedErrno = errno;
    const char byte = 1;
    // Nonblocking: a full pipe makes the write fail rather than block, and its pending bytes still
    // wake the loop.
    [[maybe_unused]] const auto written = ::write (pipeFds[1], &byte, 1);
    errno = savedErrno;
}

void drainPipe (int fd)
{
    char buffer[64];
    // Several signals before the loop runs thus yield one callback.
    while (::read (fd, buffer, sizeof (buffer)) > 0)
    {
    }
}
} // namespace

bool QuitSignals::install (std::function<void()> onQuit)
{
    if (pipeFds[0] < 0 && ::pipe2 (pipeFds, O_NONBLOCK | O_CLOEXEC) != 0)
    {
        pipeFds[0] = pipeFds[1] = -1;
        return false;
    }

    quitCallback = std::move (onQuit);

    juce::LinuxEventLoop::registerFdCallback (pipeFds[0],
                                              [] (int fd)
                                              {
                                                  drainPipe (fd);
                                                  if (quitCallback)
                                                      quitCallback();
                                              });

    struct sigaction action
    {
    };
    action.sa_handler = handleQuitSignal;
    sigemptyset (&action.sa_mask);
    // Interrupted system calls resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (const auto signal : quitSignals)
        sigaction (signal, &action, nullptr);
    return true;
}

void QuitSignals::remove()
{
    if (pipeFds[0] >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (pipeFds[0]);
    quitCallback = nullptr;
}
} // namespace qarn
