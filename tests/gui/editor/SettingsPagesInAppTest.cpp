#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "standalone/FakeAudioDevice.h"

#include "engine/Processor.h"
#include "gui/editor/Editor.h"
#include "gui/editor/GlobalSettingsComponent.h"
#include "gui/editor/MainComponent.h"
#include "gui/editor/MeterSettingsComponent.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"
#include "standalone/StandaloneFilterWindowOrvandell.h"

#include <gtest/gtest.h>

#include <cmath>

using juce::StandaloneFilterWindowOrvandell;
using juce::StandalonePluginHolder;

// The settings pages opened the way a user opens them: a mouse click on their invisible areas in
// the stand-alone window. These need a display: they run under Xvfb (see tests/e2e) and are
// skipped in a run without one.
namespace
{
std::unique_ptr<StandaloneFilterWindowOrvandell> makeWindow (juce::PropertySet& settings,
                                                             qarn::test::FakeAudioDeviceType*& deviceType)
{
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    auto type = std::make_unique<qarn::test::FakeAudioDeviceType> (512);
    deviceType = type.get();
    types.push_back (std::move (type));
    return std::make_unique<StandaloneFilterWindowOrvandell> (
        "QARN", juce::Colours::darkgrey, &settings, false, juce::String(), nullptr,
        juce::Array<StandalonePluginHolder::PluginInOuts>(), false, std::move (types), false);
}

// A left click as the window system delivers it: through the window's peer, so it lands on
// whatever component lies on top at that point.
void clickAt (juce::Component& component, juce::Point<int> local)
{
    auto* peer = component.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto position = peer->getComponent().getLocalPoint (&component, local).toFloat();
    static juce::int64 time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::ModifierKeys mods)
    {
        time += 100;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    };
    send (juce::ModifierKeys());
    send (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    send (juce::ModifierKeys());
    qarn::test::runMessageLoopFor (30);
}

juce::DialogWindow* openDialog()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    return modal.getNumModalComponents() == 1 ? dynamic_cast<juce::DialogWindow*> (modal.getModalComponent (0))
                                              : nullptr;
}

// What the screen shows: the main window with the dialog over it, each where it stands.
juce::Image screenshot (juce::Component& mainWindow, juce::Component& dialog)
{
    const auto area = mainWindow.getScreenBounds().getUnion (dialog.getScreenBounds());
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);
    for (auto* window : { &mainWindow, &dialog })
    {
        const auto at = window->getScreenPosition() - area.getPosition();
        g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds()), at.x, at.y);
    }
    return image;
}

class SettingsPagesInApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! qarn::test::haveDisplay())
            GTEST_SKIP() << "no display";
        ignoreXErrors = std::make_unique<qarn::test::IgnoreXErrors>();
        openApp();
    }

    void openApp()
    {
        window = makeWindow (settings, deviceType);
        window->setTopLeftPosition (20, 20);
        if (! window->isOnDesktop())
            window->addToDesktop();
        window->setVisible (true);
        auto& holder = *window->getPluginHolder();
        holder.shouldMuteInput = false;
        holder.shouldMuteInput.getValueSource().sendChangeMessage (true);
        qarn::test::runMessageLoopFor (50);
    }

    void TearDown() override
    {
        window = nullptr;
        qarn::test::runMessageLoopFor (20);
    }

    Editor& editor() { return *dynamic_cast<Editor*> (window->getMainContent()->getEditor()); }
    Processor& processor() { return dynamic_cast<Processor&> (*window->getPluginHolder()->processor); }

    // The invisible area that opens the page: the global-settings button over the maker's name, or
    // the settings area in the first meter's top-left corner.
    juce::Button& areaOf (bool meterPage)
    {
        auto& panel = editor().getMainPanel();
        if (meterPage)
            return *panel.meterOverlays[0]->settingsButton;
        return *panel.globalSettingsButton;
    }

    void clickArea (bool meterPage)
    {
        auto& button = areaOf (meterPage);
        const auto centre = editor().getLocalPoint (&button, button.getLocalBounds().getCentre());
        // Nothing covers it: a click there reaches the button.
        ASSERT_EQ (editor().getComponentAt (centre), &button);
        clickAt (editor(), centre);
    }

    // Runs the fake device with a 1 kHz sine of the given peak for the given time, turning the
    // message loop between blocks as a real device thread would leave it running.
    void play (float peak, int milliseconds)
    {
        auto* device = deviceType->lastCreated;
        ASSERT_NE (device, nullptr);
        juce::AudioBuffer<float> in (2, 512), out;
        const int blocks = milliseconds * 48 / 512;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto v =
                    peak
                    * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) (phase++) / 48000.0);
                in.setSample (0, i, v);
                in.setSample (1, i, v);
            }
            device->process (in, out);
            qarn::test::runMessageLoopFor (10);
        }
    }

    std::unique_ptr<qarn::test::IgnoreXErrors> ignoreXErrors;
    qarn::test::ScopedUserHome home;
    juce::PropertySet settings;
    qarn::test::FakeAudioDeviceType* deviceType = nullptr;
    std::unique_ptr<StandaloneFilterWindowOrvandell> window;
    juce::int64 phase = 0;
};
} // namespace

