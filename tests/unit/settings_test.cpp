// Locating the INI files, the accepted ranges of the global settings, tools, projects and saving.
#include "core/settings.h"
#include "fake_settings_system.h"

#include <gtest/gtest.h>

namespace {

struct SettingsTest : ::testing::Test {
    CFakeSettingsSystem sys;
    CFakeProfileFiles profile;
    CQxSettings s{sys, profile};
    const std::string global = "c:\\orbeld\\orbeld.ini";

    void SetUp() override {
        sys.m_dirs = {"c:\\orbeld", "c:\\work", "c:\\proj", "c:\\windows"};
        s.SetProgramDir("C:\\ORBELD\\ORBELD.EXE");
        s.LocateIniFile("");
    }
    void Put(const std::string& key, const std::string& value, const std::string& section = "Settings") {
        profile.WriteValue(section, key, value, global);
    }
};

TEST_F(SettingsTest, FlagsLoadAndSaveInRadixTwo) {
    Put("Flags", "100000000000"); // only bit 11: block indent implies maintain indentation
    s.LoadSettings(true);
    EXPECT_EQ(s.m_lFlags, 0x0C00u);
    s.m_lFlags = 0x1408;
    s.SaveSettings({});
    EXPECT_EQ(profile.Get(global, "Settings", "Flags"), "1010000001000");

    Put("Flags", "10000000000000000000000000000001"); // bit 31 goes back as it came
    s.LoadSettings(true);
    EXPECT_EQ(s.m_lFlags, 0x80000001u);
    s.SaveSettings({});
    EXPECT_EQ(profile.Get(global, "Settings", "Flags"), "10000000000000000000000000000001");
}

TEST_F(SettingsTest, OutOfRangeValuesKeepTheDefaults) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"TabSize", "1"},          {"TabSize", "9"},   {"ShiftWidth", "0"}, {"Arrange", "4"},
                 {"TabSize", "--4"},        {"TabSize", "+-4"}, {"TabSize", "- 4"},  {"ShiftWidth", "--2"},
                 {"TabSize", "4294967300"}, {"Arrange", "--1"}, {"Flags", "--1"},    {"Flags", "-1"}};
    for (const Case& c : cases) {
        CFakeProfileFiles p;
        CQxSettings t(sys, p);
        t.SetProgramDir("c:\\orbeld\\orbeld.exe");
        t.LocateIniFile("");
        p.WriteValue("Settings", c.key, c.value, global);
        t.LoadSettings(true);
        EXPECT_EQ(t.m_nTabSize, 8) << c.key << "=" << c.value;
        EXPECT_EQ(t.m_nShiftWidth, 4) << c.key << "=" << c.value;
        EXPECT_EQ(t.m_nArrange, 2) << c.key << "=" << c.value;
        EXPECT_EQ(t.m_lFlags, 0x1408u) << c.key << "=" << c.value;
    }
    Put("TabSize", "2");
    Put("ShiftWidth", "8");
    Put("Arrange", "0");
    Put("SaveSettings", "10"); // anything but 1 is off
    Put("SaveWindows", "--1"); // no number at all is off too
    s.LoadSettings(true);
    EXPECT_EQ(s.m_nTabSize, 2);
    EXPECT_EQ(s.m_nShiftWidth, 8);
    EXPECT_EQ(s.m_nArrange, 0);
    EXPECT_FALSE(s.m_bSaveSettings);
    EXPECT_FALSE(s.m_bSaveWindows);
}

// The undo history's bound in MiB: a number out of range takes the nearer end; what the INI reads as no
// number (none at all, or one past 32 bits) keeps the default.
TEST_F(SettingsTest, UndoLimitIsReadAndClamped) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {{nullptr, 64}, {"1", 1},    {"200", 200},   {"1024", 1024}, {"0", 1},
                 {"-5", 1},     {"1025", 1024}, {"4294967300", 64}, {"many", 64}, {"", 64}};
    for (const Case& c : cases) {
        CFakeProfileFiles p;
        CQxSettings t(sys, p);
        t.SetProgramDir("c:\\orbeld\\orbeld.exe");
        t.LocateIniFile("");
        if (c.value) p.WriteValue("Settings", "UndoLimit", c.value, global);
        t.LoadSettings(true);
        EXPECT_EQ(t.m_nUndoLimitMiB, c.expected) << (c.value ? c.value : "(none)");
    }
}

