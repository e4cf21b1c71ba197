#include "TestSupport.h"
#include "gui/GuiTestSupport.h"

#include "engine/Processor.h"
#include "gui/editor/MeterSettingsComponent.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"

#include <gtest/gtest.h>

// The first meter's settings area opens the meter-settings page in its own window, which goes
// when the overlay goes. Needs a display (run under Xvfb, see tests/e2e); skipped without one.
namespace
{
class OverlaySettingsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! qarn::test::haveDisplay())
            GTEST_SKIP() << "no display";
        ignoreXErrors = std::make_unique<qarn::test::IgnoreXErrors>();
    }

    void TearDown() override { qarn::test::runMessageLoopFor (20); }

    std::unique_ptr<qarn::test::IgnoreXErrors> ignoreXErrors;
    qarn::test::ScopedUserHome home;
};
} // namespace

TEST_F (OverlaySettingsWindow, SettingsAreaOpensTheMeterPageThatClosesWithTheOverlay)
{
    Processor processor;
    auto overlay = std::make_unique<VuTopControlsComponent> (processor, 0);
    overlay->setSize (560, 265);
    overlay->setVisible (true); // only a visible component takes the mouse

    auto* area = dynamic_cast<juce::Button*> (overlay->getComponentAt (juce::Point<int> (30, 30)));
    ASSERT_EQ (area, overlay->settingsButton.get());
    area->triggerClick();
    qarn::test::runMessageLoopFor (50);

    ASSERT_TRUE (overlay->settingsDialog.isOpen());
    juce::Component::SafePointer<juce::DialogWindow> window (overlay->settingsDialog.getWindow());
    EXPECT_EQ (window->getName(), "Meter Settings");
    EXPECT_NE (dynamic_cast<MeterSettingsComponent*> (window->getContentComponent()), nullptr);
    EXPECT_TRUE (window->isCurrentlyModal());
    EXPECT_FALSE (area->getToggleState()) << "the settings area does not toggle";

    overlay.reset();
    EXPECT_EQ (window, nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
