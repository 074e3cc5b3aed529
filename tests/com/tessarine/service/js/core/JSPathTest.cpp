/*
 * Checks that the script's Path calls build the same geometry as the native calls they stand for,
 * and that a Shape shares the paths added to it. The first test runs each script on a new Path,
 * builds the expected path natively and compares both as text made by geometry(). The second runs
 * a fixture that leaves red, shape and transcript as globals, compares the transcript with a
 * stored one, and then looks at the native objects behind the globals.
 */
#include "com/tessarine/service/js/core/JSPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/tessarine/core/Point3D.h"
#include "com/tessarine/core/path/Contour.h"
#include "com/tessarine/service/js/core/JSShape.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"

using com::tessarine::core::Point3D;
using com::tessarine::core::path::Path;
using com::tessarine::core::path::SPPath;
using com::tessarine::core::path::SPShape;
using com::tessarine::service::js::core::JSPath;
using com::tessarine::service::js::core::JSShape;

namespace {

// The path as flattened points, contour by contour, with the current point: what drawing it would use.
std::string geometry(Path& path) {
    // Two paths count as equal when their texts are equal. An empty path gives an empty string,
    // which is what the cases with an empty expected function rely on.
    std::string text;
    for (const auto* contour : path.getContours()) {
        std::vector<Point3D> points;
        contour->getContour(points, 1.0f);
        text += "[";
        for (const Point3D& point : points) {
            // Points are cut to whole hundredths towards zero, so 0.999 gives 99 and 1 gives 100.
            // The current point below is written with the six decimals of std::to_string and so is
            // compared more finely.
            text += std::to_string(static_cast<int>(point.x * 100)) + "," + std::to_string(static_cast<int>(point.y * 100)) + " ";
        }
        text += "]";
    }
    const auto* current = path.getCurrentContour();
    if (current != nullptr && current->hasCurrentPoint()) {
        text += " at " + std::to_string(current->getCurrentPoint().x) + "," + std::to_string(current->getCurrentPoint().y);
    }
    return text;
}

TEST(JSPathTest, PathCallsBuildTheGeometryTheyName) {
    testsupport::ScriptTestHost host;
    // Calls with the wrong number of arguments add nothing, as lineTo(5) and lineTo(1, 2, 3) show.
    // Strings read as 0 and true as 1. The last argument of arc is the opposite of the native
    // flag: left out it equals native true, and true equals native false. beginPath(10) empties
    // the path without starting a point.
    const struct {
        const char* script;
        // Transforms apply to points as they are added, so a later translate leaves earlier points
        // alone. In the last case setTransform replaces the translate by (5, 5), so (0, 0) becomes
        // (1, 1); the scaling by 2 then combines with it, and (1, 1) becomes 2 * 1 + 1 = 3 on both
        // axes.
        std::function<void(Path&)> expected;
    } cases[] = {
        {"p.beginPath(10, 20); p.lineTo(30, 20);", [](Path& p) { p.moveTo(10, 20); p.lineTo(30, 20); }},
        {"p.moveTo(1, 1); p.lineTo(2, 2); p.beginPath(10);", [](Path&) {}},
        {"p.moveTo(0, 0); p.lineTo(5); p.lineTo(1, 2, 3);", [](Path& p) { p.moveTo(0, 0); }},
        {"p.moveTo(1, 1); p.lineTo('5', '6');", [](Path& p) { p.moveTo(1, 1); p.lineTo(0, 0); }},
        {"p.moveTo(1, 1); p.lineTo(true, 2);", [](Path& p) { p.moveTo(1, 1); p.lineTo(1, 2); }},
        {"p.arc(0, 0, 10, 0, 3.14);", [](Path& p) { p.arc(0, 0, 10, 0, 3.14f, true); }},
        {"p.arc(0, 0, 10, 0, 3.14, true);", [](Path& p) { p.arc(0, 0, 10, 0, 3.14f, false); }},
        {"p.arc(0, 0, 10, 0);", [](Path&) {}},
        {"p.moveTo(0, 0); p.arcTo(10, 0, 10, 10, 5);", [](Path& p) { p.moveTo(0, 0); }},
        {"p.moveTo(0, 0); p.bezierCurveTo(1, 2, 3, 4, 5, 6); p.quadraticCurveTo(7, 8, 9, 10); p.closePath();",
         [](Path& p) { p.moveTo(0, 0); p.bezierCurveTo(1, 2, 3, 4, 5, 6); p.quadraticCurveTo(7, 8, 9, 10); p.closePath(); }},
        {"p.rect(1, 2, 3, 4); p.rect(1, 2, 3);", [](Path& p) { p.rect(1, 2, 3, 4); }},
        {"p.translate(10, 0); p.moveTo(0, 0); p.lineTo(0, 5);", [](Path& p) { p.moveTo(10, 0); p.lineTo(10, 5); }},
        {"p.moveTo(0, 0); p.translate(10, 0); p.lineTo(0, 5);", [](Path& p) { p.moveTo(0, 0); p.lineTo(10, 5); }},
        {"p.scale(2, 3); p.moveTo(1, 1); p.lineTo(2, 2);", [](Path& p) { p.moveTo(2, 3); p.lineTo(4, 6); }},
        {"p.rotate(Math.PI / 2); p.moveTo(1, 0); p.rotate(1, 2);", [](Path& p) { p.moveTo(0, 1); }},
        {"p.translate(5, 5); p.setTransform(1, 0, 0, 1, 1, 1); p.moveTo(0, 0); p.transform(2, 0, 0, 2, 0, 0); p.lineTo(1, 1);",
         [](Path& p) { p.moveTo(1, 1); p.lineTo(3, 3); }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.script);
        // Each case assigns a new Path to p, so neither points nor transforms carry over from the
        // case before.
        host.evaluate(std::string("var p = new Path(); ") + item.script);
        const SPPath built = JSPath::getPath(host.context(), host.global("p"));
        ASSERT_TRUE(built);
        Path expected;
        item.expected(expected);
        EXPECT_EQ(geometry(expected), geometry(*built));
    }
}

TEST(JSPathTest, ShapesCollectPathsWithTheStylesTheyCarriedWhenAdded) {
    testsupport::ScriptTestHost host;
    host.evaluateFixture("path-shape.js");
    testsupport::ExpectGoldenTranscript("path-shape", host.context(), host.globalAsObject("transcript"));
    const SPShape shape = JSShape::getShape(host.context(), host.global("shape"));
    ASSERT_TRUE(shape);
    // An assertion, because the lines below index both entries.
    ASSERT_EQ(2u, shape->getPaths().size());
    EXPECT_EQ(JSPath::getPath(host.context(), host.global("red")), shape->getPaths()[0]) << "shared, not copied";
    EXPECT_EQ("red", shape->getPaths()[0]->getFillStyle());
    // A style that was not set when the path was added reads as an empty string.
    EXPECT_EQ("", shape->getPaths()[0]->getStrokeStyle());
    EXPECT_EQ("", shape->getPaths()[0]->getLineWidth());
    EXPECT_EQ("#00ff00", shape->getPaths()[1]->getStrokeStyle());
    EXPECT_EQ("3", shape->getPaths()[1]->getLineWidth());
    EXPECT_FALSE(JSShape::getShape(host.context(), host.global("red"))) << "a Path is no Shape";
}

} // namespace
