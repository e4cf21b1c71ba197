/*
 * Runs the stand-alone program's start and quit around one settings file. The constructor repairs
 * HOME before the store gets its options, and initialise then refuses to run without a display,
 * installs its quit-signal handler and lets the guard inspect the file. Only after that does it
 * create the window. When the guard could not move an unreadable file aside, userSettings hands
 * out an in-memory set instead, so the file is never opened. Quitting saves the plug-in state
 * after closing any modal dialogs, and shutdown reports a store that could not be written.
 */
#include "standalone/StandaloneFilterApp.h"

#include "standalone/QuitSignals.h"
#include "engine/SafeXml.h"
#include "standalone/SettingsFileGuard.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace juce
{
const char* const StandaloneFilterApp::noDisplayMessage =
    "QARN: no X display found (DISPLAY is unset or unreachable); to run without a screen use: xvfb-run -a QARN";

// Built fresh on each call, so the guard, the store and the quit message all derive the same file
// path from identical options.
PropertiesFile::Options StandaloneFilterApp::settingsOptions()
{
    PropertiesFile::Options options;
    options.applicationName = "QARN";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support/Orvandell/QARN";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Changes are written three seconds after the last one; shutdown's saveIfNeeded writes
    // whatever is still pending.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

StandaloneFilterApp::StandaloneFilterApp()
{
    // Runs first in the constructor, before the store is configured, so no later code sees an
    // ill-formed HOME.
    replaceIllFormedHome (std::cerr);
    appProperties.setStorageParameters (settingsOptions());
}

void StandaloneFilterApp::replaceIllFormedHome (std::ostream& messages)
{
    // A null path counts as ill-formed, so a password entry without a home folder falls back to
    // "/nonexistent".
    const auto wellFormed = [] (const char* path) { return path != nullptr && SafeXml::isWellFormedUtf8 (path); };
    const auto* home = std::getenv ("HOME");
    // An unset HOME is left unset; only a HOME that is present but ill-formed is replaced.
    if (home == nullptr || wellFormed (home))
        return;
    const auto* entry = getpwuid (getuid());
    const auto* replacement = entry != nullptr && wellFormed (entry->pw_dir) ? entry->pw_dir : "/nonexistent";
    setenv ("HOME", replacement, 1);
    messages << "QARN: HOME is not well-formed UTF-8; this run uses " << replacement << " as the home folder"
             << std::endl;
}

StandaloneFilterApp::~StandaloneFilterApp()
{
    // The window's destructor writes its position into the settings, which must still exist at
    // that point.
    mainWindow = nullptr;
}

const String StandaloneFilterApp::getApplicationName()
{
    return "QARN";
}

const String StandaloneFilterApp::getApplicationVersion()
{
    return QARN_VERSION_STRING;
}

bool StandaloneFilterApp::moreThanOneInstanceAllowed()
{
    return true;
}

StandaloneFilterWindowOrvandell* StandaloneFilterApp::createWindow()
{
    return new StandaloneFilterWindowOrvandell (
        getApplicationName(), LookAndFeel::getDefaultLookAndFeel().findColour (ResizableWindow::backgroundColourId),
        userSettings(), false, {}, nullptr, {}, false);
}

PropertySet* StandaloneFilterApp::userSettings()
{
    // Returns the in-memory set only when guardSettingsFile created one; otherwise it returns the
    // store's user settings, which open the file on first use.
    return settingsInMemory != nullptr ? settingsInMemory.get() : appProperties.getUserSettings();
}

void StandaloneFilterApp::initialise (const String&)
{
    // Without a display no window can open: say how to run headless instead of failing later.
    if (Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        std::cerr << noDisplayMessage << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // Replaces JUCE's SIGINT handler, which would quit without storing the state.
    qarn::QuitSignals::install (
        []
        {
            // The application instance may already be gone when the signal is handled, hence the
            // null check.
            if (auto* app = JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });

    guardSettingsFile();

    mainWindow = nullptr;
    // createWindow calls userSettings, so it must follow the guard, whose outcome decides which
    // set is returned.
    mainWindow.reset (createWindow());
    mainWindow->setVisible (true);
}

void StandaloneFilterApp::guardSettingsFile()
{
    // Before the store opens the file (in createWindow), so nothing has read or written it yet.
    const auto outcome = qarn::SettingsFileGuard::check (settingsOptions().getDefaultFile(), std::cerr);
    // Every other outcome (absent, readable or now moved aside) leaves the path free for the store
    // to open.
    if (outcome != qarn::SettingsFileGuard::Outcome::notMoved)
        return;

    // The file stays where it is, untouched: nothing reads or writes it in this run.
    settingsInMemory = std::make_unique<PropertySet> (settingsOptions().ignoreCaseOfKeyNames);
}

void StandaloneFilterApp::shutdown()
{
    qarn::QuitSignals::remove();

    // Destroying the window writes its position and always-on-top flag into the settings before
    // they are saved below.
    mainWindow = nullptr;

    // A run that keeps its settings in memory never opens the file (the guard has said so).
    if (! appProperties.saveIfNeeded())
        std::cerr << notSavedMessage (settingsOptions().getDefaultFile()) << std::endl;
}

String StandaloneFilterApp::notSavedMessage (const File& settingsFile)
{
    const auto folder = settingsFile.getParentDirectory();
    String cause;
    // A parent path that exists but is not a folder is reported first; a settings path that is
    // itself a folder comes next, and any other failure gets no stated cause.
    if (folder.exists() && ! folder.isDirectory())
        cause = " (" + folder.getFullPathName() + " is not a folder)";
    else if (settingsFile.isDirectory())
        cause = " (it is a folder)";
    return "QARN: the settings file " + settingsFile.getFullPathName() + " cannot be written" + cause
           + "; the window position, audio setup and meter state of this run are not saved";
}

void StandaloneFilterApp::anotherInstanceStarted (const String&) {}

void StandaloneFilterApp::systemRequestedQuit()
{
    // The state is saved before modal components are cancelled, and again on each retry.
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder()->savePluginState();

    if (ModalComponentManager::getInstance()->getNumModalComponents() > 0)
    {
        // Close the dialogs and menus first; try again once they are gone.
        ModalComponentManager::getInstance()->cancelAllModalComponents();
        // Retries after 100 ms through the application instance, which may be gone by then; each
        // round cancels whatever modal components remain, until none are left and quit runs.
        Timer::callAfterDelay (100,
                               []
                               {
                                   if (auto* app = JUCEApplicationBase::getInstance())
                                       app->systemRequestedQuit();
                               });
    }
    else
    {
        quit();
    }
}
} // namespace juce