TEST_F(SettingsTest, ToolCountAndBuiltInTools) {
    s.LoadSettings(true); // no ToolCount: the three built-in tools
    ASSERT_EQ(s.m_tools.Count(), 3);
    EXPECT_EQ(s.m_tools.Tool(0).m_strCommand, "apstudio.exe");
    EXPECT_EQ(s.m_tools.Tool(0).m_strInitDir, "$ProjDir");
    EXPECT_EQ(s.m_tools.Tool(1).m_strArguments, ""); // one blank means empty
    std::string v;
    EXPECT_FALSE(s.m_pIniFile->GetString(SECTION_TOOLS, "ToolCount", v)); // the section left the store

    Put("ToolCount", "25", "Tools");
    for (int i = 0; i < 12; ++i) Put("ToolCommand" + std::to_string(i % 10), "t" + std::to_string(i), "Tools");
    Put("ToolFlags1", "101", "Tools");
    s.LoadSettings(true);
    EXPECT_EQ(s.m_tools.Count(), 10);
    EXPECT_EQ(s.m_tools.Tool(1).m_nFlags, 5u);

    // Position 1 read from its keys, position 0 built in, position 3 missing ends the list.
    CFakeProfileFiles p;
    CQxSettings t(sys, p);
    t.SetProgramDir("c:\\orbeld\\orbeld.exe");
    t.LocateIniFile("");
    p.WriteValue("Tools", "ToolCount", "5", global);
    p.WriteValue("Tools", "ToolCommand1", "mine.exe", global);
    t.LoadSettings(true);
    ASSERT_EQ(t.m_tools.Count(), 3);
    EXPECT_EQ(t.m_tools.Tool(0).m_strCommand, "apstudio.exe");
    EXPECT_EQ(t.m_tools.Tool(1).m_strCommand, "mine.exe");
    EXPECT_EQ(t.m_tools.Tool(2).m_strCommand, "calc.exe");
}

TEST_F(SettingsTest, ProjectFileOverridesAndReceivesTheSettings) {
    Put("TabSize", "4");
    Put("Project", "c:\\proj", "Project");
    Put("File 1", "c:\\work\\a.c", "Session");
    const std::string projIni = "c:\\proj\\orbeld.ini";
    profile.WriteValue("Settings", "TabSize", "6", projIni);
    profile.WriteValue("Project", "Environment", "zortech c", projIni);
    s.LoadSettings(true);
    EXPECT_EQ(s.m_strProjectDir, "c:\\proj");
    EXPECT_EQ(s.m_strProjectIni, projIni);
    EXPECT_EQ(s.m_nTabSize, 6);
    EXPECT_EQ(s.m_nEnvironment, SECTION_FIRST_ENVIRONMENT + 2); // names compare without regard to case
    EXPECT_EQ(s.m_mruFiles[0], ""); // the global session is not the project's

    s.m_nTabSize = 3;
    s.m_mruProjects[0] = "c:\\proj";
    s.SaveSettings({});
    EXPECT_EQ(profile.Get(projIni, "Settings", "TabSize"), "3");
    EXPECT_EQ(profile.Get(projIni, "Project", "Environment"), "Zortech C");
    EXPECT_EQ(profile.Get(projIni, "Project", "DebugBuild"), "0");
    EXPECT_EQ(profile.Get(global, "Settings", "TabSize"), "4"); // global file untouched
    EXPECT_EQ(profile.Get(global, "Project", "Project"), "c:\\proj");
    EXPECT_EQ(profile.Get(global, "Project", "Project 1"), "c:\\proj");
    EXPECT_FALSE(profile.Has(projIni, "Project", "Project"));
    EXPECT_EQ(s.m_pIniFile, nullptr);
}

