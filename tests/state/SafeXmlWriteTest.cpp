#include "TestSupport.h"

#include "engine/SafeXml.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
unsigned modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return 01000u; // no such file: matches no mode
    return (unsigned) info.st_mode & 0777u;
}

// Sets the process's umask for one test and gives the old one back.
struct ScopedUmask
{
    explicit ScopedUmask (mode_t mask)
        : old (::umask (mask))
    {
    }
    ~ScopedUmask() { ::umask (old); }
    mode_t old;
};

juce::XmlElement document (const char* value)
{
    juce::XmlElement xml ("OrvandellQARNSettings");
    xml.setAttribute ("setKnobMode", value);
    return xml;
}

int filesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
}
} // namespace

TEST (SafeXmlWrite, AReplacedFileKeepsItsPermissionsAndGainsNone)
{
    const ScopedUmask umask022 (022);
    struct Case
    {
        unsigned before, after;
    };
    // A new file would be 0644: the replacement never has a bit the old file lacked.
    const Case cases[] {
        { 0600, 0600 },                                 // private stays private
        { 0640, 0640 }, { 0400, 0400 }, { 0444, 0444 }, // read-only in a writable folder: replaced, still read-only
        { 0644, 0644 }, { 0666, 0644 },                 // nor more than a new file gets
        { 0755, 0644 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << std::oct << c.before);
        qarn::test::TempFolder temp;
        const auto file = temp.get().getChildFile ("settings.xml");
        ASSERT_TRUE (file.replaceWithText ("old"));
        ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), c.before), 0);

        ASSERT_TRUE (SafeXml::writeDocument (document ("2"), file, false));
        EXPECT_EQ (juce::parseXML (file)->getStringAttribute ("setKnobMode"), "2");
        EXPECT_EQ (modeOf (file), c.after) << std::oct << modeOf (file);
        EXPECT_EQ (filesIn (temp.get()), 1); // no temporary file left
    }
}

TEST (SafeXmlWrite, NewFilesAndFoldersFollowTheUmask)
{
    struct Case
    {
        mode_t umask;
        unsigned file, folder;
    };
    const Case cases[] { { 022, 0644, 0755 }, { 077, 0600, 0700 }, { 027, 0640, 0750 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "umask " << std::oct << c.umask);
        qarn::test::TempFolder temp;
        const auto file = temp.get().getChildFile ("Orvandell").getChildFile ("QARN").getChildFile ("settings.xml");
        {
            const ScopedUmask mask (c.umask);
            ASSERT_TRUE (SafeXml::writeDocument (document ("1"), file, true));
        }
        EXPECT_EQ (modeOf (file), c.file) << std::oct << modeOf (file);
        EXPECT_EQ (modeOf (file.getParentDirectory()), c.folder);
        EXPECT_EQ (modeOf (file.getParentDirectory().getParentDirectory()), c.folder);
    }
}

TEST (SafeXmlWrite, AWriteThatCannotHappenLeavesEverythingAsItWas)
{
    qarn::test::TempFolder temp;
    const auto folder = temp.get();

    // The path is a folder.
    const auto dir = folder.getChildFile ("dir.xml");
    ASSERT_TRUE (dir.createDirectory());
    EXPECT_FALSE (SafeXml::writeDocument (document ("1"), dir, true));
    EXPECT_TRUE (dir.isDirectory());

    // A missing folder that may not be made.
    const auto nested = folder.getChildFile ("missing").getChildFile ("settings.xml");
    EXPECT_FALSE (SafeXml::writeDocument (document ("1"), nested, false));
    EXPECT_FALSE (nested.getParentDirectory().exists());

    // A folder nobody may write to, and no file.
    EXPECT_FALSE (SafeXml::writeDocument (document ("1"), juce::File ("/proc/qarn-settings.xml"), false));
    EXPECT_FALSE (SafeXml::writeDocument (document ("1"), juce::File(), true));

    EXPECT_EQ (filesIn (folder), 1);
}
