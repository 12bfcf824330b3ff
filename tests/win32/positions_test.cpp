// Numbers past 2^31 where the program lets them come, in a build whose long has 32 bits: the Goto Line
// dialog of a view far into a huge file offers the line it stands on and gives it back whole.
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "ui/dlghelp.h"

namespace {

TEST_F(AppTest, GotoLineKeepsALinePastTwoToThe31) {
    for (std::int64_t llLine : {std::int64_t{2147483649}, std::int64_t{3000000001}, std::int64_t{1} << 32}) {
        SCOPED_TRACE(llLine);
        CDialogAnswerer answer(IDOK);
        CGotoLineDialog dlg(Frame().m_hWnd, llLine);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_lLine, llLine);
    }
}

} // namespace
