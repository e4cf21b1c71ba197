#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct Box : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
};
} // namespace

// The counter sees repaint requests without a display and paints through the component.
TEST (GuiTestSupport, RepaintCounterSeesRequestsAndPaints)
{
    juce::Component parent;
    Box box;
    parent.setBounds (0, 0, 20, 10);
    box.setBounds (0, 0, 20, 10);
    parent.addAndMakeVisible (box); // JUCE ignores repaints of invisible components
    auto& counter = qarn::test::installRepaintCounter (box);
    counter.reset();

    box.repaint();
    box.repaint (2, 2, 3, 3);
    EXPECT_EQ (counter.requests, 2);

    const auto image = qarn::test::renderComponent (parent);
    EXPECT_EQ (image.getPixelAt (10, 5), juce::Colours::red);
    EXPECT_EQ (counter.paints, 1);
}

// One loop turn delivers what was posted with callAsync.
TEST (GuiTestSupport, RunMessageLoopDeliversAsyncCalls)
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&] { delivered = true; });
    qarn::test::runMessageLoopFor (5);
    EXPECT_TRUE (delivered);
}
