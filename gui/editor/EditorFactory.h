#pragma once

// Gives the processors of this process their editor (the engine names none). The plug-in's
// factory does it itself; a program that makes processors directly calls it once first.
void registerEditorFactory();
