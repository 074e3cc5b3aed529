#ifndef COM_TESSARINE_SERVICE_JS_WEBKITNODETREEWALK_H
#define COM_TESSARINE_SERVICE_JS_WEBKITNODETREEWALK_H

#include <list>
#include <utility>
#include <vector>

#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class WebKitNodeTreeWalk
 A walk of a node tree in document order (a node before its children)
 without recursion, so that any depth of nesting is walked: the nodes still
 to visit wait on a stack of its own, the next one last. Each node is held
 from when it is entered until its visit ends, since a visit may run scripts
 (a screen canvas's drawing, a listener) that change the tree. The root is
 held by the caller.

     for (WebKitNodeTreeWalk walk(root); walk.current() != nullptr; walk.next()) {
         ... walk.current() ...; walk.enter(walk.current()->getChildren());
     }
*/
class WebKitNodeTreeWalk {
public:
    explicit WebKitNodeTreeWalk(WebKitNode* root) : node(root) {}

    WebKitNodeTreeWalk(const WebKitNodeTreeWalk&) = delete;
    WebKitNodeTreeWalk& operator=(const WebKitNodeTreeWalk&) = delete;

    /*! The node being visited; null once the walk is over. */
    WebKitNode* current() const { return node; }

    /*! The children of the current node are visited next, in order (a node not entered is left with its subtree). */
    void enter(const std::list<SPWebKitNode>& children) {
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            waiting.push_back(*child);
        }
    }

    /*! Goes on to the next node. */
    void next() {
        if (waiting.empty()) {
            held.reset();
            node = nullptr;
            return;
        }
        held = std::move(waiting.back());
        waiting.pop_back();
        node = held.get();
    }

private:
    std::vector<SPWebKitNode> waiting;
    SPWebKitNode held;
    WebKitNode* node;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
