// The base of the tests that put our edit control into a real window of its own: the control class
// registered and a plain top-level parent, destroyed with everything in it when the test ends.
#pragma once

#include "edit/editctrl.h"

#include <gtest/gtest.h>
#include <windows.h>

class EditControlTest : public ::testing::Test {
protected:
    explicit EditControlTest(int cxParent = 400, int cyParent = 300) : m_cxParent(cxParent), m_cyParent(cyParent) {}
    void SetUp() override {
        ASSERT_TRUE(RegisterEditWindowClass());
        m_hParent = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, m_cxParent, m_cyParent,
                                      nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_hParent);
    }
    void TearDown() override {
        if (m_hParent) ::DestroyWindow(m_hParent);
        m_hParent = nullptr;
    }

    HWND m_hParent = nullptr;

private:
    int m_cxParent, m_cyParent;
};
