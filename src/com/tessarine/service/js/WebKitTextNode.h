#ifndef COM_TESSARINE_SERVICE_JS_WEBKITTEXTNODE_H
#define COM_TESSARINE_SERVICE_JS_WEBKITTEXTNODE_H

#include <memory>
#include <string>

#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class WebKitTextNode;
typedef std::shared_ptr<WebKitTextNode> SPWebKitTextNode;

/*!
 @class WebKitTextNode
 The text between tags: a node of tag "text" holding its text, kept for the
 markup and text operations and never laid out or drawn. It never has
 children: the tree operations do nothing. Main thread only.
*/
class WebKitTextNode : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    /*! A text node with empty text. */
    WebKitTextNode();
    ~WebKitTextNode() override;

    void setText(const std::string& text);

    void appendChild(const SPWebKitNode& child) override;
    void removeChild(const SPWebKitNode& child) override;
    void insertBefore(const SPWebKitNode& child, const SPWebKitNode& reference) override;
    void replaceChild(const SPWebKitNode& child, const SPWebKitNode& old) override;

    /*! Appends the text, without indentation or line break. */
    void getInnerHTML(std::string& out, int depth) override;
    /*! Appends the text. */
    void getInnerText(std::string& out) override;

    /*! A new text node with the same text, whatever deep says. */
    SPWebKitNode cloneNode(JSContextRef ctx, bool deep) const override;

    /*! 3, a text node. */
    int getNodeType() override;
    /*! The text. */
    std::string getNodeValue() override;

private:
    std::string text;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
