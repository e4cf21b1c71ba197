#include "gui/editor/EditorFactory.h"

#include "engine/Processor.h"
#include "gui/editor/Editor.h"

void registerEditorFactory()
{
    Processor::setEditorFactory ([] (Processor& processor) -> juce::AudioProcessorEditor*
                                 { return new Editor (processor); });
}

// The plug-in factory (declared by JUCE): a new Processor with its editor, owned by the caller.
// It lives here, above the engine, because the editor does.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    registerEditorFactory();
    return new Processor();
}
