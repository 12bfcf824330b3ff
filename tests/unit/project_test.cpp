// Environment profiles with the shipped defaults, the recent projects, the Select Project and
// Configure decisions, and where the tools are saved.
#include "core/profile.h"
#include "core/settings.h"
#include "core/settingstext.h"
#include "fake_settings_system.h"
#include "string_table.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// A function-local static, so the shipped table is loaded once, on the first call, and every test
// after that shares it.
const CSourceStringTable& Strings() {
    static const CSourceStringTable table;
    return table;
}

// A settings system that answers from the shipped string table.
class CShippedStringsSystem : public CFakeSettingsSystem {
public:
    // Identifiers the shipped table holds are answered from it; any others fall back to the fake
    // system's own answer, so the profile code sees the real defaults and key names.
    std::string ResString(unsigned nId) override {
        return Strings().Has(nId) ? Strings()(nId) : CFakeSettingsSystem::ResString(nId);
    }
};

// sys and profile are declared before s, so both are constructed by the time s's initializer is
// given them; moving s above them would hand it unconstructed members.
struct ProfileTest : ::testing::Test {
    CShippedStringsSystem sys;
    CFakeProfileFiles profile;
    CQxSettings s{sys, profile};
    // The global profile sits beside the program, in the directory SetUp derives from the
    // executable's path.
    const std::string global = "c:\\orbeld\\orbeld.ini";
    const std::string projIni = "c:\\proj\\orbeld.ini";

    // ASSERT_TRUE here ends the test at once if the table failed to load, rather than letting
    // every default compare against empty text.
    void SetUp() override {
        ASSERT_TRUE(Strings().Loaded());
        sys.m_dirs = {"c:\\orbeld", "c:\\work", "c:\\proj"};
        s.SetProgramDir("c:\\orbeld\\orbeld.exe");
        s.LocateIniFile("");
    }
};

// A string table block that takes an identifier already given (an environment's defaults are
// addressed by arithmetic, so their numbers have no names) silently replaces one of the texts.
TEST(StringTable, NoTwoEntriesShareAnIdentifier) {
    ASSERT_TRUE(Strings().Loaded());
    EXPECT_EQ(Strings().Duplicates(), std::vector<unsigned>{});
}

TEST_F(ProfileTest, ShippedTableHasEveryKeyAndDefault) {
    // Key k's name is at IDS_ENV_FIRST_KEY + k, and its default for environment e is ENV_KEY_COUNT
    // * e further on; for example, key 2 in environment 1 is at IDS_ENV_FIRST_KEY + 2 +
    // ENV_KEY_COUNT.
    for (unsigned k = 0; k < ENV_KEY_COUNT; ++k) {
        EXPECT_TRUE(Strings().Has(IDS_ENV_FIRST_KEY + k)) << k;
        for (unsigned e = 1; e <= ENV_WITH_DEFAULTS; ++e)
            EXPECT_TRUE(Strings().Has(IDS_ENV_FIRST_KEY + k + ENV_KEY_COUNT * e)) << k << " env " << e;
    }
    // The defaults end where the built-in tools begin.
    EXPECT_LT(IDS_ENV_FIRST_KEY + ENV_KEY_COUNT * (ENV_WITH_DEFAULTS + 1), unsigned{IDS_BUILTIN_TOOLS});
}

