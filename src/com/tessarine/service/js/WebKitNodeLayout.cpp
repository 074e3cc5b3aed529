// WebKitNode: style, layout and drawing.
#include "com/tessarine/service/js/WebKitNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitNodeTreeWalk.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using com::tessarine::core::Color4;
using com::tessarine::core::Dimension2D;
using com::tessarine::core::Rectangle;

namespace {

// No limit for a side without a maximum.
const float32 unbounded = 999999.0f;

bool has(const WebKitNode::StyleMap& style, const char* name) {
    return style.find(name) != style.end();
}

// The static empty string gives the returned reference something to point at when the key is
// absent. An absent key and a key with an empty value therefore look alike here; where the
// difference matters, callers ask has() first.
const std::string& valueOf(const WebKitNode::StyleMap& style, const char* name) {
    static const std::string none;
    const auto found = style.find(name);
    return found != style.end() ? found->second : none;
}

// One NaN or infinite component is enough to refuse a rectangle. Layout and drawing check with
// this before they store or fill a computed one.
bool isFinite(const Rectangle& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// A number held at the edges of the float range; one that is no number counts as 0.
float32 toFloat(double value) {
    // Without this test NaN would come out as FLT_MAX: comparisons with it are false, so std::min
    // below would return its first argument.
    if (std::isnan(value)) {
        return 0.0f;
    }
    // The clamp comes before the cast because converting a double outside the float range is
    // undefined. A value of 1e300, or infinity, becomes FLT_MAX.
    return static_cast<float32>(std::max(-static_cast<double>(FLT_MAX), std::min(static_cast<double>(FLT_MAX), value)));
}

std::string lowerCase(const std::string& text) {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application && application->getStringUtils()) {
        return application->getStringUtils()->toLowerCase(text);
    }
    std::string lower = text;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 may be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The layout mode a scale key names; -1 for any other value.
int32 scaleMode(const std::string& value) {
    // Lowering the text first makes the match ignore case, so "AspectFit" and "scaleAspectFit"
    // name the same mode.
    const std::string lower = lowerCase(value);
    if (lower == "scaletofill" || lower == "fill") {
        return WebKitNode::LAYOUT_FILL;
    }
    if (lower == "scaleaspectfit" || lower == "aspectfit") {
        return WebKitNode::LAYOUT_ASPECT_FIT;
    }
    if (lower == "scaleaspectfill" || lower == "aspectfill") {
        return WebKitNode::LAYOUT_ASPECT_FILL;
    }
    return -1;
}

} // namespace

// atof reads the leading number and ignores what follows: "12px" gives 12, "2em" gives 2 and
// "auto" gives 0. Only a percent sign changes the result: "50%" against a reference of 320 gives
// 160.
float32 WebKitNode::parseCSSLength(const std::string& text, float32 reference) {
    const double number = std::atof(text.c_str());
    if (text.find('%') == std::string::npos) {
        return toFloat(number);
    }
    return toFloat(number * reference / 100.0);
}

// The new declarations replace the old map as a whole, so a key missing from them is gone. The
// fields derived from the style change only when the layout runs.
void WebKitNode::styleChanged(const StyleMap& declarations) {
    style = declarations;
    setNeedsLayout();
}

bool WebKitNode::isVisible() const {
    return visible;
}

// Answers the size that the last applyStyle left in untransformedStyleRect, or the parent's size
// while that width is 0. The result thus depends on whether it is asked before or after
// applyStyle.
Dimension2D WebKitNode::getIntrinsicSize() const {
    if (untransformedStyleRect.size.width > 0) {
        return untransformedStyleRect.size;
    }
    return getParentRect().size;
}

// Lays out this node and its whole subtree, marked or not, each parent before its children,
// because updateLayout places a node by its parent's rectangle.
void WebKitNode::updateLayoutRecursively() {
    // Each node's children are taken after its own layout: a node laid out may not change the tree, but a
    // subclass's layout might.
    for (WebKitNodeTreeWalk walk(this); walk.current() != nullptr; walk.next()) {
        WebKitNode* node = walk.current();
        // Cleared first: a layout that asks for another one keeps it.
        node->layoutPending = false;
        node->descendantLayoutPending = false;
        node->updateLayout();
        walk.enter(node->children);
    }
}

// Keeps the rule that layoutIfNeeded relies on: above a node with a pending layout, each ancestor
// carries one of the two marks, so a walk from the top can find it.
void WebKitNode::setNeedsLayout() {
    layoutPending = true;
    // The ancestors lead the next layout here; above a marked one, they already do.
    for (WebKitNode* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor->layoutPending || ancestor->descendantLayoutPending) {
            break;
        }
        ancestor->descendantLayoutPending = true;
    }
    // layoutIfNeeded starts from the top of the tree, so this also lays out whatever else is
    // pending there, not just this node.
    if (laysOutAtOnce()) {
        layoutIfNeeded();
    }
}

