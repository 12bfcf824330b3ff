// User tool list.
#include "project/tools.h"

#include <utility>

// Stores a copy of the tool in the next free slot and returns its index, or -1 once MAX_TOOLS are
// held.
int CToolList::Add(const CToolSpec& tool) {
    if (m_nCount >= MAX_TOOLS) return -1;
    m_tools[static_cast<std::size_t>(m_nCount)] = std::make_unique<CToolSpec>(tool);
    return m_nCount++;
}

// Overwrites the stored tool in place; an index outside 0 to count-1 is ignored.
void CToolList::Replace(int i, const CToolSpec& tool) {
    if (i >= 0 && i < m_nCount) *m_tools[static_cast<std::size_t>(i)] = tool;
}

// Moves each later tool down one slot and empties the freed last one. With 3 tools, deleting 0
// moves 1 and 2 to slots 0 and 1 and leaves a count of 2.
void CToolList::Delete(int i) {
    if (i < 0 || i >= m_nCount) return;
    for (int j = i; j + 1 < m_nCount; ++j)
        m_tools[static_cast<std::size_t>(j)] = std::move(m_tools[static_cast<std::size_t>(j + 1)]);
    m_tools[static_cast<std::size_t>(--m_nCount)].reset();
}

// Swaps with the tool above; index 0 and any index out of range are ignored.
void CToolList::MoveUp(int i) {
    if (i > 0 && i < m_nCount) std::swap(m_tools[static_cast<std::size_t>(i)], m_tools[static_cast<std::size_t>(i - 1)]);
}

// Swaps with the tool below; the last index and any index out of range are ignored.
void CToolList::MoveDown(int i) {
    if (i >= 0 && i + 1 < m_nCount)
        std::swap(m_tools[static_cast<std::size_t>(i)], m_tools[static_cast<std::size_t>(i + 1)]);
}

void CToolList::Clear() {
    for (auto& p : m_tools) p.reset();
    for (auto& s : m_accelTexts) s.clear();
    m_nCount = 0;
}

void CToolList::CopyFrom(const CToolList& other) {
    // A copy onto itself must be refused, because Clear would empty the source before it is read.
    if (&other == this) return;
    Clear();
    for (int i = 0; i < other.m_nCount; ++i) Add(other.Tool(i));
    // The accelerator texts are copied whole after the tools.
    m_accelTexts = other.m_accelTexts;
}
