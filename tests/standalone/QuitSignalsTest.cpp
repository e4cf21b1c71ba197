/*
 * Checks that QuitSignals::install gives SIGTERM, SIGINT and SIGHUP one shared handler, and that
 * raising each calls the quit callback once the message loop has run. SavedHandlers records the
 * process's handlers for the three signals when built and puts them back when destroyed, so the
 * test leaves them as it found them.
 */
#include "gui/GuiTestSupport.h"

#include "standalone/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
// The test process's own handlers, put back afterwards.
class SavedHandlers
{
public:
    SavedHandlers()
    {
        for (size_t i = 0; i < std::size (signals); ++i)
            sigaction (signals[i], nullptr, &saved[i]);
    }
    ~SavedHandlers()
    {
        for (size_t i = 0; i < std::size (signals); ++i)
            sigaction (signals[i], &saved[i], nullptr);
    }

    static constexpr int signals[] = { SIGTERM, SIGINT, SIGHUP };

private:
    // One entry per signal in signals, in the same order.
    struct sigaction saved[3] {};
};

void (*handlerOf (int signal)) (int)
{
    struct sigaction action
    {
    };
    // A null new action only reads the current handler.
    sigaction (signal, nullptr, &action);
    return action.sa_handler;
}
} // namespace

TEST (QuitSignals, TerminalHangUpQuitsLikeTermAndInt)
{
    const SavedHandlers saved;
    int quits = 0;
    ASSERT_TRUE (qarn::QuitSignals::install ([&quits] { ++quits; }));

    // One handler for all three (checked first: an unhandled SIGHUP would end the test run).
    ASSERT_NE (handlerOf (SIGTERM), SIG_DFL);
    ASSERT_EQ (handlerOf (SIGHUP), handlerOf (SIGTERM));
    ASSERT_EQ (handlerOf (SIGINT), handlerOf (SIGTERM));

    for (const int signal : SavedHandlers::signals)
    {
        const auto before = quits;
        ASSERT_EQ (std::raise (signal), 0);
        qarn::test::runMessageLoopFor (50);
        EXPECT_EQ (quits, before + 1) << signal;
    }
    qarn::QuitSignals::remove();
}
