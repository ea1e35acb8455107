/*
 * Checks that a MethodResult sends one answer in its lifetime: the first one given, or "not
 * handled" if it is destroyed without any. The callback collects each answer sent, so a second one
 * would show in the count.
 */
#include "host_interface/method_result.h"

#include <vector>

#include <gtest/gtest.h>

#include "host_interface/standard_method_codec.h"

namespace ime_mode_switch {
namespace {

using Answers = std::vector<std::vector<std::uint8_t>>;

TEST(MethodResult, SendsExactlyOneAnswerWhateverTheHandlerDoes) {
    struct Case {
        const char* name;
        void (*handle)(MethodResult&);
        MethodEnvelope expected;
    };
    const Case cases[] = {
        {"success then error",
         [](MethodResult& r) {
             r.success("first");
             r.error("late", "ignored");
         },
         MethodSuccess{"first"}},
        {"error then success",
         [](MethodResult& r) {
             r.error("code", "message");
             r.success();
         },
         MethodError{"code", "message", {}}},
    };
    for (const auto& c : cases) {
        Answers answers;
        {
            // The inner scope ends the result's life before the count is checked, so an extra
            // answer sent by its destructor would be noticed.
            MethodResult result([&answers](std::vector<std::uint8_t> a) { answers.push_back(std::move(a)); });
            c.handle(result);
            EXPECT_TRUE(result.answered()) << c.name;
        }
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_EQ(StandardMethodCodec::instance().decodeEnvelope(answers[0]), c.expected) << c.name;
    }
}

TEST(MethodResult, DroppedUnansweredItAnswersNotHandled) {
    Answers answers;
    {
        MethodResult result([&answers](std::vector<std::uint8_t> a) { answers.push_back(std::move(a)); });
    }
    ASSERT_EQ(answers.size(), 1u);
    // "Not handled" is an empty message, which differs from a success without a value.
    EXPECT_TRUE(answers[0].empty());
}

}  // namespace
}  // namespace ime_mode_switch