TEST_F(ProfileTest, BuiltInDefaultsPerEnvironment) {
    const std::string cFilter =
        "Source (*.c,*.h)|*.c;*.h|Resources (*.def,*.dlg,*.rc)|*.def;*.dlg;*.rc|All Files (*.*)|*.*|";
    const std::string cppFilter =
        "Source (*.cpp,*.h)|*.cpp;*.h|Resources (*.def,*.dlg,*.rc)|*.def;*.dlg;*.rc|All Files (*.*)|*.*|";
    struct Row {
        unsigned nKey;
        const char* name;
        std::string values[4]; // Microsoft C, Microsoft C++, Zortech C, Zortech C++
    } rows[] = {
        {IDS_ENV_COMPILER,
         "Compiler",
         {"cl.exe /nologo /batch /WX", "cl.exe /nologo /batch /WX", "ztc.com", "ztc.com"}},
        {IDS_ENV_COMPILE_DEBUG,
         "CompileDebug",
         {"/Ge /Od /Zi /D_DEBUG", "/Ge /Od /Zi /D_DEBUG", "-s -o+none -g -D_DEBUG",
          "-s -o+none -g -D_DEBUG"}},
        {IDS_ENV_LINK_RELEASE, "LinkRelease", {"", "", "", ""}},
        {IDS_ENV_LINK_LIBS, "LinkLibs", {"libw mlibcew", "libw mlibcew", "libw+zwm", "libw+zwm"}},
        {IDS_ENV_LINK_LIBS_RELEASE, "LinkLibsRelease", {"", "mafxcw", "", ""}},
        {IDS_ENV_LINK_LIBS_DEBUG, "LinkLibsDebug", {"", "mafxcwd", "", ""}},
        {IDS_ENV_BUILDER, "Builder", {"nmake.exe /X -", "nmake.exe /X -", "make.exe", "make.exe"}},
        {IDS_ENV_BUILD_RELEASE, "BuildRelease", {"DEBUG=0", "DEBUG=0", "DEBUG=0", "DEBUG=0"}},
        {IDS_ENV_RC_DEBUG, "RCDebug", {"/d_DEBUG", "/d_DEBUG", "-D_DEBUG", "-D_DEBUG"}},
        {IDS_ENV_DEBUGGER, "Debugger", {"cvw.exe", "cvw.exe", "zdbw.exe", "zdbw.exe"}},
        {IDS_ENV_FILE_FILTER, "FileFilter", {cFilter, cppFilter, cFilter, cppFilter}},
        {IDS_ENV_GREP_FILES,
         "GrepFiles",
         {"*.c *.h *.rc", "*.cpp *.h *.rc", "*.c *.h *.rc", "*.cpp *.h *.rc"}},
        {IDS_ENV_INCLUDE, "Include", {"", "", "", ""}},
        {IDS_ENV_HELP_SDK, "HelpSDK", {"$win31wh.hlp", "$win31wh.hlp", "$win31wh.hlp", "$win31wh.hlp"}},
        {IDS_ENV_HELP_ENV, "HelpEnv", {"qh.exe %s", "qh.exe %s", "upshot", "upshot"}},
    };
    s.LoadSettings(true);
    for (const Row& r : rows) {
        // The table's text for the key is also the entry name the profile files use, such as
        // "CompileDebug".
        EXPECT_EQ(Strings()(r.nKey), r.name);
        for (int e = 0; e < 4; ++e) {
            // Column e of a row belongs to environment SECTION_FIRST_ENVIRONMENT + e, in the order
            // the values comment gives.
            s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + e;
            EXPECT_EQ(s.GetEnvSetting(r.nKey), r.values[e]) << r.name << " env " << e;
        }
        s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + 4; // "Other" has no defaults
        EXPECT_EQ(s.GetEnvSetting(r.nKey), "") << r.name;
    }
}

