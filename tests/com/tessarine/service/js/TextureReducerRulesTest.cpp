/*
 * Checks that a source is refused reduction when a deny rule occurs in it as a substring, and
 * allowed otherwise.
 */
#include "com/tessarine/service/js/TextureReducerRules.h"

#include <gtest/gtest.h>

using com::tessarine::service::js::TextureReducerRules;

namespace {

TEST(TextureReducerRulesTest, OnlyADenyRuleFoundInTheSourceKeepsItFromReduction) {
    TextureReducerRules none;
    EXPECT_TRUE(none.allowsReduction("img/big.png"));

    TextureReducerRules rules;
    rules.addAllowRule("never.png"); // stored, not consulted
    rules.addDenyRule("ui/");
    rules.addDenyRule(".*"); // a plain text, not a pattern
    EXPECT_FALSE(rules.allowsReduction("img/ui/button.png"));
    EXPECT_FALSE(rules.allowsReduction("a.*b"));
    EXPECT_TRUE(rules.allowsReduction("img/UI/button.png")) << "case-sensitive";
    // Read as a pattern, ".*" would match this source too; being allowed shows the rule is
    // compared literally.
    EXPECT_TRUE(rules.allowsReduction("img/big.png"));
    EXPECT_EQ(std::vector<std::string>{"never.png"}, rules.getAllowRules());

    TextureReducerRules copy = rules; // copies share their lists
    copy.addDenyRule("");
    // This source was allowed above, so the refusal comes from the rule added through the copy.
    EXPECT_FALSE(rules.allowsReduction("img/big.png")) << "an empty rule is found in every source";
}

} // namespace