TEST_F(SettingsTest, ProjectDirectoryBecomesAFullLowerCasePath) {
    sys.m_dirs.insert("c:\\work\\proj");
    const std::string projIni = "c:\\work\\proj\\orbeld.ini";
    profile.WriteValue("Settings", "TabSize", "5", projIni);
    for (const char* option : {"PROJ", "c:\\Work\\Proj\\", "C:\\WORK\\PROJ"}) {
        sys.m_cwd = "c:\\work";
        CQxSettings t(sys, profile);
        t.SetProgramDir("c:\\orbeld\\orbeld.exe");
        t.LocateIniFile("");
        t.m_strProjectDir = option; // -d, started in c:\work
        t.LoadSettings(true);
        EXPECT_EQ(t.m_strProjectDir, "c:\\work\\proj") << option;
        EXPECT_EQ(t.m_strProjectIni, projIni) << option;
        EXPECT_EQ(sys.m_cwd, "c:\\work\\proj") << option;
        EXPECT_EQ(t.m_nTabSize, 5) << option;
        t.SaveSettings({});
        EXPECT_EQ(profile.Get(global, "Project", "Project"), "c:\\work\\proj") << option;
    }
    // The next start, from another directory, reopens the same project.
    sys.m_cwd = "c:\\orbeld";
    s.LoadSettings(true);
    EXPECT_EQ(s.m_strProjectDir, "c:\\work\\proj");
    EXPECT_EQ(s.m_strProjectIni, projIni);
    EXPECT_EQ(s.m_nTabSize, 5);
}

TEST_F(SettingsTest, SessionAndRecentFilesWithoutProject) {
    Put("File 1", "c:\\work\\a.c", "Session");
    Put("File 2", "c:\\work\\b.c", "Session");
    Put("File 4", "c:\\work\\d.c", "Session"); // after a gap: not read
    Put("Project", "c:\\gone", "Project");     // a project directory that no longer exists
    s.LoadSettings(true);
    EXPECT_EQ(s.m_strProjectDir, "");
    EXPECT_EQ(s.m_mruFiles[0], "c:\\work\\a.c");
    EXPECT_EQ(s.m_mruFiles[1], "c:\\work\\b.c");
    EXPECT_EQ(s.m_mruFiles[2], "");
    s.SaveSettings({});
    EXPECT_EQ(profile.Get(global, "Session", "File 1"), "c:\\work\\a.c");
    EXPECT_EQ(profile.Get(global, "Session", "File 2"), "c:\\work\\b.c");
    EXPECT_FALSE(profile.Has(global, "Project", "Project"));
}

TEST_F(SettingsTest, WindowPlacementKeepsTheNormalRectangleWhenMaximised) {
    Put("Window", "10,20,300,400,0");
    s.LoadSettings(true);
    CFramePlacement max{0, 0, 1024, 768, true, false};
    s.SaveSettings(max);
    EXPECT_EQ(profile.Get(global, "Settings", "Window"), "10,20,300,400,1");
    s.LoadSettings(true);
    s.m_bSaveSettings = false; // only the switch itself is written
    s.SaveSettings({5, 6, 7, 8, false, false});
    EXPECT_EQ(profile.Get(global, "Settings", "Window"), "10,20,300,400,1");
    EXPECT_EQ(profile.Get(global, "Settings", "SaveSettings"), "0");

    Put("Window", "99999999999,20,300,400,0"); // unusable: the frame's own rectangle is saved
    Put("SaveSettings", "1");
    s.LoadSettings(true);
    s.SaveSettings(max);
    EXPECT_EQ(profile.Get(global, "Settings", "Window"), "0,0,1024,768,1");
}

