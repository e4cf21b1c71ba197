#include "TestSupport.h"
#include "gui/GuiTestSupport.h"

#include "engine/Processor.h"
#include "engine/UserFolders.h"
#include "gui/editor/GlobalSettingsComponent.h"
#include "gui/editor/MeterSettingsComponent.h"
#include "gui/editor/SettingsDialog.h"

#include <gtest/gtest.h>

// The settings pages in their real windows. These need a display and run under Xvfb (see
// tests/e2e); without one they are skipped.
namespace
{
void pressEscape (juce::DialogWindow& window)
{
    // As the window receives it from the keyboard.
    static_cast<juce::Component&> (window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
}

void click (juce::Button& button)
{
    button.triggerClick();
    qarn::test::runMessageLoopFor (20);
}

// Turns of the message loop until the dialog is gone, or two seconds have passed.
void waitUntilClosed (const SettingsDialog& dialog)
{
    for (int i = 0; i < 200 && dialog.isOpen(); ++i)
        qarn::test::runMessageLoopFor (10);
}

juce::Button& pageButton (juce::Component& page, int index)
{
    return *dynamic_cast<juce::Button*> (page.getChildComponent (index));
}

juce::Button& namedButton (juce::Component& page, const juce::String& name)
{
    for (auto* c : page.getChildren())
        if (c->getName() == name)
            return *dynamic_cast<juce::Button*> (c);
    throw std::runtime_error ("missing button");
}

// Stands for an overlay or a panel: owns the dialog it opened.
struct Opener : public juce::Component
{
    SettingsDialog dialog;
};

class SettingsDialogWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! qarn::test::haveDisplay())
            GTEST_SKIP() << "no display";
        // After the display is open: the handler goes into the X library JUCE has loaded.
        ignoreXErrors = std::make_unique<qarn::test::IgnoreXErrors>();
    }

    void TearDown() override { qarn::test::runMessageLoopFor (20); }

    std::unique_ptr<qarn::test::IgnoreXErrors> ignoreXErrors;
    qarn::test::ScopedUserHome home;
};
} // namespace

TEST_F (SettingsDialogWindow, ShowsThePageInAModalWindowSizedToIt)
{
    Processor processor;
    auto page = std::make_unique<MeterSettingsComponent> (&processor);
    auto* pagePointer = page.get();
    SettingsDialog dialog;
    dialog.launch (std::move (page), "Meter Settings");

    auto* window = dialog.getWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Meter Settings");
    EXPECT_EQ (window->getContentComponent(), pagePointer);
    EXPECT_EQ (pagePointer->getParentComponent(), window);
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff0e345a));
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isResizable());
    EXPECT_TRUE (window->isCurrentlyModal());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_FALSE (window->isAlwaysOnTop()); // no window of the process is
    EXPECT_EQ (window->getContentComponent()->getBounds().getWidth(), 450);
    EXPECT_EQ (window->getContentComponent()->getBounds().getHeight(), 330);

    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_NEAR (window->getBounds().getCentreX(), screen.getCentreX(), 1);
    EXPECT_NEAR (window->getBounds().getCentreY(), screen.getCentreY(), 1);

    // Launching again replaces the window: an opener never has two.
    juce::Component::SafePointer<juce::DialogWindow> first (window);
    dialog.launch (std::make_unique<GlobalSettingsComponent> (&processor), "Global Settings");
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (dialog.getWindow()->getName(), "Global Settings");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
}

TEST_F (SettingsDialogWindow, StaysOnTopWhileAnyWindowOfTheProcessIs)
{
    Processor processor;
    juce::DocumentWindow mainWindow ("main", juce::Colours::black, 0, true);
    mainWindow.setAlwaysOnTop (true);

    SettingsDialog dialog;
    dialog.launch (std::make_unique<MeterSettingsComponent> (&processor), "Meter Settings");
    ASSERT_TRUE (dialog.isOpen());
    EXPECT_TRUE (dialog.getWindow()->isAlwaysOnTop());
    dialog.close();
    EXPECT_FALSE (dialog.isOpen());
}

