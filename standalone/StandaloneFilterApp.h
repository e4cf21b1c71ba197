#pragma once

#include "standalone/StandaloneFilterWindowOrvandell.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iosfwd>

namespace juce
{
// The stand-alone program: owns the settings file store and the main window.
class StandaloneFilterApp : public JUCEApplication
{
public:
    StandaloneFilterApp();
    ~StandaloneFilterApp() override;

    const String getApplicationName() override;
    const String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const String& commandLine) override;
    void systemRequestedQuit() override;

    virtual StandaloneFilterWindowOrvandell* createWindow();

    // The storage options of the settings file (~/.QARN/QARN.settings on Linux).
    static PropertiesFile::Options settingsOptions();

    // The text printed when the program is started without a display.
    static const char* const noDisplayMessage;

    // The line printed at quit when the settings file cannot be written.
    static String notSavedMessage (const File& settingsFile);

    // JUCE makes the home folder (and so the settings file's path) of HOME as it stands, sizing
    // the string by the characters it decodes and copying the bytes: a HOME that is not
    // well-formed UTF-8 would overrun it. Such a HOME is replaced, for this run, by the folder
    // the password database names (or "/nonexistent", where the settings cannot be saved), and
    // one line says so. Called before anything reads HOME.
    static void replaceIllFormedHome (std::ostream& messages);

protected:
    // Moves an unreadable settings file aside before anything reads or writes it.
    void guardSettingsFile();

    // Where the window and the audio holder keep their settings.
    PropertySet* userSettings();

    ApplicationProperties appProperties;
    // Set when the guard left an unreadable file in place: this run keeps its settings here, in
    // memory only, and never opens the file.
    std::unique_ptr<PropertySet> settingsInMemory;
    std::unique_ptr<StandaloneFilterWindowOrvandell> mainWindow;
};
} // namespace juce