TEST_F(SettingsTest, LocatingTheGlobalIniFile) {
    EXPECT_EQ(global, s.m_strIniPath);
    EXPECT_EQ(s.m_strHelpPath, "c:\\orbeld\\orbeld.hlp");

    s.SetProgramDir("C:\\TOOLS\\WIN3\\ORBELD.EXE"); // the win3 rule
    EXPECT_EQ(s.m_strProgramDir, "c:\\tools\\");
    EXPECT_EQ(s.m_strHelpPath, "c:\\tools\\orbeld.hlp");
    s.LocateIniFile("");
    EXPECT_EQ(s.m_strIniPath, "c:\\tools\\orbeld.ini");

    sys.m_files.insert("c:\\work\\orbeld.ini"); // a plain file in the current directory wins
    s.LocateIniFile("");
    EXPECT_EQ(s.m_strIniPath, "c:\\work\\orbeld.ini");
    sys.m_files.clear();
    sys.m_otherFiles.insert("c:\\work\\orbeld.ini"); // read-only or hidden: not usable
    s.LocateIniFile("");
    EXPECT_EQ(s.m_strIniPath, "c:\\tools\\orbeld.ini");

    sys.m_drives['a'] = CSettingsSystem::DriveKind::removable; // floppy or network: Windows directory
    s.SetProgramDir("A:\\ORBELD.EXE");
    s.LocateIniFile("");
    EXPECT_EQ(s.m_strIniPath, "c:\\windows\\orbeld.ini");

    sys.m_readOnly.insert("c:\\windows\\orbeld.ini"); // not writable: the per-user file
    sys.m_userIni = "c:\\users\\me\\appdata\\roaming\\orbeld\\orbeld.ini";
    s.LocateIniFile("");
    EXPECT_EQ(s.m_strIniPath, sys.m_userIni);
}

TEST_F(SettingsTest, IniOption) {
    sys.m_files.insert("c:\\cfg\\my.ini");
    sys.m_dirs.insert("c:\\cfg");
    sys.m_drives['d'] = CSettingsSystem::DriveKind::remote;
    struct Case {
        const char* option;
        const char* expected;
    } cases[] = {
        {"C:\\CFG\\MY.INI", "c:\\cfg\\my.ini"},          // an existing file
        {"c:\\cfg", "c:\\cfg\\orbeld.ini"},              // a directory
        {"c:\\cfg\\", "c:\\cfg\\orbeld.ini"},            // ending in a backslash
        {"d:", "d:\\orbeld.ini"},                        // a known drive's root, whatever its kind
        {"c:\\cfg\\new.ini", "c:\\cfg\\new.ini"},        // a new file in an existing directory
        {"c:\\nowhere\\x.ini", "c:\\orbeld\\orbeld.ini"}, // nothing usable: the normal search
        {"c:\\cfg\\*.ini", "c:\\orbeld\\orbeld.ini"},    // wildcards are not paths
        {"q:", "c:\\orbeld\\orbeld.ini"},                // an unknown drive
    };
    for (const Case& c : cases) {
        s.LocateIniFile(c.option);
        EXPECT_EQ(s.m_strIniPath, c.expected) << c.option;
    }
}

TEST_F(SettingsTest, EnvironmentDefaultsAndRecentList) {
    sys.m_strings[900] = "Compiler";
    sys.m_strings[900 + 28] = "cl.exe";  // Microsoft C
    sys.m_strings[900 + 56] = " ";       // Microsoft C++: one blank means empty
    s.LoadSettings(true);
    EXPECT_EQ(s.GetEnvSetting(900), "cl.exe");
    s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + 1;
    EXPECT_EQ(s.GetEnvSetting(900), "");
    s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + 4; // "Other" has no defaults
    EXPECT_EQ(s.GetEnvSetting(900), "");
    s.SetEnvSetting(900, "ztc");
    EXPECT_EQ(s.GetEnvSetting(900), "ztc");

    std::array<std::string, CQxSettings::MRU_SIZE> list{"a", "b", "c", "d"};
    CQxSettings::AddToRecentList(list, "c");
    EXPECT_EQ(list, (std::array<std::string, 6>{"c", "b", "a", "d"}));
    CQxSettings::AddToRecentList(list, "e");
    EXPECT_EQ(list, (std::array<std::string, 6>{"e", "c", "b", "a", "d"}));
}

} // namespace