// Climbs to the top first, since a pending ancestor could still move this node, then goes down
// along marked nodes only.
void WebKitNode::layoutIfNeeded() {
    WebKitNode* top = this;
    while (top->parent != nullptr) {
        top = top->parent;
    }
    // The accessors come through here on each call; with nothing pending they pay only for the
    // climb.
    if (!top->layoutPending && !top->descendantLayoutPending) {
        return;
    }
    for (WebKitNodeTreeWalk walk(top); walk.current() != nullptr; walk.next()) {
        WebKitNode* node = walk.current();
        // This call covers the node's whole subtree, so the walk does not enter its children a
        // second time.
        if (node->layoutPending) {
            node->updateLayoutRecursively();
        } else if (node->descendantLayoutPending) {
            // Unmarked children wait for nothing: entered all the same, they end their visit at once.
            node->descendantLayoutPending = false;
            walk.enter(node->children);
        }
    }
}

// With false, changes only gather marks, and several style changes can share one layout when
// layoutIfNeeded is next called.
bool WebKitNode::laysOutAtOnce() const {
    return false;
}

// Works in two steps: applyStyle turns the declarations into fields, then the layout mode picks
// how rect follows from them. Each early return leaves rect as it was.
void WebKitNode::updateLayout() {
    // The style is not applied either, so visibility, style rect and background also keep their
    // values.
    if (!layoutEnabled) {
        return;
    }
    applyStyle(style);
    // Asked only after applyStyle, which may have just changed the size that getIntrinsicSize
    // reports.
    const Dimension2D intrinsic = getIntrinsicSize();
    const Rectangle parentRect = getParentRect();
    const float32 iw = intrinsic.width, ih = intrinsic.height;
    const float32 px = parentRect.origin.x, py = parentRect.origin.y;
    const float32 pw = parentRect.size.width, ph = parentRect.size.height;
    // Written as a negated comparison so that NaN is refused along with zero and negative widths.
    if (!(pw > 0) || !(iw > 0)) {
        return;
    }
    Rectangle laidOut = rect;
    switch (layoutMode) {
    case LAYOUT_FILL:
        laidOut = parentRect;
        break;
    case LAYOUT_ASPECT_FIT:
    case LAYOUT_ASPECT_FILL: {
        // The aspects divide by both heights: without them there is no aspect to keep.
        if (!(ih > 0) || !(ph > 0)) {
            return;
        }
        // Compares the aspects to see which side matches the parent. A 200x100 node in a 400x300
        // parent has aspect 2 against 1.33: fit takes the full width, giving 400x200 with y = 50;
        // fill takes the full height, giving 600x300 with x = -100.
        const bool widthBound = layoutMode == LAYOUT_ASPECT_FIT ? iw / ih > pw / ph : pw / ph > iw / ih;
        const float32 w = widthBound ? pw : iw * ph / ih;
        const float32 h = widthBound ? ih * pw / iw : ph;
        laidOut = Rectangle(pw * 0.5f - w * 0.5f, ph * 0.5f - h * 0.5f, w, h);
        break;
    }
    case LAYOUT_ABSOLUTE:
    case LAYOUT_RELATIVE:
        // A style rect without a width supplies only the offset, and the intrinsic size stands in
        // for its size.
        laidOut = styleRect.size.width > 0
                      ? Rectangle(px + styleRect.origin.x, py + styleRect.origin.y, styleRect.size.width,
                                  styleRect.size.height)
                      : Rectangle(px + styleRect.origin.x, py + styleRect.origin.y, iw, ih);
        break;
    case LAYOUT_FIXED:
        // The parent's origin is not added here: applyStyle resolved the offsets of a fixed node
        // against the screen.
        laidOut = styleRect.size.width > 0 ? styleRect : parentRect;
        break;
    default:
        return;
    }
    // Finite inputs can still overflow when added or multiplied, as lengths may reach FLT_MAX.
    if (!isFinite(laidOut)) {
        QPLX_LOG_DEBUG_MODULE("JS", "The layout of a '%s' did not come out finite: it keeps its place", tagName);
        return;
    }
    rect = laidOut;
}

