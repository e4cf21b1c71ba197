#include "WidgetTestSupport.h"

#include "TestSupport.h"
#include "engine/StateAttributes.h"
#include "gui/kit/widgets/Label_Instance.h"
#include "gui/kit/widgets/Label_String.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
struct LabelCounter : juce::Label::Listener
{
    void labelTextChanged (juce::Label*) override { ++changes; }
    int changes = 0;
};

// Types into an editable label the way the editor hands the text over on the return key.
void typeInto (juce::Label& label, const juce::String& text)
{
    {
        // The editor asks for focus, which a component without a window cannot take.
        ScopedAllowJuceAssertions noWindow;
        label.showEditor();
    }
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText (text, false);
    label.hideEditor (false);
}
} // namespace

TEST (Label_Orvandell, IsACentredEditableBufferedLabel)
{
    Label_Orvandell label ("caption", "name");
    EXPECT_EQ (label.getText(), "caption");
    EXPECT_EQ (label.getName(), "name");
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_TRUE (label.isEditableOnSingleClick());
    EXPECT_TRUE (label.isEditableOnDoubleClick());
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
    EXPECT_NE (label.getCachedComponentImage(), nullptr);
}

// A comma typed by the user reaches the bound string as a full stop; the label shows it too.
TEST (Label_String, TypedCommaIsStoredAsFullStop)
{
    juce::String bound ("1");
    Label_String label (&bound);
    typeInto (label, "2,5");
    runMessageLoopFor (20);
    EXPECT_EQ (bound, "2.5");
    EXPECT_EQ (label.getText(), "2.5");
}

// A string written from outside with a comma is shown with a full stop within a tick plus one
// turn, and the bound string itself is rewritten; owners hear nothing of a pull.
TEST (Label_String, OutsideCommaIsRewrittenAfterThePull)
{
    juce::String bound ("abc");
    Label_String label (&bound);
    LabelCounter counter;
    label.addListener (&counter);

    bound = "1,25";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return bound == "1.25"; }));
    runMessageLoopFor (10);
    EXPECT_EQ (label.getText(), "1.25");
    EXPECT_EQ (bound, "1.25");
    EXPECT_EQ (counter.changes, 0);
}

// The label hears of a pull's text one message-loop turn later; a string written from outside in
// that turn must survive it.
TEST (Label_String, OutsideWriteRightAfterAPullIsNotOverwritten)
{
    juce::String bound ("abc");
    Label_String label (&bound);
    label.stopTimer(); // the test plays the ticks

    bound = "first";
    label.pull();
    bound = "second"; // before the next loop turn
    runMessageLoopFor (30);
    EXPECT_EQ (bound, "second");
    label.pull();
    EXPECT_EQ (label.getText(), "second");
}

TEST (Label_String, ShowsTheBoundStringAtOnceAndStoresOtherTextAsTyped)
{
    juce::String bound ("Vocals");
    Label_String label (&bound);
    EXPECT_EQ (label.getText(), "Vocals");

    typeInto (label, "Bus 2; mix=1");
    runMessageLoopFor (20);
    EXPECT_EQ (bound, "Bus 2; mix=1");
}

// The instance label's own drawing: text as tall as 0.8 of the label, background at half alpha
// and text at half opacity when disabled.
TEST (Label_Instance, DrawsItsTextAtEightTenthsOfItsHeightAndDimsWhenDisabled)
{
    juce::String bound ("HHH");
    Label_Instance label (&bound);
    Stage stage (label, 300, 100);
    label.setColour (juce::Label::textColourId, juce::Colours::lime);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff0000ff));
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);

    const auto enabledImage = renderComponent (label);
    writeTestImage (enabledImage, "label-instance");
    const auto ink = inkBounds (enabledImage, isGreenish);
    // Capital letters fill roughly 0.7 of the font height: 0.8 * 100 * 0.7 = 56 pixels.
    EXPECT_GT (ink.getHeight(), 45);
    EXPECT_LT (ink.getHeight(), 80);
    EXPECT_EQ (enabledImage.getPixelAt (2, 50).getAlpha(), 255); // background fills the bounds

    label.setEnabled (false);
    const auto disabledImage = renderComponent (label);
    EXPECT_NEAR (disabledImage.getPixelAt (2, 50).getAlpha(), 128, 1);
    // Half-opaque green over the half-opaque blue: green never reaches full strength.
    auto maxGreen = [&] (const juce::Image& image)
    {
        int most = 0;
        for (int y = ink.getY(); y < ink.getBottom(); ++y)
            for (int x = ink.getX(); x < ink.getRight(); ++x)
                most = juce::jmax (most, (int) image.getPixelAt (x, y).getGreen());
        return most;
    };
    EXPECT_GE (maxGreen (enabledImage), 250);
    EXPECT_LT (maxGreen (disabledImage), 200);
    EXPECT_GT (maxGreen (disabledImage), 120);
}

// The instance label takes no more characters than a state holds, typed or pasted (both reach
// the editor as an insertion at the caret), so nothing the user enters makes a document that
// a reader would refuse; what it takes reaches the bound string whole.
TEST (Label_Instance, TakesNoMoreCharactersThanAStateHolds)
{
    constexpr int limit = StateAttributes::maxTextLength;
    const auto wide = juce::String::charToString (0x1d11e);
    struct Case
    {
        const char* what;
        juce::String before;     // the label's text when the editor opens
        bool selectAll;          // the insertion replaces it
        juce::StringArray typed; // insertions one after another
        juce::String expected;
    };
    juce::StringArray keys;
    for (int i = 0; i < limit + 44; ++i)
        keys.add (i % 10 == 0 ? wide : juce::String ("x"));
    const auto keysText = keys.joinIntoString ({});
    const Case cases[] = {
        { "typed to the limit", {}, false, juce::StringArray (keys.begin(), limit), keysText.substring (0, limit) },
        { "typed past the limit", {}, false, keys, keysText.substring (0, limit) },
        { "pasted at the limit",
          {},
          false,
          { juce::String::repeatedString ("a = 'b' ", 32) },
          juce::String::repeatedString ("a = 'b' ", 32) },
        { "pasted one past it",
          {},
          false,
          { juce::String::repeatedString ("y", limit + 1) },
          juce::String::repeatedString ("y", limit) },
        { "1.1 MB pasted",
          {},
          false,
          { juce::String::repeatedString ("pasted text ", 96000) },
          juce::String::repeatedString ("pasted text ", 96000).substring (0, limit) },
        { "pasted behind a text",
          juce::String::repeatedString ("b", limit - 6),
          false,
          { juce::String::repeatedString ("c", 10) },
          juce::String::repeatedString ("b", limit - 6) + juce::String::repeatedString ("c", 6) },
        { "pasted over a full label",
          juce::String::repeatedString ("b", limit),
          true,
          { juce::String::repeatedString ("d", 400) },
          juce::String::repeatedString ("d", limit) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::String bound (c.before);
        Label_Instance label (&bound);
        {
            ScopedAllowJuceAssertions noWindow; // the editor asks for focus
            label.showEditor();
        }
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        if (c.selectAll)
            editor->selectAll();
        else
            editor->moveCaretToEnd();
        for (const auto& text : c.typed)
            editor->insertTextAtCaret (text);
        label.hideEditor (false);
        runMessageLoopFor (20);
        EXPECT_EQ (bound, c.expected);
        EXPECT_EQ (label.getText(), c.expected);
    }
}
