#pragma once

#include "engine/Processor.h"
#include "gui/editor/Editor.h"

#include <memory>

namespace qarn::test
{
// Sets a setting's plain value the way the GUI's bound widgets do.
inline void setSetting (Processor& processor, int index, float plain)
{
    processor.settingParams[static_cast<size_t> (index)]->setPlainValue (plain);
}

// Runs the editor's timer by hand, tick by tick: a whole slow period is three ticks.
inline void runSlowTick (Editor& editor)
{
    for (int i = 0; i < 3; ++i)
        editor.timerCallback();
}

// An editor made the way a host makes it, owned by the test and given back to the processor at
// the end.
struct OwnedEditor
{
    explicit OwnedEditor (Processor& p)
        : processor (p),
          editor (dynamic_cast<Editor*> (p.createEditorIfNeeded()))
    {
    }
    ~OwnedEditor()
    {
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());
    }
    OwnedEditor (const OwnedEditor&) = delete;
    OwnedEditor& operator= (const OwnedEditor&) = delete;

    Editor* operator->() const noexcept { return editor.get(); }
    Editor& operator*() const noexcept { return *editor; }

    Processor& processor;
    std::unique_ptr<Editor> editor;
};
} // namespace qarn::test
