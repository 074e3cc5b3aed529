/*
 * Turns inline CSS text into a map of names to values, and the transform in such a map into a
 * matrix. parseStyle splits the declarations; parseTransform cuts the transform value into
 * functions with their argument tokens and applies them in text order around an origin. The
 * regular expressions search for fitting pieces, so text that does not fit is passed over rather
 * than reported.
 */
#include "com/tessarine/service/js/utils/CSSStyleParser.h"

#include <boost/regex.hpp>
#include <cstdlib>
#include <utility>
#include <vector>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

namespace {

// A function's name with its arguments still as text: "translate(10px, 5px)" becomes "translate"
// with "10px" and "5px". Units stay on until leadingNumber reads the token.
typedef std::pair<std::string, std::vector<std::string>> TransformFunction;

// Group 1 of every match of expression in text, in order.
std::vector<std::string> allFirstGroups(const std::string& text, const boost::regex& expression) {
    std::vector<std::string> groups;
    for (boost::sregex_iterator match(text.begin(), text.end(), expression), end; match != end; ++match) {
        groups.push_back((*match)[1].str());
    }
    return groups;
}

std::string valueOf(const CSSStyleParser::StyleMap& style, const char* name, const char* otherName) {
    // The first name wins whenever it is present; the other is a fallback, and the two values are
    // never merged.
    CSSStyleParser::StyleMap::const_iterator found = style.find(name);
    if (found == style.end()) {
        found = style.find(otherName);
    }
    return found != style.end() ? found->second : std::string();
}

std::vector<TransformFunction> transformFunctions(const std::string& text) {
    // Finds whole functions one after another: "translate(10px, 5px) scale(2)" gives two matches.
    // The name has to touch its opening parenthesis.
    const boost::regex call("([\\w\\-]+\\([\\s\\w\\-,.]*\\))\\s*;?");
    const boost::regex nameAndArguments("\\s*([\\w\\-]+)\\(([^\\(]*)\\)");
    const boost::regex argument("\\s*([\\w\\-.]+)\\s*,?");
    std::vector<TransformFunction> functions;
    for (const std::string& function : allFirstGroups(text, call)) {
        boost::smatch parts;
        if (boost::regex_search(function, parts, nameAndArguments)) {
            functions.emplace_back(parts[1].str(), allFirstGroups(parts[2].str(), argument));
        }
    }
    return functions;
}

// The token's leading number; units such as px are ignored, and a token without one reads as 0.
float32 leadingNumber(const std::string& token) {
    // strtod stops at the first character that cannot continue the number: "10px" gives 10,
    // "-.5em" gives -0.5.
    return static_cast<float32>(std::strtod(token.c_str(), nullptr));
}

// An origin coordinate: a keyword, a percentage of length, or a number.
float32 originCoordinate(const std::string& token, float32 length) {
    if (token == "left" || token == "top") {
        return 0;
    }
    if (token == "right" || token == "bottom") {
        return length;
    }
    if (!token.empty() && token.back() == '%') {
        // "25%" of a length of 200 gives 25 / 100 * 200 = 50; strtod has already stopped at the
        // percent sign.
        return leadingNumber(token) / 100 * length;
    }
    return leadingNumber(token);
}

void applyFunction(com::tessarine::core::TransformationMatrix& matrix, const TransformFunction& function) {
    const std::string& name = function.first;
    const std::vector<std::string>& arguments = function.second;
    // The argument count is tested along with the name, so no branch reads past the end of
    // arguments. A function that matches no branch leaves the matrix as it is.
    if (name == "scale" && !arguments.empty()) {
        const float32 sx = leadingNumber(arguments[0]);
        // A single factor serves both axes: "scale(2)" scales by 2 and 2, "scale(2, 3)" by 2 and
        // 3.
        matrix.scale(sx, arguments.size() > 1 ? leadingNumber(arguments[1]) : sx);
    } else if (name == "translate" && arguments.size() >= 2) {
        matrix.translate(leadingNumber(arguments[0]), leadingNumber(arguments[1]));
    } else if (name == "translateX" && !arguments.empty()) {
        matrix.translate(leadingNumber(arguments[0]), 0);
    } else if (name == "translateY" && !arguments.empty()) {
        matrix.translate(0, leadingNumber(arguments[0]));
    }
}

} // namespace

CSSStyleParser::StyleMap CSSStyleParser::parseStyle(const std::string& text) {
    static const boost::regex declaration("([\\w\\-]+)\\s*:\\s*([^;]+)\\s*;?");
    StyleMap style;
    for (boost::sregex_iterator match(text.begin(), text.end(), declaration), end; match != end; ++match) {
        std::string value = (*match)[2].str();
        // The value's expression takes everything up to the semicolon, trailing blanks included:
        // "width: 10px ;" first yields "10px " and is cut to "10px" here.
        const std::string::size_type last = value.find_last_not_of(" \t");
        if (last != std::string::npos) {
            value.erase(last + 1);
        }
        // Assignment lets a later declaration of the same name replace an earlier one.
        style[(*match)[1].str()] = value;
    }
    return style;
}

std::shared_ptr<com::tessarine::core::TransformationMatrix>
CSSStyleParser::parseTransform(const StyleMap& style, float32 width, float32 height) {
    const std::string transform = valueOf(style, "transform", "-webkit-transform");
    if (transform.empty()) {
        return nullptr;
    }
    const std::vector<TransformFunction> functions = transformFunctions(transform);
    // Null tells the caller that there is no transform. A function of the right shape but an
    // unhandled name, such as "rotate(5deg)", still gives a matrix, with nothing applied between
    // the two origin moves.
    if (functions.empty()) {
        return nullptr;
    }
    // The middle of the box is the default for each axis separately: an origin of just "left" sets
    // originX to 0 and keeps originY at half the height.
    float32 originX = width * 0.5f;
    float32 originY = height * 0.5f;
    const std::string origin = valueOf(style, "transform-origin", "-webkit-transform-origin");
    if (!origin.empty()) {
        const std::vector<std::string> tokens = allFirstGroups(origin, boost::regex("\\s*([\\w%]+)"));
        if (!tokens.empty()) {
            originX = originCoordinate(tokens[0], width);
        }
        if (tokens.size() > 1) {
            originY = originCoordinate(tokens[1], height);
        }
    }
    const auto matrix = std::make_shared<com::tessarine::core::TransformationMatrix>();
    // The moves to and from the origin have to enclose the functions, or scaling would use another
    // fixed point. For "scale(2)" on a box of 100 by 50 the calls are translate(50, 25), scale(2,
    // 2), translate(-50, -25).
    matrix->translate(originX, originY);
    for (const TransformFunction& function : functions) {
        applyFunction(*matrix, function);
    }
    matrix->translate(-originX, -originY);
    return matrix;
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
