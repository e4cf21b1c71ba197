/*
 * Runs JUCE's standalone filter application through the macro's entry point.
 */
#include "standalone/StandaloneFilterApp.h"

START_JUCE_APPLICATION (juce::StandaloneFilterApp)
