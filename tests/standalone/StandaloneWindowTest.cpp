/*
 * Exercises the stand-alone window end to end: each test builds a window through makeWindow from a
 * fresh PropertySet and a fake audio device type, then drives it directly. It calls menu handlers,
 * the holder's mute value and the editor's timer callback without running a message loop, and
 * checks layout, placement, stored settings, state files and the options menu. The PropertySet is
 * the store the window shares with the tests, so values a window writes can be read back or handed
 * to the next window. Each test is skipped when no display is available.
 */
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "standalone/FakeAudioDevice.h"

#include "engine/Processor.h"
#include "standalone/StandaloneFilterWindowOrvandell.h"

#include <gtest/gtest.h>

using juce::StandaloneFilterWindowOrvandell;
using juce::StandalonePluginHolder;
using qarn::test::FakeAudioDeviceType;

namespace
{
// Placing a window needs the display list: these run under Xvfb (see tests/e2e) and are
// skipped in a run without a display. The windows stay off the desktop, so no window manager
// is involved.

std::unique_ptr<StandaloneFilterWindowOrvandell> makeWindow (juce::PropertySet& settings)
{
    // Only the fake device type is offered, so the holder opens a device without touching real
    // hardware, and the reset test can compare that device's pointer before and after.
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (std::make_unique<FakeAudioDeviceType>());
    // The window works on the caller's PropertySet, which is why a test can read what a destroyed
    // window stored there.
    return std::make_unique<StandaloneFilterWindowOrvandell> (
        "QARN", juce::Colours::darkgrey, &settings, false, juce::String(), nullptr,
        juce::Array<StandalonePluginHolder::PluginInOuts>(), false, std::move (types), false);
}

// Walks the options menu to find the always-on-top item and returns its tick state; a missing item
// records a non-fatal failure and returns false, so the calling test carries on.
bool alwaysOnTopTicked (const StandaloneFilterWindowOrvandell& window)
{
    const auto menu = window.createOptionsMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == StandaloneFilterWindowOrvandell::alwaysOnTopItem)
            return it.getItem().isTicked;
    ADD_FAILURE() << "no \"Always on top\" item";
    return false;
}

void setMuted (StandalonePluginHolder& holder, bool muted)
{
    holder.shouldMuteInput = muted;
    // Passing true delivers the change synchronously, so the window's listeners react before the
    // caller's next assertion without a message loop.
    holder.shouldMuteInput.getValueSource().sendChangeMessage (true);
}
} // namespace

class StandaloneWindow : public ::testing::Test
{
protected:
    // Checked per test, so a run with no display reports these tests as skipped rather than
    // failing.
    void SetUp() override
    {
        if (! qarn::test::haveDisplay())
            GTEST_SKIP() << "no display";
    }
};

// The input starts muted, so a 30 pixel notification bar sits above the editor: an editor of
// height H gives content of height H + 30 with the editor at y = 30, and unmuting gives back H and
// y = 0.
TEST_F (StandaloneWindow, NotificationBarAddsThirtyPixelsWhileMuted)
{
    juce::PropertySet settings;
    auto window = makeWindow (settings);
    auto* content = window->getMainContent();
    ASSERT_NE (content, nullptr);
    ASSERT_NE (content->getEditor(), nullptr);

    const auto editorHeight = content->getEditor()->getHeight();
    EXPECT_TRUE (content->isShowingNotification());
    EXPECT_TRUE (content->getNotificationArea().isVisible());
    EXPECT_EQ (content->getHeight(), editorHeight + 30);
    EXPECT_EQ (content->getEditor()->getY(), 30);

    setMuted (*window->getPluginHolder(), false);
    EXPECT_FALSE (content->getNotificationArea().isVisible());
    EXPECT_EQ (content->getHeight(), editorHeight);
    EXPECT_EQ (content->getEditor()->getY(), 0);

    // The window follows an editor that changes its size (a larger GUI size, taken up on the
    // editor's next slow tick).
    auto* processor = dynamic_cast<Processor*> (window->getPluginHolder()->processor.get());
    ASSERT_NE (processor, nullptr);
    // Toggling between 5 and 4 changes the size whatever the starting value; the timer callback is
    // then called directly to stand in for the editor's slow tick.
    processor->guiSize = processor->guiSize == 5 ? 4 : 5;
    for (int tick = 0; tick < 3; ++tick)
        dynamic_cast<juce::Timer&> (*content->getEditor()).timerCallback();
    EXPECT_NE (content->getEditor()->getHeight(), editorHeight);
    // After the resize the content matches the editor exactly in both width and height, which
    // shows the notification bar stayed hidden.
    EXPECT_EQ (content->getWidth(), content->getEditor()->getWidth());
    EXPECT_EQ (content->getHeight(), content->getEditor()->getHeight());
}

