// User tool list.
#include "core/tools.h"

#include "framework/ansi.h"
#include "resources/resource.h"

#include <utility>

// The record is copied into its own heap object. The returned index equals the old count.
int CToolList::Add(const CToolSpec& tool) {
    if (m_nCount >= MAX_TOOLS) return -1;
    m_tools[static_cast<std::size_t>(m_nCount)] = std::make_unique<CToolSpec>(tool);
    return m_nCount++;
}

// An index out of range is ignored. Otherwise the existing record is assigned in place.
void CToolList::Replace(int i, const CToolSpec& tool) {
    if (i >= 0 && i < m_nCount) *m_tools[static_cast<std::size_t>(i)] = tool;
}

// Later pointers shift down one slot, and the freed last slot is emptied. m_accelTexts is left
// untouched.
void CToolList::Delete(int i) {
    if (i < 0 || i >= m_nCount) return;
    for (int j = i; j + 1 < m_nCount; ++j)
        m_tools[static_cast<std::size_t>(j)] = std::move(m_tools[static_cast<std::size_t>(j + 1)]);
    m_tools[static_cast<std::size_t>(--m_nCount)].reset();
}

// Only the tool pointers are swapped, so the accelerator texts keep their positions. MoveDown does
// the same in the other direction.
void CToolList::MoveUp(int i) {
    if (i > 0 && i < m_nCount)
        std::swap(m_tools[static_cast<std::size_t>(i)], m_tools[static_cast<std::size_t>(i - 1)]);
}

void CToolList::MoveDown(int i) {
    if (i >= 0 && i + 1 < m_nCount)
        std::swap(m_tools[static_cast<std::size_t>(i)], m_tools[static_cast<std::size_t>(i + 1)]);
}

void CToolList::Clear() {
    for (auto& p : m_tools)
        p.reset();
    for (auto& s : m_accelTexts)
        s.clear();
    m_nCount = 0;
}

// The guard matters because Clear would otherwise empty the source before it is copied. The
// records are deep-copied through Add.
void CToolList::CopyFrom(const CToolList& other) {
    if (&other == this) return;
    Clear();
    for (int i = 0; i < other.m_nCount; ++i)
        Add(other.Tool(i));
    m_accelTexts = other.m_accelTexts;
}

std::string RunDialogText(const CToolSpec& tool) {
    std::string text = tool.m_strCommand;
    // The quoting matches SplitRunText, which takes a leading quoted command whole.
    if (text.find_first_of(" \t") != std::string::npos) text = "\"" + text + "\"";
    if (!tool.m_strArguments.empty()) text += " " + tool.m_strArguments;
    return text;
}

void SplitRunText(const std::string& strText, CToolSpec& tool) {
    std::size_t end;
    // For example, "\"C:\My Tools\x.exe\" -a" gives the command C:\My Tools\x.exe and the
    // arguments "-a". With no closing quote, the else branch runs, and the quote stays part of the
    // command.
    if (!strText.empty() && strText[0] == '"' && (end = strText.find('"', 1)) != std::string::npos) {
        tool.m_strCommand = strText.substr(1, end - 1);
        ++end;
    } else {
        end = strText.find(' ');
        tool.m_strCommand = strText.substr(0, end);
    }
    // Blanks after the command are skipped. When the command runs to the end of the text, the
    // arguments are empty.
    std::size_t args = strText.find_first_not_of(' ', end == std::string::npos ? strText.size() : end);
    tool.m_strArguments = args == std::string::npos ? std::string() : strText.substr(args);
}

// Only a backslash counts as a separator. For example, "c:\bin\make.exe" gives "Make", while
// ".exe" strips to nothing and so yields ".exe" itself.
std::string MenuTextForCommand(const std::string& strCommand) {
    std::size_t slash = strCommand.rfind('\\');
    std::string text = slash == std::string::npos ? strCommand : strCommand.substr(slash + 1);
    std::size_t dot = text.rfind('.');
    if (dot != std::string::npos) text.erase(dot);
    if (text.empty()) text = strCommand;
    if (!text.empty()) text[0] = AnsiToUpper(text[0]);
    return text;
}

// Two error numbers have their own messages, and every other number maps to the general failure
// message.
unsigned StartErrorId(unsigned long nError) {
    switch (nError) {
    case 2:
        return IDS_CANNOT_OPEN;
    case 11:
        return IDS_INVALID_EXE;
    default:
        return IDS_LOADMODULE_FAILURE;
    }
}
