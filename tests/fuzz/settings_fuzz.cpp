// libFuzzer target for the settings: numbers in INI values, and loading, saving and loading again random
// INI files over the fake system.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        -Itests/unit core/inifile.cpp core/settings.cpp core/cmdline.cpp core/filesystem.cpp framework/exceptions.cpp core/tools.cpp
//        framework/charclass.cpp tests/fuzz/settings_fuzz.cpp -o /tmp/settings_fuzz
// Input: an odd first byte, a radix byte and a value; or an even first byte and lines of INI text:
// "[n" selects section n, "k=v" sets a key (k of one character names a known key), "@p" and "@g" switch
// between the project's file and the global one, "@d dir" is the -d option, "@s" the -s option.
#include "fake_settings_system.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const char SECTIONS[] = "Settings|Tools|Session|Project|Key Bindings|Microsoft C|Microsoft C++|Zortech C|"
                        "Zortech C++|Other|";

// GetInt and GetUnsigned against strtol and strtoull, which read the same syntax.
void CheckNumbers(int nRadix, const std::string& value) {
    CFakeProfileFiles profile;
    CIniFile ini(SECTIONS, profile);
    ini.SetString(0, "K", value);
    const bool bRadix = nRadix >= 2 && nRadix <= 36;
    const char* psz = value.c_str();
    char* end = nullptr;

    errno = 0;
    const long long v = bRadix ? std::strtoll(psz, &end, nRadix) : 0;
    const bool bIntOk = bRadix && end != psz && errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
    long lOut = 12345;
    if (ini.GetInt(0, "K", lOut, nRadix) != bIntOk || lOut != (bIntOk ? v : 12345)) std::abort();

    errno = 0;
    const unsigned long long u = bRadix ? std::strtoull(psz, &end, nRadix) : 0;
    std::size_t first = 0;
    while (value[first] == ' ' || (value[first] >= '\t' && value[first] <= '\r'))
        ++first;
    const bool bUnsignedOk = bRadix && end != psz && errno == 0 && value[first] != '-' && u <= 0xFFFFFFFFu;
    unsigned long ulOut = 12345;
    if (ini.GetUnsigned(0, "K", ulOut, nRadix) != bUnsignedOk || ulOut != (bUnsignedOk ? u : 12345u))
        std::abort();
}

const char* const KEYS[] = {"TabSize",      "ShiftWidth",   "Arrange",      "Flags",      "SaveSettings",
                            "SaveWindows",  "Project",      "Environment",  "DebugBuild", "ToolCount",
                            "ToolCommand0", "ToolCommand1", "ToolCommand3", "ToolFlags1", "ToolMenuText0",
                            "File 1",       "File 2",       "Project 1",    "EditCount",  "Edit01",
                            "Window",       "ScreenFont",   "FileFilter",   "Selector"};

void CheckRanges(const CQxSettings& s, const CFakeSettingsSystem& sys) {
    if (s.m_nTabSize < 2 || s.m_nTabSize > 8 || s.m_nShiftWidth < 1 || s.m_nShiftWidth > 8 ||
        s.m_nArrange < 0 || s.m_nArrange > 3 || s.m_lFlags > 0xFFFFFFFFu ||
        ((s.m_lFlags & FLAG_BLOCK_INDENT) && !(s.m_lFlags & FLAG_MAINTAIN_INDENT)))
        std::abort();
    if (s.m_tools.Count() < 0 || s.m_tools.Count() > CToolList::MAX_TOOLS ||
        s.m_nEnvironment < SECTION_FIRST_ENVIRONMENT ||
        s.m_nEnvironment >= SECTION_FIRST_ENVIRONMENT + CQxSettings::ENVIRONMENTS)
        std::abort();
    for (int i = 0; i < s.m_tools.Count(); ++i)
        if (s.m_tools.Tool(i).m_nFlags > 7) std::abort();
    // A project directory is a full lower-case path that exists, its INI file inside it.
    if (!s.m_strProjectDir.empty() &&
        (AnsiLower(s.m_strProjectDir) != s.m_strProjectDir || !sys.m_dirs.count(s.m_strProjectDir) ||
         s.m_strProjectIni != s.m_strProjectDir + "\\orbeld.ini"))
        std::abort();
}