TEST_F (SettingsDialogWindow, EscapeOrCloseEndsTheMeterPageAndGivesTheTypeBack)
{
    Processor processor;
    processor.meterType = meterTypeDIN;
    SettingsDialog dialog;

    for (const bool byEscape : { true, false })
    {
        SCOPED_TRACE (byEscape ? "escape" : "close");
        dialog.launch (std::make_unique<MeterSettingsComponent> (&processor), "Meter Settings");
        auto& page = *dialog.getWindow()->getContentComponent();
        click (pageButton (page, MeterSettingsComponent::buttonRMS));
        EXPECT_EQ (processor.meterType.load(), meterTypeRMS);

        if (byEscape)
            pressEscape (*dialog.getWindow());
        else
            click (pageButton (page, MeterSettingsComponent::buttonClose));
        waitUntilClosed (dialog);

        EXPECT_FALSE (dialog.isOpen());
        EXPECT_EQ (processor.meterType.load(), meterTypeDIN);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

TEST_F (SettingsDialogWindow, GlobalPageClosesOnASaveThatWorkedOnly)
{
    Processor processor;
    const auto file = UserFolders::settingsXmlFile();
    SettingsDialog dialog;

    // Escape discards.
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<OrvandellQARNSettings setKnobMode=\"1\" needleRefreshRate=\"2\"/>");
    const auto before = file.loadFileAsString();
    dialog.launch (std::make_unique<GlobalSettingsComponent> (&processor), "Global Settings");
    click (namedButton (*dialog.getWindow()->getContentComponent(), "toggleButtonTooltips"));
    pressEscape (*dialog.getWindow());
    waitUntilClosed (dialog);
    EXPECT_FALSE (dialog.isOpen());
    EXPECT_EQ (file.loadFileAsString(), before);

    // A write that cannot succeed leaves the page open with the user's choice.
    file.deleteFile();
    file.createDirectory();
    dialog.launch (std::make_unique<GlobalSettingsComponent> (&processor), "Global Settings");
    auto& page = *dialog.getWindow()->getContentComponent();
    click (namedButton (page, "toggleButtonTooltips"));
    click (namedButton (page, "buttonSetSave"));
    qarn::test::runMessageLoopFor (50);
    ASSERT_TRUE (dialog.isOpen());
    EXPECT_TRUE (namedButton (page, "toggleButtonTooltips").getToggleState());

    // Once it can, the same save writes and closes.
    file.deleteRecursively();
    click (namedButton (page, "buttonSetSave"));
    waitUntilClosed (dialog);
    EXPECT_FALSE (dialog.isOpen());
    EXPECT_TRUE (juce::parseXML (file)->getBoolAttribute ("setTooltips"));
    EXPECT_TRUE (processor.globalSettings->tooltips.load());
}

TEST_F (SettingsDialogWindow, NoPageOutlivesItsOpener)
{
    // Opener first, then the processor: as a host closing the plug-in does it. A page left
    // behind would write into the deleted processor when it finally goes.
    for (const bool meterPage : { true, false })
    {
        SCOPED_TRACE (meterPage ? "meter settings" : "global settings");
        auto processor = std::make_unique<Processor>();
        auto opener = std::make_unique<Opener>();
        if (meterPage)
            opener->dialog.launch (std::make_unique<MeterSettingsComponent> (processor.get()), "Meter Settings");
        else
            opener->dialog.launch (std::make_unique<GlobalSettingsComponent> (processor.get()), "Global Settings");
        juce::Component::SafePointer<juce::DialogWindow> window (opener->dialog.getWindow());
        ASSERT_NE (window, nullptr);
        qarn::test::runMessageLoopFor (150); // a poll of the meter page

        opener = nullptr;
        EXPECT_EQ (window, nullptr);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        processor = nullptr;
        qarn::test::runMessageLoopFor (150);
    }
}
