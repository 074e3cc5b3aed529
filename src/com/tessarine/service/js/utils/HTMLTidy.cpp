#include "com/tessarine/service/js/utils/HTMLTidy.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

namespace {

// Frees the buffers and the document however the conversion ends.
class TidySession {
public:
    TidySession() : document(tidyCreate()) {
        tidyBufInit(&output);
        tidyBufInit(&errors);
    }
    ~TidySession() {
        tidyBufFree(&output);
        tidyBufFree(&errors);
        tidyRelease(document);
    }
    TidySession(const TidySession&) = delete;
    TidySession& operator=(const TidySession&) = delete;

    TidyDoc document;
    TidyBuffer output;
    TidyBuffer errors;
};

} // namespace

std::string HTMLTidy::toXHTML(const std::string& html) {
    TidySession tidy;
    if (!tidyOptSetBool(tidy.document, TidyXhtmlOut, yes)) {
        return html;
    }
    if (!tidyOptSetBool(tidy.document, TidyNumEntities, yes) || tidySetInCharEncoding(tidy.document, "utf8") < 0 ||
        tidySetOutCharEncoding(tidy.document, "utf8") < 0 || tidySetErrorBuffer(tidy.document, &tidy.errors) < 0) {
        return html;
    }
    if (tidyParseString(tidy.document, html.c_str()) < 0 || tidyCleanAndRepair(tidy.document) < 0) {
        return html;
    }
    const int diagnostics = tidyRunDiagnostics(tidy.document);
    if (diagnostics < 0) {
        return html;
    }
    if (diagnostics >= 2 && !tidyOptSetBool(tidy.document, TidyForceOutput, yes)) {
        return html;
    }
    if (tidySaveBuffer(tidy.document, &tidy.output) < 0) {
        return html;
    }
    if (tidy.output.bp == nullptr) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(tidy.output.bp), tidy.output.size);
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
