/*
 * Checks LinuxImeApi by itself, without the plug-in: which layout identifiers it turns into a
 * layout number, and that what one call sets can be read back through another. Each test builds
 * its own object, so no layout or mode carries over between them.
 */
#include "linux_ime_api.h"

#include <string>

#include <gtest/gtest.h>

namespace ime_mode_switch {
namespace {

TEST(LinuxImeApi, LoadsOnlyEightHexDigitLayoutIdentifiers) {
    struct Case {
        std::wstring id;
        KeyboardLayout expected;
    };
    // Digits are read as hexadecimal in either letter case, so 0000044C and 0000044c both give
    // 0x44C. Four or nine digits are refused with 0; eight zeros give that same 0, so they count
    // as no layout too.
    const Case cases[] = {
        {L"00000411", 0x411}, {L"0000044C", 0x44C}, {L"0000044c", 0x44C}, {L"00000804", 0x804}, {L"", 0},
        {L"0411", 0},         {L"000004111", 0},    {L"0000041G", 0},     {L"00000000", 0},
    };
    LinuxImeApi api;
    for (const auto& c : cases) {
        EXPECT_EQ(api.loadKeyboardLayout(c.id, klfActivate), c.expected) << std::string(c.id.begin(), c.id.end());
    }
}

TEST(LinuxImeApi, KeepsTheSwitchedStateOfItsOneInputContext) {
    LinuxImeApi api;
    EXPECT_EQ(api.activateKeyboardLayout(0, 0), 0u) << "no layout, no activation";
    EXPECT_NE(api.activateKeyboardLayout(0x409, 0), 0u) << "the first activation succeeds too";
    EXPECT_EQ(api.activateKeyboardLayout(0x411, 0), 0x409u) << "answers the previous layout";
    EXPECT_EQ(api.activeLayout(), 0x411u);

    const WindowHandle window = api.foregroundWindow();
    const InputContext context = api.getContext(window);
    ASSERT_NE(context, 0u);
    EXPECT_TRUE(api.setConversionStatus(context, 3, 0));
    EXPECT_TRUE(api.setOpenStatus(context, true));
    // 99 is neither of the values set above, so reading 3 and 0 shows that both outputs were
    // written.
    std::uint32_t conversion = 99, sentence = 99;
    EXPECT_TRUE(api.getConversionStatus(context, conversion, sentence));
    EXPECT_EQ(conversion, 3u);
    EXPECT_EQ(sentence, 0u);
    EXPECT_TRUE(api.open());
    EXPECT_TRUE(api.releaseContext(window, context));

    EXPECT_EQ(api.getContext(0), 0u);
    EXPECT_FALSE(api.setConversionStatus(0, 9, 9));
    EXPECT_EQ(api.conversion(), 3u) << "a call without a context changes nothing";
}

}  // namespace
}  // namespace ime_mode_switch
