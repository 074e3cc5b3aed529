/*
 * Collects allow and deny rules in one shared data block and answers from the deny list whether a
 * source may be reduced. Both add methods go through addRule, so an exception while storing a rule
 * ends there, leaving the list unchanged.
 */
#include "com/tessarine/service/js/TextureReducerRules.h"

#include <exception>

#include "com/tessarine/core/Logger.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {

void addRule(std::vector<std::string>& rules, const std::string& rule, const char* kind) {
    try {
        rules.push_back(rule);
    } catch (const std::exception&) {
        QPLX_LOG_ERROR_MODULE("JS", std::string("Invalid texture reducer ") + kind + " rule regex: %s", rule);
    }
}

} // namespace

TextureReducerRules::TextureReducerRules() : data(std::make_shared<TextureReducerRulesData>()) {}

void TextureReducerRules::addAllowRule(const std::string& rule) {
    addRule(data->allowRules, rule, "allow");
}

void TextureReducerRules::addDenyRule(const std::string& rule) {
    addRule(data->denyRules, rule, "deny");
}

bool TextureReducerRules::allowsReduction(const std::string& source) const {
    // The first match decides: "ui/" is found at index 4 of "img/ui/a.png", giving false. With no
    // deny rules everything is allowed.
    for (const std::string& rule : data->denyRules) {
        if (source.find(rule) != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Refers to the live shared list, so rules added later through any copy show up in it.
const std::vector<std::string>& TextureReducerRules::getAllowRules() const {
    return data->allowRules;
}

const std::vector<std::string>& TextureReducerRules::getDenyRules() const {
    return data->denyRules;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