TEST_F (StandaloneWindow, PlacementUsesStoredPositionOnlyWhenItIsOnADisplay)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    struct Case
    {
        int x, y;
        bool kept;
    };
    // Only the first case lies on a display and must be used as stored; each other case is far
    // outside the total display bounds in x or y.
    const Case cases[] = {
        { area.getX() + 20, area.getY() + 30, true },
        { area.getRight() + 5000, area.getY() + 30, false },
        { area.getX() + 20, area.getY() - 20000, false },
        // Beyond any desktop: the window arithmetic would overflow.
        { 2147483600, area.getY() + 30, false },
        { area.getX() + 20, -2147483600, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        juce::PropertySet settings;
        settings.setValue (StandalonePluginHolder::windowXKey, c.x);
        settings.setValue (StandalonePluginHolder::windowYKey, c.y);
        auto window = makeWindow (settings);
        if (c.kept)
        {
            EXPECT_EQ (window->getPosition(), juce::Point<int> (c.x, c.y));
        }
        else
        {
            // For a rejected position the exact placement is not fixed, only that the window lands
            // somewhere on the displays.
            EXPECT_TRUE (area.intersects (window->getBounds()));
        }
    }
}

TEST_F (StandaloneWindow, StoresPositionAndAlwaysOnTopWhenDestroyed)
{
    juce::PropertySet settings;
    {
        // The inner scope destroys the window before the settings are read, so the stored position
        // and flag must be written during destruction.
        auto window = makeWindow (settings);
        EXPECT_FALSE (window->isAlwaysOnTopFlagSet());
        window->setTopLeftPosition (37, 41);
        EXPECT_FALSE (alwaysOnTopTicked (*window));
        window->handleMenuResult (StandaloneFilterWindowOrvandell::alwaysOnTopItem);
        EXPECT_TRUE (window->isAlwaysOnTopFlagSet());
        EXPECT_TRUE (window->isAlwaysOnTop());
        EXPECT_TRUE (alwaysOnTopTicked (*window));
        // A result of 0, as from a dismissed menu, must leave the always-on-top flag untouched.
        window->handleMenuResult (0);
        EXPECT_TRUE (window->isAlwaysOnTopFlagSet());
    }
    EXPECT_EQ (settings.getIntValue (StandalonePluginHolder::windowXKey), 37);
    EXPECT_EQ (settings.getIntValue (StandalonePluginHolder::windowYKey), 41);
    EXPECT_TRUE (settings.getBoolValue (StandalonePluginHolder::alwaysOnTopKey));

    // A new window built from the same settings restores both the flag and the position 37, 41.
    auto window = makeWindow (settings);
    EXPECT_TRUE (window->isAlwaysOnTopFlagSet());
    EXPECT_EQ (window->getPosition(), juce::Point<int> (37, 41));
}

TEST_F (StandaloneWindow, ResetToDefaultStateReplacesProcessorAndKeepsDevice)
{
    juce::PropertySet settings;
    auto window = makeWindow (settings);
    auto* holder = window->getPluginHolder();
    auto* device = holder->deviceManager.getCurrentAudioDevice();
    // A SafePointer becomes null when its component is deleted, so the later check shows the old
    // content was really destroyed and replaced.
    juce::Component::SafePointer<juce::Component> oldContent (window->getMainContent());

    auto& processor = dynamic_cast<Processor&> (*holder->processor);
    processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (-6.0f));
    // Saving first puts a filter state key into the settings, so the reset can be seen to remove
    // it.
    holder->savePluginState();
    ASSERT_TRUE (settings.containsKey (StandalonePluginHolder::filterStateKey));

    window->handleMenuResult (StandaloneFilterWindowOrvandell::resetStateItem);

    EXPECT_FALSE (settings.containsKey (StandalonePluginHolder::filterStateKey));
    auto& fresh = dynamic_cast<Processor&> (*holder->processor);
    EXPECT_FLOAT_EQ (fresh.trimL->get(), 0.0f);
    // The reset swaps the processor but keeps the same device object, still playing.
    EXPECT_EQ (holder->deviceManager.getCurrentAudioDevice(), device);
    EXPECT_TRUE (device->isPlaying());

    auto* content = window->getMainContent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (oldContent, nullptr);
    // The new processor's editor is the one shown by the new content.
    EXPECT_EQ (fresh.getActiveEditor(), content->getEditor());

    // The mute switch keeps its value and now drives the new content.
    EXPECT_TRUE (content->isShowingNotification());
    setMuted (*holder, false);
    EXPECT_FALSE (content->isShowingNotification());
}