bool SameTools(const CToolList& a, const CToolList& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i) {
        const CToolSpec &x = a.Tool(i), &y = b.Tool(i);
        if (x.m_strCommand != y.m_strCommand || x.m_strMenuText != y.m_strMenuText ||
            x.m_strArguments != y.m_strArguments || x.m_strInitDir != y.m_strInitDir ||
            x.m_nFlags != y.m_nFlags)
            return false;
    }
    return true;
}

void CheckLoader(std::string_view text) {
    CFakeSettingsSystem sys;
    sys.m_dirs = {"c:\\orbeld", "c:\\work", "c:\\proj", "c:\\windows", "c:\\work\\proj"};
    CFakeProfileFiles profile;
    const std::string global = "c:\\orbeld\\orbeld.ini";
    std::string file = global, section = "Settings", projectOption;
    bool bRestore = true;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.size() >= 2 && line[0] == '[') {
            CIniFile names(SECTIONS, profile);
            section = names.SectionNames()[static_cast<unsigned char>(line[1]) % 10];
        } else if (line == "@p") {
            file = "c:\\proj\\orbeld.ini";
        } else if (line == "@g") {
            file = global;
        } else if (line == "@s") {
            bRestore = false;
        } else if (line.substr(0, 3) == "@d ") {
            projectOption = std::string(line.substr(3));
        } else if (std::size_t eq = line.find('='); eq != std::string_view::npos && eq > 0) {
            std::string key(line.substr(0, eq));
            if (key.size() == 1) key = KEYS[static_cast<unsigned char>(key[0]) % std::size(KEYS)];
            profile.WriteValue(section, key, std::string(line.substr(eq + 1)), file);
        }
    }

    CQxSettings s(sys, profile);
    s.SetProgramDir("c:\\orbeld\\orbeld.exe");
    s.LocateIniFile("");
    s.m_strProjectDir = projectOption;
    s.LoadSettings(bRestore);
    CheckRanges(s, sys);

    // Saved and loaded again, from wherever the first run left the current directory, nothing changes.
    const CQxSettings& a = s;
    CToolList tools;
    for (int i = 0; i < a.m_tools.Count(); ++i)
        tools.Add(a.m_tools.Tool(i));
    const auto mruFiles = a.m_mruFiles;
    const int nTabSize = a.m_nTabSize, nShiftWidth = a.m_nShiftWidth, nArrange = a.m_nArrange;
    const unsigned long lFlags = a.m_lFlags;
    const int nEnvironment = a.m_nEnvironment;
    const bool bDebug = a.m_bDebugBuild, bSaveSettings = a.m_bSaveSettings, bSaveWindows = a.m_bSaveWindows;
    const std::string projectDir = a.m_strProjectDir;
    s.SaveSettings({10, 20, 300, 400, false, false});

    CQxSettings t(sys, profile);
    t.SetProgramDir("c:\\orbeld\\orbeld.exe");
    t.LocateIniFile("");
    t.LoadSettings(true);
    CheckRanges(t, sys);
    if (t.m_strProjectDir != projectDir || t.m_nTabSize != nTabSize || t.m_nShiftWidth != nShiftWidth ||
        t.m_nArrange != nArrange || t.m_lFlags != lFlags || t.m_nEnvironment != nEnvironment ||
        t.m_bDebugBuild != bDebug || t.m_bSaveSettings != bSaveSettings || t.m_bSaveWindows != bSaveWindows ||
        !SameTools(t.m_tools, tools) || t.m_mruFiles != mruFiles)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        if (rest.empty()) return 0;
        CheckNumbers(static_cast<unsigned char>(rest[0]) % 40, std::string(rest.substr(1)));
    } else {
        CheckLoader(rest);
    }
    return 0;
}
