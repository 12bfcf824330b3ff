// User tool records and the list behind the Tools menu. Portable.
#pragma once

#include <array>
#include <memory>
#include <string>

struct CToolSpec {
    enum : unsigned { TOOL_MINIMIZED = 0x1, TOOL_PROMPT = 0x2, TOOL_CAPTURE = 0x4 };
    std::string m_strCommand;
    std::string m_strMenuText;
    std::string m_strArguments;
    std::string m_strInitDir;
    unsigned m_nFlags = 0;
    void Reset() { *this = CToolSpec{}; }
};

class CToolList {
public:
    static constexpr int MAX_TOOLS = 10;

    int Count() const { return m_nCount; }
    const CToolSpec& Tool(int i) const { return *m_tools.at(static_cast<std::size_t>(i)); }
    const std::string& AccelText(int i) const { return m_accelTexts.at(static_cast<std::size_t>(i)); }

    int Add(const CToolSpec& tool); // the new position, or -1 when the list is full
    void Replace(int i, const CToolSpec& tool);
    void Delete(int i); // later tools move up; accelerator texts stay with their positions
    void MoveUp(int i);
    void MoveDown(int i);
    void SetAccelText(int i, std::string strText) {
        m_accelTexts.at(static_cast<std::size_t>(i)) = std::move(strText);
    }
    void Clear();
    void CopyFrom(const CToolList& other);

    int m_nSelection = -1; // position being edited in the Tools dialog

private:
    std::array<std::unique_ptr<CToolSpec>, MAX_TOOLS> m_tools;
    std::array<std::string, MAX_TOOLS> m_accelTexts;
    int m_nCount = 0;
};

// The Run dialog's text: the command, a blank and the arguments; a command with blanks is quoted.
std::string RunDialogText(const CToolSpec& tool);
// Splits the Run dialog's text: a leading quoted program is taken whole, without its quotes;
// otherwise the command ends at the first blank. The arguments follow the blanks after it.
void SplitRunText(const std::string& strText, CToolSpec& tool);
// The Tools dialog's menu text for a new tool: the file name without directory and extension (the
// whole command when that leaves nothing), its first letter made upper case.
std::string MenuTextForCommand(const std::string& strCommand);

// The message string of a program start (a tool, a project command, a help program) that failed
// with a system error: "Cannot open", "Invalid executable image" or the general failure with its
// number.
unsigned StartErrorId(unsigned long nError);