// Derives visibility, style rects, layout mode and background from the declarations. It does not
// touch rect, which updateLayout computes from these results.
void WebKitNode::applyStyle(const StyleMap& declarations) {
    // Visibility.
    if (valueOf(declarations, "display") == "none") {
        visible = false;
    } else {
        // Decided afresh on each pass, so a node shows again once "hidden" or "none" has left its
        // style.
        visible = !(has(declarations, "visibility") && valueOf(declarations, "visibility") == "hidden");
    }

    // Sizes: the intrinsic size before this step changes the style rect.
    WebKitContext* scene = WebKitContext::getInstance();
    const Dimension2D intrinsic = getIntrinsicSize();
    const float32 iw = intrinsic.width, ih = intrinsic.height;
    const Dimension2D parentSize = getParentRect().size;
    float32 pw = parentSize.width, ph = parentSize.height;
    const float32 s = scene->getViewportScale();
    const bool content = tagName == "img" || tagName == "canvas";

    const std::string& position = valueOf(declarations, "position");
    const bool absolute = position == "absolute";
    const bool relative = position == "relative";
    const bool fixed = position == "fixed";
    const bool hasWidth = has(declarations, "width");
    const bool hasHeight = has(declarations, "height");
    // A width or height without one of the three positions is enough to be laid out like an
    // absolute node.
    const bool sized = !absolute && !relative && !fixed && (hasWidth || hasHeight);

    if (!absolute && !relative && !fixed && !sized) {
        // The zero rect makes getIntrinsicSize fall back to the parent's size for an element that
        // is neither image nor canvas.
        untransformedStyleRect = content ? Rectangle(0, 0, iw * s, ih * s) : Rectangle(0, 0, 0, 0);
    } else {
        layoutMode = absolute || sized ? LAYOUT_ABSOLUTE : relative ? LAYOUT_RELATIVE : LAYOUT_FIXED;
        // Percentages and the right and bottom offsets of a fixed node refer to the screen, so
        // both reference sizes change before any length is parsed.
        if (fixed) {
            const Dimension2D screen = scene->getScreenSize();
            pw = screen.width;
            ph = screen.height;
        }
        const float32 maxW = has(declarations, "max-width") ? parseCSSLength(valueOf(declarations, "max-width"), pw)
                                                             : unbounded;
        const float32 maxH = has(declarations, "max-height")
                                 ? parseCSSLength(valueOf(declarations, "max-height"), ph)
                                 : unbounded;
        float32 w = 0, h = 0;
        bool known = true;
        if (hasWidth && hasHeight) {
            w = std::min(parseCSSLength(valueOf(declarations, "width"), pw), maxW);
            h = std::min(parseCSSLength(valueOf(declarations, "height"), ph), maxH);
        } else if (hasWidth) {
            // The maximum applies before the height is derived, so the height follows the capped
            // width. An intrinsic 200x100 with a width of 50 gives a height of 25.
            w = std::min(parseCSSLength(valueOf(declarations, "width"), pw), maxW);
            known = iw != 0; // the height keeps the intrinsic aspect
            h = known ? ih * w / iw : 0;
        } else if (hasHeight) {
            h = std::min(parseCSSLength(valueOf(declarations, "height"), ph), maxH);
            // Guards the division below; without an intrinsic height no width can be derived, and
            // the style rect stays as it was.
            known = ih != 0;
            w = known ? iw * h / ih : 0;
        } else {
            w = std::min(content ? iw * s : iw, maxW);
            h = std::min(content ? ih * s : ih, maxH);
        }
        float32 x = 0, y = 0;
        // "left" wins over "right". The latter needs the final width: in a parent 400 wide, a
        // width of 100 with "right" at 20 gives x = 280.
        if (has(declarations, "left")) {
            x = parseCSSLength(valueOf(declarations, "left"), pw);
        } else if (has(declarations, "right")) {
            x = pw - w - parseCSSLength(valueOf(declarations, "right"), pw);
        }
        // "top" wins over "bottom" in the same way, using the final height.
        if (has(declarations, "top")) {
            y = parseCSSLength(valueOf(declarations, "top"), ph);
        } else if (has(declarations, "bottom")) {
            y = ph - h - parseCSSLength(valueOf(declarations, "bottom"), ph);
        }
        const Rectangle computed(x, y, w, h);
        if (known && isFinite(computed)) {
            untransformedStyleRect = computed;
        } else {
            QPLX_LOG_DEBUG_MODULE("JS", "A '%s' has no size to keep the aspect of: it keeps its style rect", tagName);
        }
    }

    // Transform: the bounding box of the mapped style rect. Its origin is measured from the element's own corner,
    // as in a browser, so the box is mapped at (0, 0) and put back in its place afterwards.
    const Rectangle& box = untransformedStyleRect;
    styleRect = box;
    const utils::JSUtilities::SPTransformationMatrix transform =
        utils::JSUtilities::parseTransform(declarations, box.size.width, box.size.height);
    if (transform) {
        // With a matrix that doubles both sides, a 200x100 box at (100, 50) maps to 400x200 at (0,
        // 0) and goes back to (100, 50). Mapping it in place would double its offset too.
        const Rectangle own = transform->mapRect(Rectangle(0, 0, box.size.width, box.size.height));
        const Rectangle mapped(box.origin.x + own.origin.x, box.origin.y + own.origin.y, own.size.width,
                               own.size.height);
        if (isFinite(mapped)) {
            styleRect = mapped;
        }
    }

    // Scale mode.
    std::string scale = valueOf(declarations, "qplxscale");
    // This key wins over "qplxscale" whenever it is present; even an empty value replaces the
    // other one.
    if (has(declarations, "pevrixjs-scale")) {
        scale = valueOf(declarations, "pevrixjs-scale");
    }
    if (!scale.empty()) {
        const int32 mode = scaleMode(scale);
        // A known mode overrides the one chosen from the position above; an unknown value leaves
        // that choice standing.
        if (mode >= 0) {
            layoutMode = mode;
        }
    }

    // Background.
    backgroundColor.reset();
    if (has(declarations, "background-color")) {
        Color4<unsigned char> color;
        // The old colour is already dropped, so text that does not parse leaves the node without a
        // background.
        if (color.parseColor(valueOf(declarations, "background-color"))) {
            backgroundColor = std::make_shared<Color4<unsigned char>>(color);
        }
    }
}