TEST_F (StandaloneWindow, AnOpenSettingsDialogGoesWithTheWindow)
{
    // The dialog refers to the holder's device manager: left open past the window (a window
    // manager's close reaches the window while the dialog is modal), it would use freed memory
    // when it is finally deleted.
    const qarn::test::IgnoreXErrors ignoreXErrors;
    juce::PropertySet settings;
    auto window = makeWindow (settings);
    window->getPluginHolder()->showAudioSettingsDialog();

    auto& modal = *juce::ModalComponentManager::getInstance();
    ASSERT_EQ (modal.getNumModalComponents(), 1);
    juce::Component::SafePointer<juce::Component> dialog (modal.getModalComponent (0));
    ASSERT_NE (dynamic_cast<juce::DialogWindow*> (dialog.getComponent()), nullptr);
    EXPECT_EQ (dialog->getName(), "Audio/MIDI Settings");

    // Destroying the window must also delete the modal dialog: its SafePointer goes null and no
    // modal component remains.
    window = nullptr;
    EXPECT_EQ (dialog, nullptr);
    EXPECT_EQ (modal.getNumModalComponents(), 0);
}

TEST_F (StandaloneWindow, StateFilesRoundTripAndBadFilesChangeNothing)
{
    qarn::test::TempFolder temp;
    juce::PropertySet settings;
    auto window = makeWindow (settings);
    auto& processor = dynamic_cast<Processor&> (*window->getPluginHolder()->processor);

    const auto file = temp.get().getChildFile ("saved.qarnstate");
    processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (-6.0f));
    // Save at -6, move the trim to 3, then load: reading -6 back shows the load replaced the
    // value.
    ASSERT_TRUE (window->saveStateToFile (file));

    processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (3.0f));
    ASSERT_TRUE (window->loadStateFromFile (file));
    EXPECT_FLOAT_EQ (processor.trimL->get(), -6.0f);

    // Saving over an existing file replaces it whole.
    processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (1.5f));
    ASSERT_TRUE (window->saveStateToFile (file));
    juce::MemoryBlock expected;
    processor.getStateInformation (expected);
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // Comparing bytes with getStateInformation shows the file holds exactly the current state,
    // with nothing left from the earlier save.
    EXPECT_EQ (written, expected);

    // Chunks in the right wrapping whose document is not a state of ours.
    const auto chunk = [] (const juce::String& text)
    {
        juce::MemoryBlock block;
        // Wraps the XML in the processor's binary chunk format, so only the root element differs
        // from a real state.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), block);
        return block;
    };
    const auto junk = temp.get().getChildFile ("junk.qarnstate");
    // Five contents are tried: plain text, a four-byte block, an empty block and two well-wrapped
    // chunks under foreign root names; each must be refused and leave the trim at 1.5.
    for (const auto& content :
         { juce::MemoryBlock ("hello, this is not a state", 26), juce::MemoryBlock ("VC2!", 4), juce::MemoryBlock(),
           chunk ("<OtherPlugin TrimL=\"0.1\"/>"), chunk ("<OrvandellQARNx TrimL=\"0.1\"/>") })
    {
        SCOPED_TRACE (content.toString());
        ASSERT_TRUE (junk.replaceWithData (content.getData(), content.getSize()));
        EXPECT_FALSE (window->loadStateFromFile (junk));
        EXPECT_FLOAT_EQ (processor.trimL->get(), 1.5f);
    }
    // A missing file and a path in a folder that does not exist both fail without changing the
    // trim.
    EXPECT_FALSE (window->loadStateFromFile (temp.get().getChildFile ("missing.qarnstate")));
    EXPECT_FALSE (window->saveStateToFile (temp.get().getChildFile ("no-such-folder/x.qarnstate")));
    EXPECT_FLOAT_EQ (processor.trimL->get(), 1.5f);
}

TEST_F (StandaloneWindow, OptionsMenuTexts)
{
    juce::PropertySet settings;
    auto window = makeWindow (settings);
    juce::StringArray texts;
    juce::Array<int> ids;
    const auto menu = window->createOptionsMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators are written as "-" so the joined string records where they fall.
        texts.add (item.isSeparator ? "-" : item.text);
        ids.add (item.itemID);
        if (! item.isSeparator)
        {
            EXPECT_TRUE (item.isEnabled);
        }
    }
    EXPECT_EQ (
        texts.joinIntoString ("|"),
        "Audio/MIDI Settings...|-|Save current state...|Load a saved state...|-|Reset to default state|-|Always on top");
    // Separators carry ID 0; the five items take IDs 1 to 5 in menu order, which is what
    // handleMenuResult is called with in the tests above.
    EXPECT_EQ (ids, juce::Array<int> ({ 1, 0, 2, 3, 0, 4, 0, 5 }));
}
