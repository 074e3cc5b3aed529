#ifndef COM_TESSARINE_SERVICE_JS_CORE_DOCUMENTNODE_H
#define COM_TESSARINE_SERVICE_JS_CORE_DOCUMENTNODE_H

#include <memory>
#include <string>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class DocumentNode;
typedef std::shared_ptr<DocumentNode> SPDocumentNode;

/*!
 @class DocumentNode
 The native document: a node of tag "document", the window's child, whose
 children are the head and the body. It keeps the page's ready state.
 Main thread only.
*/
class DocumentNode : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    static const int32 readyStateLoading = 0;
    static const int32 readyStateInteractive = 1;
    static const int32 readyStateComplete = 2;

    /*! A document that is loading. */
    DocumentNode();
    ~DocumentNode() override;

    /*! True for "load", "DOMContentReady", "DOMContentLoaded" and "readystatechange", and for the types every node
     * supports. */
    bool isEventSupported(const std::string& type) override;

    int32 getReadyState() const;
    void setReadyState(int32 state);

private:
    int32 readyState;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