void WebKitNode::render(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics) {
    if (!backgroundColor || !graphics) {
        return;
    }
    const Color4<unsigned char>& color = *backgroundColor;
    // Clearing takes no rectangle, so the node's own rect plays no part here. Its components run
    // from 0 to 1, hence the division: 51 becomes 0.2.
    if (clearsWithBackground) {
        graphics->clear(Color4<float>(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f));
        return;
    }
    const float32 s = WebKitContext::getInstance()->getViewportScale();
    // Layout units become drawing units here: at a scale of 2, a rect 10 wide at x = 5 is filled
    // 20 wide from x = 10.
    const Rectangle scaled(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
    if (!isFinite(scaled)) {
        return; // nothing sensible to fill
    }
    // The fill colour is shared state of the graphics context, so it is put back after the fill
    // for whoever draws next.
    const Color4<unsigned char> kept = graphics->getFillColor();
    graphics->setFillColor(color);
    graphics->fillRect(scaled.origin.x, scaled.origin.y, scaled.size.width, scaled.size.height);
    graphics->setFillColor(kept);
}

void WebKitNode::renderFlipped(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics) {
    std::vector<SPWebKitNode> walkStack;
    renderFlipped(graphics, walkStack);
}

void WebKitNode::renderFlipped(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics,
                               std::vector<SPWebKitNode>& walkStack) {
    for (WebKitNodeTreeWalk walk(this, walkStack); walk.current() != nullptr; walk.next()) {
        WebKitNode* node = walk.current();
        // A false answer leaves out the node's children as well.
        if (node->renderFlippedHere(graphics)) {
            walk.enter(node->children);
        }
    }
}

bool WebKitNode::renderFlippedHere(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>&) {
    return visible;
}

void WebKitNode::renderRecursively(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics) {
    std::vector<SPWebKitNode> walkStack;
    renderRecursively(graphics, walkStack);
}

void WebKitNode::renderRecursively(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics,
                                   std::vector<SPWebKitNode>& walkStack) {
    for (WebKitNodeTreeWalk walk(this, walkStack); walk.current() != nullptr; walk.next()) {
        WebKitNode* node = walk.current();
        if (node->isVisible()) { // else its whole subtree stays undrawn
            // The node draws before its children are entered, so they appear on top of its
            // background.
            node->render(graphics);
            walk.enter(node->children);
        }
    }
}

// The accessors below give the layout as it stands after every change made so far: they lay out what is pending
// first (a cache of the styles, kept outside the node's constness). The drawing and routing walks read the fields.
WebKitNode& WebKitNode::laidOut() const {
    WebKitNode& node = const_cast<WebKitNode&>(*this);
    node.layoutIfNeeded();
    return node;
}

// Sets the field without asking for a layout. A later applyStyle replaces the mode when a
// position, a size or a known scale value selects one.
void WebKitNode::setLayoutMode(int32 mode) {
    layoutMode = mode;
}

int32 WebKitNode::getLayoutMode() const {
    return laidOut().layoutMode;
}

void WebKitNode::setClearsWithBackground(bool clears) {
    clearsWithBackground = clears;
}

void WebKitNode::setStyleObject(JSObjectRef object) {
    styleObject = object;
}

JSObjectRef WebKitNode::getStyleObject() const {
    return styleObject;
}

// The pointer is null when the style has no background colour that parses. The reference is to the
// field itself, which a later layout may reset.
const std::shared_ptr<Color4<unsigned char>>& WebKitNode::getBackgroundColor() const {
    return laidOut().backgroundColor;
}

// Refers to the live field, so a later layout changes what the caller sees; copy it to keep a
// value.
const Rectangle& WebKitNode::getRect() const {
    return laidOut().rect;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
