#include "gui/GuiTestSupport.h"
#include "TestSupport.h"
#include "gui/editor/EditorTestSupport.h"
#include "standalone/FakeAudioDevice.h"

#include "standalone/StandaloneFilterWindowOrvandell.h"

#include <gtest/gtest.h>

#include <dirent.h>

using juce::StandaloneFilterWindowOrvandell;
using juce::StandalonePluginHolder;

// The editor in the real stand-alone window. These need a display: they run under Xvfb (see
// tests/e2e) and are skipped in a run without one.

namespace
{
std::unique_ptr<StandaloneFilterWindowOrvandell> makeWindow (juce::PropertySet& settings)
{
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (std::make_unique<qarn::test::FakeAudioDeviceType>());
    return std::make_unique<StandaloneFilterWindowOrvandell> (
        "QARN", juce::Colours::darkgrey, &settings, false, juce::String(), nullptr,
        juce::Array<StandalonePluginHolder::PluginInOuts>(), false, std::move (types), false);
}

void setMuted (StandalonePluginHolder& holder, bool muted)
{
    holder.shouldMuteInput = muted;
    holder.shouldMuteInput.getValueSource().sendChangeMessage (true);
}

int threadCount()
{
    int count = 0;
    if (auto* dir = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (dir))
            count += entry->d_name[0] != '.' ? 1 : 0;
        closedir (dir);
    }
    return count;
}

// Each test has its own empty user folder, `home`.
class EditorWindow : public qarn::test::WithOwnUserHome
{
protected:
    void SetUp() override
    {
        if (! qarn::test::haveDisplay())
            GTEST_SKIP() << "no display";
    }
};
} // namespace

// The window shows our editor and follows every size change of it, 30 pixels taller while the
// mute bar shows; each size in single and dual view is photographed into the build folder.
TEST_F (EditorWindow, WindowFollowsEverySizeAndShowsTheMeters)
{
    const qarn::test::IgnoreXErrors ignoreXErrors;
    juce::PropertySet settings;
    auto window = makeWindow (settings);
    window->setVisible (true);
    auto* content = window->getMainContent();
    ASSERT_NE (content, nullptr);
    auto* editor = dynamic_cast<Editor*> (content->getEditor());
    ASSERT_NE (editor, nullptr);
    auto* processor = dynamic_cast<Processor*> (window->getPluginHolder()->processor.get());
    ASSERT_NE (processor, nullptr);

    qarn::test::ContactSheet sheet (4);
    for (const bool muted : { true, false })
    {
        setMuted (*window->getPluginHolder(), muted);
        for (int guiSize = 0; guiSize < 6; ++guiSize)
        {
            for (const bool dual : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "muted " << muted << " size " << guiSize << " dual " << dual);
                processor->guiSize = guiSize;
                qarn::test::setSetting (*processor, Setting::ShowDualMeters, dual ? 1.0f : 0.0f);
                qarn::test::runSlowTick (*editor);
                EXPECT_EQ (editor->getY(), muted ? 30 : 0);
                EXPECT_EQ (content->getWidth(), editor->getWidth());
                EXPECT_EQ (content->getHeight(), editor->getHeight() + (muted ? 30 : 0));
                EXPECT_EQ (window->getContentComponent()->getBounds().getBottom(),
                           window->getHeight() - window->getBorderThickness().getBottom());

                if (! muted)
                {
                    // Let the widgets' 100 ms pulls fill the boxes and readouts first.
                    qarn::test::runMessageLoopFor (250);
                    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds());
                    const auto name =
                        juce::String ("editor-window-size") + juce::String (guiSize) + (dual ? "-dual" : "-single");
                    qarn::test::writeTestImage (shot, name);
                    sheet.add (shot, name);
                }
            }
        }
    }
    sheet.write ("editor-window-sizes");
    window->setVisible (false);
}

// With useOpenGL in settings.xml the editor renders through Mesa's software OpenGL, draws its
// meters and closes cleanly: no assertion and no render thread left behind.
TEST_F (EditorWindow, OpenGLFromThePreferencesOpensDrawsAndCloses)
{
    const auto file = home.configHome().getChildFile ("Orvandell").getChildFile ("QARN").getChildFile ("settings.xml");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<OrvandellQARNSettings useOpenGL=\"1\" needleRefreshRate=\"0\"/>"));

    const qarn::test::IgnoreXErrors ignoreXErrors;
    const int assertionsBefore = qarn::test::ScopedAllowJuceAssertions::seen();
    const auto openDrawAndClose = [] (int round)
    {
        Processor processor;
        ASSERT_TRUE (processor.globalSettings->useOpenGL.load());
        processor.guiSize = 2;
        qarn::test::setSetting (processor, Setting::ShowDualMeters, 1.0f);

        juce::DocumentWindow window ("QARN", juce::Colours::black, 0, true);
        window.setUsingNativeTitleBar (false);
        qarn::test::OwnedEditor editor (processor);
        ASSERT_EQ (editor->getOpenGLContext().getTargetComponent(), editor.editor.get());
        window.setContentNonOwned (editor.editor.get(), true);
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);

        // Give the render thread time to make its context and draw a few frames.
        for (int i = 0; i < 500 && ! editor->getOpenGLContext().isAttached(); ++i)
            qarn::test::runMessageLoopFor (20);
        qarn::test::runMessageLoopFor (300);
        EXPECT_TRUE (editor->getOpenGLContext().isAttached());

        const auto shot = editor->createComponentSnapshot (editor->getLocalBounds());
        qarn::test::writeTestImage (shot, "editor-opengl-" + juce::String (round));
        window.clearContentComponent();
    };

    // The driver keeps threads of its own after the first context; a second editor must not
    // leave any more behind.
    openDrawAndClose (1);
    qarn::test::runMessageLoopFor (50);
    const int threadsAfterFirst = threadCount();
    openDrawAndClose (2);
    qarn::test::runMessageLoopFor (50);
    EXPECT_LE (threadCount(), threadsAfterFirst);
    EXPECT_EQ (qarn::test::ScopedAllowJuceAssertions::seen(), assertionsBefore);
}
