/*
 * Builds a Processor and exits with 1 if its name is empty, otherwise 0.
 */
#include "engine/Processor.h"
#include "gui/kit/LookAndFeelOrvandell.h"
#include "standalone/StandalonePluginHolder.h"

int main()
{
    Processor processor;
    return processor.getName().isEmpty() ? 1 : 0;
}
