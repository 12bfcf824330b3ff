// Copying a file without ever losing one.
#include "core/filecopy.h"
#include "framework/exceptions.h"

#include <algorithm>
#include <vector>

namespace {

// A temporary file that goes unless the copy reached its place. A read-only copy is made
// writable first, since the attributes are given before the last step.
void DiscardTemp(CManageFileOps& ops, const std::string& strTemp, const CManageStatus& source) {
    try {
        ops.Remove(strTemp);
        return;
    } catch (const CFileException&) {
    }
    try {
        CManageStatus plain = source;
        plain.m_nAttributes = 0;
        ops.SetTimesAndAttributes(strTemp, plain);
        ops.Remove(strTemp);
    } catch (const CFileException&) {
    }
}

} // namespace

void CopyFileSafely(CManageFileOps& ops, const CManageStatus& source, const std::string& strDest, bool bReplace) {
    std::unique_ptr<CByteSource> in;
    try {
        in = ops.OpenRead(source.m_strFullPath);
    } catch (CFileException& e) {
        e.m_strFileName = source.m_strFullPath;
        throw;
    }
    std::string dir;
    DirectoryOf(strDest, dir);
    std::string temp;
    try {
        std::unique_ptr<CByteSink> out = ops.CreateTemp(dir, temp);
        try {
            if (!ops.CopyContents(*in, *out)) {
                // One byte more than the file, so the read that finds its end needs no second pass;
                // not cleared, as every byte is read before it is written.
                const auto nBlock = static_cast<std::size_t>(
                    std::min<std::uint64_t>(source.m_nSize + 1, MANAGE_COPY_BLOCK));
                std::unique_ptr<char[]> block(new char[nBlock]);
                while (std::size_t n = in->Read(block.get(), nBlock)) out->Write(block.get(), n);
            }
            out->Close();
            out.reset();
            in.reset();
            ops.SetTimesAndAttributes(temp, source);
            ops.Rename(temp, strDest, bReplace);
        } catch (...) {
            out.reset();
            DiscardTemp(ops, temp, source);
            throw;
        }
    } catch (CFileException& e) {
        e.m_strFileName = strDest;
        throw;
    }
}
