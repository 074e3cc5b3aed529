/*
 * Adds the document's own event types to those of WebKitNode and stores the ready state as a plain
 * number.
 */
#include "com/tessarine/service/js/core/DocumentNode.h"

#include <algorithm>
#include <iterator>

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::core::DocumentNode)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

const char* const documentEvents[] = {"load", "DOMContentReady", "DOMContentLoaded", "readystatechange"};

} // namespace

DocumentNode::DocumentNode() : WebKitNode("document"), readyState(readyStateLoading) {
}

DocumentNode::~DocumentNode() = default;

bool DocumentNode::isEventSupported(const std::string& type) {
    // The comparison is case-sensitive, and the base class is asked only when the type is not in
    // the list.
    return std::find(std::begin(documentEvents), std::end(documentEvents), type) != std::end(documentEvents) ||
           WebKitNode::isEventSupported(type);
}

int32 DocumentNode::getReadyState() const {
    return readyState;
}

void DocumentNode::setReadyState(int32 state) {
    // Only stores the number: there is no range check, and no "readystatechange" event is sent
    // from here.
    readyState = state;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
