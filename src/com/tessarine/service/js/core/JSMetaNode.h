#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSMETANODE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSMETANODE_H

#include <memory>
#include <string>
#include <unordered_map>

#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class JSMetaNode;
typedef std::shared_ptr<JSMetaNode> SPJSMetaNode;

/*!
 @class JSMetaNode
 The node of a meta element ("meta"): its name and content texts. A node
 named exactly "viewport" hands the key=value pairs of its content to the
 script context's viewport (WebKitContext::applyViewportMeta) whenever the
 name or the content is set (markup attributes included) and when it is
 added to a parent; the last one to run decides. Main thread only.
*/
class JSMetaNode : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    /*! A detached meta node with empty name and content. */
    JSMetaNode();
    ~JSMetaNode() override;

    const std::string& getName() const;
    /*! Replaces the name, then updateViewport. */
    void setName(const std::string& name);
    const std::string& getContent() const;
    /*! Replaces the content, then updateViewport. */
    void setContent(const std::string& content);

    /*! "name" and "content" live as the script properties of the same names. */
    bool isAttributeMappedToProperty(const std::string& name, std::string& property) const override;

    /*! As any node, then updateViewport. */
    void nodeAdded(const SPWebKitNode& parent) override;

    /*!
     For a node named "viewport" with content: applies the content's pairs
     (parseViewportContent) to the script context's viewport, also when
     none was found. Otherwise nothing.
    */
    void updateViewport();

    /*!
     The key=value pairs of a viewport content: keys of letters, digits, "_"
     and "-"; a value runs to the first blank, "," or ";"; blanks may surround
     "=" and one "," or ";" may follow a pair. A repeated key keeps its last
     value; text that forms no pair is skipped.
    */
    static std::unordered_map<std::string, std::string> parseViewportContent(const std::string& content);

private:
    std::string name;
    std::string content;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
