#ifndef COM_TESSARINE_SERVICE_JS_WEBKITNODETREEWALK_H
#define COM_TESSARINE_SERVICE_JS_WEBKITNODETREEWALK_H

#include <cstddef>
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
    explicit WebKitNodeTreeWalk(WebKitNode* root) : waiting(ownStack), base(0), node(root) {}

    /*!
     A walk keeping its waiting nodes on top of stack, which outlives it: a
     walk run every frame on a kept stack allocates nothing once the stack has
     grown. Walks nested in its visits may use the same stack; each leaves it
     as it found it.
    */
    WebKitNodeTreeWalk(WebKitNode* root, std::vector<SPWebKitNode>& stack)
        : waiting(stack), base(stack.size()), node(root) {}

    ~WebKitNodeTreeWalk() { waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(base), waiting.end()); }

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
        if (waiting.size() == base) {
            held.reset();
            node = nullptr;
            return;
        }
        held = std::move(waiting.back());
        waiting.pop_back();
        node = held.get();
    }

private:
    std::vector<SPWebKitNode> ownStack;
    std::vector<SPWebKitNode>& waiting;
    const size_t base; // the stack's entries below this are an enclosing walk's
    SPWebKitNode held;
    WebKitNode* node;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