TEST_F(ProfileTest, AnEmptyEntryHidesTheDefaultUntilItIsRemoved) {
    // An entry written with empty text is still an entry, so it overrides the shipped default.
    profile.WriteValue("Microsoft C", "CompileDebug", "", global);
    profile.WriteValue("Zortech C", "Compiler", "mine.exe", global);
    s.LoadSettings(true);
    // With no project, the first environment (Microsoft C) is current, and its empty CompileDebug
    // wins over "/Ge /Od /Zi /D_DEBUG".
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_COMPILE_DEBUG), "");
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_COMPILER), "cl.exe /nologo /batch /WX");
    // Offset 2 is Zortech C, whose Compiler entry was written above.
    s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + 2;
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_COMPILER), "mine.exe");
    s.SetEnvSetting("Builder", ""); // the Configure dialog's Set, by the key's name
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_BUILDER), "");
    s.SaveSettings({});
    // Saving keeps the empty Builder entry in the file rather than dropping it, so the empty value
    // still hides the default after a reload.
    EXPECT_TRUE(profile.Has(global, "Zortech C", "Builder"));

    // Only once the key is gone from the file does the shipped default come back.
    profile.DeleteKey("Microsoft C", "CompileDebug", global);
    s.LoadSettings(true);
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_COMPILE_DEBUG), "/Ge /Od /Zi /D_DEBUG");
}

TEST_F(ProfileTest, TheHostProfilesIncludeIsTheHostCompilersUnlessTheSectionSetsOne) {
    s.m_bHostTools = true;
    int nAsked = 0;
    // The counter shows when the host compiler is asked for its include path, and how often.
    s.m_hostIncludePath = [&nAsked] {
        ++nAsked;
        return std::string("z:\\usr\\include");
    };
    s.LoadSettings(true);
    s.m_nEnvironment = SECTION_HOST_ENVIRONMENT;
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_INCLUDE), "z:\\usr\\include");
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_COMPILER), "gcc");
    EXPECT_EQ(nAsked, 1) << "only Include asks the compiler";
    // A value set in the host section replaces the compiler's answer.
    s.SetEnvSetting(IDS_ENV_INCLUDE, "c:\\mine");
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_INCLUDE), "c:\\mine");
    s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT;
    // The host section's Include leaves the first environment's empty default untouched, and
    // asking it does not call the compiler.
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_INCLUDE), "") << "the other environments keep theirs";
    EXPECT_EQ(nAsked, 1);
}

// Only the lines between the angle-bracket search header and "End of search list." are taken.
// Quoted-only directories and lines after the end are skipped, and the leading space, a trailing
// CR and the "(framework directory)" note are stripped.
TEST(HostCompiler, IncludeDirectoriesAreReadFromWhatTheCompilerPrints) {
    const std::string gcc = "Using built-in specs.\n"
                            "ignoring nonexistent directory \"/usr/local/include/x86_64-linux-gnu\"\n"
                            "#include \"...\" search starts here:\n"
                            " /quoted/only\n"
                            "#include <...> search starts here:\n"
                            " /usr/lib/gcc/x86_64-linux-gnu/12/include\r\n"
                            " /usr/local/include\n"
                            " /Library/Frameworks (framework directory)\n"
                            " /usr/include\n"
                            "End of search list.\n"
                            " /after/the/end\n";
    EXPECT_EQ(CompilerIncludeDirs(gcc),
              (std::vector<std::string>{"/usr/lib/gcc/x86_64-linux-gnu/12/include", "/usr/local/include",
                                        "/Library/Frameworks", "/usr/include"}));
    // Text without the search markers gives an empty list.
    EXPECT_TRUE(CompilerIncludeDirs("gcc: command not found\n").empty());
    EXPECT_TRUE(CompilerIncludeDirs("").empty());
}

