// The settings store against real INI files through the system's profile functions.
#include "app/profile_win.h"
#include "core/settings.h"
#include "tests/win32/temp_dir.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

namespace {

// Section names separated by '|', addressed by position: the tests read [Settings] as 0, [Tools]
// as 1 and [Session] as 2, so the order here must match the indexes used below.
const char SECTIONS[] = "Settings|Tools|Session|Project|Key Bindings|";

// Binary mode keeps the file's CRLF line ends as they are, which the search for "\r\n" further
// down relies on.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(Profile, LongValuesAndLongKeyListsSurviveARoundTrip) {
    CTempDir dir;
    std::string path = dir.Path("orbeld.ini");
    // 300 x's then "end" makes a 303-character value; the trailing "end" shows the value came back
    // whole and not cut short.
    std::string longValue(300, 'x');
    longValue += "end";
    {
        std::ofstream f(path);
        f << "[Settings]\nLong=" << longValue << "\n[Session]\n";
        for (int i = 0; i < 200; ++i) f << "SomeRatherLongKeyName" << i << "=v" << i << "\n"; // > 2048 bytes of names
    }
    CWinProfileFiles profile;
    CIniFile ini(SECTIONS, profile);
    ini.Load(path);
    std::string v;
    ASSERT_TRUE(ini.GetString(0, "Long", v));
    EXPECT_EQ(v, longValue);
    // Key 199 is the last one written, so finding it shows the whole key list was read and not
    // only the start of it.
    ASSERT_TRUE(ini.GetString(2, "SomeRatherLongKeyName199", v));
    EXPECT_EQ(v, "v199");

    ini.SetString(0, "Long", longValue + "2");
    ini.Save(path);
    CIniFile again(SECTIONS, profile);
    again.Load(path);
    ASSERT_TRUE(again.GetString(0, "Long", v));
    EXPECT_EQ(v, longValue + "2");
    // 201 is the one Settings key plus the 200 Session keys, all kept after the save and reload.
    EXPECT_EQ(again.EntryCount(), 201u);
}

// GetPrivateProfileString trims a value and drops a pair of quotes around it: every value still comes
// back from the file as it was set, the way the next start or a project change reads it.
TEST(Profile, ValuesComeBackFromTheFileAsTheyWereSet) {
    const char* values[] = {
        "\"C:\\Program Files\\GnuWin32\\bin\\make.exe\"",
        "'single quoted'",
        "\"a.c\" \"b.c\"",
        "\"\"",
        "\"",
        "'",
        "\"lone leading quote",
        "lone trailing quote\"",
        "'mixed\"",
        "-f \"my file.mak\" all",
        "",
        " blanks at both ends ",
        "\ttab first",
        " \"quoted after a blank\"",
    };
    CTempDir dir;
    std::string path = dir.Path("orbeld.ini");
    CWinProfileFiles profile;
    // Each value gets a new store that saves it and a second store that loads it, so the value
    // comes back through the file and not from memory.
    for (const char* value : values) {
        CIniFile ini(SECTIONS, profile);
        ini.SetString(1, "ToolArguments0", value);
        ini.Save(path);
        CIniFile again(SECTIONS, profile);
        again.Load(path);
        std::string v;
        EXPECT_TRUE(again.GetString(1, "ToolArguments0", v)) << value;
        EXPECT_EQ(v, value);
    }
    // Still the value to a reader of the file: the path in one more pair of quotes.
    CIniFile ini(SECTIONS, profile);
    // Only the first value, the quoted path, is written here, to check how it looks in the file
    // itself.
    ini.SetString(1, "ToolCommand0", values[0]);
    ini.Save(path);
    EXPECT_NE(ReadAll(path).find("ToolCommand0=\"\"C:\\Program Files\\GnuWin32\\bin\\make.exe\"\"\r\n"), std::string::npos)
        << ReadAll(path);
}

TEST(Profile, DeletingInTheFileLeavesTheStoreAlone) {
    CTempDir dir;
    std::string path = dir.Path("orbeld.ini");
    CWinProfileFiles profile;
    CIniFile ini(SECTIONS, profile);
    ini.SetString(0, "TabSize", "4");
    ini.SetString(2, "File 1", "c:\\a.c");
    ini.Save(path);
    // Both deletions act only on the file; the store that saved it keeps its entries, as the last
    // check shows.
    ini.DeleteKeyFromFile(0, "TabSize", path);
    ini.DeleteSectionFromFile(2, path);
    std::string text = ReadAll(path);
    EXPECT_EQ(text.find("TabSize"), std::string::npos);
    EXPECT_EQ(text.find("Session"), std::string::npos);
    std::string v;
    EXPECT_TRUE(ini.GetString(0, "TabSize", v));
}

TEST(Profile, SystemProbes) {
    CTempDir dir;
    CWinSettingsSystem sys;
    std::string file = dir.Path("plain.ini");
    std::ofstream(file) << "x";
    bool bPlain = false;
    EXPECT_EQ(sys.Probe(file, &bPlain), CSettingsSystem::PathKind::file);
    EXPECT_TRUE(bPlain);
    ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    // Once the read-only attribute is set, the same file no longer counts as plain.
    sys.Probe(file, &bPlain);
    EXPECT_FALSE(bPlain);
    ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Path("") names the temporary directory itself.
    EXPECT_EQ(sys.Probe(dir.Path(""), nullptr), CSettingsSystem::PathKind::directory);
    EXPECT_EQ(sys.Probe(dir.Path("none"), nullptr), CSettingsSystem::PathKind::none);
    EXPECT_EQ(sys.DriveType('c'), CSettingsSystem::DriveKind::fixed);
    // CanWrite is given a file that does not exist yet in a directory that does; the next line
    // shows the probe leaves no file behind.
    EXPECT_TRUE(sys.CanWrite(dir.Path("new.ini")));
    EXPECT_EQ(sys.Probe(dir.Path("new.ini"), nullptr), CSettingsSystem::PathKind::none); // not left behind
    // The parent directory "missing" does not exist, so nothing can be written there.
    EXPECT_FALSE(sys.CanWrite(dir.Path("missing\\x.ini")));
    EXPECT_EQ(sys.LowerCase("C:\\\xC0" "B"), "c:\\\xE0" "b"); // accented letters of the ANSI code page
}

} // namespace