TEST_F (SettingsPagesInApp, EachPageOpensFromItsAreaAndTheNeedlesKeepMoving)
{
    struct Case
    {
        bool meterPage;
        const char* title;
        int width, height;
        const char* picture;
    };
    const Case cases[] { { false, "Global Settings", 500, 590, "in-app-global-settings" },
                         { true, "Meter Settings", 450, 330, "in-app-meter-settings" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        ASSERT_EQ (openDialog(), nullptr);
        clickArea (c.meterPage);

        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), c.title);
        auto* page = dialog->getContentComponent();
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (c.meterPage, dynamic_cast<MeterSettingsComponent*> (page) != nullptr);
        EXPECT_EQ (c.meterPage, dynamic_cast<GlobalSettingsComponent*> (page) == nullptr);
        EXPECT_EQ (page->getWidth(), c.width);
        EXPECT_EQ (page->getHeight(), c.height);

        // The page is modal, the meters are not: a tone lifts the needle, silence lets it fall.
        auto& needle = editor().mainNeedle (0);
        const auto atRest = needle.position;
        play (0.5f, 600);
        const auto lifted = needle.position;
        EXPECT_GT (lifted, atRest + 0.3f);
        play (0.0f, 900);
        EXPECT_LT (needle.position, lifted - 0.3f);
        play (0.5f, 300);

        qarn::test::writeTestImage (screenshot (*window, *dialog), c.picture);

        // A second click on the main window while the page is up opens nothing more.
        clickAt (editor(), editor().getLocalPoint (&areaOf (c.meterPage), juce::Point<int> (5, 5)));
        EXPECT_EQ (openDialog(), dialog);

        if (c.meterPage)
        {
            // Its meter-type buttons take real clicks and switch the live meter; closing gives the type back.
            ASSERT_EQ (processor().meterType.load(), meterTypeVU);
            auto& rms = *page->getChildComponent (MeterSettingsComponent::buttonRMS);
            clickAt (*page, page->getLocalPoint (&rms, rms.getLocalBounds().getCentre()));
            EXPECT_EQ (processor().meterType.load(), meterTypeRMS);
        }

        // Escape ends the modal state at once; the window and its page go a moment later.
        juce::Component::SafePointer<juce::Component> closing (dialog);
        static_cast<juce::Component&> (*dialog).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        for (int i = 0; i < 200 && closing != nullptr; ++i)
            qarn::test::runMessageLoopFor (10);
        EXPECT_EQ (closing, nullptr);
        EXPECT_EQ (openDialog(), nullptr);
        EXPECT_EQ (processor().meterType.load(), meterTypeVU);
        play (0.0f, 900);
    }
}

TEST_F (SettingsPagesInApp, NoPageOutlivesTheProcessorItWasOpenedFor)
{
    // "Reset to default state" replaces the processor (and the editor) under an open page; closing
    // the window deletes the editor and then the processor. The meter page writes into its
    // processor when it goes.
    for (const bool meterPage : { false, true })
    {
        for (const bool reset : { true, false })
        {
            SCOPED_TRACE (testing::Message() << (meterPage ? "meter page, " : "global page, ")
                                             << (reset ? "reset to default state" : "window closed"));
            if (window == nullptr)
                openApp();
            clickArea (meterPage);
            juce::Component::SafePointer<juce::Component> dialog (openDialog());
            ASSERT_NE (dialog, nullptr);
            play (0.5f, 150);

            if (reset)
            {
                window->handleMenuResult (StandaloneFilterWindowOrvandell::resetStateItem);
                EXPECT_EQ (dialog, nullptr);
                EXPECT_EQ (openDialog(), nullptr);
                // The new editor opens its own page.
                clickArea (meterPage);
                dialog = openDialog();
                ASSERT_NE (dialog, nullptr);
                play (0.5f, 150);
            }
            window = nullptr;
            EXPECT_EQ (dialog, nullptr);
            EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
            qarn::test::runMessageLoopFor (150);
        }
    }
}
