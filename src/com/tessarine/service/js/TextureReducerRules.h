#ifndef COM_TESSARINE_SERVICE_JS_TEXTUREREDUCERRULES_H
#define COM_TESSARINE_SERVICE_JS_TEXTUREREDUCERRULES_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/service/js/TextureReducerRulesData.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class TextureReducerRules
 Which image sources the texture reducer may halve. A handle: copies share
 one TextureReducerRulesData. Rules are plain texts found anywhere in a
 source, byte for byte; an empty rule is found in every source.

 A source may be reduced unless a deny rule is found in it. Allow rules are
 kept as given, but take no part in the decision.

 Main thread only.
*/
class TextureReducerRules {
public:
    /*! New, empty lists. */
    TextureReducerRules();

    /*! Appends a copy of rule to the allow rules; a failed copy is logged ("Invalid texture reducer allow rule regex: %s") and skipped. */
    void addAllowRule(const std::string& rule);

    /*! Appends a copy of rule to the deny rules; a failed copy is logged and skipped. */
    void addDenyRule(const std::string& rule);

    /*! False when some deny rule occurs in source; true otherwise. */
    bool allowsReduction(const std::string& source) const;

    const std::vector<std::string>& getAllowRules() const;
    const std::vector<std::string>& getDenyRules() const;

private:
    std::shared_ptr<TextureReducerRulesData> data;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