#ifndef _WIN32
// What this machine's compiler prints: the list it gives holds the C library's stdio.h.
TEST(HostCompiler, TheRealCompilersListHoldsStdioH) {
    // GTEST_SKIP returns from the test, so a machine without gcc reports a skip rather than a
    // failure.
    if (std::system("command -v gcc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gcc";
    std::string text;
    // The order of the redirections matters: 2>&1 first points stderr at the pipe, then >/dev/null
    // discards stdout, so only the -v report is read.
    if (FILE* p = ::popen("gcc -xc -E -v /dev/null 2>&1 >/dev/null", "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            text += buf;
        ::pclose(p);
    }
    bool bFound = false;
    for (const std::string& dir : CompilerIncludeDirs(text))
        bFound = bFound || std::ifstream(dir + "/stdio.h").good();
    EXPECT_TRUE(bFound) << text;
}
#endif

TEST_F(ProfileTest, EnvironmentNameIsMatchedWithoutCase) {
    struct Case {
        const char* stored;
        int nEnvironment;
    } cases[] = {{"zortech c", 7}, {"MICROSOFT C++", 6}, {"Other", 9}, {"Borland C", 5}, {"", 5}};
    for (const Case& c : cases) {
        profile.WriteValue("Project", "Environment", c.stored, projIni);
        // The project directory is set again before each load, so every case reads the project
        // file.
        s.m_strProjectDir = "c:\\proj";
        s.LoadSettings(true);
        EXPECT_EQ(s.m_nEnvironment, c.nEnvironment) << c.stored;
        s.SaveSettings({});
    }
}

TEST(RecentProjects, SwapPushAndDrop) {
    using List = std::array<std::string, CQxSettings::MRU_SIZE>;
    struct Case {
        List before;
        const char* path;
        List after;
    } cases[] = {
        {{"a", "b", "c", "d"}, "d", {"d", "b", "c", "a"}},                     // fourth swaps with the first
        {{"a", "b", "c"}, "a", {"a", "b", "c"}},                               // the head stays
        {{"a", "b"}, "n", {"n", "a", "b"}},                                    // a new one goes on top
        {{"a", "b", "c", "d", "e", "f"}, "g", {"g", "a", "b", "c", "d", "e"}}, // the sixth drops out
    };
    // The loop variable is not const because AddToRecentList changes before in place.
    for (Case& c : cases) {
        CQxSettings::AddToRecentList(c.before, c.path);
        EXPECT_EQ(c.before, c.after) << c.path;
    }
}

TEST(SelectProject, ButtonsFollowTheText) {
    struct Case {
        const char* text;
        const char* projectDir;
        bool bChangeTo, bExit;
    } cases[] = {
        {"", "c:\\proj", false, false},
        {"C:\\PROJ", "c:\\proj", false, true},
        {"c:\\other", "c:\\proj", true, true},
        {"c:\\other", "", true, false},
    };
    for (const Case& c : cases) {
        CSelectButtons b = SelectButtonsForText(c.text, c.projectDir);
        EXPECT_EQ(b.bChangeTo, c.bChangeTo) << c.text << " / " << c.projectDir;
        EXPECT_EQ(b.bExitProject, c.bExit) << c.text << " / " << c.projectDir;
    }
    // With the same second argument, entry 2 enables Change To but not Exit Project; entry 0 gives
    // the reverse.
    EXPECT_TRUE(SelectButtonsForEntry(2, 0).bChangeTo);
    EXPECT_FALSE(SelectButtonsForEntry(2, 0).bExitProject);
    EXPECT_FALSE(SelectButtonsForEntry(0, 0).bChangeTo);
    EXPECT_TRUE(SelectButtonsForEntry(0, 0).bExitProject);
}

TEST(ConfigureProject, ProfileLinesSplitAtTheFirstEqualsSign) {
    EXPECT_EQ(ProfileLine("BuildRelease", "DEBUG=0"), "BuildRelease=DEBUG=0");
    std::string key, value;
    // The split is at the first '=' only, so a value that itself holds '=' survives the round
    // trip.
    SplitProfileLine("BuildRelease=DEBUG=0", key, value);
    EXPECT_EQ(key, "BuildRelease");
    EXPECT_EQ(value, "DEBUG=0");
    // A trailing '=' gives an empty value rather than no value.
    SplitProfileLine("Include=", key, value);
    EXPECT_EQ(key, "Include");
    EXPECT_EQ(value, "");
}

TEST_F(ProfileTest, ToolsAreSavedWhereTheyWereRead) {
    CToolSpec mine;
    mine.m_strCommand = "c:\\my tools\\lint.exe";
    mine.m_strMenuText = "&Lint";
    mine.m_strArguments = "$File";
    mine.m_nFlags = CToolSpec::TOOL_PROMPT;

    // No project: a tool added is kept in the global file.
    s.LoadSettings(true);
    s.m_tools.Add(mine);
    s.SaveSettings({});
    // The global file starts with three tools, so the added one makes four and is stored under
    // index 3.
    EXPECT_EQ(profile.Get(global, "Tools", "ToolCount"), "4");
    EXPECT_EQ(profile.Get(global, "Tools", "ToolCommand3"), "c:\\my tools\\lint.exe");
    // The flags are stored as a decimal number.
    EXPECT_EQ(profile.Get(global, "Tools", "ToolFlags3"), "10");
    s.LoadSettings(true);
    ASSERT_EQ(s.m_tools.Count(), 4);
    EXPECT_EQ(s.m_tools.Tool(3).m_strArguments, "$File");

    // With a project they go to the project's file, and the global file keeps its own.
    s.SaveSettings({});
    s.m_strProjectDir = "c:\\proj";
    s.LoadSettings(true);
    ASSERT_EQ(s.m_strProjectDir, "c:\\proj");
    // Deleting tool 0 shifts lint from index 3 to 2 and leaves three tools, which are written to
    // the project file.
    s.m_tools.Delete(0);
    s.SaveSettings({});
    EXPECT_EQ(profile.Get(projIni, "Tools", "ToolCount"), "3");
    EXPECT_EQ(profile.Get(projIni, "Tools", "ToolCommand2"), "c:\\my tools\\lint.exe");
    EXPECT_EQ(profile.Get(global, "Tools", "ToolCount"), "4");
}

TEST_F(ProfileTest, FilterListLivesWithTheProjectOrGlobally) {
    const std::string builtIn = Strings()(IDS_FILE_FILTERS);
    const std::string cFilter =
        "Source (*.c,*.h)|*.c;*.h|Resources (*.def,*.dlg,*.rc)|*.def;*.dlg;*.rc|All Files (*.*)|*.*|";
    // Without a project: the global entry, the built-in list while it is absent or empty.
    s.LoadSettings(false);
    EXPECT_EQ(ReadFilterList(s, builtIn), builtIn);
    // An empty global entry is treated like an absent one, so the built-in list is still returned.
    s.m_pIniFile->SetString(SECTION_SETTINGS, "FileFilter", "");
    EXPECT_EQ(ReadFilterList(s, builtIn), builtIn);
    WriteFilterList(s, "Mine|*.m|");
    EXPECT_EQ(ReadFilterList(s, builtIn), "Mine|*.m|");
    s.SaveSettings({});
    EXPECT_EQ(profile.Get(global, "Settings", "FileFilter"), "Mine|*.m|");

    // With a project: the environment's entry with its default; the global one is not consulted.
    s.m_strProjectDir = "c:\\proj";
    s.LoadSettings(true);
    // The project file names no environment, so the first one is current.
    ASSERT_EQ(s.m_nEnvironment, SECTION_FIRST_ENVIRONMENT);
    // With a project, the list is the environment's FileFilter, here the Microsoft C default, not
    // the "Mine" list saved globally.
    EXPECT_EQ(ReadFilterList(s, builtIn), cFilter);
    s.SetEnvSetting(IDS_ENV_FILE_FILTER, "");
    // An emptied environment entry falls back to the built-in list, not to the environment's
    // default.
    EXPECT_EQ(ReadFilterList(s, builtIn), builtIn);
    WriteFilterList(s, "Proj|*.p|");
    EXPECT_EQ(ReadFilterList(s, builtIn), "Proj|*.p|");
    // This local shadows the fixture's global path for the rest of the test.
    std::string global;
    s.m_pIniFile->GetString(SECTION_SETTINGS, "FileFilter", global);
    // A write made with a project open goes to the environment's entry, never to the Settings
    // section.
    EXPECT_NE(global, "Proj|*.p|");
}

} // namespace
